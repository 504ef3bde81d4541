#include "loom/access/XmdxElementView.h"

#include <limits>
#include <string>

#include "xmdx/XmdxImage.h"

namespace loom::access {

namespace {

std::string Number(std::uint64_t value) {
    return std::to_string(value);
}

}  // namespace

CXmdxElementView::CXmdxElementView(const CXmdxImage& image, std::uint64_t offset,
                                   std::uint64_t minStart, std::uint64_t limit)
    : CXmdxElementView(image.At(0), image.Size(), offset, minStart, limit) {}

CXmdxElementView::CXmdxElementView(const std::uint8_t* bytes, std::uint64_t documentSize,
                                   std::uint64_t offset, std::uint64_t minStart,
                                   std::uint64_t limit)
    : bytes_(bytes), documentSize_(documentSize), offset_(offset) {
    if (offset < minStart || offset > limit || limit - offset < kRecordHeaderSize) {
        CXmdxImage::Fail("element record does not fit between offsets " + Number(minStart) +
                             " and " + Number(limit),
                         offset);
    }
    end_ = U32(offset);
    if (end_ < offset + kRecordHeaderSize || end_ > limit) {
        CXmdxImage::Fail("element end " + Number(end_) + " lies outside its allowed extent " +
                             Number(offset + kRecordHeaderSize) + ".." + Number(limit),
                         offset);
    }
    nameLength_ = U32(offset + 4);
    attrCount_ = U32(offset + 8);
    childCount_ = U32(offset + 12);
    if (attrCount_ > static_cast<std::uint32_t>(std::numeric_limits<int>::max()) ||
        childCount_ > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
        CXmdxImage::Fail("element count of attributes or children is too large", offset + 8);
    }
    Require(offset + kRecordHeaderSize, nameLength_, "element name");
    childTable_ = offset + kRecordHeaderSize + nameLength_;
    Require(childTable_, std::uint64_t{4} * childCount_, "child offset table");
    attributes_ = childTable_ + std::uint64_t{4} * childCount_;
    CheckAttributes();
    CheckChildTable();
}

void CXmdxElementView::FailPastEnd(std::uint64_t at, std::uint64_t size, const char* what) const {
    CXmdxImage::Fail(std::string(what) + " of " + Number(size) +
                         " bytes runs past the end of the element at offset " + Number(offset_) +
                         " (which ends at " + Number(end_) + ")",
                     at);
}

void CXmdxElementView::CheckAttributes() {
    std::uint64_t at = attributes_;
    for (std::uint32_t i = 0; i < attrCount_; ++i) {
        Require(at, kAttrHeaderSize, "attribute header");
        const std::uint32_t nameLength = U32(at);
        const std::uint64_t valueSize = std::uint64_t{2} * U32(at + 4);
        Require(at + kAttrHeaderSize, nameLength, "attribute name");
        Require(at + kAttrHeaderSize + nameLength, valueSize, "attribute value");
        at += kAttrHeaderSize + nameLength + valueSize;
    }
    contentEnd_ = at;
}

void CXmdxElementView::CheckChildTable() const {
    std::uint64_t previousEnd = contentEnd_;
    for (std::uint32_t i = 0; i < childCount_; ++i) {
        const std::uint64_t child = ChildOffset(i);
        if (child < previousEnd) {
            CXmdxImage::Fail("child " + Number(i) + " at offset " + Number(child) +
                                 " overlaps the data before it, which ends at " +
                                 Number(previousEnd),
                             childTable_ + 4 * i);
        }
        Require(child, kRecordHeaderSize, "child element header");
        const std::uint64_t childEnd = U32(child);
        if (childEnd < child + kRecordHeaderSize || childEnd > end_) {
            CXmdxImage::Fail("element end " + Number(childEnd) +
                                 " lies outside its allowed extent " +
                                 Number(child + kRecordHeaderSize) + ".." + Number(end_),
                             child);
        }
        previousEnd = childEnd;
    }
}

bool CXmdxElementView::FindAttr(std::string_view name, RawAttr& found) const {
    std::uint64_t at = attributes_;
    for (std::uint32_t i = 0; i < attrCount_; ++i) {
        const std::uint32_t nameLength = U32(at);
        const std::uint32_t units = U32(at + 4);
        const std::uint64_t nameAt = at + kAttrHeaderSize;
        if (std::string_view(reinterpret_cast<const char*>(bytes_ + nameAt), nameLength) == name) {
            found = RawAttr{name, bytes_ + nameAt + nameLength, units};
            return true;
        }
        at = nameAt + nameLength + std::uint64_t{2} * units;
    }
    return false;
}

CXmdxElementView CXmdxElementView::Child(std::uint32_t index) const {
    const std::uint64_t minStart = index == 0 ? contentEnd_ : U32(ChildOffset(index - 1));
    return CXmdxElementView(bytes_, documentSize_, ChildOffset(index), minStart, end_);
}

CXmdxElementView CXmdxElementView::Reopen(std::uint64_t offset) const {
    return CXmdxElementView(bytes_, documentSize_, offset, CXmdxImage::kHeaderSize, documentSize_);
}

std::string_view CXmdxElementView::ChildName(std::uint64_t childOffset) const {
    const std::uint32_t nameLength = U32(childOffset + 4);
    const std::uint64_t nameAt = childOffset + kRecordHeaderSize;
    const std::uint64_t childEnd = U32(childOffset);
    if (childEnd - nameAt < nameLength) {
        CXmdxImage::Fail("element name of " + Number(nameLength) +
                             " bytes runs past the end of the element at offset " +
                             Number(childOffset) + " (which ends at " + Number(childEnd) + ")",
                         nameAt);
    }
    return {reinterpret_cast<const char*>(bytes_ + nameAt), nameLength};
}

std::uint32_t CXmdxElementView::FindChild(std::string_view name) const {
    std::uint32_t index = 0;
    while (index < childCount_ && ChildName(ChildOffset(index)) != name)
        ++index;
    return index;
}

void CXmdxElementView::Decode(const std::uint8_t* bytes, std::uint32_t units, CString& value) {
    // Most values are short: copied once to the stack and once into the text.
    constexpr std::uint32_t kShortValue = 64;
    if (units <= kShortValue) {
        char16_t text[kShortValue];
        CopyUnits(bytes, units, text);
        value = CString(text, units);
        return;
    }
    std::u16string text(units, u'\0');
    CopyUnits(bytes, units, text.data());
    value = CString(std::move(text));
}

}  // namespace loom::access
