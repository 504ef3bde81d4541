#pragma once

#include <atl/CString.h>

#include <cstdint>
#include <vector>

namespace meridol::framework {

// A file opened for reading pieces of it at given offsets.
class ReadOnlyFile {
public:
    // Throws MeridolException "<path>: cannot open: <reason>".
    explicit ReadOnlyFile(const CString& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    const CString& Path() const { return path_; }
    std::uint64_t Size() const { return size_; }
    // The `size` bytes at `offset`; the range must lie inside the file (the
    // caller checks). Throws MeridolException naming the file on a read error.
    std::vector<unsigned char> Read(std::uint64_t offset, std::uint64_t size) const;

private:
    [[noreturn]] void FailWithErrno(const char16_t* what) const;

    CString path_;
    int descriptor_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace meridol::framework
