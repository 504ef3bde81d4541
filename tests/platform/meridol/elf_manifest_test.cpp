/*
 * Checks how ReadBundleManifest finds the manifest section in an ELF file on disk, and how it
 * reports a file where it cannot. ElfImage builds a small image from sections, tests patch header
 * fields in the built bytes, and the fixture writes the result to a temporary file for the reader.
 * Damages pairs each defect with a text that the error must contain, and its loop applies each one
 * to a fresh image. The last tests turn to libraries from a real build, whole and cut short.
 */
#include <gtest/gtest.h>
#include <meridol/BundleManifest.h>
#include <meridol/MeridolException.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ElfImage.h"
#include "tests/support/TempDir.h"

using meridol::framework::BundleManifest;
using meridol::framework::kBundleManifestSection;
using meridol::framework::MeridolException;
using meridol::framework::ReadBundleManifest;
using meridol_test::ElfImage;

namespace {

std::vector<unsigned char> ManifestResource() {
    const std::u16string text =
        u"<veskara>\r\n  <Manifest>\r\n    <Bundle-Name>定额库</Bundle-Name>\r\n"
        u"    <Bundle-Activator>quota.activator</Bundle-Activator>\r\n  </Manifest>\r\n"
        u"</veskara>\r\n";
    // FF FE is the little-endian mark, and the loop writes the low byte of each unit first, so 定
    // (U+5B9A) becomes 9A 5B. The text keeps this order even in big-endian ELF images.
    std::vector<unsigned char> bytes{0xFF, 0xFE};
    for (const char16_t c : text) {
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
        bytes.push_back(static_cast<unsigned char>(c >> 8));
    }
    return bytes;
}

const BundleManifest kExpected{u"定额库", u"", u"", u"quota.activator"};

// Index of the manifest section in the images below.
constexpr std::size_t kManifestIndex = 2;
// Section 0 is the reserved null section, .text is 1 and the manifest 2; the name table follows
// them. The indices hold only while ImageWithManifest adds its sections in this order.
constexpr std::size_t kNameTableIndex = 3;

ElfImage ImageWithManifest(ElfImage::Options options) {
    ElfImage image(options);
    // Adding or resizing a section here shifts the offsets that
    // NameRunningPastTheNameTableIsReported computes by hand.
    image.AddSection(".text", {0xC3});
    image.AddSection(kBundleManifestSection, ManifestResource());
    return image;
}

class ElfManifestTest : public ::testing::Test {
protected:
    CString WriteFile(const std::string& name, const std::vector<unsigned char>& bytes) const {
        // The string is built from iterators because the image contains zero bytes, at which a
        // null-terminated copy would end.
        const auto path = dir.Write(name, std::string(bytes.begin(), bytes.end()));
        return CString::FromUtf8(path.string());
    }

    // The message of the MeridolException that reading `path` raises.
    static std::string FailureOf(const CString& path) {
        try {
            ReadBundleManifest(path);
        } catch (const MeridolException& error) {
            return error.what();
        }
        return "no failure";
    }

