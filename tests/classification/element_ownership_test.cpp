/*
 * Checks who releases the element readers given to the catalog and category loaders, and what a
 * catalog item holds after a failed, repeated or indirect load. A counting wrapper goes around a
 * reader and passes its counter on to the child readers it opens, so a count of zero after a load
 * means that as many were released as were made. Other cases damage a compiled document on
 * purpose, load one item twice, or compare the trees built from two kinds of reader.
 */
#include <gtest/gtest.h>

#include <loom/Exception.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "classification/CRCJCatalogConfig.h"
#include "classification/CRCJCategoryConfig.h"
#include "loading/GbkNames.h"
#include "tests/classification/ClassificationDocuments.h"

namespace {

namespace names = kasys::loading;
using kasys::test::Element;
using loom::access::IXmdxElementReader;

// Wraps an element reader and the readers opened from it, counting how many
// exist, so that a test sees every reader released exactly once.
class CountingReader : public IXmdxElementReader {
public:
    // Takes ownership of the inner reader. The counter is held by reference, so it has to outlive
    // this reader and those opened from it.
    CountingReader(IXmdxElementReader* inner, int& alive) : inner_(inner), alive_(alive) {
        ++alive_;
    }
    ~CountingReader() override { --alive_; }

    std::string_view GetName() const override { return inner_->GetName(); }
    int GetAttrCount() const override { return inner_->GetAttrCount(); }
    bool FindAttr(std::string_view name, CString& value) const override {
        return inner_->FindAttr(name, value);
    }
    void ForEachAttr(const AttrVisitor& visit) const override { inner_->ForEachAttr(visit); }
    int GetChildCount() const override { return inner_->GetChildCount(); }
    // The child is wrapped as well and shares the counter. Without the wrapping, a loader that
    // leaked a nested reader would still leave the count at zero.
    IXmdxElementReader* OpenChild(int index) const override {
        return new CountingReader(inner_->OpenChild(index), alive_);
    }
    IXmdxElementReader* OpenChild(std::string_view name) const override {
        return new CountingReader(inner_->OpenChild(name), alive_);
    }

private:
    std::unique_ptr<IXmdxElementReader> inner_;
    int& alive_;
};

// A reader of another kind that reports a negative number of children.
class NegativeCountReader : public CountingReader {
public:
    using CountingReader::CountingReader;
    // The wrapped catalog element does have children, so a result of zero children comes from this
    // answer and not from the document.
    int GetChildCount() const override { return -1; }
};

// The code is "x" for each element made here, which makes sibling category entries duplicates of
// one another.
Element Named(const char* name, std::vector<Element> children = {}) {
    return Element{name, {{names::kCodeAttr, u"x"}}, std::move(children)};
}

class ElementOwnershipTest : public ::testing::Test {
protected:
    // The catalog holds "a", with children "a1" and "a2", and "b". The category holds "c", with
    // one nested element, and "d". Both parts thus have more than one level for readers to be
    // opened on.
    ElementOwnershipTest()
        : loaded_(kasys::test::Compile(Element{
              "root",
              {},
              {Named(names::kCatalogElement, {Named("a", {Named("a1"), Named("a2")}), Named("b")}),
               Named(names::kCategoryElement, {Named("c", {Named("ignored")}), Named("d")})}})) {}

    // Returns an owning raw pointer, which the Load it is passed to has to release.
    IXmdxElementReader* Counted(const char* name) {
        return new CountingReader(loaded_.Child(name), alive_);
    }

