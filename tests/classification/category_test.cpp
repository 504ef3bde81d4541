#include <gtest/gtest.h>

#include <loom/Exception.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "classification/CRCJCatalogConfig.h"
#include "classification/CRCJCategoryConfig.h"
#include "classification/ClassificationReports.h"
#include "loading/GbkNames.h"
#include "tests/classification/ClassificationDocuments.h"
#include "tests/support/RecordingSink.h"

namespace {

namespace names = kasys::loading;
using kasys::test::Element;

// A null argument leaves the attribute out, while an empty string writes it with an empty value,
// so a test can put both cases into one document.
Element Entry(const char16_t* code, const char16_t* classifyId,
              std::vector<Element> children = {}) {
    Element element{"Item", {}, std::move(children)};
    if (code)
        element.attributes.emplace_back(names::kCodeAttr, code);
    if (classifyId)
        element.attributes.emplace_back(names::kClassifyIdAttr, classifyId);
    return element;
}

std::vector<std::uint8_t> CategoryDocument(std::vector<Element> entries) {
    return kasys::test::Compile(
        Element{"材机分类", {}, {Element{names::kCategoryElement, {}, std::move(entries)}}});
}

void LoadInto(CRCJCategoryConfig& category, const std::vector<std::uint8_t>& document) {
    kasys::test::LoadedDocument loaded(document);
    category.Load(loaded.Child(names::kCategoryElement));
}

std::unique_ptr<CRCJCategoryConfig> LoadCategory(std::vector<Element> entries) {
    auto category = std::make_unique<CRCJCategoryConfig>();
    LoadInto(*category, CategoryDocument(std::move(entries)));
    return category;
}

// "(none)" keeps a missing code apart from an entry that is found but has an empty ID. The check
// inside also fails if the lookup hands back an entry of another code.
CString ClassifyIdOf(CRCJCategoryConfig& category, const CString& code) {
    IRCJCategoryItemCfg* item = nullptr;
    if (!category.FindByCode(code, &item))
        return u"(none)";
    EXPECT_EQ(item->GetCode(), code);
    return item->GetClassifyID();
}

TEST(CategoryTest, LaterDuplicateReplacesTheEarlier) {
    auto category = LoadCategory(
        {Entry(u"04010101", u"0401"), Entry(u"04010102", u"0401"), Entry(u"04010101", u"0402")});
    EXPECT_EQ(category->GetCount(), 2);
    EXPECT_EQ(ClassifyIdOf(*category, u"04010101"), u"0402");
    EXPECT_EQ(ClassifyIdOf(*category, u"04010102"), u"0401");
}

TEST(CategoryTest, CodesAreComparedExactly) {
    auto category = LoadCategory(
        {Entry(u"C01", u"a"), Entry(u"c01", u"b"), Entry(u" C01", u"c"), Entry(u"C01 ", u"d")});
    EXPECT_EQ(category->GetCount(), 4);
    EXPECT_EQ(ClassifyIdOf(*category, u"C01"), u"a");
    EXPECT_EQ(ClassifyIdOf(*category, u"c01"), u"b");
    EXPECT_EQ(ClassifyIdOf(*category, u" C01"), u"c");
    EXPECT_EQ(ClassifyIdOf(*category, u"C01 "), u"d");
    // A mere prefix of stored codes is no match.
    EXPECT_EQ(ClassifyIdOf(*category, u"C0"), u"(none)");
}

TEST(CategoryTest, EntriesWithoutCodeShareTheEmptyCode) {
    // The first, second and fourth entries fall on the empty code, so "last" replaces the other
    // two. X keeps its own place and answers with an empty ID.
    auto category = LoadCategory({Entry(nullptr, u"first"), Entry(u"", u"second"),
                                  Entry(u"X", nullptr), Entry(nullptr, u"last")});
    EXPECT_EQ(category->GetCount(), 2);
    EXPECT_EQ(ClassifyIdOf(*category, u""), u"last");
    EXPECT_EQ(ClassifyIdOf(*category, u"X"), u"");
}

TEST(CategoryTest, AMissingCodeLeavesThePointerAsItWas) {
    auto category = LoadCategory({Entry(u"A", u"1")});
    // The made-up address is compared but never dereferenced. A lookup that reset the pointer to
    // null on a miss would fail here.
    IRCJCategoryItemCfg* sentinel = reinterpret_cast<IRCJCategoryItemCfg*>(0x10);
    IRCJCategoryItemCfg* item = sentinel;
    EXPECT_FALSE(category->FindByCode(u"B", &item));
    EXPECT_EQ(item, sentinel);
}

TEST(CategoryTest, ChildrenOfAnyNameAreEntriesAndGrandchildrenAreNot) {
    Element other = Entry(u"B", u"2", {Entry(u"deep", u"3")});
    other.name = "\xB2\xC4\xC1\xCF";  // 材料
    // The ID is kept as it stands in the document, although no catalog item has it.
    auto category = LoadCategory({Entry(u"A", u"no such catalog item"), other});
    EXPECT_EQ(category->GetCount(), 2);
    EXPECT_EQ(ClassifyIdOf(*category, u"A"), u"no such catalog item");
    EXPECT_EQ(ClassifyIdOf(*category, u"B"), u"2");
    EXPECT_EQ(ClassifyIdOf(*category, u"deep"), u"(none)");
}

// Many entries, a code of every third repeating an earlier code: the table
// grows through several blocks and rehashes, and answers as a map that lets
// the later entry replace the earlier one.
TEST(CategoryTest, ManyEntriesWithRepeatsAnswerAsAReplacingMap) {
    constexpr int kEntries = 20000;
    std::vector<Element> entries;
    std::map<std::u16string, std::u16string> expected;
    for (int i = 0; i < kEntries; ++i) {
        // For i = 2 and i = 5 the code is 0, so "C0" goes from ID "0" to "2" and then to "5".
        const int code = i % 3 == 2 ? i / 7 : i;
        const std::u16string codeText = CString::FromUtf8("C" + std::to_string(code)).str();
        const std::u16string idText = CString::FromUtf8(std::to_string(i)).str();
        entries.push_back(Entry(codeText.c_str(), idText.c_str()));
        expected[codeText] = idText;
    }
    auto category = LoadCategory(std::move(entries));
    EXPECT_EQ(category->GetCount(), static_cast<int>(expected.size()));
    for (const auto& [code, classifyId] : expected)
        EXPECT_EQ(ClassifyIdOf(*category, code), classifyId) << CString(code).ToUtf8();
    // Codes end at C19999, from i = 19999, so this is the first number past them.
    EXPECT_EQ(ClassifyIdOf(*category, u"C20000"), u"(none)");
}

// An entry's own Load makes it stand for the element it is given; the table
// keeps that element's document as long as the entry.
TEST(CategoryTest, AnEntryLoadedAgainReadsItsNewElement) {
    auto category = LoadCategory({Entry(u"A", u"1")});
    IRCJCategoryItemCfg* item = nullptr;
    ASSERT_TRUE(category->FindByCode(u"A", &item));
    {
        const Element other{
            "材机分类", {}, {Element{names::kCategoryElement, {}, {Entry(u"B", u"2")}}}};
        kasys::test::LoadedDocument loaded(kasys::test::Compile(other));
        loom::access::CXmdxElmReader entries(loaded.Child(names::kCategoryElement));
        item->Load(entries.FindChildElement("Item").Detach());
    }
    EXPECT_EQ(item->GetCode(), u"B");
    EXPECT_EQ(item->GetClassifyID(), u"2");
    // The table keeps the item under the code it was entered with.
    IRCJCategoryItemCfg* found = nullptr;
    ASSERT_TRUE(category->FindByCode(u"A", &found));
    EXPECT_EQ(found, item);
    EXPECT_FALSE(category->FindByCode(u"B", &found));
    EXPECT_EQ(category->GetCount(), 1);
}

// A second load adds its entries to the table, whether a query made the
// table after the first load or not; its repeated codes replace the earlier.
TEST(CategoryTest, ASecondLoadAddsItsEntries) {
    for (const bool askedBetween : {false, true}) {
        SCOPED_TRACE(askedBetween ? "asked between the loads" : "asked after both loads");
        CRCJCategoryConfig category;
        LoadInto(category, CategoryDocument({Entry(u"A", u"1"), Entry(u"B", u"2")}));
        if (askedBetween) {
            EXPECT_EQ(category.GetCount(), 2);
            EXPECT_EQ(ClassifyIdOf(category, u"B"), u"2");
        }
        LoadInto(category, CategoryDocument({Entry(u"B", u"3"), Entry(u"C", u"4")}));
        EXPECT_EQ(category.GetCount(), 3);
        EXPECT_EQ(ClassifyIdOf(category, u"A"), u"1");
        EXPECT_EQ(ClassifyIdOf(category, u"B"), u"3");
        EXPECT_EQ(ClassifyIdOf(category, u"C"), u"4");
    }
}

// A second load reports its own entries, and those alone, whether or not a
// query made the table of the first load's entries in between.
TEST(CategoryTest, ASecondLoadReportsItsOwnEntries) {
    std::vector<std::string> reported[2];
    for (const bool askedBetween : {false, true}) {
        const auto document = kasys::test::Compile(Element{
            "材机分类",
            {},
            {Element{names::kCatalogElement,
                     {{names::kClassifyIdAttr, u""}},
                     {Element{"Item", {{names::kClassifyIdAttr, u"1"}}, {}}}},
             Element{names::kCategoryElement, {}, {Entry(u"B", u"8"), Entry(u"A", u"1")}}}});
        kasys::test::LoadedDocument loaded(document);
        kasys::test::RecordingSink sink;
        const kasys::loading::Reporter reporter(&sink);
        ClassificationReports reports(reporter);
        CRCJCatalogConfig catalog;
        catalog.Load(loaded.Child(names::kCatalogElement), &reports);
        CRCJCategoryConfig category;
        LoadInto(category, CategoryDocument({Entry(u"A", u"9")}));
        if (askedBetween) {
            EXPECT_EQ(ClassifyIdOf(category, u"A"), u"9");
        }
        category.Load(loaded.Child(names::kCategoryElement), &reports, &catalog);
        reports.Report(*catalog.Tree(), loaded.Root());
        reported[askedBetween] = sink.Messages();
        EXPECT_EQ(ClassifyIdOf(category, u"A"), u"1");
        EXPECT_EQ(ClassifyIdOf(category, u"B"), u"8");
    }
    EXPECT_EQ(reported[false], reported[true]);
    // Only B's ID, which the catalog does not hold: the first load's entry of
    // A went unreported, so A's second entry replaces nothing reported.
    ASSERT_EQ(reported[false].size(), 1u);
    EXPECT_NE(reported[false][0].find("\"8\""), std::string::npos) << reported[false][0];
}

// The table of codes is made on the first query, but every entry's element is
// checked by the load: a damaged entry fails the load, not a later query.
TEST(CategoryTest, ADamagedEntryFailsTheLoad) {
    std::vector<std::uint8_t> document =
        CategoryDocument({Entry(u"A", u"1"), Entry(u"MARK", u"2"), Entry(u"C", u"3")});
    // The code's value, one byte a unit, follows its name's number and its
    // form (four units, one byte each): the name's number is made one that
    // the name table does not hold.
    const std::string mark = "MARK";
    const auto value = std::search(document.begin(), document.end(), mark.begin(), mark.end());
    ASSERT_NE(value, document.end());
    const std::size_t at = static_cast<std::size_t>(value - document.begin());
    ASSERT_GE(at, 2u);
    ASSERT_EQ(document[at - 1], 2 * mark.size());
    document[at - 2] = 0x7F;
    CRCJCategoryConfig category;
    EXPECT_THROW(LoadInto(category, document), loom::Exception);
}

TEST(CategoryTest, NoCategoryElementGivesAnEmptyTable) {
    kasys::test::LoadedDocument loaded(kasys::test::Compile(Element{"材机分类", {}, {}}));
    CRCJCategoryConfig category;
    category.Load(loaded.Child(names::kCategoryElement));
    EXPECT_EQ(category.GetCount(), 0);
    IRCJCategoryItemCfg* item = nullptr;
    // The empty code is found only when some entry supplied it.
    EXPECT_FALSE(category.FindByCode(u"", &item));
}

}  // namespace
