#pragma once

// Shared pieces of the test bundles: the manifest section built from ASCII
// text at compile time, and the logger the bundles report their life through.

#include <meridol/IObject.h>
#include <meridol/LoggerFactory.h>

#include <array>
#include <cstddef>

namespace meridol_test {

// Number of bytes of `text` (ASCII, LF line ends) as UTF-16LE with CR LF line
// ends after the byte-order mark.
template <std::size_t N>
constexpr std::size_t ManifestSize(const char (&text)[N]) {
    std::size_t units = 0;
    for (std::size_t i = 0; i + 1 < N; ++i)
        units += text[i] == '\n' ? 2 : 1;
    return 2 + 2 * units;
}

template <std::size_t Size, std::size_t N>
constexpr std::array<unsigned char, Size> ManifestBytes(const char (&text)[N]) {
    std::array<unsigned char, Size> bytes{0xFF, 0xFE};
    std::size_t at = 2;
    for (std::size_t i = 0; i + 1 < N; ++i) {
        if (text[i] == '\n') {
            bytes[at++] = '\r';
            bytes[at++] = 0;
        }
        bytes[at++] = static_cast<unsigned char>(text[i]);
        bytes[at++] = 0;
    }
    return bytes;
}

inline void Log(const char16_t* message) {
    meridol::framework::LoggerFactory::getLogger(u"MeridolTestBundle").log(3, message);
}

}  // namespace meridol_test

// Clang's AddressSanitizer would pad the array inside the section.
#if defined(__clang__)
#define MERIDOL_TEST_UNPADDED __attribute__((no_sanitize("address")))
#else
#define MERIDOL_TEST_UNPADDED
#endif

// Puts the manifest `text` (a constexpr char array) into the manifest section.
#define MERIDOL_TEST_MANIFEST(text)                                                             \
    [[gnu::used, gnu::section(".rsrc.MERIDOL.102.2052")]] MERIDOL_TEST_UNPADDED constexpr std:: \
        array<unsigned char, meridol_test::ManifestSize(text)>                                  \
            kManifestSection = meridol_test::ManifestBytes<meridol_test::ManifestSize(text)>(text)

#define MERIDOL_TEST_EXPORT extern "C" __attribute__((visibility("default")))
