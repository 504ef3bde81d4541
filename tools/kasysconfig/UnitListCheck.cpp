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
    const std::optional<CString> path =
        context.File(config::kBasicConfigKey, config::kUnitFileName);
    if (!path)
        return;
    CheckedXmlFile file(context.report, *path, CheckedXmlFile::IfMissing::kNote);
    CheckKeyedGroups(
        file, file.Root(),
        {u"Name", config::RepeatedGroup::kMerge, UnreachableWhenEmpty, nullptr, nullptr, nullptr});
}

const FileCheckRegistration kUnitLists{{2, CheckUnitLists}};

}  // namespace
}  // namespace kasys::tool
