// Check of the list columns: under the first "ShowConfig" child of the root,
// groups keyed by "类型" (replaced when repeated), rows keyed by "关键字". The
// loader raises when the file is missing. It reads this one file of the
// column folder; the folder's other files are nobody's.

#include "config/ConfigFileNames.h"
#include "config/ConfigLocation.h"
#include "tools/kasysconfig/CheckedXmlFile.h"
#include "tools/kasysconfig/FileCheck.h"
#include "tools/kasysconfig/KeyedGroupCheck.h"
#include "tools/kasysconfig/RootSections.h"

namespace kasys::tool {
namespace {

constexpr const char16_t* kShowConfig = u"ShowConfig";
constexpr int kShowConfigFlag = 0;
constexpr int kEntryListFlag = 0;

void CheckListColumns(FileCheckContext& context) {
    const std::optional<CString> path =
        context.File(config::kInterfaceConfigKey, config::kListColumnFileName);
    if (!path)
        return;
    CheckedXmlFile file(context.report, *path, CheckedXmlFile::IfMissing::kError);
    loom::access::CXmlElement* const root = file.Root();
    if (!root)
        return;
    CheckRootSections(file, root, {kShowConfig});
    CheckKeyedGroups(file, root->GetChildElementAt(kShowConfig, kShowConfigFlag),
                     {u"类型", config::RepeatedGroup::kReplace, nullptr, u"关键字", u"列配置",
                      nullptr, kEntryListFlag});
}

const FileCheckRegistration kListColumns{{6, CheckListColumns}};

}  // namespace
}  // namespace kasys::tool
