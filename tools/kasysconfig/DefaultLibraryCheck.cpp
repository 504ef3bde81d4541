// Check of the default resource libraries: groups keyed by a resource type
// ("Type"), replaced when repeated, rows keyed by a specialty ("Key"). The
// queries reach only resource types that the application library knows and
// match only the texts of its specialties.

#include <dezevuzuzid/Enums.h>

#include "config/ConfigLocation.h"
#include "tools/kasysconfig/CheckMessages.h"
#include "tools/kasysconfig/CheckedXmlFile.h"
#include "tools/kasysconfig/FileCheck.h"
#include "tools/kasysconfig/KeyedGroupCheck.h"

namespace kasys::tool {
namespace {

std::optional<std::string> UnknownResourceType(const loom::access::CXmlElement& group,
                                               const char16_t* attribute, const CString& type) {
    if (type.IsEmpty())
        return GroupIgnoredMessage(group, attribute);
    if (TextToEResourceType(type, 0) == ERESOURCE_UNKNOWN)
        return UnknownMessage("resource type", type) + ": its rows are ignored";
    return std::nullopt;
}

// A project's specialty reaches the table as ESpecTypeToText of its value.
std::optional<std::string> UnknownSpecialty(const loom::access::CXmlElement&, const char16_t*,
                                            const CString& specialty) {
    if (specialty == ESpecTypeToText(TextToESpecType(specialty, 0)))
        return std::nullopt;
    return UnknownMessage("specialty", specialty);
}

void CheckDefaultLibraries(FileCheckContext& context) {
    // The path names the file itself.
    const std::optional<CString> path = context.Folder(config::kDefaultResLibKey);
    if (!path)
        return;
    CheckedXmlFile file(context.report, *path, CheckedXmlFile::IfMissing::kNote);
    CheckKeyedGroups(file, file.Root(),
                     {u"Type", config::RepeatedGroup::kReplace, UnknownResourceType, u"Key",
                      u"ResLib", UnknownSpecialty});
}

const FileCheckRegistration kDefaultLibraries{{4, CheckDefaultLibraries}};

}  // namespace
}  // namespace kasys::tool
