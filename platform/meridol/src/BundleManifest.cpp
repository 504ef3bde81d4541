/*
 * Gets a bundle's manifest out of its library file without loading the library. The bytes of the
 * manifest section are parsed as XML, checked for form and syntax, and searched below the root for
 * four entries. Failures found here are raised as MeridolException naming the source, which for
 * ReadBundleManifest is the library path.
 */
#include <meridol/BundleManifest.h>
#include <meridol/MeridolException.h>
#include <pugixml.hpp>

#include <cstring>

#include "ElfFile.h"
#include "ManifestFormCheck.h"
#include "ManifestSyntaxError.h"
#include "ManifestText.h"

namespace meridol::framework {

namespace {

constexpr char kRoot[] = "veskara";

// The root element of the manifest, once its text is known to be of the
// manifest's form.
pugi::xml_node ReadRoot(const ManifestText& text, pugi::xml_document& document) {
    // The parse result is not tested at once: the form check runs first on whatever tree was
    // built, so an error it raises takes precedence over the syntax error.
    const pugi::xml_parse_result parsed = text.Parse(document, text.Size());
    ManifestFormCheck(text).Run(document);
    if (!parsed)
        ManifestSyntaxError(text, document, parsed).Raise();
    const pugi::xml_node root = document.document_element();
    if (!root)
        text.Fail(u"expected the root element", text.SkipSpace(0));
    return root;
}

bool HasChildElement(pugi::xml_node node) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            return true;
    }
    return false;
}

// The text of the first element of that name without child elements in a
// Manifest element of the root, or empty.
CString ManifestEntry(pugi::xml_node root, const char* element) {
    for (const pugi::xml_node manifest : root.children("Manifest")) {
        // An entry with child elements is passed over and the search goes on, also into later
        // Manifest elements. The first plain entry ends it even when its text is empty.
        for (const pugi::xml_node entry : manifest.children(element)) {
            if (!HasChildElement(entry))
                return CString::FromUtf8(entry.child_value()).Trim();
        }
    }
    return {};
}

}  // namespace

BundleManifest ParseBundleManifest(const std::vector<unsigned char>& resource,
                                   const CString& source) {
    const ManifestText text(resource, source);
    // The document owns the nodes and `root` is only a handle into it, so it must outlive every
    // use of `root`.
    pugi::xml_document document;
    const pugi::xml_node root = ReadRoot(text, document);
    if (std::strcmp(root.name(), kRoot) != 0) {
        throw MeridolException(source + u": manifest root element is <" +
                               CString::FromUtf8(root.name()) + u">, expected <" +
                               CString::FromUtf8(kRoot) + u">");
    }
    BundleManifest manifest{
        ManifestEntry(root, "Bundle-Name"), ManifestEntry(root, "Bundle-SymbolicName"),
        ManifestEntry(root, "Bundle-Version"), ManifestEntry(root, "Bundle-Activator")};
    // Only the activator is mandatory; the other three entries may be empty.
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
