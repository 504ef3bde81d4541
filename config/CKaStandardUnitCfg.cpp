/*
 * Reads two kinds of unit translation from one file and applies them to texts. Pairs from the
 * first section go into replacements_, which ConvertUnit runs one after another over any text;
 * pairs from the second go into amountLevels_, where ConvertAmountLevelUnit looks up a whole unit
 * name. Load has to run first, since both conversions leave their text as it is while the tables
 * are empty. Reporting follows the load without deciding what is stored.
 */
#include "config/CKaStandardUnitCfg.h"

#include <loom/access/XmlDocument.h>
#include <loom/commkit/FileToolkit.h>

#include <utility>

#include "config/UnitNameList.h"
#include "loading/ConfigFileNames.h"
#include "loading/ConfigXmlFile.h"
#include "loading/FileShapes.h"
#include "loading/ReportMessages.h"
#include "loading/RootSections.h"
#include "loading/XmlWalk.h"

using namespace kasys::loading;

namespace {

constexpr const char16_t* kConvertSet = shapes::kConvertSet.name;
constexpr const char16_t* kAmountLevelSet = shapes::kAmountLevelSet.name;
constexpr const char16_t* kOldName = shapes::kConvertOldNames.name;
constexpr const char16_t* kNewName = shapes::kConvertNewName.name;
constexpr const char16_t* kAmountLevelOldName = shapes::kAmountLevelOldName.name;
constexpr const char16_t* kAmountLevelNewName = shapes::kAmountLevelNewName.name;

}  // namespace

void CKaStandardUnitCfg::Load() {
    const std::optional<CString> path = context_.paths.File(kBasicConfigKey, kStandardUnitFileName);
    if (!path)
        return;
    // A missing file leaves its folder in place for the user to fill.
    if (context_.MayCreate() && !loom::commkit::CFileToolkit::FileExist(*path))
        loom::commkit::CFileToolkit::CreateDirectoryW(*path);
    const Reporter reporter = context_.MakeReporter();
    loom::access::CXmlDocument document;
    loom::access::CXmlElement* const root =
        LoadConfigXml(document, *path, reporter, shapes::kStandardUnitRoot);
    if (!root)
        return;
    ReportUnreadSections(reporter, *root, {kConvertSet, kAmountLevelSet});
    ReadConvertSet(root->GetChildElementAt(kConvertSet, 1), reporter);
    ReadAmountLevelSet(root->GetChildElementAt(kAmountLevelSet, 1), reporter);
}

void CKaStandardUnitCfg::ReadConvertSet(loom::access::CXmlElement* convertSet,
                                        const Reporter& reporter) {
    // Remembers which element last set each old name, so that the order report after the loop can
    // point to it. AddReplacement fills it only when the reporter is on or wants entries.
    ElementHistory names;
    const GroupRows rows{reporter, &names};
    const loom::access::CXmlAttrName oldName(kOldName);
    const loom::access::CXmlAttrName newName(kNewName);
    ForEachChild(convertSet, [&](const loom::access::CXmlElementView& entry) {
        AddReplacement(entry, oldName, newName, rows);
    });
    // Has to wait until all entries are read: a later entry can change the value of a name or add
    // a new one, and the order is taken from the finished table.
    ReportReplacementOrder(names, reporter);
}

void CKaStandardUnitCfg::ReportReplacementOrder(const ElementHistory& names,
                                                const Reporter& reporter) const {
    if (!reporter.WantsEntries())
        return;
    // Walks the same table in the same way as ConvertUnit, so what is reported is the order in
    // which the replacements take effect.
    for (const auto& replacement : replacements_)
        reporter.Entry(EntryStep::kPart, {kConvertSet}, replacement.key.view(),
                       names.Latest(replacement.key));
}

