/*
 * Loads search orders into a three-level structure, resource type text to selector text to ordered
 * name list, and hands out the list that fits a resource type and a project. Load reads the type
 * elements, ReadSelectors the selectors under each, and AppendEntryName the names in file order.
 * GetFindOrder walks the same levels, with SelectorFor building the middle key from the project.
 * SelectorFormOf decides for both sides what that key is made of, so warnings given while loading
 * match what a query can ask for.
 */
#include "config/CKaFindOrderConfig.h"

#include <loom/access/XmlDocument.h>

#include "host/ProjectObjects.h"
#include "loading/ConfigXmlFile.h"
#include "loading/FileShapes.h"
#include "loading/ReportMessages.h"
#include "loading/XmlWalk.h"

using namespace kasys::loading;

namespace {

// Said of a group that the type table stores but that no query reaches.
constexpr const char* kRowsIgnored = ": its rows are ignored";

// The three types named here are the ones to which SelectorFormOf gives a form. A type added there
// has to be added to this text as well.
std::string NeverLookedUpMessage(const CString& type) {
    return "resource type " + Quoted(type) + " is never looked up: search orders are kept for " +
           Quoted(EResourceTypeToText(ERESOURCE_MATERIAL)) + ", " +
           Quoted(EResourceTypeToText(ERESOURCE_QUOTA)) + " and " +
           Quoted(EResourceTypeToText(ERESOURCE_BILL));
}

// A project reaches the table with the text of its value; an unknown value has
// the empty text, so an empty part can match.
void AddUnknownProjectType(std::vector<std::string>& reasons, const CString& text, bool explain) {
    // The text has to survive conversion to the enum and back, because SelectorFor builds its keys
    // from enum texts. This rejects a spelling that converts to a known value but is not that
    // value's own text.
    if (text != EProjectTypeToText(TextToEProjectType(text, 0)))
        reasons.push_back(Explained(
            explain, [&] { return UnknownMessage("project type", text) + kRowsIgnored; }));
}

void AddUnknownSpecialty(std::vector<std::string>& reasons, const CString& text, bool explain) {
    if (text != ESpecTypeToText(TextToESpecType(text, 0)))
        reasons.push_back(
            Explained(explain, [&] { return UnknownMessage("specialty", text) + kRowsIgnored; }));
}

}  // namespace

void CKaFindOrderConfig::Load() {
    const std::optional<CString> path = context_.paths.Path(kFindOrderKey);
    if (!path || path->IsEmpty())
        return;
    const Reporter reporter = context_.MakeReporter();
    loom::access::CXmlDocument document;
    loom::access::CXmlElement* const root =
        LoadConfigXml(document, *path, reporter, shapes::kFindOrderRoot);
    // A repeated type replaces the whole earlier name table; a repeated selector
    // under one type replaces the earlier list. Empty keys are skipped.
    const loom::access::CXmlAttrName typeName(shapes::kFindOrderType.name);
    // The type element itself is passed to the callback, since its key attribute is needed again
    // to find the resource type, and with it the selector form, for everything below it.
    ReadKeyedGroupElements(
        root,
        {shapes::kFindOrderType.name, RepeatedGroup::kReplace, EmptyGroupKey::kSkip,
         UnreachableType},
        types_, texts_, reporter,
        [&](NameTable& names, const loom::access::CXmlElementView& type, const GroupRows& rows) {
            ReadSelectors(names, texts_, type, rows, TextToEResourceType(Attr(type, typeName), 0));
        });
}

void CKaFindOrderConfig::ReadSelectors(NameTable& names, TextArena& texts,
                                       const loom::access::CXmlElementView& type,
                                       const GroupRows& rows, EResourceType resourceType) {
    const SelectorForm form = SelectorFormOf(resourceType);
    const loom::access::CXmlAttrName entryName(shapes::kFindOrderEntry.name);
    // This is the inner level of the nested read: the groups are selectors and the rows are their
    // entries. The outer rows are passed last, as the parent of these groups, and the check
    // captures form by value because it has the same answer for every selector of this type.
    ReadKeyedGroups(
        type,
        {shapes::kFindOrderSelector.name, RepeatedGroup::kReplace, EmptyGroupKey::kSkip,
         [form](const loom::access::CXmlElement&, const char16_t*, const CString& name,
                bool explain) { return UnformedSelector(form, name, explain); }},
        names, texts, rows.reporter,
        [&](OrderList& list, const loom::access::CXmlElementView& entry, const GroupRows& entries) {
            AppendEntryName(entry, entryName, list, entries);
        },
        &rows);
}

