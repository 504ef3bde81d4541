// What the classification's loader reports agrees with what the catalog and
// the category table answer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <loom/access/XmdxDocumentReader.h>
#include <loom/access/XmdxElementView.h>
#include <loom/access/XmdxElmReader.h>
#include <loom/access/XmdxMemoryReadStream.h>
#include <loom/access/XmdxWriter.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "classification/CRCJStructConfig.h"
#include "loading/GbkNames.h"
#include "tests/classification/ClassificationDocuments.h"
#include "tests/config/HostedLoad.h"
#include "tests/support/RecordingSink.h"
#include "tests/support/TempDir.h"

namespace kasys::test {
namespace {

namespace names = kasys::loading;
using testing::ElementsAre;

// The offsets of the element records of an XMDX document, in pre-order.
std::vector<std::uint64_t> RecordsInPreOrder(const std::vector<std::uint8_t>& bytes) {
    loom::access::CXmdxMemoryReadStream stream(bytes.data(), bytes.size());
    loom::access::CXmdxDocumentReader document(&stream);
    const loom::access::CXmdxElmReader root(document);
    std::vector<std::uint64_t> records;
    // A stack of elements still to visit, holding only the root at first. Each round takes the
    // last one, notes its offset and puts its children on top, so a whole subtree is listed before
    // the next sibling.
    std::vector<loom::access::CXmdxElementView> pending{*root.Get()->GetView()};
    while (!pending.empty()) {
        // Copied out before the pop, since the slot is gone after it and the pushes below may
        // reallocate the vector.
        const loom::access::CXmdxElementView element = pending.back();
        pending.pop_back();
        records.push_back(element.Offset());
        // Children go on from the last to the first, so that the first is taken next. Counting
        // down to 1 and using `i - 1` keeps the unsigned index from wrapping, also for an element
        // without children.
        for (std::uint32_t i = element.ChildCount(); i > 0; --i)
            pending.push_back(element.Child(i - 1));
    }
    return records;
}

// A catalog item. The price defaults to a plain number, so only an item given another text, such
// as "480元", leads to a finding about its price.
Element Item(const char16_t* id, const char16_t* name, std::vector<Element> children = {},
             const char16_t* price = u"1") {
    return {"分类",
            {{names::kClassifyIdAttr, id}, {names::kNameAttr, name}, {names::kPriceAttr, price}},
            std::move(children)};
}

Element Entry(const char16_t* code, const char16_t* id) {
    return {"材机", {{names::kCodeAttr, code}, {names::kClassifyIdAttr, id}}, {}};
}

// Loads one document with four planted findings and keeps both sides: what the sink was told and
// what the loaded configuration answers. A test picks a report by the element it lies at, then
// asks the catalog or the category table about the same element.
class ClassificationReportedAnswers : public testing::Test {
protected:
    void SetUp() override {
        // The findings: the second item "01" repeats an ID, "480元" is no plain number, the second
        // "X" replaces the first, and "99" names no item. The rest gives the loader nothing to
        // report.
        const Element document{
            "材机分类",
            {},
            {{names::kCatalogElement,
              {},
              {Item(u"01", u"钢材", {Item(u"02", u"钢筋", {}, u"480元")}), Item(u"01", u"重复")}},
             {names::kCategoryElement,
              {},
              {Entry(u"X", u"01"), Entry(u"X", u"02"), Entry(u"Y", u"99")}}}};
        const std::vector<std::uint8_t> bytes = Compile(document);
        // Taken from the same bytes that are written to the folder, so these offsets can be
        // compared with the places in the reports.
        records_ = RecordsInPreOrder(bytes);
        folder_.Write("材机分类/材机分类配置.xmdx", std::string(bytes.begin(), bytes.end()));
        config_ = LoadReported<CRCJStructConfig>(folder_.path(), sink_);
        // A fatal failure in SetUp keeps the test body from running, so the tests use GetStruct()
        // without checking it again.
        ASSERT_NE(config_->GetStruct(), nullptr);
    }

