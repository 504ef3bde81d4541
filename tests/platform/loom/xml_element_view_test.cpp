// Element views: walking the element children in place, attributes looked up
// by a name put in the document's form once, and the handles of the elements
// seen, for reports and writes.

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LoomTestFiles.h"
#include "loom/access/XmlAttrName.h"
#include "loom/access/XmlDocument.h"
#include "loom/access/XmlElementView.h"

namespace {

using kasys::test::Parse;
using loom::access::CXmlAttrName;
using loom::access::CXmlDocument;
using loom::access::CXmlElement;
using loom::access::CXmlElementView;

// The views of `parent`'s element children, in the order the walk gives them.
std::vector<CXmlElementView> Children(CXmlElement& parent) {
    std::vector<CXmlElementView> views;
    for (CXmlElementView view = CXmlElementView::FirstChildOf(parent, 1); view;
         view = view.NextSibling())
        views.push_back(view);
    return views;
}

// Each view's element is the handle at its place in the child list: the walk
// gives the element children in document order and nothing else (text,
// comments, processing instructions, CDATA), for documents of every shape.
TEST(ElementView, WalksTheElementChildrenAsTheChildListHoldsThem) {
    const char* const documents[] = {
        "<根/>",
        "<根>只有文字</根>",
        "<根><!-- 注释 --><?pi 指令?></根>",
        "<根><甲/></根>",
        "<根>文字<甲/>文字<!-- 注释 --><乙/><![CDATA[x]]><丙>里面<丁/></丙>尾</根>",
        "<根><甲/><甲/><甲/><甲/><甲/><甲/><甲/><甲/><甲/><甲/></根>",
    };
    for (const char* text : documents) {
        CXmlDocument document;
        CXmlElement* root = Parse(document, text);
        const std::vector<CXmlElementView> views = Children(*root);
        loom::access::CXmlElements* list = root->GetChildElements(1);
        ASSERT_EQ(views.size(), list->GetCount()) << text;
        for (unsigned index = 0; index < views.size(); ++index)
            EXPECT_EQ(&views[index].Element(), list->GetAt(index)) << text << " " << index;
    }
}

// A view's children are those of its element, however deep, and their
// handles those of the element's own child list.
TEST(ElementView, GoesDownToTheChildrenOfAChild) {
    CXmlDocument document;
    CXmlElement* root = Parse(document, "<根><甲>文字<子 名=\"1\"/><子 名=\"2\"/></甲><乙/></根>");
    const CXmlElementView first = CXmlElementView::FirstChildOf(*root, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.ChildCount(), 2u);
    EXPECT_EQ(first.NextSibling().ChildCount(), 0u);
    EXPECT_FALSE(first.NextSibling().FirstChild(1));
    EXPECT_FALSE(first.NextSibling().NextSibling());
    const CXmlElementView grandchild = first.FirstChild(0);
    ASSERT_TRUE(grandchild);
    CXmlElement& firstElement = *root->GetChildElements(1)->GetAt(0);
    EXPECT_EQ(&grandchild.Element(), firstElement.GetChildElements(1)->GetAt(0));
    EXPECT_EQ(&grandchild.NextSibling().Element(), firstElement.GetChildElements(1)->GetAt(1));
    EXPECT_EQ(grandchild.NextSibling().Attr(CXmlAttrName(u"名")), u"2");
}

// Children appended after loading are walked after the loaded ones, with the
// handles the list gave them.
TEST(ElementView, SeesChildrenAddedAfterLoading) {
    CXmlDocument document;
    CXmlElement* root = Parse(document, "<根><甲/></根>");
    CXmlElement* added = root->GetChildElements(1)->Add();
    added->SetElementName(u"乙");
    added->SetAttrValue(u"名", u"新");
    const std::vector<CXmlElementView> views = Children(*root);
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(&views[1].Element(), added);
    EXPECT_EQ(views[1].Attr(CXmlAttrName(u"名")), u"新");
}

// An attribute found by its name in the document's form has the text of
// GetAttrValue, whatever it holds: references, astral characters, long texts,
// lone surrogates set on the element; the empty value is there, an absent
// attribute and a name that only starts or ends alike are not.
TEST(ElementView, ReadsTheTextsThatGetAttrValueGives) {
    CXmlDocument document;
    CXmlElement* root =
        Parse(document, "<根><项 甲=\"人工&amp;&#x20000;\" 空=\"\" 长=\"" + std::string(400, 'x') +
                            "\xE9\x95\xBF\" 甲乙=\"2\"/></根>");
    CXmlElement& row = *root->GetChildElements(1)->GetAt(0);
    row.SetAttrValue(u"孤",
                     u"\uD55C\xD800"
                     u"b\xDFFF");
    const CXmlElementView view = CXmlElementView::FirstChildOf(*root, 1);
    for (const char16_t* name : {u"甲", u"空", u"长", u"孤", u"甲乙"}) {
        const CXmlAttrName attribute(name);
        const std::optional<std::string_view> stored = view.StoredAttr(attribute);
        ASSERT_TRUE(stored) << CString(name).ToUtf8();
        std::u16string decoded(stored->size(), u'\0');
        decoded.resize(CXmlElementView::DecodeValue(*stored, decoded.data()));
        EXPECT_EQ(decoded, row.GetAttrValue(name, u"").str()) << CString(name).ToUtf8();
        EXPECT_EQ(view.Attr(attribute), row.GetAttrValue(name, u"")) << CString(name).ToUtf8();
    }
    for (const char16_t* name :
         {u"没有", u"乙", u"甲甲", u"", static_cast<const char16_t*>(nullptr)}) {
        EXPECT_FALSE(view.StoredAttr(CXmlAttrName(name)));
        EXPECT_EQ(view.Attr(CXmlAttrName(name)), CString());
    }
}

// Of two attributes of one name, the first is found, as by GetAttrValue.
TEST(ElementView, FindsTheFirstOfRepeatedAttributes) {
    CXmlDocument document;
    CXmlElement* root = Parse(document, "<根><项 名=\"前\" 名=\"后\"/></根>");
    const CXmlElementView view = CXmlElementView::FirstChildOf(*root, 1);
    EXPECT_EQ(view.Attr(CXmlAttrName(u"名")), u"前");
    EXPECT_EQ(view.Attr(CXmlAttrName(u"名")),
              root->GetChildElements(1)->GetAt(0)->GetAttrValue(u"名", u""));
}

// A leaf and an empty document give no children; the empty view is false.
TEST(ElementView, IsEmptyWhereThereIsNoElement) {
    EXPECT_FALSE(CXmlElementView());
    CXmlDocument fresh;
    EXPECT_FALSE(CXmlElementView::FirstChildOf(*fresh.GetElementRoot(), 1));
    CXmlDocument document;
    EXPECT_FALSE(CXmlElementView::FirstChildOf(*Parse(document, "<根>文字</根>"), 0));
}

// One walk for several names gives what a look-up of each name gives: names
// in the document's order or not, absent, repeated, one a prefix of another.
TEST(ElementView, ReadsSeveralAttributesInOneWalkAsOneByOne) {
    const char* const elements[] = {
        "<项/>",
        "<项 Target=\"t\" TargetName=\"tn\" Page=\"p\" 名=\"名字\"/>",
        "<项 名=\"名字\" Page=\"p\" TargetName=\"tn\" Target=\"t\"/>",
        "<项 TargetName=\"tn\" Targe=\"x\" TargetNames=\"y\"/>",
        "<项 Page=\"前\" Page=\"后\" Target=\"\" 其他=\"o\"/>",
        "<项 其他=\"o\" 名=\"a&amp;b\"/>",
    };
    const CXmlAttrName names[] = {CXmlAttrName(u"Target"), CXmlAttrName(u"TargetName"),
                                  CXmlAttrName(u"Page"), CXmlAttrName(u"名"),
                                  CXmlAttrName(u"Absent")};
    for (const char* element : elements) {
        CXmlDocument document;
        CXmlElement* root = Parse(document, std::string("<根>") + element + "</根>");
        const CXmlElementView view = CXmlElementView::FirstChildOf(*root, 1);
        std::optional<std::string_view> stored[std::size(names)];
        view.StoredAttrs(names, stored);
        for (std::size_t i = 0; i < std::size(names); ++i)
            EXPECT_EQ(stored[i], view.StoredAttr(names[i])) << element << " " << names[i].Stored();
    }
}

}  // namespace
