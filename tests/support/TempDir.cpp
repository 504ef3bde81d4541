/*
 * Gives a test its own folder: mkdtemp makes one under a unique name, Write fills it and the
 * destructor deletes it.
 */
#include "tests/support/TempDir.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace kasys::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kasys-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    // mkdtemp has replaced the X characters in place, so pattern now holds the real name.
    path_ = pattern;
}

TempDir::~TempDir() {
    // An exception leaving a destructor would end the program, so failures go into this unused
    // code.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::Write(const std::string& relativeUtf8,
                                     const std::string& bytes) const {
    const std::filesystem::path file = path_ / relativeUtf8;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing makes a failed write show here; the stream's destructor would hide it.
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
    return file;
}

}  // namespace kasys::test
