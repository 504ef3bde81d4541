#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "loom/access/IXmdxElementReader.h"
#include "xmdx/XmdxImage.h"

namespace loom::access {

// An element record of an XMDX image. The constructor checks the record, its
// attributes and its child offset table against the element's extent, so that
// every later read stays inside the image; children are checked to follow one
// another without overlap, which keeps every walk finite.
class CXmdxStoredElement : public IXmdxElementReader {
public:
    // The empty element: no name, no attributes, no children.
    CXmdxStoredElement() = default;
    // The record at `offset`, which must start at or after `minStart` and
    // end at or before `limit`.
    CXmdxStoredElement(std::shared_ptr<const CXmdxImage> image, std::uint64_t offset,
                       std::uint64_t minStart, std::uint64_t limit);

    std::string_view GetName() const override;
    int GetAttrCount() const override { return static_cast<int>(attrCount_); }
    bool FindAttr(std::string_view name, CString& value) const override;
    void ForEachAttr(const AttrVisitor& visit) const override;
    int GetChildCount() const override { return static_cast<int>(childCount_); }
    IXmdxElementReader* OpenChild(int index) const override;
    IXmdxElementReader* OpenChild(std::string_view name) const override;

private:
    void Require(std::uint64_t at, std::uint64_t size, const char* what) const;
    void CheckAttributes();
    void CheckChildTable() const;
    std::uint64_t ChildOffset(std::uint32_t index) const;
    std::string_view ChildName(std::uint64_t childOffset) const;
    CString DecodeValue(std::uint64_t at, std::uint32_t units) const;

    std::shared_ptr<const CXmdxImage> image_;
    std::uint64_t offset_ = 0;
    std::uint64_t end_ = 0;
    std::uint32_t nameLength_ = 0;
    std::uint32_t attrCount_ = 0;
    std::uint32_t childCount_ = 0;
    std::uint64_t childTable_ = 0;
    std::uint64_t attributes_ = 0;
    std::uint64_t contentEnd_ = 0;
};

}  // namespace loom::access
