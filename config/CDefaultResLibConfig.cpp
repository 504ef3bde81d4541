#include "config/CDefaultResLibConfig.h"

#include <dezevuzuzid/Enums.h>
#include <loom/access/XmlDocument.h>

#include "config/ConfigLocation.h"
#include "config/XmlWalk.h"
#include "host/ProjectObjects.h"

using kasys::config::EmptyGroupKey;
using kasys::config::ReadKeyedGroups;
using kasys::config::RepeatedGroup;
using kasys::config::StoreAttrPair;

void CDefaultResLibConfig::Load() {
    // The path names the file itself and is used as given.
    const std::optional<CString> path =
        kasys::config::LookUpConfigPath(kasys::config::kDefaultResLibKey);
    if (!path)
        return;
    LoadFile(*path);
}

void CDefaultResLibConfig::LoadFile(const CString& path) {
    loom::access::CXmlDocument document;
    if (!document.LoadFile(path, loom::access::DOC_FORMAT_AUTO))
        return;
    // A repeated specialty within a group takes the later library.
    ReadKeyedGroups(document.GetElementRoot(), u"Type", types_, RepeatedGroup::kReplace,
                    EmptyGroupKey::kKeep,
                    [](SpecialtyTable& specialties, loom::access::CXmlElement& row) {
                        StoreAttrPair(specialties, row, u"Key", u"ResLib");
                    });
}

CString CDefaultResLibConfig::GetDefaultResLib(CString resourceType, IProjectInfo* project) {
    if (!project || TextToEResourceType(resourceType, 0) == ERESOURCE_UNKNOWN)
        return CString();
    const SpecialtyTable* specialties = types_.Find(resourceType);
    if (!specialties)
        return CString();
    const CString* library = specialties->Find(ESpecTypeToText(project->GetSpecType()));
    return library ? *library : CString();
}
