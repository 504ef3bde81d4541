#pragma once

#include <atl/CString.h>

#include <vector>

#include "meridol/Export.h"

namespace meridol::framework {

// The ELF section of a bundle library that carries its manifest resource
// (type "MERIDOL", identifier 102, language 2052).
inline constexpr char kBundleManifestSection[] = ".rsrc.MERIDOL.102.2052";

// What a bundle's manifest says of it. Texts are trimmed of surrounding white
// space; an element the manifest lacks gives the empty text.
struct BundleManifest {
    CString name;          // Bundle-Name
    CString symbolicName;  // Bundle-SymbolicName
    CString version;       // Bundle-Version
    CString activator;     // Bundle-Activator, never empty

    friend bool operator==(const BundleManifest&, const BundleManifest&) = default;
};

// Reads the manifest section of the library file at `libraryPath` without
// loading the library. Throws MeridolException "<file>: <what is wrong>" when
// the file cannot be read, is not an ELF shared library, has no manifest
// section, or its manifest is malformed or names no Bundle-Activator.
MERIDOL_API BundleManifest ReadBundleManifest(const CString& libraryPath);

// Parses the bytes of a manifest resource: UTF-16LE after the byte-order mark
// FF FE, XML without declaration, root veskara, element Manifest, and in it
// the Bundle-* elements with their texts. Failures throw MeridolException
// "<source>: <what is wrong>".
MERIDOL_API BundleManifest ParseBundleManifest(const std::vector<unsigned char>& resource,
                                               const CString& source);

}  // namespace meridol::framework
