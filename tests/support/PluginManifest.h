#pragma once

// The plug-in's bundle manifest as the host expects it, written out here by
// hand rather than taken from the plug-in's sources, and the UTF-16LE bytes a
// manifest resource holds.

#include <string_view>
#include <vector>

namespace kasys::test {

inline constexpr std::u16string_view kPluginManifestText =
    u"<veskara>\r\n"
    u"  <Manifest>\r\n"
    u"    <Bundle-Name>quelbrook osgi qksystemconfig</Bundle-Name>\r\n"
    u"    <Bundle-SymbolicName>quelbrook.osgi.plugin.qksystemconfig</Bundle-SymbolicName>\r\n"
    u"    <Bundle-Version>1.0.0.1</Bundle-Version>\r\n"
    u"    <Bundle-Activator>quelbrook.osgi.qksystemconfig.cqksystemconfigbundleactivator"
    u"</Bundle-Activator>\r\n"
    u"  </Manifest>\r\n"
    u"</veskara>\r\n";

// `text` as UTF-16LE code units, after the byte-order mark FF FE when asked.
inline std::vector<unsigned char> Utf16LeBytes(std::u16string_view text,
                                               bool byteOrderMark = true) {
    std::vector<unsigned char> bytes;
    if (byteOrderMark)
        bytes = {0xFF, 0xFE};
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    return bytes;
}

}  // namespace kasys::test
