#pragma once

// Files and texts for the document library's tests.

#include <atl/CString.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "loom/access/XmlDocument.h"

namespace kasys::test {

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "loom-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes `bytes` to the file `name` (UTF-8, relative) and returns its path.
    std::filesystem::path Write(const std::string& name, std::string_view bytes) const {
        const std::filesystem::path file = path_ / std::filesystem::u8path(name);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return file;
    }

private:
    std::filesystem::path path_;
};

// The UTF-16 form of a path, as the library takes it.
inline CString Wide(const std::filesystem::path& path) {
    return CString::FromUtf8(path.string());
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `text` as UTF-16 bytes with a byte-order mark.
inline std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string bytes;
    bytes.reserve(2 * (text.size() + 1));
    const auto append = [&bytes, bigEndian](char16_t unit) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    };
    append(u'\uFEFF');
    for (const char16_t unit : text)
        append(unit);
    return bytes;
}

// The root of `document` loaded from `text`, which must load.
inline loom::access::CXmlElement* Parse(loom::access::CXmlDocument& document,
                                        const std::string& text) {
    EXPECT_EQ(document.LoadBuffer(text.data(), text.size()), 1)
        << document.GetLoadResult().description.ToUtf8();
    return document.GetElementRoot();
}

}  // namespace kasys::test
