// Check of the standard unit conversion: the first "ConvertSet" and the first
// "AmountLevelSet" child of the root. A "ConvertSet" entry stores its new name
// under each comma-separated, trimmed old name; an "AmountLevelSet" entry
// under its whole old name, which only upper-cased units are looked up by.

#include "config/ConfigFileNames.h"
#include "config/ConfigLocation.h"
#include "config/UnitNameList.h"
#include "config/XmlWalk.h"
#include "tools/kasysconfig/CheckMessages.h"
#include "tools/kasysconfig/CheckedXmlFile.h"
#include "tools/kasysconfig/FileCheck.h"
#include "tools/kasysconfig/KeyHistory.h"
#include "tools/kasysconfig/RootSections.h"

namespace kasys::tool {
namespace {

constexpr const char16_t* kConvertSet = u"ConvertSet";
constexpr const char16_t* kAmountLevelSet = u"AmountLevelSet";
constexpr const char16_t* kOldName = u"oldUnitName";
constexpr const char16_t* kNewName = u"newUnitName";

void CheckConvertSet(CheckedXmlFile& file, loom::access::CXmlElement* convertSet) {
    KeyHistory replacements;
    config::ForEachChild(convertSet, [&](loom::access::CXmlElement& entry) {
        const CString oldNames = config::Attr(entry, kOldName);
        const CString newName = config::Attr(entry, kNewName);
        bool named = false;
        config::ForEachUnitName(oldNames, [&](const CString& name) {
            named = true;
            replacements.RecordValue(file, entry, name, newName);
        });
        if (named)
            return;
        if (oldNames.IsEmpty())
            file.Warn(entry, RowIgnoredMessage(entry, kOldName));
        else
            file.Warn(entry, TagOf(entry) + " names no unit in " + Quoted(kOldName) + ": ignored");
    });
}

void CheckAmountLevelSet(CheckedXmlFile& file, loom::access::CXmlElement* amountLevelSet) {
    KeyHistory amountLevels;
    config::ForEachChild(amountLevelSet, [&](loom::access::CXmlElement& entry) {
        const CString oldName = config::Attr(entry, kOldName);
        CString upper = oldName;
        upper.MakeUpper();
        if (upper != oldName) {
            file.Warn(entry, Quoted(oldName) + " has lower-case letters: it never matches");
            return;
        }
        amountLevels.RecordValue(file, entry, oldName, config::Attr(entry, kNewName));
    });
}

void CheckUnitConversion(FileCheckContext& context) {
    const std::optional<CString> path =
        context.File(config::kBasicConfigKey, config::kStandardUnitFileName);
    if (!path)
        return;
    // Unlike the loader, the check creates no folder for a missing file.
    CheckedXmlFile file(context.report, *path, CheckedXmlFile::IfMissing::kNote);
    loom::access::CXmlElement* const root = file.Root();
    if (!root)
        return;
    CheckRootSections(file, root, {kConvertSet, kAmountLevelSet});
    CheckConvertSet(file, root->GetChildElementAt(kConvertSet, 1));
    CheckAmountLevelSet(file, root->GetChildElementAt(kAmountLevelSet, 1));
}

const FileCheckRegistration kUnitConversion{{5, CheckUnitConversion}};

}  // namespace
}  // namespace kasys::tool