    kasys::test::TempDir dir;
};

TEST_F(ElfManifestTest, ReadsTheSectionInEveryClassAndByteOrder) {
    for (const ElfImage::Options options :
         {ElfImage::Options{true, false}, ElfImage::Options{false, false},
          ElfImage::Options{true, true}, ElfImage::Options{false, true}}) {
        // Two digits, is64 first: "10" is a 64-bit little-endian image, "01" a 32-bit big-endian
        // one.
        SCOPED_TRACE(std::to_string(options.is64) + std::to_string(options.bigEndian));
        ElfImage image = ImageWithManifest(options);
        EXPECT_EQ(ReadBundleManifest(WriteFile("bundle.so", image.Build())), kExpected);
    }
}

TEST_F(ElfManifestTest, ReadsExtendedSectionNumbering) {
    ElfImage image = ImageWithManifest({});
    std::vector<unsigned char> bytes = image.Build();
    // ELF moves numbers too large for the header into section 0: a section count of 0 means that
    // the count is in its sh_size, and a name table index of 0xFFFF that the index is in its
    // sh_link. Here these are 4 and 3, the true values, so the same manifest must be found.
    image.Put(bytes, image.ShNumField(), 2, 0);
    image.Put(bytes, image.ShStrNdxField(), 2, 0xFFFF);
    image.Put(bytes, image.ShSizeField(0), 8, 4);
    image.Put(bytes, image.ShLinkField(0), 4, kNameTableIndex);
    EXPECT_EQ(ReadBundleManifest(WriteFile("extended.so", bytes)), kExpected);
}

struct Damage {
    const char* title;
    // Changes the built bytes in place; the image only supplies field positions and Put.
    std::function<void(const ElfImage&, std::vector<unsigned char>&)> apply;
    const char* expected;
};

const std::vector<Damage>& Damages() {
    using Bytes = std::vector<unsigned char>;
    // Bytes 4 and 5 hold class and byte order, and the two bytes at 16 the file type, where 2
    // means executable. Cuts at 10 and 40 bytes fall inside the 16-byte identification and the
    // 64-byte header. ~0 - 8 is 2^64 - 9: adding the size of the section headers wraps to a small
    // number, which a plain comparison of offset + size with the file length would accept. Losing
    // one byte cuts the section headers because they end the file.
    static const std::vector<Damage> damages = {
        {"wrong magic", [](const ElfImage&, Bytes& b) { b[1] = 'e'; }, "not an ELF shared library"},
        {"cut inside the identification", [](const ElfImage&, Bytes& b) { b.resize(10); },
         "not an ELF shared library"},
        {"cut inside the header", [](const ElfImage&, Bytes& b) { b.resize(40); },
         "truncated ELF header (40 bytes)"},
        {"unknown class", [](const ElfImage&, Bytes& b) { b[4] = 3; }, "unknown ELF class 3"},
        {"unknown byte order", [](const ElfImage&, Bytes& b) { b[5] = 0; },
         "unknown ELF byte order 0"},
        {"executable, not shared library", [](const ElfImage& i, Bytes& b) { i.Put(b, 16, 2, 2); },
         "not an ELF shared library (ELF type 2)"},
        {"no section headers", [](const ElfImage& i, Bytes& b) { i.Put(b, i.ShOffField(), 8, 0); },
         "ELF section headers missing"},
        {"section headers beyond the end",
         [](const ElfImage& i, Bytes& b) { i.Put(b, i.ShOffField(), 8, b.size() - 8); },
         "ELF section headers lie outside the file"},
        {"section header offset near 2^64",
         [](const ElfImage& i, Bytes& b) { i.Put(b, i.ShOffField(), 8, ~std::uint64_t{0} - 8); },
         "ELF section headers lie outside the file"},
        {"too many section headers",
         [](const ElfImage& i, Bytes& b) { i.Put(b, i.ShNumField(), 2, 0xFF00); },
         "ELF section headers lie outside the file"},
        {"section headers cut off", [](const ElfImage&, Bytes& b) { b.pop_back(); },
         "ELF section headers lie outside the file"},
        {"section header entries too small",
         [](const ElfImage& i, Bytes& b) { i.Put(b, i.ShEntSizeField(), 2, 16); },
         "ELF section header size 16 is too small"},
        {"name table index out of range",
         [](const ElfImage& i, Bytes& b) { i.Put(b, i.ShStrNdxField(), 2, 9); },
         "ELF section name table index 9 is out of range"},
        {"name table beyond the end",
         [](const ElfImage& i, Bytes& b) {
             // An offset equal to the file size is the first one past the end, so even one byte of
             // table lies outside.
             i.Put(b, i.ShOffsetField(kNameTableIndex), 8, b.size());
         },
         "the section name table lies outside the file"},
        {"name outside the name table",
         [](const ElfImage& i, Bytes& b) { i.Put(b, i.ShNameField(kManifestIndex), 4, 5000); },
         "the name of ELF section 2 lies outside the name table"},
        {"manifest larger than the file",
         [](const ElfImage& i, Bytes& b) { i.Put(b, i.ShSizeField(kManifestIndex), 8, b.size()); },
         "section .rsrc.MERIDOL.102.2052 lies outside the file"},
        {"manifest offset near 2^64",
         [](const ElfImage& i, Bytes& b) {
             // This is 2^64 - 3; adding the manifest size wraps to size - 3, which looks as if it
             // were inside the file. In the two cases that follow, type 8 marks a section that
             // occupies no file space, and name offset 1 is .text, as the name table begins with a
             // NUL.
             i.Put(b, i.ShOffsetField(kManifestIndex), 8, ~std::uint64_t{0} - 2);
         },
         "section .rsrc.MERIDOL.102.2052 lies outside the file"},
        {"manifest without contents",
         [](const ElfImage& i, Bytes& b) { i.Put(b, i.ShTypeField(kManifestIndex), 4, 8); },
         "section .rsrc.MERIDOL.102.2052 has no contents in the file"},
        {"manifest renamed",
         [](const ElfImage& i, Bytes& b) { i.Put(b, i.ShNameField(kManifestIndex), 4, 1); },
         "no bundle manifest (section .rsrc.MERIDOL.102.2052)"},
    };
    return damages;
}

TEST_F(ElfManifestTest, DamagedFilesAreReportedWithTheirName) {
    for (const Damage& damage : Damages()) {
        SCOPED_TRACE(damage.title);
        ElfImage image = ImageWithManifest({});
        std::vector<unsigned char> bytes = image.Build();
        damage.apply(image, bytes);
        const CString path = WriteFile("damaged.so", bytes);
        const std::string message = FailureOf(path);
        EXPECT_EQ(message.rfind(path.ToUtf8() + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(damage.expected), std::string::npos) << message;
    }
}

TEST_F(ElfManifestTest, NameRunningPastTheNameTableIsReported) {
    ElfImage image = ImageWithManifest({});
    std::vector<unsigned char> bytes = image.Build();
    // Point the manifest's name at the table's last byte and overwrite that
    // terminating NUL.
    const std::size_t tableOffset = image.HeaderSize() + 1 + ManifestResource().size();
    // A leading NUL and three terminated names: 1 + 6 + 23 + 10 = 40 bytes, so the last byte has
    // index 39. A name offset of 39 is in range, unlike the 5000 in Damages; only the search for
    // its end fails.
    const std::size_t tableSize = 1 + std::string(".text").size() + 1 +
                                  std::string(kBundleManifestSection).size() + 1 +
                                  std::string(".shstrtab").size() + 1;
    bytes[tableOffset + tableSize - 1] = 'x';
    image.Put(bytes, image.ShNameField(kManifestIndex), 4, tableSize - 1);
    const std::string message = FailureOf(WriteFile("unterminated.so", bytes));
    EXPECT_NE(message.find("runs past the name table"), std::string::npos) << message;
}

TEST_F(ElfManifestTest, ReadsTheManifestOfABuiltBundle) {
    // Read from the linked library, so this also checks that MERIDOL_TEST_MANIFEST produces the
    // section name and the encoding that the reader expects.
    const BundleManifest manifest = ReadBundleManifest(MERIDOL_TEST_GOOD_BUNDLE);
    EXPECT_EQ(manifest, (BundleManifest{u"meridol test good", u"meridol.test.good", u"2.3.4.5",
                                        u"meridol.test.goodactivator"}));
}

std::vector<unsigned char> Prefix(const std::filesystem::path& path, std::size_t size) {
    std::ifstream in(path, std::ios::binary);
    // size must not exceed the file length: a short read would leave zeros at the end of the
    // vector and return them as content.
    std::vector<unsigned char> bytes(size);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    return bytes;
}

TEST_F(ElfManifestTest, FilesThatAreNoBundles) {
    // Half the file keeps an intact header whose section header offset points behind the cut, as
    // linkers put those headers near the end. A cut at 30 bytes gets past the identification but
    // not past the header, hence the different message.
    const std::uintmax_t goodSize = std::filesystem::file_size(MERIDOL_TEST_GOOD_BUNDLE);
    const struct {
        const char* title;
        CString path;
        const char* expected;
    } cases[] = {
        {"library without manifest", MERIDOL_TEST_NO_MANIFEST_BUNDLE,
         "no bundle manifest (section .rsrc.MERIDOL.102.2052)"},
        {"missing file", CString::FromUtf8((dir.path() / "KaMissing.so").string()),
         "cannot open: No such file or directory"},
        {"folder", CString::FromUtf8(dir.path().string()), "not a regular file"},
        {"text file", WriteFile("notes.so", {'<', 'v', 'e', 's', 'k', 'a', 'r', 'a', '>'}),
         "not an ELF shared library"},
        {"empty file", WriteFile("empty.so", {}), "not an ELF shared library"},
        {"bundle cut inside its header",
         WriteFile("cut-header.so", Prefix(MERIDOL_TEST_GOOD_BUNDLE, 30)), "truncated ELF header"},
        {"bundle cut before its section headers",
         WriteFile("cut.so", Prefix(MERIDOL_TEST_GOOD_BUNDLE, goodSize / 2)),
         "ELF section headers lie outside the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string message = FailureOf(c.path);
        EXPECT_EQ(message.rfind(c.path.ToUtf8() + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

}  // namespace
