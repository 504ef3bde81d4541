// Check of the column-to-field mapping: groups keyed by "Type", merged when
// repeated; within a group a later "Col" replaces the field of an earlier one.

#include "config/ConfigFileNames.h"
#include "config/ConfigLocation.h"
#include "tools/kasysconfig/CheckedXmlFile.h"
#include "tools/kasysconfig/FileCheck.h"
#include "tools/kasysconfig/KeyedGroupCheck.h"

namespace kasys::tool {
namespace {

void CheckColumnFields(FileCheckContext& context) {
    const std::optional<CString> path =
        context.File(config::kBasicConfigKey, config::kColToFieldFileName);
    if (!path)
        return;
    CheckedXmlFile file(context.report, *path, CheckedXmlFile::IfMissing::kNote);
    CheckKeyedGroups(
        file, file.Root(),
        {u"Type", config::RepeatedGroup::kMerge, UnreachableWhenEmpty, u"Col", u"Field", nullptr});
}

const FileCheckRegistration kColumnFields{{1, CheckColumnFields}};

}  // namespace
}  // namespace kasys::tool
