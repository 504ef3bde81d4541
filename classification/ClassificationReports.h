#pragma once

#include <atl/CString.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/CQkMap.h"
#include "loading/Reporter.h"

class CRCJCatalogConfig;
class CRcjCatalogTree;
namespace loom::access {
class CXmdxElmReader;
}

// What the classification cannot use in its document, gathered while it
// loads and reported once the whole file has loaded (a file that fails to
// load builds nothing, so nothing of it counts): repeated classification IDs,
// numbers that are not read whole, category codes whose ID replaces an
// earlier one, category entries naming an ID the catalog does not hold,
// children of the root that are never read, attributes that no loader reads,
// and elements that `xmdx dump` cannot write. Each report concerns an element by its record. Made
// only while reporting.
class ClassificationReports {
public:
    explicit ClassificationReports(const kasys::loading::Reporter& reporter)
        : reporter_(reporter) {}

    // The text of a price or conversion factor of the catalog item at
    // `record` and the number read from it: kept when the number loses what
    // the text says.
    void Number(std::uint32_t record, const CString& text, double read);
    // The category entry at `record` as it is stored: `replaced` is the ID of
    // the earlier entry of its code, null when there is none.
    void CategoryEntry(std::uint32_t record, const CString& code, const CString& classifyId,
                       const CString* replaced, const CRCJCatalogConfig& catalog);

    // Reports everything found, the catalog's items by their tree, after the
    // children of `root` have been looked at.
    void Report(const CRcjCatalogTree& tree, loom::access::CXmdxElmReader& root);

private:
    struct Finding {
        std::uint32_t record;
        CString text;
        std::uint32_t earlier = 0;
    };

    struct NumberFinding {
        std::uint32_t record;
        CString text;
        double read;
    };

    void ReportRepeatedClassifyIds(const CRcjCatalogTree& tree) const;
    void ReportRootChildren(loom::access::CXmdxElmReader& root) const;
    void ReportUnreadAttributes(const loom::access::CXmdxElmReader& root) const;
    void ReportUndumpable(const loom::access::CXmdxElmReader& root) const;

    kasys::loading::Reporter reporter_;
    std::vector<NumberFinding> lostNumbers_;
    std::vector<Finding> repeatedCodes_;
    std::vector<Finding> unknownClassifyIds_;
    TvLoomEx::data::CQkMap<CString, std::uint32_t> codeRecords_;  // the latest entry of each code
};
