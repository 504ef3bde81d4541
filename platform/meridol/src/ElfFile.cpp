/*
 * Reads the section table of an ELF shared library and hands out section contents by name. The
 * constructor does the groundwork in a fixed order: identification bytes, then class and byte
 * order, then the header fields, the section headers and last the section name table. Field
 * depends on the byte order and the header readers on the layout chosen for the class, so neither
 * may be used earlier. ReadSection afterwards works from the stored table and reads only the
 * contents it returns from the file.
 */
#include "ElfFile.h"

#include <meridol/MeridolException.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace meridol::framework {

// Where the fields this reader needs lie, for one ELF class.
struct ElfLayout {
    std::size_t headerSize;
    std::size_t addressWidth;  // of e_shoff, sh_offset and sh_size
    // Offsets within the ELF header; the sh members below are offsets within one section header.
    std::size_t shoff, shentsize, shnum, shstrndx;
    std::size_t sectionHeaderSize;
    std::size_t shName, shType, shOffset, shSize, shLink;
};

namespace {

constexpr unsigned char kMagic[] = {0x7F, 'E', 'L', 'F'};
constexpr std::size_t kIdentSize = 16;
constexpr std::size_t kClassIndex = 4;
constexpr std::size_t kDataIndex = 5;
constexpr std::size_t kTypeOffset = 16;
constexpr unsigned kClass32 = 1, kClass64 = 2;
constexpr unsigned kLittleEndian = 1, kBigEndian = 2;
constexpr std::uint64_t kSharedObjectType = 3;    // ET_DYN
constexpr std::uint32_t kNoBitsType = 8;          // SHT_NOBITS
constexpr std::uint64_t kExtendedIndex = 0xFFFF;  // SHN_XINDEX

// Values follow the member order: for 32 bits the header has 52 bytes, addresses have 4, shoff
// lies at 32, and a section header has 40 bytes with its link at 24.
constexpr ElfLayout kLayout32{52, 4, 32, 46, 48, 50, 40, 0, 4, 16, 20, 24};
constexpr ElfLayout kLayout64{64, 8, 40, 58, 60, 62, 64, 0, 4, 24, 32, 40};

CString Number(std::uint64_t value) {
    return CString::FromUtf8(std::to_string(value));
}

}  // namespace

ElfFile::ElfFile(const CString& path) : file_(path) {
    ReadHeader();
}

void ElfFile::ReadHeader() {
    // A file shorter than 16 bytes gives a short `ident`, which the size test below rejects before
    // any index into it.
    const std::uint64_t identSize = std::min<std::uint64_t>(file_.Size(), kIdentSize);
    const std::vector<unsigned char> ident = file_.Read(0, identSize);
    if (ident.size() < kIdentSize ||
        !std::equal(std::begin(kMagic), std::end(kMagic), ident.begin()))
        Fail(u"not an ELF shared library");
    if (ident[kClassIndex] == kClass32)
        layout_ = &kLayout32;
    else if (ident[kClassIndex] == kClass64)
        layout_ = &kLayout64;
    else
        Fail(u"unknown ELF class " + Number(ident[kClassIndex]));
    if (ident[kDataIndex] != kLittleEndian && ident[kDataIndex] != kBigEndian)
        Fail(u"unknown ELF byte order " + Number(ident[kDataIndex]));
    // Must be set before the first call of Field, which picks its byte order by it.
    bigEndian_ = ident[kDataIndex] == kBigEndian;

    if (file_.Size() < layout_->headerSize)
        Fail(u"truncated ELF header (" + Number(file_.Size()) + u" bytes)");
    const std::vector<unsigned char> header = file_.Read(0, layout_->headerSize);
    const std::uint64_t type = Field(header, kTypeOffset, 2);
    if (type != kSharedObjectType)
        Fail(u"not an ELF shared library (ELF type " + Number(type) + u")");

    const std::uint64_t tableOffset = Field(header, layout_->shoff, layout_->addressWidth);
    const std::uint64_t entrySize = Field(header, layout_->shentsize, 2);
    std::uint64_t count = Field(header, layout_->shnum, 2);
    std::uint64_t namesIndex = Field(header, layout_->shstrndx, 2);
    if (tableOffset == 0)
        Fail(u"ELF section headers missing");
    // Larger entries are accepted, since entrySize is used as the stride through the table.
    // Refusing small ones also keeps the divisor in ReadSectionTable from being zero and the field
    // reads inside each entry.
    if (entrySize < layout_->sectionHeaderSize)
        Fail(u"ELF section header size " + Number(entrySize) + u" is too small");
    if (count == 0 || namesIndex == kExtendedIndex) {
        // Extended numbering: the real values are in the first section header.
        if (!FitsInFile(tableOffset, entrySize))
            Fail(u"ELF section headers lie outside the file");
        const Section first = ReadSectionHeader(tableOffset, entrySize);
        // The two values are replaced independently. With a header count of 0 and a first section
        // size of 70000, count becomes 70000 while an ordinary namesIndex stays as it was.
        if (count == 0)
            count = first.size;
        if (namesIndex == kExtendedIndex)
            namesIndex = first.link;
    }
    if (count == 0)
        Fail(u"ELF section headers missing");
    ReadSectionTable(tableOffset, entrySize, count);

    // Index 0 stands for no section in ELF, so it cannot name the table.
    if (namesIndex == 0 || namesIndex >= sections_.size())
        Fail(u"ELF section name table index " + Number(namesIndex) + u" is out of range");
    names_ = ReadContents(sections_[namesIndex], "the section name table");
}

