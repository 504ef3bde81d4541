// The bundle manifest in the section that the host reads: UTF-16LE after the
// byte-order mark, CR LF line ends, no terminating NUL.

#include <array>
#include <bit>
#include <cstddef>

namespace {

static_assert(std::endian::native == std::endian::little, "char16_t must be stored as UTF-16LE");

constexpr char16_t kManifestText[] =
    u"\uFEFF<veskara>\r\n"
    u"  <Manifest>\r\n"
    u"    <Bundle-Name>unit list client</Bundle-Name>\r\n"
    u"    <Bundle-SymbolicName>kasys.example.unitlistclient</Bundle-SymbolicName>\r\n"
    u"    <Bundle-Version>1.0.0.0</Bundle-Version>\r\n"
    u"    <Bundle-Activator>kasys.example.unitlistactivator</Bundle-Activator>\r\n"
    u"  </Manifest>\r\n"
    u"</veskara>\r\n";

template <std::size_t N>
constexpr std::array<char16_t, N - 1> WithoutNul(const char16_t (&text)[N]) {
    std::array<char16_t, N - 1> units{};
    for (std::size_t i = 0; i + 1 < N; ++i)
        units[i] = text[i];
    return units;
}

[[gnu::used, gnu::section(".rsrc.MERIDOL.102.2052")]] constexpr auto kManifestResource =
    WithoutNul(kManifestText);

}  // namespace
