// The bundle manifest: resource "MERIDOL" 102, language 2052, carried in the
// section that the host reads from the library file. The section holds the
// text below as UTF-16LE after the byte-order mark FF FE, every line (the last
// one too) ending in CR LF.

#include <array>
#include <cstddef>

namespace {

constexpr char kManifestText[] = R"(<veskara>
  <Manifest>
    <Bundle-Name>quelbrook osgi qksystemconfig</Bundle-Name>
    <Bundle-SymbolicName>quelbrook.osgi.plugin.qksystemconfig</Bundle-SymbolicName>
    <Bundle-Version>1.0.0.1</Bundle-Version>
    <Bundle-Activator>quelbrook.osgi.qksystemconfig.cqksystemconfigbundleactivator</Bundle-Activator>
  </Manifest>
</veskara>
)";

constexpr std::size_t kByteOrderMarkSize = 2;

// Bytes of `text` (ASCII, "\n" line ends, without the terminating NUL) as
// UTF-16LE with CR LF line ends, after the byte-order mark.
template <std::size_t N>
constexpr std::size_t Utf16LeSize(const char (&text)[N]) {
    std::size_t units = 0;
    for (std::size_t i = 0; i + 1 < N; ++i)
        units += text[i] == '\n' ? 2 : 1;
    return kByteOrderMarkSize + 2 * units;
}

template <std::size_t Size, std::size_t N>
constexpr std::array<unsigned char, Size> ToUtf16LeWithCrLf(const char (&text)[N]) {
    std::array<unsigned char, Size> bytes{0xFF, 0xFE};
    std::size_t at = kByteOrderMarkSize;
    auto put = [&](char c) {
        bytes[at++] = static_cast<unsigned char>(c);
        bytes[at++] = 0x00;
    };
    for (std::size_t i = 0; i + 1 < N; ++i) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) > 0x7F || c == '\r')
            throw "manifest text: ASCII, LF";
        if (c == '\n')
            put('\r');
        put(c);
    }
    return bytes;
}

constexpr std::size_t kManifestSize = Utf16LeSize(kManifestText);

// The section must hold the bytes alone: no sanitizer padding after them
// (GCC leaves globals in named sections alone; clang needs telling).
#if defined(__clang__)
#define KASYS_UNPADDED_GLOBAL __attribute__((no_sanitize("address")))
#else
#define KASYS_UNPADDED_GLOBAL
#endif

[[gnu::used,
  gnu::section(".rsrc.MERIDOL.102.2052")]] KASYS_UNPADDED_GLOBAL constexpr std::array<unsigned char,
                                                                                      kManifestSize>
    kManifestResource = ToUtf16LeWithCrLf<kManifestSize>(kManifestText);

}  // namespace