void ElfFile::ReadSectionTable(std::uint64_t tableOffset, std::uint64_t entrySize,
                               std::uint64_t count) {
    // Dividing the remaining room avoids an overflow in count * entrySize. With a file of 1000
    // bytes, an offset of 680 and entries of 40, 320 / 40 allows 8 entries and a count of 9 fails.
    // The check also bounds the reserve below.
    if (tableOffset > file_.Size() || count > (file_.Size() - tableOffset) / entrySize) {
        Fail(u"ELF section headers lie outside the file (offset " + Number(tableOffset) + u", " +
             Number(count) + u" entries of " + Number(entrySize) + u" bytes, file size " +
             Number(file_.Size()) + u")");
    }
    sections_.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i)
        sections_.push_back(ReadSectionHeader(tableOffset + i * entrySize, entrySize));
}

ElfFile::Section ElfFile::ReadSectionHeader(std::uint64_t position, std::uint64_t entrySize) const {
    const std::vector<unsigned char> bytes = file_.Read(position, entrySize);
    const ElfLayout& l = *layout_;
    return Section{static_cast<std::uint32_t>(Field(bytes, l.shName, 4)),
                   static_cast<std::uint32_t>(Field(bytes, l.shType, 4)),
                   Field(bytes, l.shOffset, l.addressWidth), Field(bytes, l.shSize, l.addressWidth),
                   static_cast<std::uint32_t>(Field(bytes, l.shLink, 4))};
}

std::optional<std::vector<unsigned char>> ElfFile::ReadSection(std::string_view name) const {
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        // The first match wins. A section with a damaged name raises an error if it comes before
        // the match, even though it is not the one sought.
        if (NameOf(sections_[i], i) == name)
            return ReadContents(sections_[i], "section " + std::string(name));
    }
    return std::nullopt;
}

std::vector<unsigned char> ElfFile::ReadContents(const Section& section,
                                                 std::string_view what) const {
    const CString whatText = CString::FromUtf8(what);
    // Such a section occupies no file space, so its offset and size do not describe bytes that
    // could be read.
    if (section.type == kNoBitsType)
        Fail(whatText + u" has no contents in the file");
    if (!FitsInFile(section.offset, section.size)) {
        Fail(whatText + u" lies outside the file (offset " + Number(section.offset) + u", " +
             Number(section.size) + u" bytes, file size " + Number(file_.Size()) + u")");
    }
    return file_.Read(section.offset, section.size);
}

std::string_view ElfFile::NameOf(const Section& section, std::size_t index) const {
    if (section.nameOffset >= names_.size())
        Fail(u"the name of ELF section " + Number(index) + u" lies outside the name table");
    const char* const start = reinterpret_cast<const char*>(names_.data()) + section.nameOffset;
    const std::size_t room = names_.size() - section.nameOffset;
    // The search is limited to the rest of the table, so a name without a terminator is reported
    // instead of read past the end. The returned view points into names_ and is valid only as long
    // as that is unchanged.
    const void* const end = std::memchr(start, '\0', room);
    if (!end)
        Fail(u"the name of ELF section " + Number(index) + u" runs past the name table");
    return std::string_view(start, static_cast<const char*>(end) - start);
}

std::uint64_t ElfFile::Field(const std::vector<unsigned char>& bytes, std::size_t offset,
                             std::size_t width) const {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        // The most significant byte is taken first. For the bytes 34 12 (hex) at offset 0 and
        // width 2, little-endian visits positions 1 and 0 and gives 0x1234; big-endian visits 0
        // and 1 and gives 0x3412. There is no bounds check here: `bytes` must reach to offset +
        // width.
        const std::size_t position = bigEndian_ ? offset + i : offset + width - 1 - i;
        value = (value << 8) | bytes[position];
    }
    return value;
}

bool ElfFile::FitsInFile(std::uint64_t offset, std::uint64_t size) const {
    // Comparing with the remaining room avoids an overflow in offset + size, and the first test
    // keeps the subtraction from wrapping. In a file of 100 bytes, offset 90 with size 20 fails
    // because only 10 remain.
    return offset <= file_.Size() && size <= file_.Size() - offset;
}

void ElfFile::Fail(const CString& what) const {
    throw MeridolException(file_.Path() + u": " + what);
}

}  // namespace meridol::framework
