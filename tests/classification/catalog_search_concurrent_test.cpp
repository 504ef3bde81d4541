// The catalog's key tables are sorted when first searched: threads that search
// first at the same moment, by either key and from any item, all get the
// answers that one thread alone gets.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "classification/CRCJCatalogConfig.h"
#include "loading/GbkNames.h"
#include "tests/classification/ClassificationDocuments.h"
#include "tests/support/ReleasedTogether.h"

namespace {

namespace names = kasys::loading;
using kasys::test::Element;

constexpr int kThreads = 8;
constexpr int kGroups = 40;
constexpr int kPerGroup = 25;

std::u16string Text(const std::string& ascii) {
    return {ascii.begin(), ascii.end()};
}

// Groups of items; the IDs and the summary names repeat across groups, so that
// a search from a group's item finds an item of that group only.
Element Catalog() {
    Element catalog{names::kCatalogElement, {}, {}};
    for (int group = 0; group < kGroups; ++group) {
        Element parent{"G", {{names::kClassifyIdAttr, Text("G" + std::to_string(group))}}, {}};
        for (int item = 0; item < kPerGroup; ++item) {
            parent.children.push_back(Element{"I",
                                              {{names::kClassifyIdAttr, Text(std::to_string(item))},
                                               {names::kNameAttr, Text("n" + std::to_string(item))},
                                               {names::kUnitAttr, u"m"}},
                                              {}});
        }
        catalog.children.push_back(std::move(parent));
    }
    return Element{"root", {}, {std::move(catalog)}};
}

std::unique_ptr<CRCJCatalogConfig> Load(const std::vector<std::uint8_t>& bytes) {
    kasys::test::LoadedDocument loaded(bytes);
    auto catalog = std::make_unique<CRCJCatalogConfig>();
    catalog->Load(loaded.Child(names::kCatalogElement));
    return catalog;
}

// Every search the test makes, from the root and from each group: the items found.
std::vector<IRcjCatalogItemCfg*> Search(CRCJCatalogConfig& catalog, int first) {
    std::vector<IRcjCatalogItemCfg*> found;
    IRcjCatalogItemCfg* root = catalog.GetRootItem();
    for (int step = 0; step < kGroups; ++step) {
        const int group = (first + step) % kGroups;
        IRcjCatalogItemCfg* from = root->GetChild(group);
        for (int item = 0; item < kPerGroup; ++item) {
            IRcjCatalogItemCfg* byId = nullptr;
            from->FindItemByClassifyID(&byId, Text(std::to_string(item)));
            IRcjCatalogItemCfg* bySummary = nullptr;
            from->FindItemBySummary(&bySummary, Text("n" + std::to_string(item)), u"m");
            IRcjCatalogItemCfg* fromRoot = nullptr;
            root->FindItemByClassifyID(&fromRoot, Text("G" + std::to_string(group)));
            found.insert(found.end(), {byId, bySummary, fromRoot});
        }
    }
    return found;
}

TEST(CatalogSearchConcurrency, FirstSearchesTogetherAnswerAsOneThreadAlone) {
    const std::vector<std::uint8_t> bytes = kasys::test::Compile(Catalog());
    const auto alone = Load(bytes);
    const auto together = Load(bytes);
    // The answers as item positions (group, index), comparable across the two loads.
    auto positions = [](CRCJCatalogConfig& catalog, const std::vector<IRcjCatalogItemCfg*>& found) {
        std::vector<std::pair<int, int>> result;
        IRcjCatalogItemCfg* root = catalog.GetRootItem();
        for (IRcjCatalogItemCfg* item : found) {
            std::pair<int, int> at{-1, -1};
            for (int group = 0; group < kGroups && item; ++group) {
                IRcjCatalogItemCfg* parent = root->GetChild(group);
                if (parent == item)
                    at = {group, -1};
                for (int index = 0; index < kPerGroup; ++index) {
                    if (parent->GetChild(index) == item)
                        at = {group, index};
                }
            }
            result.push_back(at);
        }
        return result;
    };

    std::vector<std::vector<IRcjCatalogItemCfg*>> seen(kThreads);
    kasys::test::RunReleasedTogether(
        kThreads, [&](int thread) { seen[thread] = Search(*together, thread * 5); });

    for (int thread = 0; thread < kThreads; ++thread) {
        const std::vector<IRcjCatalogItemCfg*> expected = Search(*alone, thread * 5);
        ASSERT_EQ(positions(*together, seen[thread]), positions(*alone, expected)) << thread;
    }
    // Each search found what it looked for, in the group it started from.
    const auto found = positions(*alone, Search(*alone, 0));
    for (int group = 0; group < kGroups; ++group) {
        for (int item = 0; item < kPerGroup; ++item) {
            const std::size_t at = 3 * (static_cast<std::size_t>(group) * kPerGroup + item);
            EXPECT_EQ(found[at], std::make_pair(group, item));
            EXPECT_EQ(found[at + 1], std::make_pair(group, item));
            EXPECT_EQ(found[at + 2], std::make_pair(group, -1));
        }
    }
}

}  // namespace