    kasys::test::LoadedDocument loaded_;
    int alive_ = 0;
};

TEST_F(ElementOwnershipTest, CatalogLoadReleasesEveryReaderOnce) {
    CRCJCatalogConfig catalog;
    catalog.Load(Counted(names::kCatalogElement));
    // The catalog is still alive here, so the readers must be released by the end of Load and not
    // in the catalog's destructor.
    EXPECT_EQ(alive_, 0);
    // Two children under "a" show that the load went below the first level, where nested readers
    // are opened.
    EXPECT_EQ(catalog.GetRootItem()->GetChild(0)->GetChildCount(), 2);
}

TEST_F(ElementOwnershipTest, NegativeChildCountMeansNoChildren) {
    CRCJCatalogConfig catalog;
    catalog.Load(new NegativeCountReader(loaded_.Child(names::kCatalogElement), alive_));
    EXPECT_EQ(alive_, 0);
    EXPECT_EQ(catalog.GetRootItem()->GetChildCount(), 0);
}

TEST_F(ElementOwnershipTest, ItemLoadReleasesEveryReaderOnce) {
    CRcjCatalogItemCfg item;
    item.Load(Counted(names::kCatalogElement));
    EXPECT_EQ(alive_, 0);
    EXPECT_EQ(item.GetChildCount(), 2);
}

TEST_F(ElementOwnershipTest, CategoryLoadReleasesEveryReaderOnce) {
    CRCJCategoryConfig category;
    category.Load(Counted(names::kCategoryElement));
    EXPECT_EQ(alive_, 0);
    // "c" and "d" share the code "x", so the later one replaces the earlier and one entry remains.
    EXPECT_EQ(category.GetCount(), 1);
}

// A catalog whose third item (under the second) has an attribute value
// running past the end of its record: the load fails after two items are made.
std::vector<std::uint8_t> CatalogFailingAtTheThirdItem() {
    const std::u16string marker = u"MARK";
    std::vector<std::uint8_t> bytes =
        kasys::test::Compile(Element{"root",
                                     {},
                                     {Element{names::kCatalogElement,
                                              {{names::kClassifyIdAttr, u"R"}},
                                              {Element{"a", {{names::kClassifyIdAttr, u"A"}}, {}},
                                               Element{"b",
                                                       {{names::kClassifyIdAttr, u"B"}},
                                                       {Element{"c", {{"m", marker}}, {}}}}}}}});
    // The value is searched for as UTF-16 with the low byte first, so "M" becomes 4D 00.
    std::vector<std::uint8_t> markerBytes;
    for (char16_t unit : marker) {
        markerBytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        markerBytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    const auto value =
        std::search(bytes.begin(), bytes.end(), markerBytes.begin(), markerBytes.end());
    // The value length precedes the one-byte name "m".
    std::fill_n(value - 5, 4, std::uint8_t{0xFF});
    return bytes;
}

TEST(CatalogItemFailedLoadTest, LeavesTheItemAsConstructed) {
    kasys::test::LoadedDocument good(kasys::test::Compile(
        Element{"root",
                {},
                {Element{names::kCatalogElement,
                         {{names::kNameAttr, u"earlier"}},
                         {Element{"a", {{names::kClassifyIdAttr, u"A"}}, {}}}}}}));
    // Opening the damaged document is outside the expected throw, so the error has to surface
    // while the item reads its elements.
    kasys::test::LoadedDocument damaged(CatalogFailingAtTheThirdItem());
    // The second pass starts from a loaded item. Its old name "earlier" and child "A" must be gone
    // too, so a failed load does not fall back to the former content.
    for (const bool loadedBefore : {false, true}) {
        CRcjCatalogItemCfg item;
        if (loadedBefore)
            item.Load(good.Child(names::kCatalogElement));
        EXPECT_THROW(item.Load(damaged.Child(names::kCatalogElement)), loom::Exception);
        EXPECT_EQ(item.GetChildCount(), 0) << loadedBefore;
        EXPECT_EQ(item.GetClassifyID(), u"") << loadedBefore;
        EXPECT_EQ(item.GetName(), u"") << loadedBefore;
        // Starting from the item's own address shows that a failed search leaves the caller's
        // pointer alone.
        IRcjCatalogItemCfg* found = &item;
        EXPECT_FALSE(item.FindItemByClassifyID(&found, u"A")) << loadedBefore;
        EXPECT_EQ(found, &item);
    }
}

TEST(CatalogItemReloadTest, ReadsOnlyTheNewElement) {
    kasys::test::LoadedDocument first(kasys::test::Compile(
        Element{"root",
                {},
                {Element{names::kCatalogElement,
                         {{names::kNameAttr, u"first"}, {names::kUnitAttr, u"t"}},
                         {Element{"a", {{names::kClassifyIdAttr, u"A"}}, {}}}}}}));
    kasys::test::LoadedDocument second(kasys::test::Compile(
        Element{"root",
                {},
                {Element{names::kCatalogElement,
                         {{names::kClassifyIdAttr, u"R"}},
                         {Element{"b", {{names::kClassifyIdAttr, u"B"}}, {}}}}}}));
    CRcjCatalogItemCfg item;
    item.Load(first.Child(names::kCatalogElement));
    // The second element has neither name nor unit, so a load that overwrote just the attributes
    // present would leave "first" and "t" behind.
    item.Load(second.Child(names::kCatalogElement));
    EXPECT_EQ(item.GetClassifyID(), u"R");
    EXPECT_EQ(item.GetName(), u"");
    EXPECT_EQ(item.GetSummaryName(), u"");
    EXPECT_EQ(item.GetUnit(), u"");
    ASSERT_EQ(item.GetChildCount(), 1);
    IRcjCatalogItemCfg* found = nullptr;
    EXPECT_FALSE(item.FindItemByClassifyID(&found, u"A"));
    ASSERT_TRUE(item.FindItemByClassifyID(&found, u"B"));
    // The search returns the item in the tree itself, not a copy.
    EXPECT_EQ(found, item.GetChild(0));
}

// Items described by all their values, in pre-order, one line each.
std::vector<std::string> Describe(IRcjCatalogItemCfg* root) {
    std::vector<std::string> lines;
    std::vector<IRcjCatalogItemCfg*> pending{root};
    while (!pending.empty()) {
        IRcjCatalogItemCfg* item = pending.back();
        pending.pop_back();
        lines.push_back(
            (item->GetClassifyID() + u"|" + item->GetName() + u"|" + item->GetSummaryName() + u"|" +
             item->GetUnit() + u"|" + item->GetConvertUnit())
                .ToUtf8() +
            "|" + std::to_string(item->GetPrice()) + "|" +
            std::to_string(item->GetConvertFactor()) + "|" + std::to_string(item->GetChildCount()));
        // Children are pushed last to first, so that the first child is popped next and the order
        // stays pre-order.
        for (int i = item->GetChildCount(); i-- > 0;)
            pending.push_back(item->GetChild(i));
    }
    return lines;
}

TEST(CatalogReaderKindsTest, ReadersWithoutStoredRecordsGiveTheSameTree) {
    // Stored elements are read in place; any other reader through its own
    // operations. Both must give the same items, with the first of repeated
    // attributes, the conversions of absent numbers and the summary fallback.
    const auto item = [](std::vector<std::pair<std::string, std::u16string>> attributes,
                         std::vector<Element> children = {}) {
        return Element{"i", std::move(attributes), std::move(children)};
    };
    // Under "A" the second name must be ignored, " 4000.50" is read past its leading space and
    // "1e3" gives 1000. The price "x" gives 0. The last item has a summary name that is present
    // but empty, and it still falls back to the name.
    const Element catalog{
        names::kCatalogElement,
        {{names::kClassifyIdAttr, u"R"}, {names::kPriceAttr, u"1.25"}},
        {item({{names::kClassifyIdAttr, u"A"},
               {names::kNameAttr, u"钢筋"},
               {names::kNameAttr, u"later"},
               {names::kPriceAttr, u" 4000.50"},
               {names::kConvertFactorAttr, u"1e3"},
               {names::kUnitAttr, u"t"},
               {names::kConvertUnitAttr, u"kg"}},
              {item({{names::kSummaryNameAttr, u"汇总"}, {names::kPriceAttr, u"x"}}), item({})}),
         item({{names::kSummaryNameAttr, u""}, {names::kNameAttr, u"水泥"}})}};
    kasys::test::LoadedDocument loaded(kasys::test::Compile(Element{"root", {}, {catalog}}));
    CRCJCatalogConfig stored;
    stored.Load(loaded.Child(names::kCatalogElement));
    int alive = 0;
    CRCJCatalogConfig foreign;
    // The wrapper hides the stored reader's type, so the same element is read through the virtual
    // calls.
    foreign.Load(new CountingReader(loaded.Child(names::kCatalogElement), alive));
    EXPECT_EQ(alive, 0);
    // std::to_string prints six decimals, so 1.25 appears as 1.250000. The third line has a
    // summary but an empty name, since the fallback does not work in that direction.
    const std::vector<std::string> expected{
        "R|||||1.250000|0.000000|2", "A|钢筋|钢筋|t|kg|4000.500000|1000.000000|2",
        "||汇总|||0.000000|0.000000|0", "|||||0.000000|0.000000|0",
        "|水泥|水泥|||0.000000|0.000000|0"};
    EXPECT_EQ(Describe(stored.GetRootItem()), expected);
    EXPECT_EQ(Describe(foreign.GetRootItem()), expected);
}

}  // namespace
