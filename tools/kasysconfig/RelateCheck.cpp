// Check of the related library rules: "关联库规则配置.xml" in the
// basic-configuration folder, read as CRelateConfig reads it.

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

void CheckRules(CheckedXmlFile& file) {
    // Rules of one library are merged, so a repeated "ResLib" loses nothing.
    // A rule without a library is stored where no query reaches it; one
    // without related names adds none.
    kasys::config::ForEachChild(file.Root(), [&file](CXmlElement& rule) {
        if (Attr(rule, u"ResLib").IsEmpty())
            file.Warn(rule, RowIgnoredMessage(rule, u"ResLib"));
        else if (Attr(rule, u"DesLib").IsEmpty())
            file.Warn(rule, RowIgnoredMessage(rule, u"DesLib"));
    });
}

void CheckRelate(FileCheckContext& context) {
    const std::optional<CString> folder = context.Folder(kasys::config::kBasicConfigKey);
    if (!folder)
        return;
    CheckedXmlFile file(context.report, *folder + kasys::config::kRelateFileName,
                        CheckedXmlFile::IfMissing::kNote);
    CheckRules(file);
}

const FileCheckRegistration kRelate{{10, CheckRelate}};

}  // namespace
}  // namespace kasys::tool
