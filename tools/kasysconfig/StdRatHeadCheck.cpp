// Check of the standard quota code prefixes: "标准定额编号前缀.xml" in the
// basic-configuration folder, read as CKaStdRatHeadConfig reads it.

#include <string>

#include "config/ConfigFileNames.h"
#include "config/ConfigLocation.h"
#include "config/XmlWalk.h"
#include "tools/kasysconfig/CheckMessages.h"
#include "tools/kasysconfig/CheckedXmlFile.h"
#include "tools/kasysconfig/FileCheck.h"

namespace kasys::tool {
namespace {

using loom::access::CXmlElement;

// A code is standard when its first two characters are a prefix.
constexpr int kPrefixLength = 2;

std::string NeverMatchesMessage(const CString& prefix) {
    return "prefix " + Quoted(prefix) + " never matches: codes are judged by their first " +
           std::to_string(kPrefixLength) + " characters";
}

void CheckPrefixes(CheckedXmlFile& file) {
    // A repeated prefix changes nothing.
    kasys::config::ForEachChild(file.Root(), [&file](CXmlElement& row) {
        const CString prefix = kasys::config::Attr(row, u"Name");
        if (prefix.IsEmpty())
            file.Warn(row, RowIgnoredMessage(row, u"Name"));
        else if (prefix.GetLength() != kPrefixLength)
            file.Warn(row, NeverMatchesMessage(prefix));
    });
}

void CheckStdRatHead(FileCheckContext& context) {
    const std::optional<CString> path =
        context.File(kasys::config::kBasicConfigKey, kasys::config::kStdRatHeadFileName);
    if (!path)
        return;
    CheckedXmlFile file(context.report, *path, CheckedXmlFile::IfMissing::kNote);
    CheckPrefixes(file);
}

const FileCheckRegistration kStdRatHead{{8, CheckStdRatHead}};

}  // namespace
}  // namespace kasys::tool
