#pragma once

#include <atl/CString.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "ReadOnlyFile.h"

namespace meridol::framework {

struct ElfLayout;

// The section table of an ELF shared library (32 or 64 bits, either byte
// order), read from the file without loading it. Every offset and size is
// checked against the file size before it is used; a damaged or foreign file
// raises MeridolException "<file>: <what is wrong>".
class ElfFile {
public:
    explicit ElfFile(const CString& path);

    // The bytes of the section named `name`; nullopt when there is none.
    std::optional<std::vector<unsigned char>> ReadSection(std::string_view name) const;

private:
    struct Section {
        std::uint32_t nameOffset;
        std::uint32_t type;
        std::uint64_t offset;
        std::uint64_t size;
        std::uint32_t link;
    };
    void ReadHeader();
    void ReadSectionTable(std::uint64_t tableOffset, std::uint64_t entrySize, std::uint64_t count);
    Section ReadSectionHeader(std::uint64_t position, std::uint64_t entrySize) const;
    std::vector<unsigned char> ReadContents(const Section& section, std::string_view what) const;
    std::string_view NameOf(const Section& section, std::size_t index) const;
    std::uint64_t Field(const std::vector<unsigned char>& bytes, std::size_t offset,
                        std::size_t width) const;
    bool FitsInFile(std::uint64_t offset, std::uint64_t size) const;
    [[noreturn]] void Fail(const CString& what) const;

    ReadOnlyFile file_;
    const ElfLayout* layout_ = nullptr;
    bool bigEndian_ = false;
    std::vector<Section> sections_;
    std::vector<unsigned char> names_;
};

}  // namespace meridol::framework