    // The element `number` of the document in pre-order (the root 0, "Catalog"
    // 1, its items 2 to 4, "Category" 5, its entries 6 to 8).
    loading::XmdxPlace ElementAt(std::size_t number) const { return {records_.at(number)}; }

    // The first report that lies at the element of this pre-order number. It compares places, not
    // message texts, so a test using it does not depend on the order of the reports.
    const RecordedReport& ReportAt(std::size_t number) const {
        const auto found =
            std::find_if(sink_.reports.begin(), sink_.reports.end(),
                         [&](const auto& report) { return report.place == ElementAt(number); });
        EXPECT_NE(found, sink_.reports.end());
        return *found;
    }

    TempDir folder_;
    // Indexed by pre-order number: `records_[4]` is the offset of the second item "01".
    std::vector<std::uint64_t> records_;
    RecordingSink sink_;
    std::unique_ptr<CRCJStructConfig> config_;
};

TEST_F(ClassificationReportedAnswers, ReportsEachFindingOnceAtItsElement) {
    // ElementsAre fixes the number and the order of the messages. They don't come in pre-order:
    // the repeated ID at element 4 stands before the price at element 3, and the findings of the
    // category entries follow those of the catalog.
    EXPECT_THAT(sink_.Messages(),
                ElementsAre("classification ID \"01\" is used again (first at line 0); searches "
                            "return the first in pre-order",
                            "\"480元\" is not a number; it is read as 480",
                            "category code \"X\" repeats line 0; its classification ID replaces "
                            "the earlier one",
                            "category entry names ID \"99\" that the catalog does not hold"));
}

TEST_F(ClassificationReportedAnswers, ARepeatedIdFindsTheFirstItemReportedAsEarlier) {
    // Element 4 is the second item "01", and its report must point back to element 2.
    const RecordedReport& repeat = ReportAt(4);
    EXPECT_EQ(repeat.earlier, ElementAt(2));
    IRcjCatalogItemCfg* item = nullptr;
    ASSERT_TRUE(config_->GetStruct()->pCatalog->FindItemByClassifyID(&item, u"01"));
    // Both items have the ID "01", so only the name tells which one was found: "钢材" is the first,
    // "重复" the second.
    EXPECT_EQ(item->GetName(), u"钢材");
}

TEST_F(ClassificationReportedAnswers, APriceReportedNotANumberIsReadAsItsNumericStart) {
    // Called for its own expectation that element 3 was reported; the report itself isn't needed.
    ReportAt(3);
    IRcjCatalogItemCfg* item = nullptr;
    ASSERT_TRUE(config_->GetStruct()->pCatalog->FindItemByClassifyID(&item, u"02"));
    EXPECT_EQ(item->GetPrice(), 480.0);
}

TEST_F(ClassificationReportedAnswers, ACodeReportedReplacedAnswersWithTheLaterId) {
    // Element 6 gives "X" the ID "01" and element 7 gives it "02", so the table must answer "02".
    EXPECT_EQ(ReportAt(7).earlier, ElementAt(6));
    IRCJCategoryItemCfg* entry = nullptr;
    ASSERT_TRUE(config_->GetStruct()->pCategory->FindByCode(u"X", &entry));
    EXPECT_EQ(entry->GetClassifyID(), u"02");
}

TEST_F(ClassificationReportedAnswers, AnIdReportedUnknownIsNotInTheCatalog) {
    ReportAt(8);
    IRcjCatalogItemCfg* item = nullptr;
    EXPECT_FALSE(config_->GetStruct()->pCatalog->FindItemByClassifyID(&item, u"99"));
}

// A mistyped attribute of an item or an entry is reported at its place in the
// record, and the loader reads the meant one as absent; the version of the
// root, declared for people, is not reported.
TEST(ClassificationUnreadAttributes, AreReportedAtTheirPlaceAndReadAsAbsent) {
    // Attribute names are given as GBK bytes, two to a character, hence the escapes. The expected
    // messages below show the same names as readable text.
    const std::string mistypedSummary = "\xBB\xE3\xD7\xDC\xC3\xF7\xB3\xC6";  // 汇总明称
    const std::string mistypedCode = "\xB1\xE0\xC2\xEB";                     // 编码
    // The mistyped summary name is the third attribute of its item, the mistyped code the first of
    // its entry; the places expected below rest on these positions.
    const Element document{
        "材机分类",
        {{names::kVersionAttr, u"1.0"}},
        {{names::kCatalogElement,
          {},
          {{"分类",
            {{names::kClassifyIdAttr, u"01"},
             {names::kNameAttr, u"钢材"},
             {mistypedSummary, u"钢"}},
            {}}}},
         {names::kCategoryElement,
          {},
          {{"材机", {{mistypedCode, u"X"}, {names::kClassifyIdAttr, u"01"}}, {}}}}}};
    const std::vector<std::uint8_t> bytes = Compile(document);
    const std::vector<std::uint64_t> records = RecordsInPreOrder(bytes);
    TempDir folder;
    folder.Write("材机分类/材机分类配置.xmdx", std::string(bytes.begin(), bytes.end()));
    RecordingSink sink;
    const auto config = LoadReported<CRCJStructConfig>(folder.path(), sink);
    ASSERT_NE(config->GetStruct(), nullptr);

    // Fatal, because the two reports are indexed below.
    ASSERT_EQ(sink.reports.size(), 2u);
    EXPECT_THAT(sink.Messages(),
                ElementsAre("attribute \"汇总明称\" is not read; did you mean \"汇总名称\"?",
                            "attribute \"编码\" is not read; did you mean \"编号\"?"));
    // The root 0, "Catalog" 1, its item 2, "Category" 3, its entry 4.
    EXPECT_EQ(sink.reports[0].place, (loading::XmdxPlace{records.at(2), 2}));
    // The second number is the attribute's position in its record, counted from 0.
    EXPECT_EQ(sink.reports[1].place, (loading::XmdxPlace{records.at(4), 0}));
    IRcjCatalogItemCfg* item = nullptr;
    ASSERT_TRUE(config->GetStruct()->pCatalog->FindItemByClassifyID(&item, u"01"));
    // The mistyped "钢" isn't read, so the summary name falls back on the name, as it does for an
    // item without one.
    EXPECT_EQ(item->GetSummaryName(), u"钢材");
    IRCJCategoryItemCfg* entry = nullptr;
    // With its code unread, the entry lies under the empty code.
    EXPECT_TRUE(config->GetStruct()->pCategory->FindByCode(u"", &entry));
}

// Keeps the answers of the catalog items that the loader reports as entries.
class ItemAnswerSink : public loading::DiagnosticSink {
public:
    bool WantsContent() const override { return false; }
    bool WantsEntries() const override { return true; }
    void OpenFile(const CString&) override {}
    // Findings are dropped, so the price "480元" in the test below leaves nothing in this sink.
    void Report(loading::Severity, const loading::Subject&, const loading::Subject&,
                loading::FunctionRef<loading::Message()>) override {}
    // Keeps entries whose key has two parts, "item" and the ID, as "ID: answer" in UTF-8. Other
    // entries are passed over. The texts are copied into strings of the sink's own, so they can be
    // read after the load.
    void Entry(const loading::EntryReport& entry) override {
        if (entry.key.size() == 2 && entry.key[0] == u"item")
            answers.push_back(CString(std::u16string(entry.key[1])).ToUtf8() + ": " +
                              CString(std::u16string(entry.answer)).ToUtf8());
    }

