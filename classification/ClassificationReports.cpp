#include "classification/ClassificationReports.h"

#include <loom/Exception.h>
#include <loom/access/XmdxElmFind.h>
#include <loom/access/XmdxElmReader.h>

#include <map>
#include <string_view>

#include "classification/CRCJCatalogConfig.h"
#include "classification/CRcjCatalogTree.h"
#include "loading/GbkNames.h"
#include "loading/NumberText.h"
#include "loading/ReportMessages.h"

using namespace kasys::loading;
using Part = XmdxPlace::Part;

namespace {

XmdxPlace CatalogItem(std::uint32_t number) {
    return {Part::kCatalog, number};
}

XmdxPlace CategoryEntryAt(std::uint32_t position) {
    return {Part::kCategory, position};
}

XmdxPlace RootChild(std::uint32_t position) {
    return {Part::kRootChild, position};
}

}  // namespace

void ClassificationReports::Number(std::uint32_t number, const CString& text, double read) {
    if (LosesWhatIsWritten(text, read))
        lostNumbers_.push_back({number, text, read});
}

void ClassificationReports::CategoryEntry(std::uint32_t position, const CString& code,
                                          const CString& classifyId, const CString* replaced,
                                          const CRCJCatalogConfig& catalog) {
    // A later entry of a code replaces the one before it; one that maps the
    // code to the same ID loses nothing.
    if (std::uint32_t* earlier = codePositions_.Find(code)) {
        if (replaced && *replaced != classifyId)
            repeatedCodes_.push_back({position, code, *earlier});
        *earlier = position;
    } else {
        codePositions_.SetAt(code, position);
    }
    if (!catalog.HoldsClassifyId(classifyId))
        unknownClassifyIds_.push_back({position, classifyId});
}

void ClassificationReports::Report(const CRcjCatalogTree& tree,
                                   loom::access::CXmdxElmReader& root) {
    ReportRepeatedClassifyIds(tree);
    for (const NumberFinding& finding : lostNumbers_)
        reporter_.Warn(CatalogItem(finding.position),
                       [&] { return NumberMessage(finding.text, finding.read); });
    for (const Finding& finding : repeatedCodes_)
        reporter_.Warn(
            CategoryEntryAt(finding.position),
            [&] {
                return WithEarlierLine(ReportRule::kRepeatedCategoryCode,
                                       "category code " + Quoted(finding.text) + " repeats line ",
                                       "; its classification ID replaces the earlier one");
            },
            CategoryEntryAt(finding.earlier));
    for (const Finding& finding : unknownClassifyIds_)
        reporter_.Warn(CategoryEntryAt(finding.position), [&] {
            return RuledMessage(ReportRule::kUnknownClassificationId,
                                "category entry names ID " + Quoted(finding.text) +
                                    " that the catalog does not hold");
        });
    ReportRootChildren(root);
}

void ClassificationReports::ReportRepeatedClassifyIds(const CRcjCatalogTree& tree) const {
    tree.ForEachRepeatedClassifyId([&](std::uint32_t number, std::uint32_t first) {
        reporter_.Warn(
            CatalogItem(number),
            [&] {
                return WithEarlierLine(ReportRule::kRepeatedClassificationId,
                                       "classification ID " + Quoted(tree.ClassifyIdOf(number)) +
                                           " is used again (first at line ",
                                       "); searches return the first in pre-order");
            },
            CatalogItem(first));
    });
}

void ClassificationReports::ReportRootChildren(loom::access::CXmdxElmReader& root) const {
    // Of the root's children, the first "Catalog" and the first "Category"
    // are read. The classification looks at no other child, so damage in one
    // is no concern of it: the look ends there.
    std::map<std::string, std::uint32_t, std::less<>> firstPositions;
    try {
        loom::access::CXmdxElmFind children(root);
        for (std::uint32_t position = 0; children.FindNext(); ++position) {
            const std::string_view name = children->GetElementName();
            if (name != kCatalogElement && name != kCategoryElement) {
                reporter_.Warn(RootChild(position), [] {
                    return RuledMessage(ReportRule::kIgnoredElement,
                                        std::string("element other than \"") + kCatalogElement +
                                            "\" and \"" + kCategoryElement + "\" is ignored");
                });
                continue;
            }
            const auto [first, added] = firstPositions.try_emplace(std::string(name), position);
            if (!added)
                reporter_.Warn(
                    RootChild(position),
                    [&] { return IgnoredRepeatMessage(CString::FromUtf8(std::string(name))); },
                    RootChild(first->second));
        }
    } catch (const loom::Exception&) {
    }
}
