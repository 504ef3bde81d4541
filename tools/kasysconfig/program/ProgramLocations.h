#pragma once

// Where the program finds its plug-in and its default configuration: beside
// itself, as installed (bin/, lib/, share/kasysconfig/) or as built (bin/, lib/).

#include <string>

namespace kasys::tool {

// <program folder>/../lib/KaSystemConfig.so
std::string DefaultPluginPath();

// <program folder>/../share/kasysconfig/config when that folder exists (an
// installed copy), otherwise the sample configuration of the source tree.
std::string DefaultConfigRoot();
// <program folder>/../share/kasysconfig/schemas: the schemas of the
// configuration files, installed or written there by the build.
std::string SchemaFolder();

}  // namespace kasys::tool
