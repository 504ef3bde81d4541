// Check of the unit drop-down lists: groups keyed by "Name", merged when
// repeated; the units are a plain list.

#include "config/ConfigFileNames.h"
#include "config/ConfigLocation.h"
#include "tools/kasysconfig/CheckedXmlFile.h"
#include "tools/kasysconfig/FileCheck.h"
#include "tools/kasysconfig/KeyedGroupCheck.h"

namespace kasys::tool {
namespace {

void CheckUnitLists(FileCheckContext& context) {
    const std::optional<CString> folder = context.Folder(config::kBasicConfigKey);
    if (!folder)
        return;
    CheckedXmlFile file(context.report, *folder + config::kUnitFileName,
                        CheckedXmlFile::IfMissing::kNote);
    CheckKeyedGroups(
        file, file.Root(),
        {u"Name", config::RepeatedGroup::kMerge, UnreachableWhenEmpty, nullptr, nullptr, nullptr});
}

const FileCheckRegistration kUnitLists{{2, CheckUnitLists}};

}  // namespace
}  // namespace kasys::tool
