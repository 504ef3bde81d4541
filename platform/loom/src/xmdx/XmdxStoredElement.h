#pragma once

#include <cstdint>
#include <memory>

#include "loom/access/IXmdxElementReader.h"
#include "loom/access/XmdxElementView.h"
#include "xmdx/XmdxImage.h"

namespace loom::access {

// An element record of an XMDX image: a checked view of the record (see
// CXmdxElementView) with a share of the image that keeps its bytes alive.
class CXmdxStoredElement : public IXmdxElementReader {
public:
    // The empty element: no name, no attributes, no children.
    CXmdxStoredElement() = default;
    // The record at `offset`, which must start at or after `minStart` and
    // end at or before `limit`.
    CXmdxStoredElement(std::shared_ptr<const CXmdxImage> image, std::uint64_t offset,
                       std::uint64_t minStart, std::uint64_t limit);

    std::string_view GetName() const override { return view_.Name(); }
    int GetAttrCount() const override { return static_cast<int>(view_.AttrCount()); }
    bool FindAttr(std::string_view name, CString& value) const override;
    void ForEachAttr(const AttrVisitor& visit) const override;
    int GetChildCount() const override { return static_cast<int>(view_.ChildCount()); }
    IXmdxElementReader* OpenChild(int index) const override;
    IXmdxElementReader* OpenChild(std::string_view name) const override;
    const CXmdxElementView* GetView() const override { return &view_; }
    std::shared_ptr<const void> ShareDocument() const override { return image_; }

private:
    CXmdxStoredElement(std::shared_ptr<const CXmdxImage> image, const CXmdxElementView& view)
        : image_(std::move(image)), view_(view) {}

    std::shared_ptr<const CXmdxImage> image_;
    CXmdxElementView view_;
};

}  // namespace loom::access
