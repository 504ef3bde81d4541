#pragma once

// The check's report as a SARIF 2.1.0 log, the form in which CI systems and
// code-review tools take the findings of analysers: one run of kasysconfig,
// one result per problem with its kind (the rule), level, message and place.
// Files under the configuration root are named relative to it (the base
// "CONFIGROOT"), others by their absolute file URI.

#include <atl/CString.h>

#include <string>

#include "tools/kasysconfig/check/CheckReport.h"
#include "tools/kasysconfig/program/Json.h"

namespace kasys::tool {

// `version`: the program's version, as the tool's driver states it.
Json SarifLog(const CheckReport& report, const CString& configRoot, const std::string& version);

// "%E5%9F%BA/a%20b.xml": `path` (UTF-8) as the path of a URI, each byte other
// than an unreserved character or "/" percent-encoded.
std::string UriPath(const std::string& path);

}  // namespace kasys::tool
