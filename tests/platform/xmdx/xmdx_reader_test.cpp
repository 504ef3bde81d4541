/*
 * Checks the reading classes against documents made by CXmdxWriter, and the writer's own rules.
 * The fixture chains a memory stream, a document reader and element readers over SmallDocument,
 * and its tests cover lookup by name and index, iteration, ownership and lifetime in both
 * versions. The later tests write their own documents: values with awkward code units, call
 * sequences the writer must refuse, and a chain of elements too deep for recursion.
 */
#include <gtest/gtest.h>

#include <loom/Exception.h>
#include <loom/access/XmdxDocumentReader.h>
#include <loom/access/XmdxElmFind.h>
#include <loom/access/XmdxElmReader.h>
#include <loom/access/XmdxMemoryReadStream.h>
#include <loom/access/XmdxWriter.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/platform/xmdx/XmdxTestDocuments.h"

namespace {

using loom::access::CXmdxDocumentReader;
using loom::access::CXmdxElmFind;
using loom::access::CXmdxElmReader;
using loom::access::CXmdxMemoryReadStream;
using loom::access::CXmdxWriter;
using loom::access::IXmdxElementReader;

constexpr const char* kName = "\xC3\xFB\xB3\xC6";  // 名称

// Every case in both versions of the form.
class XmdxReaderTest : public ::testing::TestWithParam<std::uint16_t> {
protected:
    XmdxReaderTest() : stream_(kasys::test::SmallDocument(GetParam())), document_(&stream_) {}

