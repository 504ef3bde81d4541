#include "config/CKaFindOrderConfig.h"

#include <dezevuzuzid/Enums.h>
#include <loom/access/XmlDocument.h>
#include <loom/commkit/FileToolkit.h>

#include "config/ConfigLocation.h"
#include "config/XmlWalk.h"
#include "host/ProjectObjects.h"

using kasys::config::Attr;
using kasys::config::EmptyGroupKey;
using kasys::config::ForEachChild;
using kasys::config::ReadKeyedGroups;
using kasys::config::RepeatedGroup;

void CKaFindOrderConfig::Load() {
    const std::optional<CString> path =
        kasys::config::LookUpConfigPath(kasys::config::kFindOrderKey);
    if (!path || path->IsEmpty())
        return;
    if (!loom::commkit::CFileToolkit::FileExist(*path))
        return;
    LoadFile(*path);
}

void CKaFindOrderConfig::LoadFile(const CString& path) {
    loom::access::CXmlDocument document;
    if (!document.LoadFile(path, loom::access::DOC_FORMAT_AUTO))
        return;
    // A repeated type replaces the whole earlier name table; a repeated selector
    // under one type replaces the earlier list. Empty keys are skipped.
    ReadKeyedGroups(document.GetElementRoot(), u"Type", types_, RepeatedGroup::kReplace,
                    EmptyGroupKey::kSkip,
                    [](NameTable& names, loom::access::CXmlElement& selector) {
                        const CString name = Attr(selector, u"Name");
                        if (name.IsEmpty())
                            return;
                        AppendEntryNames(selector, names.Replace(name));
                    });
}

void CKaFindOrderConfig::AppendEntryNames(loom::access::CXmlElement& selector, OrderList& list) {
    ForEachChild(&selector, [&list](loom::access::CXmlElement& entry) {
        CString name = Attr(entry, u"Name");
        if (!name.IsEmpty())
            list.Add(std::move(name));
    });
}

void CKaFindOrderConfig::GetFindOrder(CString resourceType, IProjectOwner* owner,
                                      TvLoomEx::data::CQkList<CString>*& list) {
    if (!owner || resourceType.IsEmpty())
        return;
    NameTable* names = types_.Find(resourceType);
    if (!names)
        return;
    IProjectInfo* project = owner->GetProjectInfo();
    if (!project)
        return;
    if (OrderList* found = names->Find(SelectorFor(resourceType, *project)))
        list = found;
}

CString CKaFindOrderConfig::SelectorFor(const CString& resourceType, IProjectInfo& project) {
    // Both texts are always asked for, project type first.
    const CString projectText = EProjectTypeToText(project.GetProjectType());
    const CString specText = ESpecTypeToText(project.GetSpecType());
    switch (TextToEResourceType(resourceType, 0)) {
        case ERESOURCE_MATERIAL:
            return specText;
        case ERESOURCE_QUOTA:
            return projectText;
        case ERESOURCE_BILL:
            return projectText + u"." + specText;
        default:
            return CString();
    }
}