void CKaFindOrderConfig::AppendEntryName(const loom::access::CXmlElementView& entry,
                                         const loom::access::CXmlAttrName& nameAttribute,
                                         OrderList& list, const GroupRows& rows) {
    CString name = Attr(entry, nameAttribute);
    if (name.IsEmpty()) {
        rows.reporter.Warn(entry, [&] {
            return RowIgnoredMessage(entry.Element(), shapes::kFindOrderEntry.name);
        });
        return;
    }
    // Reporting has to come before the move below, because it reads name through a view that would
    // no longer hold the text afterwards.
    if (rows.reporter.WantsEntries())
        rows.reporter.Entry(EntryStep::kPart, rows.Group(), name.view(), &entry.Element());
    // Names are not compared with those already in the list, so a name written twice is added
    // twice, and their order in the file becomes the search order.
    list.Add(std::move(name));
}

void CKaFindOrderConfig::GetFindOrder(CString resourceType, IProjectOwner* owner,
                                      TvLoomEx::data::CQkList<CString>*& list) {
    if (!owner || resourceType.IsEmpty())
        return;
    // The type is looked up by its text as given, and the project is fetched only once a table for
    // that type exists.
    NameTable* names = types_.Find(resourceType.view());
    if (!names)
        return;
    IProjectInfo* project = owner->GetProjectInfo();
    if (!project)
        return;
    // The caller gets the stored list itself and not a copy, so a change made through the pointer
    // shows in later queries. When nothing is found, list is not written.
    if (OrderList* found = names->Find(SelectorFor(resourceType, *project).view()))
        list = found;
}

// This mapping drives both the keys that queries build and the checks made while loading. A new
// case changes which selectors are reachable, and UnformedSelector and SelectorFor both switch on
// the result.
CKaFindOrderConfig::SelectorForm CKaFindOrderConfig::SelectorFormOf(EResourceType type) {
    switch (type) {
        case ERESOURCE_MATERIAL:
            return SelectorForm::kSpecialty;
        case ERESOURCE_QUOTA:
            return SelectorForm::kProjectType;
        case ERESOURCE_BILL:
            return SelectorForm::kProjectAndSpecialty;
        default:
            return SelectorForm::kNone;
    }
}

CString CKaFindOrderConfig::SelectorFor(const CString& resourceType, IProjectInfo& project) {
    // Both texts are always asked for, project type first.
    const CString projectText = EProjectTypeToText(project.GetProjectType());
    const CString specText = ESpecTypeToText(project.GetSpecType());
    switch (SelectorFormOf(TextToEResourceType(resourceType, 0))) {
        case SelectorForm::kSpecialty:
            return specText;
        case SelectorForm::kProjectType:
            return projectText;
        case SelectorForm::kProjectAndSpecialty:
            // With project type text "A" and specialty text "B" the key is "A.B". The dot is there
            // even when a part is empty, so an empty specialty gives "A.", which a selector in the
            // file can still match.
            return projectText + u"." + specText;
        case SelectorForm::kNone:
            break;
    }
    return CString();
}

std::vector<std::string> CKaFindOrderConfig::UnformedSelector(SelectorForm form,
                                                              const CString& name, bool explain) {
    std::vector<std::string> reasons;
    // The first dot splits the selector: "A.B.C" gives project type "A" and specialty "B.C". The
    // position is used only by the joined form; the single forms compare the whole name, dots
    // included.
    const int dot = name.Find(u'.');
    switch (form) {
        case SelectorForm::kSpecialty:
            AddUnknownSpecialty(reasons, name, explain);
            break;
        case SelectorForm::kProjectType:
            AddUnknownProjectType(reasons, name, explain);
            break;
        case SelectorForm::kProjectAndSpecialty:
            if (dot < 0) {
                reasons.push_back(Explained(explain, [&] {
                    return "selector " + Quoted(name) +
                           " is not a project type and a specialty joined by \".\"" + kRowsIgnored;
                }));
                break;
            }
            // Both halves are checked independently, so a selector with two bad parts yields two
            // reasons.
            AddUnknownProjectType(reasons, name.Left(dot), explain);
            AddUnknownSpecialty(reasons, name.Mid(dot + 1), explain);
            break;
        // Nothing is said per selector here, because UnreachableType already gives a reason for
        // the whole type.
        case SelectorForm::kNone:
            break;
    }
    return reasons;
}

std::vector<std::string> CKaFindOrderConfig::UnreachableType(const loom::access::CXmlElement&,
                                                             const char16_t*, const CString& type,
                                                             bool explain) {
    const EResourceType resourceType = TextToEResourceType(type, 0);
    if (resourceType == ERESOURCE_UNKNOWN)
        return {Explained(explain,
                          [&] { return UnknownMessage("resource type", type) + kRowsIgnored; })};
    // The type is a known one, but SelectorFor gives it the empty key, and empty selectors are
    // skipped on loading, so no query can reach its lists.
    if (SelectorFormOf(resourceType) == SelectorForm::kNone)
        return {Explained(explain, [&] { return NeverLookedUpMessage(type); })};
    return {};
}
