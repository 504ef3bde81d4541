/*
 * Reads one element record of an XMDX document in place, in either of its two layouts. A
 * constructor picks the reader by version. That reader checks the record's bounds, name, counts
 * and attributes and, for a whole record, the extents of its children, and throws through
 * CXmdxImage::Fail at the first thing that does not fit. Later lookups walk the same bytes and
 * lean on those checks; a child's own contents are checked when Child opens it. A view holds
 * pointers into the image, so the image must outlive it.
 */
#include "loom/access/XmdxElementView.h"

#include <limits>
#include <string>
#include <utility>

#include "xmdx/XmdxImage.h"
#include "xmdx/XmdxVarintReader.h"

namespace loom::access {

namespace {

std::string Number(std::uint64_t value) {
    return std::to_string(value);
}

}  // namespace

// The image must not be empty: its version and root offset have a meaning only then.
CXmdxElementView::CXmdxElementView(const CXmdxImage& image, std::uint64_t offset,
                                   std::uint64_t minStart, std::uint64_t limit)
    : bytes_(image.At(0)),
      documentSize_(image.Size()),
      documentStart_(image.RootOffset()),
      names_(image.Names().data()),
      nameCount_(static_cast<std::uint32_t>(image.Names().size())),
      version_(image.Version()),
      offset_(offset) {
    if (version_ == CXmdxImage::kVersion1)
        ReadVersion1(minStart, limit, kWholeRecord);
    else
        ReadVersion2(minStart, limit, kWholeRecord);
}

CXmdxElementView::CXmdxElementView(const CXmdxElementView& document, std::uint64_t offset,
                                   std::uint64_t minStart, std::uint64_t limit)
    : CXmdxElementView(document, offset, minStart, limit, kWholeRecord) {}

// Bounds the record by the document alone, not by a parent. With an extent other than kWholeRecord
// the child checks are skipped, and ChildOffset and ChildName count on them.
CXmdxElementView::CXmdxElementView(const CXmdxElementView& document, std::uint64_t offset,
                                   Extent extent)
    : CXmdxElementView(document, offset, document.documentStart_, document.documentSize_, extent) {}

CXmdxElementView::CXmdxElementView(const CXmdxElementView& document, std::uint64_t offset,
                                   std::uint64_t minStart, std::uint64_t limit, Extent extent)
    : bytes_(document.bytes_),
      documentSize_(document.documentSize_),
      documentStart_(document.documentStart_),
      names_(document.names_),
      nameCount_(document.nameCount_),
      version_(document.version_),
      offset_(offset) {
    if (version_ == CXmdxImage::kVersion1)
        ReadVersion1(minStart, limit, extent);
    else
        ReadVersion2(minStart, limit, extent);
}

// The header is followed by the name, the child offset table, the attributes and the children.
// Each part is found by adding up the sizes before it, so each size is checked before the next
// part is reached.
void CXmdxElementView::ReadVersion1(std::uint64_t minStart, std::uint64_t limit, Extent extent) {
    const std::uint64_t offset = offset_;
    // The difference is unsigned and is taken only once offset <= limit is known; otherwise it
    // would wrap to a huge number.
    if (offset < minStart || offset > limit || limit - offset < kRecordHeaderSize) {
        CXmdxImage::Fail("element record does not fit between offsets " + Number(minStart) +
                             " and " + Number(limit),
                         offset);
    }
    end_ = U32(offset);
    CheckEnd(offset + kRecordHeaderSize, end_, limit);
    const std::uint32_t nameLength = U32(offset + 4);
    attrCount_ = U32(offset + 8);
    childCount_ = U32(offset + 12);
    CheckCounts(offset + 8);
    Require(offset + kRecordHeaderSize, nameLength, "element name");
    name_ = {reinterpret_cast<const char*>(bytes_ + offset + kRecordHeaderSize), nameLength};
    childTable_ = offset + kRecordHeaderSize + nameLength;
    // Multiplied in 64 bits: 0x40000000 children times 4 would be 0 in 32 bits and pass as an
    // empty table.
    Require(childTable_, std::uint64_t{4} * childCount_, "child offset table");
    attributes_ = childTable_ + std::uint64_t{4} * childCount_;
    // Sets contentEnd_, from which CheckChildTable starts, so it must run first.
    CheckAttributes();
    if (extent == kWholeRecord)
        CheckChildTable();
}

// A version 2 record: its size (the bytes after the size), the number of its
// name, its attribute and child counts, the attributes, then the children,
// which fill the rest of the record exactly.
void CXmdxElementView::ReadVersion2(std::uint64_t minStart, std::uint64_t limit, Extent extent) {
    const std::uint64_t offset = offset_;
    if (offset < minStart || offset >= limit) {
        CXmdxImage::Fail("element record does not fit between offsets " + Number(minStart) +
                             " and " + Number(limit),
                         offset);
    }
    std::uint64_t at = offset;
    // The record's end is not known yet, so its size is read against the outer limit and the later
    // fields against end_. A size of 20 stored in one byte at offset 100 gives end_ = 101 + 20 =
    // 121.
    const std::uint32_t size = CXmdxVarintReader(bytes_, limit).Read(at, "element size");
    end_ = at + size;
    CheckEnd(at, end_, limit);
    const CXmdxVarintReader record(bytes_, end_);
    const std::uint64_t nameAt = at;
    name_ = CheckedName(record.Read(at, "element name number"), nameAt);
    const std::uint64_t countsAt = at;
    attrCount_ = record.Read(at, "attribute count");
    childCount_ = record.Read(at, "child count");
    CheckCounts(countsAt);
    attributes_ = at;
    CheckAttributesVersion2();
    // The cached position begins at child 0, which starts where the attributes end, so contentEnd_
    // must be set by now.
    lastChild_ = 0;
    lastChildOffset_ = contentEnd_;
    if (extent == kWholeRecord)
        CheckChildrenVersion2();
}

void CXmdxElementView::CheckEnd(std::uint64_t start, std::uint64_t end, std::uint64_t limit) const {
    if (end < start || end > limit) {
        CXmdxImage::Fail("element end " + Number(end) + " lies outside its allowed extent " +
                             Number(start) + ".." + Number(limit),
                         offset_);
    }
}

// CXmdxStoredElement hands the counts out as int, so neither may exceed the largest int.
void CXmdxElementView::CheckCounts(std::uint64_t at) const {
    if (attrCount_ > static_cast<std::uint32_t>(std::numeric_limits<int>::max()) ||
        childCount_ > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
        CXmdxImage::Fail("element count of attributes or children is too large", at);
    }
}

void CXmdxElementView::FailName(std::uint32_t index, std::uint64_t at) const {
    CXmdxImage::Fail("name number " + Number(index) + " is not in the name table of " +
                         Number(nameCount_) + " names",
                     at);
}

void CXmdxElementView::FailPastEnd(std::uint64_t at, std::uint64_t size, const char* what) const {
    CXmdxImage::Fail(std::string(what) + " of " + Number(size) +
                         " bytes runs past the end of the element at offset " + Number(offset_) +
                         " (which ends at " + Number(end_) + ")",
                     at);
}

// Attributes have no offset table: each one's start follows from the sizes of the one before. A
// name of 4 bytes and a value of 3 units move `at` by kAttrHeaderSize + 4 + 6.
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

// An attribute: the number of its name, its value's form (code units × 2,
// plus 1 for UTF-16LE, 0 for one byte a unit), then the value's bytes.
void CXmdxElementView::CheckAttributesVersion2() {
    const CXmdxVarintReader record(bytes_, end_);
    std::uint64_t at = attributes_;
    for (std::uint32_t i = 0; i < attrCount_; ++i) {
        const std::uint64_t nameAt = at;
        CheckedName(record.Read(at, "attribute name number"), nameAt);
        const std::uint32_t form = record.Read(at, "attribute value length");
        // Form 7 is 3 units of two bytes, 6 bytes in all; form 6 is 3 units of one byte, 3 bytes.
        const std::uint64_t valueSize = ((form & 1) != 0 ? 2 : 1) * std::uint64_t{form >> 1};
        Require(at, valueSize, "attribute value");
        at += valueSize;
    }
    contentEnd_ = at;
}

// Children must stand in the table's order, without overlap and inside this record; gaps between
// them are allowed. After a child at 80..120 the next may start at 120 or later, while 110 fails.
void CXmdxElementView::CheckChildTable() const {
    std::uint64_t previousEnd = contentEnd_;
    for (std::uint32_t i = 0; i < childCount_; ++i) {
        const std::uint64_t child = U32(childTable_ + std::uint64_t{4} * i);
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

// Without an offset table, the sizes alone lead from one child to the next, so they must add up to
// land exactly on end_. A record without children must end with its attributes.
void CXmdxElementView::CheckChildrenVersion2() const {
    const CXmdxVarintReader record(bytes_, end_);
    std::uint64_t at = contentEnd_;
    for (std::uint32_t i = 0; i < childCount_; ++i) {
        const std::uint64_t child = at;
        const std::uint32_t size = record.Read(at, "child element size");
        if (end_ - at < size)
            FailPastEnd(child, size, ("child " + Number(i)).c_str());
        at += size;
    }
    if (at != end_) {
        CXmdxImage::Fail(Number(end_ - at) +
                             " bytes follow the last child of the element at offset " +
                             Number(offset_),
                         at);
    }
}

// Version 2 steps over sizes from the position last asked for. After child 3, asking for child 5
// reads the sizes of 3 and 4; asking then for child 1 starts again at child 0. The index must be
// below childCount_.
std::uint64_t CXmdxElementView::ChildOffset(std::uint32_t index) const {
    if (version_ == CXmdxImage::kVersion1)
        return U32(childTable_ + std::uint64_t{4} * index);
    if (index < lastChild_) {
        lastChild_ = 0;
        lastChildOffset_ = contentEnd_;
    }
    // The children lie one after the other; their sizes were checked.
    for (; lastChild_ < index; ++lastChild_) {
        std::uint64_t at = lastChildOffset_;
        const std::uint32_t size = Varint(at);
        lastChildOffset_ = at + size;
    }
    return lastChildOffset_;
}

std::uint64_t CXmdxElementView::ChildMinStart(std::uint32_t index) const {
    if (version_ != CXmdxImage::kVersion1)
        return ChildOffset(index);  // exactly where the child before ends
    // A version 1 record begins with its end offset, so reading at the previous child's offset
    // gives the place where that child ends.
    return index == 0 ? contentEnd_ : U32(ChildOffset(index - 1));
}

// Names are compared as stored bytes, and the first match wins. `found` is overwritten by each
// attribute tried, so after false it must not be taken for a result.
bool CXmdxElementView::FindAttr(std::string_view name, RawAttr& found) const {
    std::uint64_t at = attributes_;
    for (std::uint32_t i = 0; i < attrCount_; ++i) {
        at = ReadAttr(at, found);
        if (found.name == name)
            return true;
    }
    return false;
}

CXmdxElementView CXmdxElementView::Child(std::uint32_t index) const {
    const std::uint64_t minStart = ChildMinStart(index);
    return CXmdxElementView(*this, ChildOffset(index), minStart, end_);
}

// `offset` must be that of a record: without its parent, only the document's bounds are left to
// check it against.
CXmdxElementView CXmdxElementView::Reopen(std::uint64_t offset) const {
    return CXmdxElementView(*this, offset, documentStart_, documentSize_);
}

std::string_view CXmdxElementView::ChildName(std::uint64_t childOffset) const {
    if (version_ != CXmdxImage::kVersion1) {
        std::uint64_t at = childOffset;
        const std::uint32_t size = Varint(at);
        const std::uint64_t nameAt = at;
        return CheckedName(CXmdxVarintReader(bytes_, at + size).Read(at, "element name number"),
                           nameAt);
    }
    const std::uint32_t nameLength = U32(childOffset + 4);
    const std::uint64_t nameAt = childOffset + kRecordHeaderSize;
    const std::uint64_t childEnd = U32(childOffset);
    // CheckChildTable has made sure that the child's end is not before nameAt, so the difference
    // cannot wrap.
    if (childEnd - nameAt < nameLength) {
        CXmdxImage::Fail("element name of " + Number(nameLength) +
                             " bytes runs past the end of the element at offset " +
                             Number(childOffset) + " (which ends at " + Number(childEnd) + ")",
                         nameAt);
    }
    return {reinterpret_cast<const char*>(bytes_ + nameAt), nameLength};
}

// Gives childCount_ when no child has the name, and the first of several that do. Asking in rising
// order keeps ChildOffset to at most one step a child.
std::uint32_t CXmdxElementView::FindChild(std::string_view name) const {
    std::uint32_t index = 0;
    while (index < childCount_ && ChildName(ChildOffset(index)) != name)
        ++index;
    return index;
}

void CXmdxElementView::Decode(const RawAttr& attr, CString& value) {
    // Most values are short: copied once to the stack and once into the text.
    constexpr std::uint32_t kShortValue = 64;
    // A value of 64 units still fits the stack buffer; one of 65 takes the heap.
    if (attr.units <= kShortValue) {
        char16_t text[kShortValue];
        CopyUnits(attr, text);
        value = CString(text, attr.units);
        return;
    }
    std::u16string text(attr.units, u'\0');
    CopyUnits(attr, text.data());
    value = CString(std::move(text));
}

}  // namespace loom::access