    std::vector<std::string> answers;
};

// The parameter is the format version that the writer is given.
class ClassificationItemEntries : public testing::TestWithParam<std::uint16_t> {};

// An item's reported answer is what its getters answer: the first attribute
// of each name, the name where the summary name is empty or absent, the
// numbers of the empty text for absent ones, whatever order the attributes
// come in, in both versions of the format.
TEST_P(ClassificationItemEntries, AnswerAsTheGettersDo) {
    // Name and price come twice. The later ones, "重名" and "1", must appear nowhere in the answers.
    const Element all{"分类",
                      {{names::kClassifyIdAttr, u"01"},
                       {names::kNameAttr, u"钢材"},
                       {names::kSummaryNameAttr, u"钢"},
                       {names::kUnitAttr, u"t"},
                       {names::kPriceAttr, u"4900.5"},
                       {names::kConvertUnitAttr, u"kg"},
                       {names::kConvertFactorAttr, u"1000"},
                       {names::kNameAttr, u"重名"},
                       {names::kPriceAttr, u"1"}},
                      {}};
    // Here the empty summary name must give way to "钢筋", and "480元" must be read as 480.
    const Element reversed{"分类",
                           {{names::kConvertFactorAttr, u"0.5"},
                            {names::kConvertUnitAttr, u"m"},
                            {names::kPriceAttr, u"480元"},
                            {names::kUnitAttr, u"根"},
                            {names::kSummaryNameAttr, u""},
                            {names::kNameAttr, u"钢筋"},
                            {names::kClassifyIdAttr, u"0101"}},
                           {}};
    const Element bare{"分类", {{names::kClassifyIdAttr, u"0102"}}, {}};
    // The factor of two items before, after another one.
    const Element half{
        "分类", {{names::kClassifyIdAttr, u"0103"}, {names::kConvertFactorAttr, u"0.5"}}, {}};
    // The other three become children of a copy of the first, so their answers show "parent=01"
    // and the positions 0 to 2, while the top item's parent is empty.
    Element parent = all;
    parent.children = {reversed, bare, half};
    const Element document{
        "材机分类",
        {},
        {{names::kCatalogElement, {}, {parent}}, {names::kCategoryElement, {}, {}}}};
    // The writer is made here, unlike in the tests above, so that the parameter can choose the
    // version. The expected answers are the same for both.
    loom::access::CXmdxWriter writer(GetParam());
    WriteElement(writer, document);
    const std::vector<std::uint8_t> bytes = writer.Finish();
    TempDir folder;
    folder.Write("材机分类/材机分类配置.xmdx", std::string(bytes.begin(), bytes.end()));
    ItemAnswerSink sink;
    const auto config = LoadReported<CRCJStructConfig>(folder.path(), sink);
    ASSERT_NE(config->GetStruct(), nullptr);

    // The items come in pre-order, the parent before its children.
    EXPECT_THAT(sink.answers,
                ElementsAre("01: parent= position=0 Name=钢材 SummaryName=钢 Unit=t Price=4900.5 "
                            "ConvertUnit=kg ConvertFactor=1000",
                            "0101: parent=01 position=0 Name=钢筋 SummaryName=钢筋 Unit=根 "
                            "Price=480 ConvertUnit=m ConvertFactor=0.5",
                            "0102: parent=01 position=1 Name= SummaryName= Unit= Price=0 "
                            "ConvertUnit= ConvertFactor=0",
                            "0103: parent=01 position=2 Name= SummaryName= Unit= Price=0 "
                            "ConvertUnit= ConvertFactor=0.5"));
    // Two items are also asked through their getters, to tie the reported texts to real answers:
    // "0101" for the fallback and the numeric start, "0102" for an absent number read as 0.
    IRcjCatalogItemCfg* item = nullptr;
    ASSERT_TRUE(config->GetStruct()->pCatalog->FindItemByClassifyID(&item, u"0101"));
    EXPECT_EQ(item->GetSummaryName(), u"钢筋");
    EXPECT_EQ(item->GetPrice(), 480.0);
    ASSERT_TRUE(config->GetStruct()->pCatalog->FindItemByClassifyID(&item, u"0102"));
    EXPECT_EQ(item->GetConvertFactor(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(BothVersions, ClassificationItemEntries,
                         testing::Values(loom::access::CXmdxWriter::kVersion1,
                                         loom::access::CXmdxWriter::kVersion2));

}  // namespace
}  // namespace kasys::test
