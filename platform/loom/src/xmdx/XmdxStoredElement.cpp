#include "xmdx/XmdxStoredElement.h"

#include <bit>
#include <cstring>
#include <limits>
#include <utility>

namespace loom::access {

namespace {

constexpr std::uint64_t kRecordHeaderSize = 16;
constexpr std::uint64_t kAttrHeaderSize = 8;

std::string Number(std::uint64_t value) {
    return std::to_string(value);
}

}  // namespace

CXmdxStoredElement::CXmdxStoredElement(std::shared_ptr<const CXmdxImage> image,
                                       std::uint64_t offset, std::uint64_t minStart,
                                       std::uint64_t limit)
    : image_(std::move(image)), offset_(offset) {
    if (offset < minStart || offset > limit || limit - offset < kRecordHeaderSize) {
        CXmdxImage::Fail("element record does not fit between offsets " + Number(minStart) +
                             " and " + Number(limit),
                         offset);
    }
    end_ = image_->U32(offset);
    if (end_ < offset + kRecordHeaderSize || end_ > limit) {
        CXmdxImage::Fail("element end " + Number(end_) + " lies outside its allowed extent " +
                             Number(offset + kRecordHeaderSize) + ".." + Number(limit),
                         offset);
    }
    nameLength_ = image_->U32(offset + 4);
    attrCount_ = image_->U32(offset + 8);
    childCount_ = image_->U32(offset + 12);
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

void CXmdxStoredElement::Require(std::uint64_t at, std::uint64_t size, const char* what) const {
    if (at > end_ || end_ - at < size) {
        CXmdxImage::Fail(std::string(what) + " of " + Number(size) +
                             " bytes runs past the end of the element at offset " +
                             Number(offset_) + " (which ends at " + Number(end_) + ")",
                         at);
    }
}

void CXmdxStoredElement::CheckAttributes() {
    std::uint64_t at = attributes_;
    for (std::uint32_t i = 0; i < attrCount_; ++i) {
        Require(at, kAttrHeaderSize, "attribute header");
        const std::uint32_t nameLength = image_->U32(at);
        const std::uint64_t valueSize = std::uint64_t{2} * image_->U32(at + 4);
        Require(at + kAttrHeaderSize, nameLength, "attribute name");
        Require(at + kAttrHeaderSize + nameLength, valueSize, "attribute value");
        at += kAttrHeaderSize + nameLength + valueSize;
    }
    contentEnd_ = at;
}

void CXmdxStoredElement::CheckChildTable() const {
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
        const std::uint64_t childEnd = image_->U32(child);
        if (childEnd < child + kRecordHeaderSize || childEnd > end_) {
            CXmdxImage::Fail("element end " + Number(childEnd) +
                                 " lies outside its allowed extent " +
                                 Number(child + kRecordHeaderSize) + ".." + Number(end_),
                             child);
        }
        previousEnd = childEnd;
    }
}

std::uint64_t CXmdxStoredElement::ChildOffset(std::uint32_t index) const {
    return image_->U32(childTable_ + std::uint64_t{4} * index);
}

std::string_view CXmdxStoredElement::GetName() const {
    if (!image_)
        return {};
    return {reinterpret_cast<const char*>(image_->At(offset_ + kRecordHeaderSize)), nameLength_};
}

CString CXmdxStoredElement::DecodeValue(std::uint64_t at, std::uint32_t units) const {
    std::u16string text(units, u'\0');
    const std::uint8_t* bytes = image_->At(at);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(text.data(), bytes, std::size_t{2} * units);
    } else {
        for (std::uint32_t i = 0; i < units; ++i) {
            text[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        }
    }
    return CString(std::move(text));
}

bool CXmdxStoredElement::FindAttr(std::string_view name, CString& value) const {
    std::uint64_t at = attributes_;
    for (std::uint32_t i = 0; i < attrCount_; ++i) {
        const std::uint32_t nameLength = image_->U32(at);
        const std::uint32_t units = image_->U32(at + 4);
        const std::uint64_t nameAt = at + kAttrHeaderSize;
        if (nameLength == name.size() &&
            std::memcmp(image_->At(nameAt), name.data(), nameLength) == 0) {
            value = DecodeValue(nameAt + nameLength, units);
            return true;
        }
        at = nameAt + nameLength + std::uint64_t{2} * units;
    }
    return false;
}

void CXmdxStoredElement::ForEachAttr(const AttrVisitor& visit) const {
    std::uint64_t at = attributes_;
    for (std::uint32_t i = 0; i < attrCount_; ++i) {
        const std::uint32_t nameLength = image_->U32(at);
        const std::uint32_t units = image_->U32(at + 4);
        const std::uint64_t nameAt = at + kAttrHeaderSize;
        visit({reinterpret_cast<const char*>(image_->At(nameAt)), nameLength},
              DecodeValue(nameAt + nameLength, units));
        at = nameAt + nameLength + std::uint64_t{2} * units;
    }
}

IXmdxElementReader* CXmdxStoredElement::OpenChild(int index) const {
    if (index < 0 || static_cast<std::uint32_t>(index) >= childCount_) {
        return new CXmdxStoredElement();
    }
    const auto i = static_cast<std::uint32_t>(index);
    const std::uint64_t minStart = i == 0 ? contentEnd_ : image_->U32(ChildOffset(i - 1));
    return new CXmdxStoredElement(image_, ChildOffset(i), minStart, end_);
}

std::string_view CXmdxStoredElement::ChildName(std::uint64_t childOffset) const {
    const std::uint32_t nameLength = image_->U32(childOffset + 4);
    const std::uint64_t nameAt = childOffset + kRecordHeaderSize;
    const std::uint64_t childEnd = image_->U32(childOffset);
    if (childEnd - nameAt < nameLength) {
        CXmdxImage::Fail("element name of " + Number(nameLength) +
                             " bytes runs past the end of the element at offset " +
                             Number(childOffset) + " (which ends at " + Number(childEnd) + ")",
                         nameAt);
    }
    return {reinterpret_cast<const char*>(image_->At(nameAt)), nameLength};
}

IXmdxElementReader* CXmdxStoredElement::OpenChild(std::string_view name) const {
    for (std::uint32_t i = 0; i < childCount_; ++i) {
        if (ChildName(ChildOffset(i)) == name)
            return OpenChild(static_cast<int>(i));
    }
    return new CXmdxStoredElement();
}

}  // namespace loom::access
