#include "config/CKaStandardUnitCfg.h"

#include <loom/access/XmlDocument.h>
#include <loom/commkit/FileToolkit.h>

#include <utility>

#include "config/ConfigFileNames.h"
#include "config/ConfigLocation.h"
#include "config/UnitNameList.h"
#include "config/XmlWalk.h"

using kasys::config::Attr;
using kasys::config::ForEachChild;

void CKaStandardUnitCfg::Load() {
    const std::optional<CString> path = kasys::config::LookUpConfigFile(
        kasys::config::kBasicConfigKey, kasys::config::kStandardUnitFileName);
    if (!path)
        return;
    // A missing file leaves its folder in place for the user to fill.
    if (!loom::commkit::CFileToolkit::FileExist(*path))
        loom::commkit::CFileToolkit::CreateDirectoryW(*path);
    LoadFile(*path);
}

void CKaStandardUnitCfg::LoadFile(const CString& path) {
    loom::access::CXmlDocument document;
    if (!document.LoadFile(path, loom::access::DOC_FORMAT_AUTO))
        return;
    loom::access::CXmlElement* root = document.GetElementRoot();
    ReadConvertSet(root->GetChildElementAt(u"ConvertSet", 1));
    ReadAmountLevelSet(root->GetChildElementAt(u"AmountLevelSet", 1));
}

void CKaStandardUnitCfg::ReadConvertSet(loom::access::CXmlElement* convertSet) {
    ForEachChild(convertSet, [this](loom::access::CXmlElement& entry) {
        AddReplacement(Attr(entry, u"oldUnitName"), Attr(entry, u"newUnitName"));
    });
}

void CKaStandardUnitCfg::ReadAmountLevelSet(loom::access::CXmlElement* amountLevelSet) {
    // Taken whole: nothing split, trimmed or skipped.
    ForEachChild(amountLevelSet, [this](loom::access::CXmlElement& entry) {
        kasys::config::StoreAttrPair(amountLevels_, entry, u"oldUnitName", u"newUnitName");
    });
}

void CKaStandardUnitCfg::AddReplacement(CString oldNames, const CString& newName) {
    kasys::config::ForEachUnitName(
        std::move(oldNames), [&](const CString& name) { replacements_.SetAt(name, newName); });
}

void CKaStandardUnitCfg::ConvertUnit(CString& text) {
    if (text.IsEmpty())
        return;
    for (const auto& entry : replacements_)
        text.Replace(entry.key, entry.value);
}

void CKaStandardUnitCfg::ConvertAmountLevelUnit(CString& unit) {
    CString upper = unit;
    upper.MakeUpper();
    if (const CString* newName = amountLevels_.Find(upper))
        unit = *newName;
}
