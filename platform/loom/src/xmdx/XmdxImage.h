#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "loom/access/IRandomReadStream.h"

namespace loom::access {

// The bytes of an XMDX document with its checked header.
class CXmdxImage {
public:
    static constexpr std::uint64_t kHeaderSize = 16;
    static constexpr std::uint16_t kMajorVersion = 1;
    static constexpr std::uint16_t kMinorVersion = 0;

    // Reads the whole stream and checks the header; throws loom::Exception.
    explicit CXmdxImage(IRandomReadStream& stream);

    std::uint64_t Size() const { return size_; }
    bool IsEmpty() const { return size_ == 0; }
    // Offset of the root element record; meaningful when not empty.
    std::uint64_t RootOffset() const { return rootOffset_; }

    // The caller has checked that the bytes lie inside the image.
    const std::uint8_t* At(std::uint64_t offset) const { return bytes_.get() + offset; }
    std::uint32_t U32(std::uint64_t offset) const;
    std::uint16_t U16(std::uint64_t offset) const;

    // Throws loom::Exception "XMDX: <what> (at offset N)".
    [[noreturn]] static void Fail(const std::string& what, std::uint64_t offset);

private:
    void CheckHeader();

    std::uint64_t size_ = 0;
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::uint64_t rootOffset_ = 0;
};

}  // namespace loom::access
