#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "loom/access/IRandomReadStream.h"

namespace loom::access {

// The bytes of an XMDX document with its checked header.
class CXmdxImage {
public:
    static constexpr std::uint64_t kHeaderSize = 16;
    // The versions read: 1.0, records with fixed-size fields and a child
    // offset table; 2.0, compact records that name their element and
    // attribute names by number in a name table.
    static constexpr std::uint16_t kVersion1 = 1;
    static constexpr std::uint16_t kVersion2 = 2;
    static constexpr std::uint16_t kMinorVersion = 0;

    // Reads the whole stream and checks the header; throws loom::Exception.
    explicit CXmdxImage(IRandomReadStream& stream);

    std::uint64_t Size() const { return size_; }
    bool IsEmpty() const { return size_ == 0; }
    // Offset of the root element record; meaningful when not empty.
    std::uint64_t RootOffset() const { return rootOffset_; }
    // The major version; meaningful when not empty.
    std::uint16_t Version() const { return version_; }
    // The name table of a version 2 document (empty for version 1).
    const std::vector<std::string_view>& Names() const { return names_; }

    // The caller has checked that the bytes lie inside the image.
    const std::uint8_t* At(std::uint64_t offset) const { return bytes_.get() + offset; }
    std::uint32_t U32(std::uint64_t offset) const;
    std::uint16_t U16(std::uint64_t offset) const;

    // Throws loom::Exception "XMDX: <what> (at offset N)".
    [[noreturn]] static void Fail(const std::string& what, std::uint64_t offset);

private:
    void CheckHeader();
    void ReadNameTable(std::uint64_t table);

    // Gives the bytes back: to the kernel when they were mapped (`mapped`
    // bytes), otherwise to the heap.
    struct GiveBack {
        std::size_t mapped;
        void operator()(std::uint8_t* bytes) const;
    };

    // The bytes of a document of `size` bytes, to be filled.
    static std::unique_ptr<std::uint8_t[], GiveBack> Room(std::size_t size);

    std::uint64_t size_ = 0;
    std::unique_ptr<std::uint8_t[], GiveBack> bytes_{nullptr, GiveBack{0}};
    std::uint64_t rootOffset_ = 0;
    std::uint16_t version_ = 0;
    std::vector<std::string_view> names_;
};

}  // namespace loom::access