void CKaStandardUnitCfg::ReadAmountLevelSet(loom::access::CXmlElement* amountLevelSet,
                                            const Reporter& reporter) {
    // Taken whole: nothing split, trimmed or skipped.
    ElementHistory names;
    const GroupRows rows{reporter, &names, {kAmountLevelSet}, 1};
    const loom::access::CXmlAttrName oldNameAttribute(kAmountLevelOldName);
    const loom::access::CXmlAttrName newNameAttribute(kAmountLevelNewName);
    ForEachChild(amountLevelSet, [&](const loom::access::CXmlElementView& entry) {
        if (reporter || reporter.WantsEntries()) {
            const CString oldName = Attr(entry, oldNameAttribute);
            // Queries are upper-cased but stored names are not. An entry written "M3" is found for
            // both "m3" and "M3", while an entry written "m3" is found for neither.
            if (AmountLevelKey(oldName) != oldName) {
                reporter.Warn(entry, [&] {
                    return RuledMessage(
                        ReportRule::kNeverMatches,
                        Quoted(oldName) + " has lower-case letters: it never matches");
                });
                // The entry is stored all the same, with an empty GroupRows so that this section's
                // reporter and history are not passed on for it.
                StoreAttrPair(amountLevels_, texts_, entry, oldNameAttribute, newNameAttribute,
                              GroupRows{});
                return;
            }
        }
        StoreAttrPair(amountLevels_, texts_, entry, oldNameAttribute, newNameAttribute, rows);
    });
}

void CKaStandardUnitCfg::AddReplacement(const loom::access::CXmlElementView& entry,
                                        const loom::access::CXmlAttrName& oldName,
                                        const loom::access::CXmlAttrName& newName,
                                        const GroupRows& rows) {
    const CString oldNames = Attr(entry, oldName);
    const CString newNameText = Attr(entry, newName);
    bool named = false;
    // One entry can fill several keys: old names "a, b" with new name "c" store a to c and b to c.
    // The new name is not checked, so an empty one is stored too.
    kasys::config::ForEachUnitName(oldNames, [&](const CString& name) {
        named = true;
        if (rows.reporter) {
            // The earlier value has to be read before SetAt below overwrites it. The flag is true
            // only when the name was already stored with a different new name; an exact repeat
            // does not count.
            const CString* const earlier = replacements_.Find(name);
            rows.Keyed(entry, name.view(), earlier && *earlier != newNameText);
        } else if (rows.reporter.WantsEntries()) {
            // With warnings off, the element is still recorded, because ReportReplacementOrder
            // looks it up for each name. This relies on rows.keys being set, as ReadConvertSet
            // does.
            rows.keys->Record(name, entry.Element());
        }
        replacements_.SetAt(name, newNameText);
        rows.reporter.Entry(EntryStep::kValue, {kConvertSet, name.view()}, newNameText.view(),
                            entry);
    });
    if (named || !rows.reporter)
        return;
    // Tells an absent or empty attribute from one that has text but no name in it, such as a lone
    // ",".
    if (oldNames.IsEmpty())
        rows.reporter.Warn(entry, [&] { return RowIgnoredMessage(entry.Element(), kOldName); });
    else
        rows.reporter.Warn(entry, [&] {
            return RuledMessage(
                ReportRule::kNamesNothing,
                TagOf(entry.Element()) + " names no unit in " + Quoted(kOldName) + ": ignored");
        });
}

// Takes its argument by value, so upper-casing does not touch the caller's text.
CString CKaStandardUnitCfg::AmountLevelKey(CString unit) {
    unit.MakeUpper();
    return unit;
}

void CKaStandardUnitCfg::ConvertUnit(CString& text) {
    if (text.IsEmpty())
        return;
    // Each replacement sees the output of the previous ones, so order matters: a to b followed by
    // b to c turns "a" into "c", while the reverse order gives "b".
    for (const auto& entry : replacements_)
        text.Replace(entry.key, entry.value);
}

void CKaStandardUnitCfg::ConvertAmountLevelUnit(CString& unit) {
    // The new name is put in just as stored, without upper-casing; a unit that is not found keeps
    // its original case.
    if (const std::u16string_view* newName = amountLevels_.Find(AmountLevelKey(unit).view()))
        unit = CString(*newName);
}
