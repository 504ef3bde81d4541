#pragma once

#include <filesystem>
#include <string>

namespace kasys::test {

// A fresh temporary folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes `bytes` to the file at `relativeUtf8` below the folder, creating
    // the folders on the way; returns the file's full path.
    std::filesystem::path Write(const std::string& relativeUtf8, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

}  // namespace kasys::test
