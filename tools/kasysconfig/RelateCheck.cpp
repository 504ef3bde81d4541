// Check of the related library rules: "关联库规则配置.xml" in the
// basic-configuration folder, read as CRelateConfig reads it.

#include <atl/CSimpleArray.h>
#include <dezevuzuzid/CKaToolkit.h>

#include <algorithm>

#include "config/ConfigFileNames.h"
#include "config/ConfigLocation.h"
#include "config/XmlWalk.h"
#include "tools/kasysconfig/CheckMessages.h"
#include "tools/kasysconfig/CheckedXmlFile.h"
#include "tools/kasysconfig/FileCheck.h"

namespace kasys::tool {
namespace {

using kasys::config::Attr;
using loom::access::CXmlElement;

// Whether the related names split from `related` hold one that a query can
// ask for: empty names never match.
bool NamesALibrary(const CString& related) {
    CSimpleArray<CString> names;
    CKaToolkit::GetValueList(related, names, u';');
    return std::any_of(names.begin(), names.end(),
                       [](const CString& name) { return !name.IsEmpty(); });
}

void CheckRules(CheckedXmlFile& file) {
    // Rules of one library are merged, so a repeated "ResLib" loses nothing.
    // A rule without a library is stored where no query reaches it; one
    // without related names adds none.
    kasys::config::ForEachChild(file.Root(), [&file](CXmlElement& rule) {
        const CString related = Attr(rule, u"DesLib");
        if (Attr(rule, u"ResLib").IsEmpty())
            file.Warn(rule, RowIgnoredMessage(rule, u"ResLib"));
        else if (related.IsEmpty())
            file.Warn(rule, RowIgnoredMessage(rule, u"DesLib"));
        else if (!NamesALibrary(related))
            file.Warn(rule,
                      TagOf(rule) + " names no library in " + Quoted(u"DesLib") + ": ignored");
    });
}

void CheckRelate(FileCheckContext& context) {
    const std::optional<CString> path =
        context.File(kasys::config::kBasicConfigKey, kasys::config::kRelateFileName);
    if (!path)
        return;
    CheckedXmlFile file(context.report, *path, CheckedXmlFile::IfMissing::kNote);
    CheckRules(file);
}

const FileCheckRegistration kRelate{{10, CheckRelate}};

}  // namespace
}  // namespace kasys::tool
