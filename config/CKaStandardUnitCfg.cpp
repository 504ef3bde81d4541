#include "config/CKaStandardUnitCfg.h"

#include <loom/access/XmlDocument.h>
#include <loom/commkit/FileToolkit.h>
#include <loom/commkit/StringToolkit.h>

#include "config/ConfigLocation.h"
#include "config/XmlWalk.h"

using kasys::config::Attr;
using kasys::config::ForEachChild;

namespace {

constexpr char16_t kNameSeparator = u',';

// Cuts the text before the first separator off `names` and returns it; the
// whole text when there is no separator.
CString TakePiece(CString& names) {
    const int separator = names.Find(kNameSeparator);
    if (separator < 0) {
        CString piece = names;
        names.Empty();
        return piece;
    }
    CString piece = names.Left(separator);
    names = names.Mid(separator + 1);
    return piece;
}

}  // namespace

void CKaStandardUnitCfg::Load() {
    const std::optional<CString> folder =
        kasys::config::LookUpConfigPath(kasys::config::kBasicConfigKey);
    if (!folder)
        return;
    const CString path = *folder + u"标准单位转换配置.xml";
    // A missing file leaves its folder in place for the user to fill.
    if (!loom::commkit::CFileToolkit::FileExist(path))
        loom::commkit::CFileToolkit::CreateDirectoryW(path);
    LoadFile(path);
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
    const int pieces = loom::commkit::CStringToolkit::CountWord(oldNames, kNameSeparator);
    for (int index = 0; index < pieces; ++index) {
        CString piece = TakePiece(oldNames);
        piece.Trim();
        if (!piece.IsEmpty())
            replacements_.SetAt(piece, newName);
    }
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
