#include "config/CListColumnConfig.h"

#include <loom/Exception.h>
#include <loom/access/XmlDocument.h>
#include <loom/commkit/FileToolkit.h>

#include "config/ConfigFileNames.h"
#include "config/ConfigLocation.h"
#include "config/LoaderMessages.h"
#include "config/XmlWalk.h"

using kasys::config::EmptyGroupKey;
using kasys::config::ReadKeyedGroups;
using kasys::config::RepeatedGroup;
using kasys::config::StoreAttrPair;

void CListColumnConfig::Load() {
    const std::optional<CString> path = kasys::config::LookUpConfigFile(
        kasys::config::kInterfaceConfigKey, kasys::config::kListColumnFileName);
    if (!path)
        return;
    if (!loom::commkit::CFileToolkit::FileExist(*path))
        throw loom::Exception((kasys::config::kListColumnFileMissing + *path).GetString(), nullptr);
    LoadFile(*path);
}

void CListColumnConfig::LoadFile(const CString& path) {
    loom::access::CXmlDocument document;
    if (!document.LoadFile(path, loom::access::DOC_FORMAT_AUTO))
        return;
    // Entries without a keyword are kept under the empty one; a repeated
    // keyword within a type takes the later text.
    constexpr int kEntryListFlag = 0;
    ReadKeyedGroups(
        document.GetElementRoot()->GetChildElementAt(u"ShowConfig", 0), u"类型", types_,
        RepeatedGroup::kReplace, EmptyGroupKey::kKeep,
        [](ColumnTable& columns, loom::access::CXmlElement& entry) {
            StoreAttrPair(columns, entry, u"关键字", u"列配置");
        },
        kEntryListFlag);
}

CString CListColumnConfig::GetColumnConfig(CString type, CString keyword) {
    const ColumnTable* columns = types_.Find(type);
    if (!columns)
        return CString();
    const CString* text = columns->Find(keyword);
    return text ? *text : CString();
}
