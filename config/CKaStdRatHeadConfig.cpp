#include "config/CKaStdRatHeadConfig.h"

#include <loom/access/XmlDocument.h>
#include <loom/commkit/FileToolkit.h>

#include "config/ConfigFileNames.h"
#include "config/ConfigLocation.h"
#include "config/XmlWalk.h"

namespace {

constexpr int kPrefixLength = 2;

}  // namespace

void CKaStdRatHeadConfig::Load() {
    const std::optional<CString> path = kasys::config::LookUpConfigFile(
        kasys::config::kBasicConfigKey, kasys::config::kStdRatHeadFileName);
    if (!path)
        return;
    if (!loom::commkit::CFileToolkit::FileExist(*path))
        return;
    LoadFile(*path);
}

void CKaStdRatHeadConfig::LoadFile(const CString& path) {
    loom::access::CXmlDocument document;
    if (!document.LoadFile(path, loom::access::DOC_FORMAT_AUTO))
        return;
    kasys::config::ForEachChild(document.GetElementRoot(), [this](loom::access::CXmlElement& row) {
        const CString prefix = kasys::config::Attr(row, u"Name");
        if (!prefix.IsEmpty())
            prefixes_.SetAt(prefix, true);
    });
}

bool CKaStdRatHeadConfig::IsStdRatCode(CString code) {
    if (code.GetLength() < kPrefixLength)
        return false;
    return prefixes_.Contains(code.Left(kPrefixLength));
}
