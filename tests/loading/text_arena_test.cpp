#include <gtest/gtest.h>

#include <loom/access/XmlAttrName.h>
#include <loom/access/XmlDocument.h>
#include <loom/access/XmlElementView.h>

#include <string>
#include <utility>
#include <vector>

#include "loading/TextArena.h"

namespace kasys::loading {
namespace {

// Texts stored one after another, across many blocks and with texts longer
// than any block, keep their units: no text moves as more are stored.
TEST(TextArenaTest, StoredTextsStayInPlaceAndUnchanged) {
    TextArena arena;
    std::vector<std::pair<std::u16string, std::u16string_view>> stored;
    for (int i = 0; i < 20000; ++i) {
        std::u16string text(static_cast<std::size_t>(i % 37), static_cast<char16_t>(u'a' + i % 26));
        if (i % 5000 == 0)
            text.assign(std::size_t{1} << 19, u'长');
        const std::u16string_view view = arena.Store(text);
        stored.emplace_back(std::move(text), view);
    }
    for (const auto& [text, view] : stored)
        ASSERT_EQ(view, text);
}

// Bytes of every length, odd ones too, stored between texts: neither the
// bytes nor the texts beside them change as more are stored.
TEST(TextArenaTest, StoredBytesAndTextsStayInPlaceAndUnchanged) {
    TextArena arena;
    std::vector<std::pair<std::string, std::string_view>> bytes;
    std::vector<std::pair<std::u16string, std::u16string_view>> texts;
    for (int i = 0; i < 20000; ++i) {
        std::string value(static_cast<std::size_t>(i % 41), static_cast<char>('a' + i % 26));
        if (i % 7000 == 0)
            value.assign((std::size_t{1} << 19) + 1, '\xE6');
        const std::string_view kept = arena.StoreBytes(value);
        bytes.emplace_back(std::move(value), kept);
        std::u16string text(static_cast<std::size_t>(i % 3), u'字');
        const std::u16string_view view = arena.Store(text);
        texts.emplace_back(std::move(text), view);
    }
    for (const auto& [value, kept] : bytes)
        ASSERT_EQ(kept, value);
    for (const auto& [text, view] : texts)
        ASSERT_EQ(view, text);
}

// A forgotten text gives its room to the next one; the texts kept before it,
// and a text that was not the last stored, stay as they were.
TEST(TextArenaTest, AForgottenLastTextGivesItsRoomToTheNext) {
    TextArena arena;
    const std::u16string_view kept = arena.Store(u"保留");
    const std::u16string_view forgotten = arena.Store(u"丢弃的文字");
    arena.Forget(forgotten);
    const std::u16string_view next = arena.Store(u"下一个");
    EXPECT_EQ(next.data(), forgotten.data());
    EXPECT_EQ(kept, u"保留");
    EXPECT_EQ(next, u"下一个");
    arena.Forget(kept);  // not the last: nothing is given back
    EXPECT_EQ(arena.Store(u"再一个").data(), next.data() + next.size());
    EXPECT_EQ(kept, u"保留");
    EXPECT_EQ(next, u"下一个");
    arena.Forget({});
}

// An attribute's stored text is what GetAttrValue gives; an absent one is empty.
TEST(TextArenaTest, StoresAttributeTextsAsTheDocumentGivesThem) {
    const std::string text = "<根><项 名称=\"钢筋&amp;\xF0\xA0\x80\x80\" 空=\"\" 长=\"" +
                             std::string(3000, 'x') + "\"/></根>";
    loom::access::CXmlDocument document;
    ASSERT_EQ(document.LoadBuffer(text.data(), text.size()), 1);
    const loom::access::CXmlElementView row =
        loom::access::CXmlElementView::FirstChildOf(*document.GetElementRoot(), 1);
    ASSERT_TRUE(row);
    TextArena arena;
    for (const char16_t* name : {u"名称", u"空", u"长", u"没有"}) {
        EXPECT_EQ(arena.StoreAttr(row, loom::access::CXmlAttrName(name)),
                  row.Element().GetAttrValue(name, u"").view());
    }
}

}  // namespace
}  // namespace kasys::loading
