/*
 * Takes a whole file into memory, checks the ELF identification, finds the table of section names
 * and then walks the section headers until a name matches. FitsIn guards the copying of records
 * and of contents, so a truncated or damaged file ends in an empty optional.
 */
#pragma once

// Reads one section of a 64-bit little-endian ELF file, checking every offset
// against the file's size.

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace kasys::test {

using Bytes = std::vector<unsigned char>;

// Subtracts instead of adding offset and size, because that sum could wrap around to a small
// number. With 100 bytes, offset 90 and size 20, the test is 20 <= 10 and fails.
inline bool FitsIn(const Bytes& file, std::uint64_t offset, std::uint64_t size) {
    return offset <= file.size() && size <= file.size() - offset;
}

template <class Record>
std::optional<Record> ReadRecord(const Bytes& file, std::uint64_t offset) {
    if (!FitsIn(file, offset, sizeof(Record)))
        return std::nullopt;
    Record record;
    // Copied instead of cast, since the offset need not be aligned for Record.
    std::memcpy(&record, file.data() + offset, sizeof(Record));
    return record;
}

// The contents of the section `name`, or nothing when the file is no ELF file
// or has no such section.
inline std::optional<Bytes> ReadElfSection(const std::string& path, const std::string& name) {
    std::ifstream in(path, std::ios::binary);
    // An unreadable file gives no bytes, so reading the header below fails and the result is
    // empty.
    const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto header = ReadRecord<Elf64_Ehdr>(file, 0);
    if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 ||
        header->e_ident[EI_CLASS] != ELFCLASS64) {
        return std::nullopt;
    }
    auto sectionAt = [&](unsigned index) {
        return ReadRecord<Elf64_Shdr>(file, header->e_shoff + index * sizeof(Elf64_Shdr));
    };
    // The section names are themselves stored in a section, whose index the file header gives.
    const auto names = sectionAt(header->e_shstrndx);
    if (!names || !FitsIn(file, names->sh_offset, names->sh_size))
        return std::nullopt;
    for (unsigned i = 0; i < header->e_shnum; ++i) {
        const auto section = sectionAt(i);
        if (!section || section->sh_name >= names->sh_size)
            return std::nullopt;
        const char* sectionName =
            reinterpret_cast<const char*>(file.data() + names->sh_offset + section->sh_name);
        // Bytes left in the name table from this name on. If strnlen reaches that limit, the name
        // has no terminator inside the table, and comparing it as a C string would read past the
        // end.
        const std::size_t room = names->sh_size - section->sh_name;
        if (strnlen(sectionName, room) == room || name != sectionName)
            continue;
        if (!FitsIn(file, section->sh_offset, section->sh_size))
            return std::nullopt;
        const auto begin = file.begin() + static_cast<std::ptrdiff_t>(section->sh_offset);
        return Bytes(begin, begin + static_cast<std::ptrdiff_t>(section->sh_size));
    }
    return std::nullopt;
}

}  // namespace kasys::test
