#include "loom/access/XmdxWriter.h"

#include <limits>
#include <string>
#include <utility>

#include "xmdx/XmdxCompactEncoder.h"
#include "xmdx/XmdxImage.h"

namespace loom::access {

namespace {

[[noreturn]] void Misuse(const std::string& what, std::uint64_t offset) {
    CXmdxImage::Fail("writer: " + what, offset);
}

}  // namespace

CXmdxWriter::CXmdxWriter(std::uint16_t version) {
    if (version != kVersion1 && version != kVersion2)
        Misuse("no format version " + std::to_string(version), 0);
    if (version == kVersion2)
        compact_ = std::make_unique<CXmdxCompactEncoder>();
}

CXmdxWriter::~CXmdxWriter() = default;

std::uint32_t CXmdxWriter::CheckedOffset(std::uint64_t value) const {
    if (value > std::numeric_limits<std::uint32_t>::max()) {
        Misuse("the document grows beyond 4 GiB", bytes_.size());
    }
    return static_cast<std::uint32_t>(value);
}

void CXmdxWriter::AppendU32(std::uint32_t value) {
    const std::uint8_t le[4] = {
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    AppendBytes(le, sizeof le);
}

void CXmdxWriter::AppendBytes(const void* data, std::size_t size) {
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), begin, begin + size);
}

// Overwrites four bytes that must already exist, low byte first as in AppendU32; it never grows
// the buffer.
void CXmdxWriter::PatchU32(std::uint64_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes_[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void CXmdxWriter::BeginElement(std::string_view name, std::uint32_t childCount) {
    if (open_.empty()) {
        if (rootWritten_)
            Misuse("a second root element", bytes_.size());
        rootWritten_ = true;
    } else {
        OpenElement& parent = open_.back();
        if (parent.childrenBegun == parent.childCount) {
            Misuse("more children than the " + std::to_string(parent.childCount) + " declared",
                   parent.record);
        }
    }
    if (compact_) {
        if (!open_.empty())
            ++open_.back().childrenBegun;
        compact_->BeginElement(name);
        open_.push_back({0, 0, childCount, 0, 0});
        return;
    }
    BeginRecord(name, childCount);
}

void CXmdxWriter::BeginRecord(std::string_view name, std::uint32_t childCount) {
    if (open_.empty()) {
        const char header[8] = {
            'X', 'M', 'D', 'X', CXmdxImage::kVersion1, 0, CXmdxImage::kMinorVersion, 0};
        AppendBytes(header, sizeof header);
        AppendU32(static_cast<std::uint32_t>(CXmdxImage::kHeaderSize));
        AppendU32(0);
    } else {
        OpenElement& parent = open_.back();
        PatchU32(parent.childTable + std::uint64_t{4} * parent.childrenBegun++,
                 CheckedOffset(bytes_.size()));
    }
    const std::uint64_t record = bytes_.size();
    AppendU32(0);  // end, patched by EndElement
    AppendU32(CheckedOffset(name.size()));
    AppendU32(0);  // attribute count, patched by AddAttribute
    AppendU32(childCount);
    AppendBytes(name.data(), name.size());
    const std::uint64_t childTable = bytes_.size();
    CheckedOffset(childTable + std::uint64_t{4} * childCount);
    bytes_.resize(childTable + std::size_t{4} * childCount);
    open_.push_back({record, childTable, childCount, 0, 0});
}

void CXmdxWriter::AddAttribute(std::string_view name, std::u16string_view value) {
    if (open_.empty())
        Misuse("an attribute outside any element", bytes_.size());
    OpenElement& element = open_.back();
    if (element.childrenBegun > 0)
        Misuse("an attribute after the first child", element.record);
    if (compact_) {
        compact_->AddAttribute(name, value);
        return;
    }
    AppendU32(CheckedOffset(name.size()));
    AppendU32(CheckedOffset(value.size()));
    AppendBytes(name.data(), name.size());
    const std::size_t at = bytes_.size();
    bytes_.resize(at + std::size_t{2} * value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        bytes_[at + 2 * i] = static_cast<std::uint8_t>(value[i]);
        bytes_[at + 2 * i + 1] = static_cast<std::uint8_t>(value[i] >> 8);
    }
    CheckedOffset(bytes_.size());
    PatchU32(element.record + 8, ++element.attrCount);
}

void CXmdxWriter::EndElement() {
    if (open_.empty())
        Misuse("an end without an open element", bytes_.size());
    const OpenElement& element = open_.back();
    if (element.childrenBegun != element.childCount) {
        Misuse(std::to_string(element.childrenBegun) + " children written, " +
                   std::to_string(element.childCount) + " declared",
               element.record);
    }
    if (compact_)
        compact_->EndElement();
    else
        PatchU32(element.record, CheckedOffset(bytes_.size()));
    open_.pop_back();
}

std::vector<std::uint8_t> CXmdxWriter::Finish() {
    if (!open_.empty())
        Misuse("the document ends inside an element", open_.back().record);
    if (!compact_) {
        rootWritten_ = false;
        return std::exchange(bytes_, {});
    }
    if (!std::exchange(rootWritten_, false))
        return {};
    std::vector<std::uint8_t> written = compact_->Finish();
    compact_ = std::make_unique<CXmdxCompactEncoder>();
    return written;
}

}  // namespace loom::access
