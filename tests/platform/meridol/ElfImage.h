/*
 * Puts together the bytes of an ELF file in memory, for either word size and byte order, and tells
 * where its fields lie. A test adds sections, calls Build for the finished bytes, and then
 * overwrites single fields in its own copy with Put at a position from one of the field methods.
 * Positions inside the section headers depend on where Build placed the table, so they hold only
 * after Build and only until sections are added and it runs again.
 */
#pragma once

// Builds small ELF shared-library images section by section, so that tests
// can damage single fields of a file the framework then reads.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace meridol_test {

class ElfImage {
public:
    struct Options {
        bool is64 = true;
        bool bigEndian = false;
    };

    explicit ElfImage(Options options) : options_(options) {}

    // Adds a section with contents (index 1 upward; index 0 is the null
    // section, the name table comes last).
    void AddSection(std::string name, std::vector<unsigned char> contents) {
        sections_.emplace_back(std::move(name), std::move(contents));
    }

    // Lays the image out: header, section contents, name table, section headers.
    std::vector<unsigned char> Build() {
        // The table starts with a zero byte, so offset 0 is the empty name, which the zeroed null
        // section refers to.
        std::vector<unsigned char> names{0};
        std::vector<std::uint32_t> nameOffsets;
        for (const auto& section : sections_)
            nameOffsets.push_back(AppendName(names, section.first));
        // The table lists its own name too, so this must be added before its size is taken below.
        // With one section ".a" the offsets are 1 and 4 and the table has 14 bytes.
        const std::uint32_t tableName = AppendName(names, ".shstrtab");

        // Starts afresh on each call, so Build can be repeated. The header is only reserved here,
        // as it must hold the table offset, not yet known.
        bytes_.assign(HeaderSize(), 0);
        std::vector<std::pair<std::uint64_t, std::uint64_t>> placed;  // offset, size
        for (const auto& section : sections_) {
            placed.emplace_back(bytes_.size(), section.second.size());
            bytes_.insert(bytes_.end(), section.second.begin(), section.second.end());
        }
        placed.emplace_back(bytes_.size(), names.size());
        bytes_.insert(bytes_.end(), names.begin(), names.end());
        // Aligns the section headers to 8 bytes. With a 64-bit header, 5 bytes of contents and 14
        // of names, the end at 83 is padded to 88.
        while (bytes_.size() % 8 != 0)
            bytes_.push_back(0);

        sectionTable_ = bytes_.size();
        // Two more than were added: the null section in front and the name table at the end.
        const std::size_t count = sections_.size() + 2;
        // The new bytes are zero, and header 0 is never written, which makes it the null section.
        bytes_.resize(sectionTable_ + count * SectionHeaderSize(), 0);
        for (std::size_t i = 0; i < sections_.size(); ++i)
            WriteSectionHeader(i + 1, nameOffsets[i], 1, placed[i].first, placed[i].second);
        WriteSectionHeader(count - 1, tableName, 3, placed.back().first, placed.back().second);
        WriteHeader(count);
        // Returns a copy, so damage done to it does not reach the next Build.
        return bytes_;
    }

    // Field positions, for damaging a built image.
    std::size_t HeaderSize() const { return options_.is64 ? 64 : 52; }
    std::size_t SectionHeaderSize() const { return options_.is64 ? 64 : 40; }
    // With the table at 88 in a 64-bit image, header 1 starts at 88 + 64 = 152.
    std::size_t SectionHeader(std::size_t index) const {
        return sectionTable_ + index * SectionHeaderSize();
    }
    std::size_t ShOffField() const { return options_.is64 ? 40 : 32; }
    std::size_t ShEntSizeField() const { return options_.is64 ? 58 : 46; }
    std::size_t ShNumField() const { return options_.is64 ? 60 : 48; }
    std::size_t ShStrNdxField() const { return options_.is64 ? 62 : 50; }
    std::size_t ShNameField(std::size_t index) const { return SectionHeader(index); }
    std::size_t ShTypeField(std::size_t index) const { return SectionHeader(index) + 4; }
    std::size_t ShOffsetField(std::size_t index) const {
        return SectionHeader(index) + (options_.is64 ? 24 : 16);
    }
    std::size_t ShSizeField(std::size_t index) const {
        return SectionHeader(index) + (options_.is64 ? 32 : 20);
    }
    std::size_t ShLinkField(std::size_t index) const {
        return SectionHeader(index) + (options_.is64 ? 40 : 24);
    }
    // The width to give Put for the file offset and size fields, which grow with the word size.
    // Name and type fields take 4 bytes, the header's counts 2.
    std::size_t AddressWidth() const { return options_.is64 ? 8 : 4; }

    // Writes `value` as an unsigned field of `width` bytes in the image's byte order.
    void Put(std::vector<unsigned char>& image, std::size_t at, std::size_t width,
             std::uint64_t value) const {
        // The two-byte value 0x0102 becomes 01 02 in big-endian order and 02 01 in little-endian.
        // Higher bits that do not fit are dropped. The caller must keep the field inside the image
        // and the width at 8 or less.
        for (std::size_t i = 0; i < width; ++i) {
            const std::size_t shift = options_.bigEndian ? (width - 1 - i) * 8 : i * 8;
            image[at + i] = static_cast<unsigned char>(value >> shift);
        }
    }

private:
    static std::uint32_t AppendName(std::vector<unsigned char>& names, const std::string& name) {
        // Taken before the name is added, so it points at the first character.
        const auto offset = static_cast<std::uint32_t>(names.size());
        names.insert(names.end(), name.begin(), name.end());
        names.push_back(0);
        return offset;
    }

    void WriteHeader(std::size_t count) {
        const unsigned char elfClass = options_.is64 ? 2 : 1;
        const unsigned char byteOrder = options_.bigEndian ? 2 : 1;
        const unsigned char ident[] = {0x7F, 'E', 'L', 'F', elfClass, byteOrder, 1};
        std::copy(std::begin(ident), std::end(ident), bytes_.begin());
        Put(bytes_, 16, 2, 3);   // ET_DYN
        Put(bytes_, 18, 2, 62);  // x86-64, not checked
        Put(bytes_, 20, 4, 1);
        Put(bytes_, ShOffField(), AddressWidth(), sectionTable_);
        Put(bytes_, options_.is64 ? 52 : 40, 2, HeaderSize());
        Put(bytes_, ShEntSizeField(), 2, SectionHeaderSize());
        Put(bytes_, ShNumField(), 2, count);
        // The name table is the last section, so its index is one less than the count.
        Put(bytes_, ShStrNdxField(), 2, count - 1);
    }

    // Fields not set here stay zero, among them the link, which a test can fill in through
    // ShLinkField.
    void WriteSectionHeader(std::size_t index, std::uint32_t name, std::uint32_t type,
                            std::uint64_t offset, std::uint64_t size) {
        Put(bytes_, ShNameField(index), 4, name);
        Put(bytes_, ShTypeField(index), 4, type);
        Put(bytes_, ShOffsetField(index), AddressWidth(), offset);
        Put(bytes_, ShSizeField(index), AddressWidth(), size);
    }

    Options options_;
    // In the order added: entry i becomes section i + 1.
    std::vector<std::pair<std::string, std::vector<unsigned char>>> sections_;
    std::vector<unsigned char> bytes_;
    std::size_t sectionTable_ = 0;
};

}  // namespace meridol_test
