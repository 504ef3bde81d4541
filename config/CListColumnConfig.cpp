/*
 * Loads column texts keyed by type and then by keyword, and looks them up. Unlike an unresolved
 * path, which ends Load quietly, a file that does not exist makes it throw, so callers have to be
 * ready for an exception.
 */
#include "config/CListColumnConfig.h"

#include <loom/Exception.h>
#include <loom/access/XmlDocument.h>
#include <loom/commkit/FileToolkit.h>

#include "loading/ConfigFileNames.h"
#include "loading/ConfigXmlFile.h"
#include "loading/FileShapes.h"
#include "loading/LoaderMessages.h"
#include "loading/RootSections.h"
#include "loading/XmlWalk.h"

using namespace kasys::loading;

namespace {

constexpr const char16_t* kShowConfig = shapes::kShowConfig.name;
constexpr int kShowConfigFlag = 0;
constexpr int kEntryListFlag = 0;

}  // namespace

void CListColumnConfig::Load() {
    const std::optional<CString> path =
        context_.paths.File(kInterfaceConfigKey, kListColumnFileName);
    if (!path)
        return;
    const Reporter reporter = context_.MakeReporter();
    if (!loom::commkit::CFileToolkit::FileExist(*path)) {
        // The report comes first because the throw leaves Load at once. Nothing has been stored by
        // then, so the table stays as it was.
        ReportRequiredFileAbsent(*path, reporter);
        throw loom::Exception((kListColumnFileMissing + *path).GetString(), nullptr);
    }
    loom::access::CXmlDocument document;
    loom::access::CXmlElement* const root =
        LoadConfigXml(document, *path, reporter, shapes::kListColumnRoot);
    if (!root)
        return;
    ReportUnreadSections(reporter, *root, {kShowConfig});
    // Entries without a keyword are kept under the empty one; a repeated
    // keyword within a type takes the later text.
    const loom::access::CXmlAttrName keyword(shapes::kListColumnKeyword.name);
    const loom::access::CXmlAttrName text(shapes::kListColumnText.name);
    // Groups with an empty type are kept, so a query with an empty type can find them. No
    // reachability check is passed, since queries use type and keyword exactly as given.
    ReadKeyedGroups(
        root->GetChildElementAt(kShowConfig, kShowConfigFlag),
        {shapes::kListColumnType.name, RepeatedGroup::kReplace, EmptyGroupKey::kKeep, nullptr,
         kEntryListFlag},
        types_, texts_, reporter,
        [&](ColumnTable& columns, const loom::access::CXmlElementView& entry,
            const GroupRows& rows) { StoreAttrPair(columns, texts_, entry, keyword, text, rows); });
}

CString CListColumnConfig::GetColumnConfig(CString type, CString keyword) {
    const ColumnTable* columns = types_.Find(type.view());
    if (!columns)
        return CString();
    const std::u16string_view* text = columns->Find(keyword.view());
    // An unknown type, an unknown keyword and a stored empty text all give the same empty result,
    // so a caller cannot tell them apart.
    return text ? CString(*text) : CString();
}