    // The stream must stay declared before the document: members are built in this order, and the
    // document is constructed with the stream's address.
    CXmdxMemoryReadStream stream_;
    CXmdxDocumentReader document_;
};

TEST_P(XmdxReaderTest, RootGivesItsNameAttributesAndChildren) {
    CXmdxElmReader root(document_);
    EXPECT_EQ(root.GetElementName(), "Root");
    EXPECT_EQ(root.GetTextAttr("\xB0\xE6\xB1\xBE", u"none"), u"3");
    EXPECT_EQ(root.GetTextAttr("missing", u"none"), u"none");
    EXPECT_EQ(root.GetChildCount(), 3);
}

TEST_P(XmdxReaderTest, ChildrenOpenInAnyOrder) {
    CXmdxElmReader root(document_);
    // Goes backwards and opens children 1 and 2 twice, so opening one must not depend on what was
    // opened before. Children 0 and 2 are both named Catalog; only child 0 has a child of its own,
    // which tells them apart.
    for (const auto& [index, name] : std::vector<std::pair<int, std::string_view>>{
             {2, "Catalog"}, {0, "Catalog"}, {1, "Category"}, {1, "Category"}, {2, "Catalog"}}) {
        const CXmdxElmReader child(root.Get()->OpenChild(index));
        EXPECT_EQ(child.GetElementName(), name) << index;
        EXPECT_EQ(child.GetChildCount(), index == 0 ? 1 : 0) << index;
    }
}

TEST_P(XmdxReaderTest, FindChildElementGivesTheFirstChildOfThatName) {
    CXmdxElmReader root(document_);
    CXmdxElmReader catalog = root.FindChildElement("Catalog");
    EXPECT_EQ(catalog.GetTextAttr(kName, u""), u"钢材");
    // The second Catalog has neither attributes nor children, so the value and the count show that
    // the first was found.
    EXPECT_EQ(catalog.GetChildCount(), 1);
    EXPECT_EQ(catalog.FindChildElement("Item").GetTextAttr(kName, u""), u"钢筋");
}

TEST_P(XmdxReaderTest, MissingChildIsAnEmptyElement) {
    CXmdxElmReader root(document_);
    CXmdxElmReader missing = root.FindChildElement("Absent");
    // A missing child is an element with nothing in it, not a null reader, so callers can chain
    // lookups without testing each step.
    ASSERT_NE(missing.Get(), nullptr);
    EXPECT_EQ(missing.GetElementName(), "");
    EXPECT_EQ(missing.Get()->GetAttrCount(), 0);
    EXPECT_EQ(missing.GetChildCount(), 0);
    EXPECT_EQ(missing.GetTextAttr(kName, u"default"), u"default");
    EXPECT_EQ(missing.FindChildElement("Item").GetChildCount(), 0);
}

TEST_P(XmdxReaderTest, NamesAreComparedAsExactBytes) {
    CXmdxElmReader root(document_);
    // The real Catalog has one child, so a count of 0 means the name did not match. The names
    // tried differ in case, by a trailing space and, for the attribute, by being only the first
    // half of 名称.
    EXPECT_EQ(root.FindChildElement("catalog").GetChildCount(), 0);
    EXPECT_EQ(root.FindChildElement("Catalog ").GetChildCount(), 0);
    EXPECT_EQ(root.FindChildElement("Catalog").GetTextAttr("\xC3\xFB", u"x"), u"x");
}

TEST_P(XmdxReaderTest, FindWalksChildrenInDocumentOrderAndSurvivesDetach) {
    CXmdxElmReader root(document_);
    CXmdxElmFind find(root);
    std::vector<std::string> names;
    std::vector<std::unique_ptr<IXmdxElementReader>> detached;
    while (find.FindNext()) {
        names.emplace_back(find->GetElementName());
        detached.emplace_back(find->Detach());
        // Detach hands the element over and leaves the find without one, yet the next FindNext
        // still moves on to the following sibling. WalkAll depends on this when it goes down into
        // a child and later returns to the parent's find.
        EXPECT_EQ(find->Get(), nullptr);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Catalog", "Category", "Catalog"}));
    // Asking again after the end stays false, and the find then acts as an empty element.
    EXPECT_FALSE(find.FindNext());
    EXPECT_EQ(find->GetChildCount(), 0);
}

TEST_P(XmdxReaderTest, DetachedAndMovedReadersHaveOneOwner) {
    CXmdxElmReader root(document_);
    // The temporary reader is destroyed at the end of this line; the element lives on because
    // Detach gave up ownership, and the next reader takes it over.
    IXmdxElementReader* raw = root.FindChildElement("Catalog").Detach();
    CXmdxElmReader first(raw);
    CXmdxElmReader second(std::move(first));
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(second.Get(), raw);
    // A reader that has been moved from holds null but still answers like an empty element, giving
    // defaults and empty children.
    EXPECT_EQ(first.GetTextAttr(kName, u"empty"), u"empty");
    EXPECT_EQ(first.FindChildElement("Item").GetChildCount(), 0);
    first = std::move(second);
    EXPECT_EQ(first.Get(), raw);
    EXPECT_EQ(first.GetTextAttr(kName, u""), u"钢材");
}

TEST_P(XmdxReaderTest, ReadersOutliveTheirDocument) {
    auto stream = std::make_unique<CXmdxMemoryReadStream>(kasys::test::SmallDocument(GetParam()));
    auto document = std::make_unique<CXmdxDocumentReader>(stream.get());
    CXmdxElmReader root(*document);
    // The document goes before the stream it was built on. The root must then still open a child
    // and read its value, not merely return what it had already loaded.
    document.reset();
    stream.reset();
    EXPECT_EQ(root.FindChildElement("Catalog").GetTextAttr(kName, u""), u"钢材");
}

INSTANTIATE_TEST_SUITE_P(Versions, XmdxReaderTest,
                         ::testing::Values(loom::access::CXmdxWriter::kVersion1,
                                           loom::access::CXmdxWriter::kVersion2));

TEST(XmdxEmptyDocumentTest, EmptyStreamIsARootWithNothing) {
    // Zero bytes are a valid document, whose root has no name, attributes or children.
    CXmdxMemoryReadStream stream(nullptr, 0);
    CXmdxDocumentReader document(&stream);
    CXmdxElmReader root(document);
    EXPECT_EQ(root.GetElementName(), "");
    EXPECT_EQ(root.Get()->GetAttrCount(), 0);
    EXPECT_EQ(root.GetChildCount(), 0);
    EXPECT_EQ(root.FindChildElement("Catalog").GetChildCount(), 0);
}

TEST(XmdxWriterTest, ValuesKeepEveryCodeUnit) {
    using namespace std::string_literals;
    const std::u16string value = u"a\0b 钢\U0001F600\xD800\n"s;  // NUL and lone surrogate kept
    // The emoji takes two units, so the count is a, NUL, b, space, 钢, two, the lone surrogate and
    // the line feed: nine. The s suffix keeps the text after the NUL.
    ASSERT_EQ(value.size(), 9u);
    CXmdxWriter writer;
    writer.BeginElement("E", 0);
    writer.AddAttribute("", u"empty name");
    writer.AddAttribute("v", value);
    writer.AddAttribute("v", u"second of the name");
    writer.EndElement();
    CXmdxMemoryReadStream stream(writer.Finish());
    CXmdxDocumentReader document(&stream);
    CXmdxElmReader root(document);
    // Two attributes are named v and the lookup returns the first; the count of 3 below shows that
    // the second is stored as well.
    EXPECT_EQ(root.GetTextAttr("v", u"").str(), value);
    EXPECT_EQ(root.GetTextAttr("", u"x"), u"empty name");
    EXPECT_EQ(root.Get()->GetAttrCount(), 3);
    // An empty name may come without characters at all.
    CString found;
    // A default string_view has a null data pointer, unlike the "" used above, and must match the
    // empty name too.
    EXPECT_TRUE(root.Get()->FindAttr(std::string_view(), found));
    EXPECT_EQ(found, u"empty name");
}

TEST(XmdxWriterTest, ValuesOfEveryLengthAndPlaceReadBack) {
    // Short values are decoded through a buffer on the stack, long ones
    // directly; names of odd and even length put values at odd and even offsets.
    std::vector<std::u16string> values;
    for (std::size_t length : {0, 1, 7, 8, 63, 64, 65, 300}) {
        std::u16string value;
        // Each third unit is NUL and the others are high surrogates without a partner, up to
        // 0xD92B at i = 299. Code that stopped at a NUL or repaired surrogates would change the
        // value.
        for (std::size_t i = 0; i < length; ++i)
            value += static_cast<char16_t>(i % 3 == 0 ? 0 : 0xD800 + i);
        values.push_back(value);
    }
    CXmdxWriter writer;
    writer.BeginElement("E", 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The names run a0, aa1, a2, aa3 and so on, alternating between two and three bytes.
        writer.AddAttribute(std::string(1 + i % 2, 'a') + std::to_string(i), values[i]);
    }
    writer.EndElement();
    CXmdxMemoryReadStream stream(writer.Finish());
    CXmdxDocumentReader document(&stream);
    CXmdxElmReader root(document);
    std::vector<std::u16string> visited;
    root.Get()->ForEachAttr(
        [&visited](std::string_view, const CString& value) { visited.push_back(value.str()); });
    // Visiting must give the values in the order written; the loop below then finds each of them
    // by name.
    EXPECT_EQ(visited, values);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string name = std::string(1 + i % 2, 'a') + std::to_string(i);
        EXPECT_EQ(root.GetTextAttr(name.c_str(), u"none").str(), values[i]) << name;
    }
}

TEST(XmdxWriterTest, NoRootIsTheEmptyDocument) {
    CXmdxWriter writer;
    // Gives the zero bytes that the reader accepts as an empty document.
    EXPECT_TRUE(writer.Finish().empty());
}

// A sequence of writer calls that must throw somewhere along the way; the test does not pin down
// which call does.
struct WriterMisuse {
    const char* name;
    void (*calls)(CXmdxWriter&);
};

class XmdxWriterMisuseTest : public ::testing::TestWithParam<WriterMisuse> {};

TEST_P(XmdxWriterMisuseTest, Throws) {
    CXmdxWriter writer;
    EXPECT_THROW(GetParam().calls(writer), loom::Exception);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, XmdxWriterMisuseTest,
    ::testing::Values(WriterMisuse{"AttributeOutsideElement",
                                   [](CXmdxWriter& w) { w.AddAttribute("a", u""); }},
                      WriterMisuse{"EndWithoutBegin", [](CXmdxWriter& w) { w.EndElement(); }},
                      WriterMisuse{"TooManyChildren",
                                   [](CXmdxWriter& w) {
                                       // The count given to BeginElement is binding: this element
                                       // announces no children, so beginning one inside it is an
                                       // error.
                                       w.BeginElement("a", 0);
                                       w.BeginElement("b", 0);
                                   }},
                      WriterMisuse{"TooFewChildren",
                                   [](CXmdxWriter& w) {
                                       // Announces two children but closes after one, the opposite
                                       // mismatch.
                                       w.BeginElement("a", 2);
                                       w.BeginElement("b", 0);
                                       w.EndElement();
                                       w.EndElement();
                                   }},
                      WriterMisuse{"AttributeAfterChild",
                                   [](CXmdxWriter& w) {
                                       w.BeginElement("a", 1);
                                       w.BeginElement("b", 0);
                                       w.EndElement();
                                       // Attributes have to be added before the first child, even
                                       // when that child is already closed.
                                       w.AddAttribute("x", u"");
                                   }},
                      WriterMisuse{"SecondRoot",
                                   [](CXmdxWriter& w) {
                                       w.BeginElement("a", 0);
                                       w.EndElement();
                                       // A document has a single root, so nothing can begin once
                                       // it has ended.
                                       w.BeginElement("b", 0);
                                   }},
                      WriterMisuse{"FinishInsideElement",
                                   [](CXmdxWriter& w) {
                                       w.BeginElement("a", 0);
                                       w.Finish();
                                   }}),
    [](const ::testing::TestParamInfo<WriterMisuse>& info) { return info.param.name; });

// Builds a chain in which each element but the innermost announces one child. Any step that called
// itself once per level could exhaust the stack at this depth.
TEST(XmdxDeepDocumentTest, DeepChainIsWrittenAndWalkedWithoutRecursion) {
    constexpr int kDepth = kasys::test::kDeepDocumentDepth;
    CXmdxWriter writer;
    for (int i = 0; i < kDepth; ++i)
        writer.BeginElement("d", i + 1 < kDepth ? 1 : 0);
    for (int i = 0; i < kDepth; ++i)
        writer.EndElement();
    const std::string text = kasys::test::WalkAll(writer.Finish());
    // Each level adds the six characters of <d></>, so 1,000,000 levels give 6,000,000. Comparing
    // sizes avoids building a second text that long.
    EXPECT_EQ(text.size(), std::size_t{kDepth} * std::string("<d></>").size());
}

}  // namespace
