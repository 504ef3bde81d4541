#include <meridol/BundleManifest.h>
#include <meridol/MeridolException.h>

#include <cstddef>
#include <string>

#include "ElfFile.h"
#include "XmlLeafReader.h"

namespace meridol::framework {

namespace {

constexpr const char16_t* kRoot = u"veskara";

std::u16string DecodeUtf16Le(const std::vector<unsigned char>& resource, const CString& source) {
    if (resource.size() < 2 || resource[0] != 0xFF || resource[1] != 0xFE) {
        throw MeridolException(
            source + u": manifest does not start with the UTF-16LE byte-order mark FF FE");
    }
    if (resource.size() % 2 != 0)
        throw MeridolException(source + u": manifest has an odd number of bytes");
    std::u16string text;
    text.reserve(resource.size() / 2 - 1);
    for (std::size_t i = 2; i < resource.size(); i += 2)
        text += static_cast<char16_t>(resource[i] | (resource[i + 1] << 8));
    return text;
}

// The text of the first element of that name in veskara/Manifest, or empty.
CString ManifestEntry(const XmlLeaves& document, const char16_t* element) {
    for (const XmlLeaf& leaf : document.leaves) {
        if (leaf.name == element)
            return leaf.text;
    }
    return {};
}

}  // namespace

BundleManifest ParseBundleManifest(const std::vector<unsigned char>& resource,
                                   const CString& source) {
    const XmlLeaves document =
        ReadXmlLeaves(DecodeUtf16Le(resource, source), {kRoot, u"Manifest"}, source);
    if (document.root != kRoot) {
        throw MeridolException(source + u": manifest root element is <" + document.root +
                               u">, expected <" + kRoot + u">");
    }
    BundleManifest manifest{
        ManifestEntry(document, u"Bundle-Name"), ManifestEntry(document, u"Bundle-SymbolicName"),
        ManifestEntry(document, u"Bundle-Version"), ManifestEntry(document, u"Bundle-Activator")};
    if (manifest.activator.IsEmpty())
        throw MeridolException(source + u": manifest has no Bundle-Activator");
    return manifest;
}

BundleManifest ReadBundleManifest(const CString& libraryPath) {
    const ElfFile library(libraryPath);
    const auto resource = library.ReadSection(kBundleManifestSection);
    if (!resource) {
        throw MeridolException(libraryPath + u": no bundle manifest (section " +
                               CString::FromUtf8(kBundleManifestSection) + u")");
    }
    return ParseBundleManifest(*resource, libraryPath);
}

}  // namespace meridol::framework
