#pragma once

#include <atl/CString.h>

#include <functional>
#include <memory>
#include <string_view>

#include "loom/Export.h"
#include "loom/access/XmdxElementView.h"

namespace loom::access {

// One element of an XMDX document. Names are 8-bit text in code page 936
// (GBK), exactly as stored; values are UTF-16. A reader is owned by whoever
// created or took it over and is destroyed with delete. A reader never refers
// to another reader, and it keeps the document's bytes alive by itself, so
// readers may be destroyed in any order. Any operation on a damaged record
// throws loom::Exception saying what is wrong and at which offset.
class LOOM_API IXmdxElementReader {
public:
    using AttrVisitor = std::function<void(std::string_view name, const CString& value)>;

    virtual ~IXmdxElementReader() = default;

    // The element's name; empty for an empty element.
    virtual std::string_view GetName() const = 0;

    virtual int GetAttrCount() const = 0;
    // Stores the first attribute named `name` in `value`; false (and `value`
    // untouched) when the element has none of that name.
    virtual bool FindAttr(std::string_view name, CString& value) const = 0;
    // Calls `visit` for every attribute, in document order.
    virtual void ForEachAttr(const AttrVisitor& visit) const = 0;

    virtual int GetChildCount() const = 0;
    // A new reader for child `index`, 0 <= index < GetChildCount(); the caller owns it.
    virtual IXmdxElementReader* OpenChild(int index) const = 0;
    // A new reader for the first child named `name`, or for an empty element (no
    // name, no attributes, no children) when there is none; the caller owns it.
    virtual IXmdxElementReader* OpenChild(std::string_view name) const = 0;
    // The checked record behind the reader, for reading a whole subtree in
    // place without opening a reader per element; it lives as long as the
    // reader. Null for a reader that is not backed by a stored record.
    virtual const CXmdxElementView* GetView() const { return nullptr; }
    // A share of the document's bytes: while it is held, the views of the
    // document's records stay valid, whether a reader of it lives or not.
    // Null for a reader that is not backed by a stored record.
    virtual std::shared_ptr<const void> ShareDocument() const { return nullptr; }
};

}  // namespace loom::access
