// Reading one loaded document from many threads at once: every read of the
// tree (child lists, look-ups, counts, attributes, texts, source positions)
// may run concurrently, and all threads see the same handles; one save may run
// beside them.

#include <gtest/gtest.h>

#include <barrier>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "LoomTestFiles.h"
#include "loom/access/XmlAttrName.h"
#include "loom/access/XmlDocument.h"
#include "loom/access/XmlElementView.h"

namespace {

using loom::access::CXmlDocument;
using loom::access::CXmlElement;
using loom::access::CXmlElements;

constexpr int kThreads = 8;

// A document of `groups` groups, each with items that carry attributes and a
// text, and one nested level below every item. The groups carry enough
// attributes that their look-ups by index go through an index of them.
std::string Document(int groups, int items) {
    std::string text = "<分类配置 版本=\"1\">\n";
    for (int g = 0; g < groups; ++g) {
        text += "  <分组 编号=\"" + std::to_string(g) + "\"";
        for (int a = 0; a < 20; ++a)
            text += " 属性" + std::to_string(a) + "=\"" + std::to_string(g * a) + "\"";
        text += ">\n";
        for (int i = 0; i < items; ++i) {
            const std::string id = std::to_string(g) + "-" + std::to_string(i);
            text += "    <材料 编号=\"" + id + "\" 单位=\"t\">钢筋" + id + "<规格 直径=\"" +
                    std::to_string(i) + "\"/></材料>\n";
        }
        text += "  </分组>\n";
    }
    return text + "</分类配置>\n";
}

// What one walk saw: every element's handle, and a text of everything read.
struct Walk {
    std::vector<const CXmlElement*> handles;
    std::u16string text;
};

void Read(CXmlElement& element, Walk& walk) {
    walk.handles.push_back(&element);
    walk.text += element.GetElementName().str() + u"@" +
                 CString::FromUtf8(std::to_string(element.GetSourceLine()) + ":" +
                                   std::to_string(element.GetSourceColumn()))
                     .str();
    for (int a = 0; a < element.GetAttrCount(); ++a)
        walk.text += u" " + element.GetAttrName(a).str() + u"=" + element.GetAttrValueAt(a).str();
    walk.text += u" [" + element.GetText().str() + u"]";
    walk.text += element.GetAttrValue(u"编号", u"-").str();
}

// A walk over the whole tree without recursion. Odd threads ask for counts
// and look-ups by name before the lists, so that every first use races.
Walk WalkAll(CXmlElement* root, bool lookUpFirst) {
    Walk walk;
    std::vector<CXmlElement*> pending{root};
    while (!pending.empty()) {
        CXmlElement* element = pending.back();
        pending.pop_back();
        Read(*element, walk);
        if (lookUpFirst) {
            walk.text += std::u16string(1, static_cast<char16_t>(element->GetChildElementCount()));
            const CXmlElement* first = element->GetChildElementAt(u"材料", 1);
            walk.handles.push_back(first);
        }
        CXmlElements* children = element->GetChildElements(1);
        for (unsigned i = children->GetCount(); i > 0; --i)
            pending.push_back(children->GetAt(i - 1));
    }
    return walk;
}

// Runs `work(t)` on kThreads threads released together.
template <class Work>
void RunTogether(Work work) {
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            work(t);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
}

TEST(XmlDocumentConcurrency, ThreadsReleasedTogetherReadOneDocumentAlike) {
    const std::string text = Document(20, 30);
    CXmlDocument shared;
    ASSERT_EQ(shared.LoadBuffer(text.data(), text.size()), 1);
    CXmlDocument alone;
    ASSERT_EQ(alone.LoadBuffer(text.data(), text.size()), 1);
    const Walk expected[2] = {WalkAll(alone.GetElementRoot(), false),
                              WalkAll(alone.GetElementRoot(), true)};

    std::vector<Walk> walks(kThreads);
    RunTogether([&](int t) { walks[t] = WalkAll(shared.GetElementRoot(), t % 2 == 1); });

    for (int t = 0; t < kThreads; ++t) {
        const Walk& walk = walks[t];
        EXPECT_EQ(walk.text, expected[t % 2].text) << "thread " << t;
        ASSERT_EQ(walk.handles.size(), expected[t % 2].handles.size()) << "thread " << t;
    }
    // One handle per element: every thread was given the same objects.
    const Walk reread = WalkAll(shared.GetElementRoot(), true);
    for (int t = 1; t < kThreads; t += 2)
        EXPECT_EQ(walks[t].handles, reread.handles) << "thread " << t;
}

// A walk over the element views of the groups and their items: the handles
// of those it asks for (odd threads ask for every item's, even threads only
// for the groups', so that the first uses of the lists race) and the values
// of "编号".
Walk WalkViews(CXmlElement* root, bool everyItem) {
    const loom::access::CXmlAttrName id(u"编号");
    Walk walk;
    for (auto group = loom::access::CXmlElementView::FirstChildOf(*root, 1); group;
         group = group.NextSibling()) {
        walk.handles.push_back(&group.Element());
        for (auto item = group.FirstChild(1); item; item = item.NextSibling()) {
            if (everyItem)
                walk.handles.push_back(&item.Element());
            walk.text += item.Attr(id).str() + u";";
        }
    }
    return walk;
}

// Views made on many threads at once read the same texts and lead to the same
// handles as a walk on one thread.
TEST(XmlDocumentConcurrency, ThreadsWalkingViewsReachTheSameHandles) {
    const std::string text = Document(20, 30);
    CXmlDocument shared;
    ASSERT_EQ(shared.LoadBuffer(text.data(), text.size()), 1);
    std::vector<Walk> walks(kThreads);
    RunTogether([&](int t) { walks[t] = WalkViews(shared.GetElementRoot(), t % 2 == 1); });
    const Walk expected[2] = {WalkViews(shared.GetElementRoot(), false),
                              WalkViews(shared.GetElementRoot(), true)};
    EXPECT_EQ(expected[1].handles.size(), 20u * 31u);
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(walks[t].text, expected[t % 2].text) << "thread " << t;
        EXPECT_EQ(walks[t].handles, expected[t % 2].handles) << "thread " << t;
    }
}

TEST(XmlDocumentConcurrency, OneSaveRunsBesideTheReaders) {
    const std::string text = Document(20, 30);
    CXmlDocument shared;
    ASSERT_EQ(shared.LoadBuffer(text.data(), text.size()), 1);
    const Walk expected = WalkAll(shared.GetElementRoot(), true);
    kasys::test::ScratchFolder folder;
    const std::filesystem::path path = folder.path() / "副本.xml";

    std::vector<Walk> walks(kThreads);
    int saved = -1;
    RunTogether([&](int t) {
        if (t == 0)
            saved = shared.SaveFile(kasys::test::Wide(path), loom::access::DOC_FORMAT_AUTO);
        else
            walks[t] = WalkAll(shared.GetElementRoot(), true);
    });

    EXPECT_EQ(saved, 1) << shared.GetSaveResult().description.ToUtf8();
    for (int t = 1; t < kThreads; ++t)
        EXPECT_EQ(walks[t].text, expected.text) << "thread " << t;
    CXmlDocument copy;
    ASSERT_EQ(copy.LoadFile(kasys::test::Wide(path), loom::access::DOC_FORMAT_AUTO), 1);
    EXPECT_EQ(WalkAll(copy.GetElementRoot(), false).handles.size(),
              WalkAll(shared.GetElementRoot(), false).handles.size());
}

}  // namespace
