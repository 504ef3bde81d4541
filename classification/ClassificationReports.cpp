/*
 * Collects what a classification loses or ignores while it loads, and turns it into warnings
 * afterwards. Number and CategoryEntry only store findings; Report then issues them, and works out
 * repeated classification IDs from the tree and the remaining faults by going over the document
 * again from its root. Findings name elements by record, so the tree and root given to Report must
 * belong to the document that was loaded. A loom::Exception during one of the looks from the root
 * ends that look only, and the warnings already given stand.
 */
#include "classification/ClassificationReports.h"

#include <loom/Exception.h>
#include <loom/access/XmdxConverter.h>
#include <loom/access/XmdxElementView.h>
#include <loom/access/XmdxElmFind.h>
#include <loom/access/XmdxElmReader.h>

#include <map>
#include <string_view>

#include "classification/CRCJCatalogConfig.h"
#include "classification/CRcjCatalogTree.h"
#include "loading/FileShapes.h"
#include "loading/GbkNames.h"
#include "loading/NumberText.h"
#include "loading/ReportMessages.h"
#include "loading/UnreadAttributes.h"

using namespace kasys::loading;

// The text is kept with the number because the message, made later in Report, shows both.
void ClassificationReports::Number(std::uint32_t record, const CString& text, double read) {
    if (LosesWhatIsWritten(text, read))
        lostNumbers_.push_back({record, text, read});
}

// Relies on entries arriving in the order they enter the table, as CategoryTable::Put sends them:
// codeRecords_ then names the same earlier entry that `replaced` was read from.
void ClassificationReports::CategoryEntry(std::uint32_t record, const CString& code,
                                          const CString& classifyId, const CString* replaced,
                                          const CRCJCatalogConfig& catalog) {
    // A later entry of a code replaces the one before it; one that maps the
    // code to the same ID loses nothing.
    if (std::uint32_t* earlier = codeRecords_.Find(code)) {
        // The finding takes the earlier record before it is overwritten. If a code maps to ID 1 at
        // record 100, then to ID 2 at 200 and 300, only 200 is kept, citing 100; the entry at 300
        // is silent but becomes the one a later change cites.
        if (replaced && *replaced != classifyId)
            repeatedCodes_.push_back({record, code, *earlier});
        *earlier = record;
    } else {
        codeRecords_.SetAt(code, record);
    }
    // Asked for each entry, even one whose code is replaced later. The answer is taken now, not in
    // Report, so the catalog must hold its items before entries are entered.
    if (!catalog.HoldsClassifyId(classifyId))
        unknownClassifyIds_.push_back({record, classifyId});
}

void ClassificationReports::Report(const CRcjCatalogTree& tree,
                                   loom::access::CXmdxElmReader& root) {
    ReportRepeatedClassifyIds(tree);
    for (const NumberFinding& finding : lostNumbers_)
        reporter_.Warn(XmdxPlace{finding.record},
                       [&] { return NumberMessage(finding.text, finding.read); });
    for (const Finding& finding : repeatedCodes_)
        reporter_.Warn(
            XmdxPlace{finding.record},
            [&] {
                // The text comes in two parts, to go around the line of the earlier entry, whose
                // record is passed as the second place.
                return WithEarlierLine(ReportRule::kRepeatedCategoryCode,
                                       "category code " + Quoted(finding.text) + " repeats line ",
                                       "; its classification ID replaces the earlier one");
            },
            XmdxPlace{finding.earlier});
    for (const Finding& finding : unknownClassifyIds_)
        reporter_.Warn(XmdxPlace{finding.record}, [&] {
            return RuledMessage(ReportRule::kUnknownClassificationId,
                                "category entry names ID " + Quoted(finding.text) +
                                    " that the catalog does not hold");
        });
    ReportRootChildren(root);
    ReportUnreadAttributes(root);
    ReportUndumpable(root);
}

void ClassificationReports::ReportRepeatedClassifyIds(const CRcjCatalogTree& tree) const {
    // Each repeat cites the first holder, not the one just before it: items 4, 9 and 12 with one
    // ID give two warnings, both pointing to item 4. Repeated category codes differ, citing the
    // latest earlier entry.
    tree.ForEachRepeatedClassifyId([&](std::uint32_t number, std::uint32_t first) {
        reporter_.Warn(
            XmdxPlace{tree.RecordOf(number)},
            [&] {
                return WithEarlierLine(ReportRule::kRepeatedClassificationId,
                                       "classification ID " + Quoted(tree.ClassifyIdOf(number)) +
                                           " is used again (first at line ",
                                       "); searches return the first in pre-order");
            },
            XmdxPlace{tree.RecordOf(first)});
    });
}

void ClassificationReports::ReportRootChildren(loom::access::CXmdxElmReader& root) const {
    // Of the root's children, the first "Catalog" and the first "Category"
    // are read. The classification looks at no other child, so damage in one
    // is no concern of it: the look ends there.
    std::map<std::string, std::uint64_t, std::less<>> firstRecords;
    // Warnings are given as the children are met, so those before a damaged child are kept.
    try {
        loom::access::CXmdxElmFind children(root);
        while (children.FindNext()) {
            const std::string_view name = children->GetElementName();
            const XmdxPlace place{children->Get()->GetView()->Offset()};
            if (name != kCatalogElement && name != kCategoryElement) {
                reporter_.Warn(place, [] {
                    return RuledMessage(ReportRule::kIgnoredElement,
                                        std::string("element other than \"") + kCatalogElement +
                                            "\" and \"" + kCategoryElement + "\" is ignored");
                });
                // Skips firstRecords, so a second element of an unread name is warned about as
                // ignored, not as a repeat.
                continue;
            }
            // try_emplace leaves an existing record alone, so with "Catalog" at 100, 200 and 300
            // the last two both cite 100. The key is a copy of the name, as the view need not
            // outlast the move to the next child.
            const auto [first, added] = firstRecords.try_emplace(std::string(name), place.record);
            if (!added)
                reporter_.Warn(
                    place,
                    [&] { return IgnoredRepeatMessage(CString::FromUtf8(std::string(name))); },
                    XmdxPlace{first->second});
        }
    } catch (const loom::Exception&) {
    }
}

void ClassificationReports::ReportUnreadAttributes(const loom::access::CXmdxElmReader& root) const {
    // The elements read are those the load went through, as far as it got.
    try {
        // The qualified name is needed: inside the class, the member of the same name hides the
        // function of the namespace.
        kasys::loading::ReportUnreadAttributes(reporter_, *root.Get()->GetView(),
                                               shapes::kClassificationRoot);
    } catch (const loom::Exception&) {
    }
}

void ClassificationReports::ReportUndumpable(const loom::access::CXmdxElmReader& root) const {
    // The whole file is looked at, as far as it is sound: the dump writes it all.
    try {
        // Starts at the root and not at the elements the load read, so an element can be reported
        // here that the classification itself ignores.
        loom::access::CXmdxConverter::ForEachDumpFault(
            *root.Get()->GetView(), [&](const loom::access::CXmdxDumpFault& fault) {
                reporter_.Warn(XmdxPlace{fault.record}, [&] {
                    return RuledMessage(ReportRule::kUndumpableElement,
                                        "xmdx dump refuses the element: " + fault.reason);
                });
            });
    } catch (const loom::Exception&) {
    }
}
