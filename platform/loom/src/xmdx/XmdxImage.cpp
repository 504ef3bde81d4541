#include "xmdx/XmdxImage.h"

#include <sys/mman.h>

#include <atl/CString.h>

#include <cstring>
#include <limits>
#include <new>

#include "loom/Exception.h"
#include "xmdx/XmdxVarintReader.h"

namespace loom::access {

namespace {

constexpr char kMagic[4] = {'X', 'M', 'D', 'X'};

// Documents from this size on are copied into pages taken from the kernel.
constexpr std::size_t kMappedSize = std::size_t{1} << 20;

}  // namespace

CXmdxImage::CXmdxImage(IRandomReadStream& stream) : size_(stream.GetSize()) {
    if (size_ > std::numeric_limits<std::uint32_t>::max()) {
        Fail("document of " + std::to_string(size_) + " bytes is larger than 4 GiB", 0);
    }
    if (size_ == 0)
        return;
    bytes_ = Room(size_);
    if (!stream.ReadAt(0, bytes_.get(), size_))
        Fail("the document cannot be read", 0);
    CheckHeader();
}

void CXmdxImage::CheckHeader() {
    // Has to come first, because U16, U32 and the magic comparison below read fixed offsets
    // without a bounds check.
    if (size_ < kHeaderSize) {
        Fail("header is truncated: " + std::to_string(size_) + " of " +
                 std::to_string(kHeaderSize) + " bytes",
             0);
    }
    if (std::memcmp(bytes_.get(), kMagic, sizeof kMagic) != 0) {
        Fail("not an XMDX document (no \"XMDX\" magic)", 0);
    }
    version_ = U16(4);
    if (version_ != kVersion1 && version_ != kVersion2) {
        Fail(
            "unsupported format version " + std::to_string(version_) + "." + std::to_string(U16(6)),
            4);
    }
    rootOffset_ = U32(8);
    // For a document of 40 bytes, offsets 16 to 39 pass; 40 would start past the last byte.
    if (rootOffset_ < kHeaderSize || rootOffset_ >= size_) {
        Fail("root element offset " + std::to_string(rootOffset_) + " lies outside the document (" +
                 std::to_string(size_) + " bytes)",
             8);
    }
    if (version_ == kVersion2)
        ReadNameTable(U32(12));
}

void CXmdxImage::ReadNameTable(std::uint64_t table) {
    // The table lies between the header and the root record and fills that
    // space exactly.
    if (table != kHeaderSize) {
        Fail(
            "name table offset " + std::to_string(table) + " is not " + std::to_string(kHeaderSize),
            12);
    }
    // The limit is the root offset, not the image size, so a name that would reach into the root
    // record fails.
    const CXmdxVarintReader reader(At(0), rootOffset_);
    std::uint64_t at = table;
    const std::uint32_t count = reader.Read(at, "name count");
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t length = reader.Read(at, "name length");
        reader.Require(at, length, "name");
        // The name is a view into bytes_, not a copy, so it is valid only as long as the image's
        // buffer.
        names_.emplace_back(reinterpret_cast<const char*>(At(at)), length);
        at += length;
    }
    // One name of four bytes takes the count at 16, its length at 17 and the text at 18 to 21, so
    // the root record must start at 22.
    if (at != rootOffset_) {
        Fail("name table ends at " + std::to_string(at) + ", not at the root record (" +
                 std::to_string(rootOffset_) + ")",
             at);
    }
}

std::unique_ptr<std::uint8_t[], CXmdxImage::GiveBack> CXmdxImage::Room(std::size_t size) {
    // A large document's copy would fault its pages in one by one as the read
    // fills them, which costs more than the copy itself: its pages are taken
    // all at once. A small one comes from the heap, where the sanitizers see
    // its bounds.
    if (size < kMappedSize)
        return {new std::uint8_t[size], GiveBack{0}};
    void* bytes = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (bytes == MAP_FAILED)
        throw std::bad_alloc();
    return {static_cast<std::uint8_t*>(bytes), GiveBack{size}};
}

void CXmdxImage::GiveBack::operator()(std::uint8_t* bytes) const {
    if (mapped == 0)
        delete[] bytes;
    else
        munmap(bytes, mapped);
}

std::uint32_t CXmdxImage::U32(std::uint64_t offset) const {
    const std::uint8_t* p = At(offset);
    // Assembled low byte first, so the result depends on neither host byte order nor alignment: 10
    // 00 00 00 in hex gives 16. The casts keep the shift by 24 out of signed arithmetic.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t CXmdxImage::U16(std::uint64_t offset) const {
    const std::uint8_t* p = At(offset);
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

void CXmdxImage::Fail(const std::string& what, std::uint64_t offset) {
    const CString message =
        CString::FromUtf8("XMDX: " + what + " (at offset " + std::to_string(offset) + ")");
    throw loom::Exception(message.GetString(), nullptr);
}

}  // namespace loom::access
