/*
 * Builds small catalog trees in memory, writes them to XMDX, loads them into a CRCJCatalogConfig
 * and checks the items and search results. Most tests go through Item, Document and LoadCatalog;
 * two others make their document by hand, one from raw bytes and one with the writer. The search
 * rule under test is pre-order: the first matching descendant wins, the starting item is left out,
 * and a failed search returns false. Fixed trees pin down the single cases, then a random tree is
 * compared with WalkFirst, a plain walk that uses only the items' getters. Item pointers are used
 * only while the catalog they came from is alive.
 */
#include <gtest/gtest.h>

#include <limits>

#include <dezevuzuzid/CKaToolkit.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "classification/CRCJCatalogConfig.h"
#include "loading/GbkNames.h"
#include "tests/classification/ClassificationDocuments.h"
#include "tests/platform/xmdx/XmdxTestDocuments.h"

namespace {

namespace names = kasys::loading;
using kasys::test::Element;

// An item element with classification ID, name, summary name and unit; an
// empty text leaves the attribute out.
Element Item(std::u16string id, std::u16string name, std::u16string summary = u"",
             std::u16string unit = u"", std::vector<Element> children = {}) {
    Element element{"Item", {}, std::move(children)};
    auto add = [&element](const char* attribute, std::u16string value) {
        // Skipping empty text makes the loader meet a missing attribute, which is what the tests
        // of the summary-name fallback and of absent values depend on.
        if (!value.empty())
            element.attributes.emplace_back(attribute, std::move(value));
    };
    add(names::kClassifyIdAttr, std::move(id));
    add(names::kNameAttr, std::move(name));
    add(names::kSummaryNameAttr, std::move(summary));
    add(names::kUnitAttr, std::move(unit));
    return element;
}

Element Document(Element catalog) {
    // Item calls its element "Item", but LoadCatalog looks the catalog up by name, so the name is
    // replaced here. The attributes and children stay, and the attributes become those of the root
    // item.
    catalog.name = names::kCatalogElement;
    return Element{"材机分类", {}, {std::move(catalog)}};
}

// The document reader is local and gone on return, so every test using this helper queries the
// catalog after its source document was destroyed.
std::unique_ptr<CRCJCatalogConfig> LoadCatalog(const Element& document) {
    kasys::test::LoadedDocument loaded(kasys::test::Compile(document));
    auto catalog = std::make_unique<CRCJCatalogConfig>();
    catalog->Load(loaded.Child(names::kCatalogElement));
    return catalog;
}

TEST(CatalogTest, ItemsCarryTheirAttributes) {
    Element steel = Item(u"0101", u"热轧带肋钢筋", u"钢筋", u"t");
    // Item takes only four texts, so the remaining attributes are appended by hand. The last one
    // has a name that none of the getters checked below reports, and it must not disturb the
    // others.
    steel.attributes.emplace_back(names::kPriceAttr, u"4350.5");
    steel.attributes.emplace_back(names::kConvertUnitAttr, u"kg");
    steel.attributes.emplace_back(names::kConvertFactorAttr, u"1000");
    steel.attributes.emplace_back("\xB1\xB8\xD7\xA2", u"ignored");  // 备注
    auto catalog = LoadCatalog(Document(Item(u"", u"材料", u"", u"", {steel})));
    IRcjCatalogItemCfg* root = catalog->GetRootItem();
    ASSERT_EQ(root->GetChildCount(), 1);
    IRcjCatalogItemCfg* item = root->GetChild(0);
    EXPECT_EQ(item->GetClassifyID(), u"0101");
    EXPECT_EQ(item->GetName(), u"热轧带肋钢筋");
    EXPECT_EQ(item->GetSummaryName(), u"钢筋");
    EXPECT_EQ(item->GetUnit(), u"t");
    EXPECT_EQ(item->GetPrice(), 4350.5);
    EXPECT_EQ(item->GetConvertUnit(), u"kg");
    EXPECT_EQ(item->GetConvertFactor(), 1000.0);
    EXPECT_EQ(item->GetChildCount(), 0);
}

TEST(CatalogTest, AChildOutsideTheRangeIsNull) {
    auto catalog =
        LoadCatalog(Document(Item(u"", u"材料", u"", u"", {Item(u"01", u"钢材", u"", u"t")})));
    IRcjCatalogItemCfg* root = catalog->GetRootItem();
    ASSERT_EQ(root->GetChildCount(), 1);
    // With one child the only valid index is 0. The list covers the index just below, the index
    // equal to the count, one further, and both int extremes, where careless index arithmetic
    // would overflow.
    for (int index : {-1, 1, 2, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
        EXPECT_EQ(root->GetChild(index), nullptr) << index;
    // For a leaf even index 0 is out of range.
    EXPECT_EQ(root->GetChild(0)->GetChild(0), nullptr);
}

TEST(CatalogTest, RootItemStandsForTheCatalogElement) {
    auto catalog = LoadCatalog(Document(Item(u"R", u"全部材机", u"", u"项")));
    IRcjCatalogItemCfg* root = catalog->GetRootItem();
    EXPECT_EQ(root->GetClassifyID(), u"R");
    EXPECT_EQ(root->GetName(), u"全部材机");
    EXPECT_EQ(root->GetUnit(), u"项");
}

TEST(CatalogTest, AbsentPriceAndFactorAreTheConversionOfTheEmptyText) {
    auto catalog = LoadCatalog(Document(Item(u"", u"", u"", u"", {Item(u"01", u"水泥")})));
    IRcjCatalogItemCfg* item = catalog->GetRootItem()->GetChild(0);
    // The expected number comes from the toolkit itself, so the test holds whatever an empty text
    // converts to. The last check excludes a factor that defaults to 1.
    const double empty = CKaToolkit::StringToDouble(CString());
    EXPECT_EQ(item->GetPrice(), empty);
    EXPECT_EQ(item->GetConvertFactor(), empty);
    EXPECT_NE(item->GetConvertFactor(), 1.0);
}

TEST(CatalogTest, SummaryNameFallsBackToTheName) {
    auto catalog =
        LoadCatalog(Document(Item(u"", u"", u"", u"", {Item(u"01", u"砂", u"", u"m3")})));
    IRcjCatalogItemCfg* item = catalog->GetRootItem()->GetChild(0);
    EXPECT_EQ(item->GetSummaryName(), u"砂");
    IRcjCatalogItemCfg* found = nullptr;
    // The fallback must reach the search as well as the getter: the item has no summary attribute,
    // yet its name finds it as a summary.
    EXPECT_TRUE(catalog->FindItemBySummary(&found, u"砂", u"m3"));
    EXPECT_EQ(found, item);
}

TEST(CatalogTest, ChildElementsOfAnyNameBecomeItemsInDocumentOrder) {
    Element a = Item(u"A", u"");
    a.name = "Group";
    Element b = Item(u"B", u"");
    b.name = "\xB7\xD6\xC0\xE0";  // 分类
    auto catalog = LoadCatalog(Document(Item(u"", u"", u"", u"", {a, b})));
    IRcjCatalogItemCfg* root = catalog->GetRootItem();
    ASSERT_EQ(root->GetChildCount(), 2);
    EXPECT_EQ(root->GetChild(0)->GetClassifyID(), u"A");
    EXPECT_EQ(root->GetChild(1)->GetClassifyID(), u"B");
}

TEST(CatalogTest, NoCatalogElementGivesAnEmptyRootItem) {
    kasys::test::LoadedDocument loaded(kasys::test::Compile(Element{"材机分类", {}, {}}));
    CRCJCatalogConfig catalog;
    // Before Load there is no root item at all; after Load there is one, even though the document
    // has no catalog element.
    EXPECT_EQ(catalog.GetRootItem(), nullptr);
    catalog.Load(loaded.Child(names::kCatalogElement));
    IRcjCatalogItemCfg* root = catalog.GetRootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetChildCount(), 0);
    EXPECT_EQ(root->GetClassifyID(), u"");
    EXPECT_EQ(root->GetSummaryName(), u"");
    EXPECT_EQ(root->GetConvertFactor(), CKaToolkit::StringToDouble(CString()));
    IRcjCatalogItemCfg* found = nullptr;
    // The root's own ID and summary are empty and would match these keys, so the searches fail
    // only because the root is not among its own descendants.
    EXPECT_FALSE(catalog.FindItemByClassifyID(&found, u""));
    EXPECT_FALSE(catalog.FindItemBySummary(&found, u"", u""));
}

// Catalog R with children A (child A1) and B; A1 and B share ID and summary.
class CatalogSearchTest : public ::testing::Test {
protected:
    // The third child differs from the second in the trailing blank of its unit, and the cement
    // item has a capital T as unit, so that inexact comparisons of units show up in the summary
    // tests.
    CatalogSearchTest()
        : catalog_(LoadCatalog(Document(
              Item(u"R", u"根", u"", u"t",
                   {Item(u"A", u"钢材", u"", u"t", {Item(u"T", u"圆钢", u"钢筋", u"t")}),
                    Item(u"T", u"螺纹钢", u"钢筋", u"t"), Item(u"T", u"盘条", u"钢筋", u"t "),
                    Item(u"C", u"水泥", u"水泥", u"T")})))),
          root_(catalog_->GetRootItem()),
          a_(root_->GetChild(0)),
          a1_(a_->GetChild(0)),
          b_(root_->GetChild(1)) {}

    // Members are initialised in the order of declaration, and each pointer below is reached
    // through an earlier member. The catalog must therefore stay first, then root_, a_, a1_ and
    // b_.
    std::unique_ptr<CRCJCatalogConfig> catalog_;
    IRcjCatalogItemCfg* root_;
    IRcjCatalogItemCfg* a_;
    IRcjCatalogItemCfg* a1_;
    IRcjCatalogItemCfg* b_;
};

TEST_F(CatalogSearchTest, DescendantsOfAnEarlierChildComeFirst) {
    IRcjCatalogItemCfg* found = nullptr;
    ASSERT_TRUE(catalog_->FindItemByClassifyID(&found, u"T"));
    // Both a1_, two levels down, and b_, one level down, have ID T. Pre-order visits A, then A1,
    // then B, so a1_ wins; a breadth-first search would return b_.
    EXPECT_EQ(found, a1_);
    found = nullptr;
    ASSERT_TRUE(catalog_->FindItemBySummary(&found, u"钢筋", u"t"));
    EXPECT_EQ(found, a1_);
}

TEST_F(CatalogSearchTest, AnItemIsFoundBeforeItsDescendants) {
    IRcjCatalogItemCfg* found = nullptr;
    ASSERT_TRUE(catalog_->FindItemByClassifyID(&found, u"A"));
    EXPECT_EQ(found, a_);
}

TEST_F(CatalogSearchTest, TheItemSearchedFromIsNeverReturned) {
    // Starting from a non-null pointer lets the final check prove that none of the four failed
    // searches wrote to it.
    IRcjCatalogItemCfg* found = a_;
    EXPECT_FALSE(catalog_->FindItemByClassifyID(&found, u"R"));
    EXPECT_FALSE(catalog_->FindItemBySummary(&found, u"根", u"t"));
    EXPECT_FALSE(a1_->FindItemByClassifyID(&found, u"T"));
    EXPECT_FALSE(b_->FindItemBySummary(&found, u"钢筋", u"t"));
    EXPECT_EQ(found, a_);
}

TEST_F(CatalogSearchTest, SearchFromAnInnerItemStaysInItsSubtree) {
    IRcjCatalogItemCfg* found = nullptr;
    ASSERT_TRUE(a_->FindItemByClassifyID(&found, u"T"));
    EXPECT_EQ(found, a1_);
    // C is a sibling of A, so a search from the root would reach it but one from a_ must not.
    EXPECT_FALSE(a_->FindItemByClassifyID(&found, u"C"));
}

TEST_F(CatalogSearchTest, SummarySearchNeedsBothFieldsExactly) {
    struct Case {
        const char16_t* summary;
        const char16_t* unit;
        bool found;
    };
    // The unit with a trailing blank is found because the third child has exactly that unit. 圆钢
    // fails because it is the name of A1, whose summary is 钢筋. Cement is found with T but not with
    // t.
    const Case cases[] = {
        {u"钢筋", u"t", true},   {u"钢筋", u"T", false}, {u"钢筋", u"t ", true},
        {u"钢筋 ", u"t", false}, {u"圆钢", u"t", false}, {u"钢筋", u"", false},
        {u"水泥", u"T", true},   {u"水泥", u"t", false},
    };
    for (const Case& c : cases) {
        IRcjCatalogItemCfg* found = nullptr;
        EXPECT_EQ(catalog_->FindItemBySummary(&found, c.summary, c.unit), c.found)
            << CString(c.summary).ToUtf8() << "/" << CString(c.unit).ToUtf8();
        EXPECT_EQ(found != nullptr, c.found);
    }
}

TEST_F(CatalogSearchTest, NameDoesNotFindAnItemWithAnotherSummaryName) {
    IRcjCatalogItemCfg* found = nullptr;
    // This text is the name of b_, which has a summary name of its own, so the fallback to the
    // name does not apply.
    EXPECT_FALSE(catalog_->FindItemBySummary(&found, u"螺纹钢", u"t"));
    EXPECT_EQ(found, nullptr);
}

// The searches on random trees with many repeated keys give what the plain
// pre-order walk over the descendants gives, from every item.
IRcjCatalogItemCfg* WalkFirst(IRcjCatalogItemCfg* from,
                              const std::function<bool(IRcjCatalogItemCfg*)>& matches) {
    std::vector<IRcjCatalogItemCfg*> pending;
    // Children are pushed last to first so that the first is popped first. With children 0, 1 and
    // 2, child 0 comes off the stack, its own children go on top of 1 and 2, and its whole subtree
    // is visited before child 1. The starting item is never pushed, so it cannot be the answer.
    for (int i = from->GetChildCount() - 1; i >= 0; --i)
        pending.push_back(from->GetChild(i));
    while (!pending.empty()) {
        IRcjCatalogItemCfg* item = pending.back();
        pending.pop_back();
        if (matches(item))
            return item;
        for (int i = item->GetChildCount() - 1; i >= 0; --i)
            pending.push_back(item->GetChild(i));
    }
    return nullptr;
}

// Some pairs give the same text when joined: "1" with "2" and "12" with "" both read "12". A
// search that merged summary and unit without keeping them apart would give wrong answers here.
// The empty key leaves its attribute out, so some items take their summary from their name.
const std::u16string kRandomKeys[] = {u"", u"1", u"2", u"3", u"12", u"21"};

// A random tree of 601 items whose four keys are drawn from kRandomKeys.
Element RandomTree() {
    // The fixed seed makes a run repeatable with the same build. Another compiler may give a
    // different tree, because the order in which the key() arguments of one Item call are
    // evaluated is unspecified.
    std::mt19937 random(20240611);
    auto key = [&] { return kRandomKeys[random() % std::size(kRandomKeys)]; };
    Element root = Item(key(), key(), key(), key());
    std::vector<Element*> all{&root};
    for (int i = 0; i < 600; ++i) {
        Element* parent = all[random() % all.size()];
        parent->children.push_back(Item(key(), key(), key(), key()));
        // Adding a child can reallocate the parent's vector and move its siblings, leaving old
        // pointers to them dangling. The list is therefore rebuilt from the root after each
        // insertion. Its order does not matter, since it serves only for random picks.
        all.clear();
        std::vector<Element*> walk{&root};
        while (!walk.empty()) {
            Element* e = walk.back();
            walk.pop_back();
            all.push_back(e);
            for (Element& c : e->children)
                walk.push_back(&c);
        }
    }
    return root;
}

// The items of the catalog, breadth first.
std::vector<IRcjCatalogItemCfg*> ItemsOf(CRCJCatalogConfig& catalog) {
    std::vector<IRcjCatalogItemCfg*> items{catalog.GetRootItem()};
    // The vector is its own queue: the loop reads the size anew on each pass and uses an index,
    // because push_back would invalidate iterators.
    for (std::size_t i = 0; i < items.size(); ++i) {
        for (int c = 0; c < items[i]->GetChildCount(); ++c)
            items.push_back(items[i]->GetChild(c));
    }
    return items;
}

// Every search by ID and by summary from `from` finds what the walk finds.
void ExpectWalkAnswers(IRcjCatalogItemCfg* from) {
    for (const std::u16string& a : kRandomKeys) {
        IRcjCatalogItemCfg* found = nullptr;
        IRcjCatalogItemCfg* expected =
            WalkFirst(from, [&](IRcjCatalogItemCfg* item) { return item->GetClassifyID() == a; });
        EXPECT_EQ(from->FindItemByClassifyID(&found, a), expected != nullptr);
        EXPECT_EQ(found, expected);
        for (const std::u16string& b : kRandomKeys) {
            // A failed search leaves the pointer as it was, so without this reset a result of the
            // previous search would be compared with an expected null.
            found = nullptr;
            expected = WalkFirst(from, [&](IRcjCatalogItemCfg* item) {
                return item->GetSummaryName() == a && item->GetUnit() == b;
            });
            EXPECT_EQ(from->FindItemBySummary(&found, a, b), expected != nullptr);
            EXPECT_EQ(found, expected);
        }
    }
}

TEST(CatalogIndexTest, AnswersLikeThePlainWalkFromEveryItem) {
    auto catalog = LoadCatalog(Document(RandomTree()));
    const std::vector<IRcjCatalogItemCfg*> items = ItemsOf(*catalog);
    ASSERT_EQ(items.size(), 601u);
    // Six ID searches and 36 summary searches run from each of the 601 items, all on one catalog,
    // so nearly all of them meet a catalog that has been searched before.
    for (IRcjCatalogItemCfg* from : items)
        ExpectWalkAnswers(from);
}

// The first searches of a loaded catalog walk its hashes instead of its
// sorted tables: from every item, they answer as the walk over the items does.
TEST(CatalogIndexTest, FirstSearchesAnswerLikeThePlainWalkFromEveryItem) {
    const Element document = Document(RandomTree());
    const std::size_t count = ItemsOf(*LoadCatalog(document)).size();
    for (std::size_t at = 0; at < count; ++at) {
        // A fresh load for each starting item makes its searches the first that the catalog sees.
        // The document is the same each time, so position `at` means the same item in every load.
        auto catalog = LoadCatalog(document);
        ExpectWalkAnswers(ItemsOf(*catalog)[at]);
    }
}

// A version 2 document whose name table holds "分类ID" twice (the writer
// never does, a damaged or foreign file may): root "r", its "Catalog" with two
// items, the first naming its ID by the first number, the second by the other.
std::vector<std::uint8_t> TwiceNamedDocument() {
    const std::string id = names::kClassifyIdAttr;
    std::vector<std::uint8_t> table{5, 1, 'r', 7};
    table.insert(table.end(), {'C', 'a', 't', 'a', 'l', 'o', 'g', 1, 'I'});
    // The two copies follow "r", "Catalog" and "I" and so become names 3 and 4, the numbers that
    // the two items use.
    for (int copy = 0; copy < 2; ++copy) {
        table.push_back(static_cast<std::uint8_t>(id.size()));
        table.insert(table.end(), id.begin(), id.end());
    }
    const std::vector<std::uint8_t> records{
        21, 0, 0, 1,              // root: size, name, attributes, children
        17, 1, 0, 2,              // "Catalog"
        6,  2, 1, 0, 3, 2, 'a',   // item "a": its ID by name number 3, one byte a unit
        6,  2, 1, 0, 4, 2, 'b'};  // item "b": the same name as number 4
    std::vector<std::uint8_t> bytes{'X', 'M', 'D', 'X', 2, 0, 0, 0};
    // The records start after the 16 bytes written ahead of the table (8, then 4, then 4) and the
    // table itself. Changing what comes before the table means changing this 16 too.
    const auto root = static_cast<std::uint32_t>(16 + table.size());
    // Writes the offset lowest byte first, whatever the byte order of the machine: 300 would
    // become 44, 1, 0, 0.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(root >> shift));
    bytes.insert(bytes.end(), {16, 0, 0, 0});
    bytes.insert(bytes.end(), table.begin(), table.end());
    bytes.insert(bytes.end(), records.begin(), records.end());
    return bytes;
}

TEST(CatalogTest, ANameThatTheNameTableHoldsTwiceIsReadUnderBothNumbers) {
    kasys::test::LoadedDocument loaded(TwiceNamedDocument());
    auto catalog = std::make_unique<CRCJCatalogConfig>();
    catalog->Load(loaded.Child(names::kCatalogElement));
    IRcjCatalogItemCfg* root = catalog->GetRootItem();
    ASSERT_EQ(root->GetChildCount(), 2);
    // A loader that knew only one number for the name would leave one of these two IDs empty.
    EXPECT_EQ(root->GetChild(0)->GetClassifyID(), u"a");
    EXPECT_EQ(root->GetChild(1)->GetClassifyID(), u"b");
    for (const char16_t* id : {u"a", u"b"}) {
        IRcjCatalogItemCfg* found = nullptr;
        ASSERT_TRUE(catalog->FindItemByClassifyID(&found, id)) << static_cast<char>(id[0]);
        EXPECT_EQ(found->GetClassifyID(), id);
    }
}

TEST(CatalogDepthTest, DeepChainLoadsAnswersAndIsDestroyed) {
    // The chain is written with a loop because WriteElement calls itself for each level, and a
    // chain this deep would need as many stack frames.
    constexpr int kDepth = kasys::test::kDeepDocumentDepth;
    loom::access::CXmdxWriter writer;
    writer.BeginElement("root", 1);
    for (int i = 0; i < kDepth; ++i) {
        // Each element holds the next and the last holds none. For a depth of 3 the child counts
        // are 1, 1, 0 and the IDs level, level, deepest.
        writer.BeginElement(names::kCatalogElement, i + 1 < kDepth ? 1 : 0);
        const std::u16string id = i + 1 == kDepth ? u"deepest" : u"level";
        writer.AddAttribute(names::kClassifyIdAttr, id);
        writer.AddAttribute(names::kNameAttr, id);
        writer.AddAttribute(names::kUnitAttr, u"m");
    }
    // One call more than kDepth, for the outer "root" element.
    for (int i = 0; i <= kDepth; ++i)
        writer.EndElement();
    kasys::test::LoadedDocument loaded(writer.Finish());
    auto catalog = std::make_unique<CRCJCatalogConfig>();
    catalog->Load(loaded.Child(names::kCatalogElement));
    IRcjCatalogItemCfg* found = nullptr;
    ASSERT_TRUE(catalog->FindItemByClassifyID(&found, u"deepest"));
    EXPECT_EQ(found->GetChildCount(), 0);
    IRcjCatalogItemCfg* second = catalog->GetRootItem()->GetChild(0);
    IRcjCatalogItemCfg* bySummary = nullptr;
    // No summary attribute was written, so this match relies on the fallback to the name.
    ASSERT_TRUE(second->FindItemBySummary(&bySummary, u"deepest", u"m"));
    EXPECT_EQ(bySummary, found);
    ASSERT_TRUE(catalog->FindItemByClassifyID(&found, u"level"));
    // The outermost catalog element also has the ID "level", but it is the root item and so is
    // skipped; the first match is its child.
    EXPECT_EQ(found, second);
    // Destroying the chain here, inside the test body, makes it a step of the test: teardown must
    // also cope with the full depth.
    catalog.reset();
}

}  // namespace
