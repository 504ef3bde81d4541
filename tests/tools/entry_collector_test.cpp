// The collector of entry reports and the comparison of two of them, fed
// directly: many keys through the index's growth, repeated keys, groups that
// replace or merge, and lists compared part by part.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tools/kasysconfig/origin/EntryCollector.h"
#include "tools/kasysconfig/origin/EntryDiff.h"

namespace kasys::tool {
namespace {

using loading::EntryStep;

constexpr const char* kObject = "GetUnitConfig";

// Reports to `collector` as a loader of the object kObject does, each entry at
// line `line`, column 1 of the one file "f.xml".
class Reports {
public:
    // Opens the file at once, before any entry is reported. The collector is held by reference and
    // must outlive this object.
    explicit Reports(EntryCollector& collector) : collector_(collector) {
        collector_.OpenFile(CString(u"f.xml"));
    }
    // The key and the answer are views, often of strings that end with the caller's statement or
    // loop round, so whatever the collector keeps of them it must take during this call. Steps
    // that open a group pass an empty answer.
    void Report(EntryStep step, std::initializer_list<std::u16string_view> key,
                std::u16string_view answer, int line) {
        collector_.Entry(loading::EntryReport{kObject, step, std::span(key.begin(), key.size()),
                                              answer, loading::TextPosition{line, 1}});
    }

private:
    EntryCollector& collector_;
};

// The line alone identifies a report here, since all of them name the same file. The order of the
// places is kept, so the tests also check the order in which replaced entries are listed.
std::vector<int> Lines(const std::vector<EntryPlace>& places) {
    std::vector<int> lines;
    for (const EntryPlace& place : places)
        lines.push_back(place.line);
    return lines;
}

TEST(EntryCollector, KeepsEveryKeyThroughTheIndexsGrowthWithTheLaterValueOfARepeatedOne) {
    EntryCollector collector;
    Reports reports(collector);
    constexpr int kKeys = 100000;
    for (int round = 0; round < 2; ++round) {
        for (int key = 0; key < kKeys; ++key) {
            // Made from the character pointer, so the copy ends at the first zero character;
            // decimal digits contain none.
            const std::u16string text = CString::FromUtf8(std::to_string(key)).view().data();
            // The suffix tells the rounds apart, so a value left over from the first one would
            // show.
            const std::u16string value = text + (round ? u"b" : u"a");
            reports.Report(EntryStep::kValue, {text}, value, round * kKeys + key + 1);
        }
    }
    // The queries come after this, because values may still be waiting to be entered until the
    // reports settle.
    collector.Settle();
    std::size_t count = 0;
    collector.ForEachEntry(kObject, [&](const CollectedEntry&) { ++count; });
    // A repeated key is still one entry: 200,000 reports leave 100,000.
    EXPECT_EQ(count, static_cast<std::size_t>(kKeys));
    for (const int key : {0, 1, 4097, kKeys - 1}) {
        const CollectedEntry* const entry = collector.Find(kObject, {std::to_string(key)});
        ASSERT_NE(entry, nullptr) << key;
        EXPECT_EQ(entry->Value(), std::to_string(key) + "b");
        EXPECT_EQ(entry->origin.line, kKeys + key + 1);
        EXPECT_THAT(Lines(collector.Replaced(*entry)), testing::ElementsAre(key + 1));
    }
    // The first number that was not reported; a large index must still tell an absent key from a
    // present one.
    EXPECT_EQ(collector.Find(kObject, {std::to_string(kKeys)}), nullptr);
}

TEST(EntryCollector, AReplacingGroupDropsTheEntriesUnderItAndThoseThatComeAgainReplaceThem) {
    EntryCollector collector;
    Reports reports(collector);
    reports.Report(EntryStep::kGroupReplaces, {u"材料"}, {}, 1);
    reports.Report(EntryStep::kGroupReplaces, {u"材料", u"土建"}, {}, 2);
    reports.Report(EntryStep::kPart, {u"材料", u"土建"}, u"甲", 3);
    reports.Report(EntryStep::kGroupReplaces, {u"材料", u"安装"}, {}, 4);
    reports.Report(EntryStep::kPart, {u"材料", u"安装"}, u"乙", 5);
    // The type again: both selectors gone; 土建 comes again.
    reports.Report(EntryStep::kGroupReplaces, {u"材料"}, {}, 6);
    reports.Report(EntryStep::kGroupReplaces, {u"材料", u"土建"}, {}, 7);
    reports.Report(EntryStep::kPart, {u"材料", u"土建"}, u"丙", 8);
    collector.Settle();

    // A dropped entry that does not come again must not be found at all.
    EXPECT_EQ(collector.Find(kObject, {"材料", "安装"}), nullptr);
    const CollectedEntry* const list = collector.Find(kObject, {"材料", "土建"});
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->list);
    EXPECT_EQ(list->origin.line, 7);
    EXPECT_THAT(Lines(collector.Replaced(*list)), testing::ElementsAre(2));
    const std::vector<EntryPart> parts = collector.Parts(*list);
    // Only 丙: the earlier part 甲 went with the dropped list and must not be carried into the new
    // one.
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].text, "丙");
    EXPECT_EQ(parts[0].place.line, 8);
}

// Values are entered a few reports late; a group, a part or the end of the
// reports takes them in first, in the order they came.
TEST(EntryCollector, ValuesReportedJustBeforeAGroupOrAQueryAreInPlace) {
    EntryCollector collector;
    Reports reports(collector);
    reports.Report(EntryStep::kGroupReplaces, {u"甲"}, {}, 1);
    reports.Report(EntryStep::kValue, {u"甲", u"一"}, u"1", 2);
    reports.Report(EntryStep::kValue, {u"甲", u"二"}, u"2", 3);
    reports.Report(EntryStep::kValue, {u"甲", u"二"}, u"3", 4);
    // The group again: both values gone; 一 comes again.
    reports.Report(EntryStep::kGroupReplaces, {u"甲"}, {}, 5);
    reports.Report(EntryStep::kValue, {u"甲", u"一"}, u"4", 6);
    reports.Report(EntryStep::kValue, {u"乙"}, u"5", 7);
    reports.Report(EntryStep::kValue, {u"乙"}, u"6", 8);
    collector.Settle();

    EXPECT_EQ(collector.Find(kObject, {"甲", "二"}), nullptr);
    const CollectedEntry* const again = collector.Find(kObject, {"甲", "一"});
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Value(), "4");
    EXPECT_THAT(Lines(collector.Replaced(*again)), testing::ElementsAre(2));
    const CollectedEntry* const last = collector.Find(kObject, {"乙"});
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Value(), "6");
    EXPECT_THAT(Lines(collector.Replaced(*last)), testing::ElementsAre(7));
    std::size_t count = 0;
    collector.ForEachEntry(kObject, [&](const CollectedEntry&) { ++count; });
    // The entries are 甲/一 and 乙. The dropped 甲/二 is not visited, and the group 甲, which has no
    // parts of its own, is no entry.
    EXPECT_EQ(count, 2u);
}

// An object without groups: its entries are indexed when the reports
// settle, whether a key repeats before that or after, among values or lists.
// Each entry as KEY=ANSWER@LINE and the lines it replaced, in report order.
TEST(EntryCollector, RepeatedKeysReplaceTheFirstEntryWhetherOrNotTheReportsSettledBetween) {
    // A settle is a step of its own here, so that a case can place it between any two reports.
    enum class Step { kValue, kPart, kSettle };
    struct Report {
        Step step;
        std::u16string_view key;
        std::u16string_view answer;
    };
    struct Case {
        const char* name;
        std::vector<Report> reports;  // each at the line of its position, from 1
        std::vector<std::string> entries;
    };
    const std::vector<Case> cases = {
        {"a key repeated among others",
         {{Step::kValue, u"甲", u"1"}, {Step::kValue, u"乙", u"2"}, {Step::kValue, u"甲", u"3"}},
         {"甲=3@3 1", "乙=2@2"}},
        {"a key repeated after the reports settled",
         {{Step::kValue, u"甲", u"1"},
          {Step::kSettle, {}, {}},
          {Step::kValue, u"乙", u"2"},
          {Step::kValue, u"甲", u"3"}},
         {"甲=3@4 1", "乙=2@3"}},
        {"a key three times, before and after settling",
         {{Step::kValue, u"甲", u"1"},
          {Step::kValue, u"甲", u"2"},
          {Step::kSettle, {}, {}},
          {Step::kValue, u"甲", u"3"},
          {Step::kValue, u"乙", u"4"},
          {Step::kValue, u"甲", u"5"}},
         {"甲=5@6 1 2 4", "乙=4@5"}},
        {"a list whose key a value takes later",
         {{Step::kPart, u"甲", u"a"},
          {Step::kValue, u"乙", u"2"},
          {Step::kPart, u"甲", u"b"},
          {Step::kValue, u"丙", u"3"},
          {Step::kValue, u"甲", u"x"}},
         {"甲=x@5 1", "乙=2@2", "丙=3@4"}},
        {"a list between values",
         {{Step::kValue, u"乙", u"2"},
          {Step::kPart, u"甲", u"a"},
          {Step::kPart, u"甲", u"b"},
          {Step::kValue, u"乙", u"3"}},
         {"乙=3@4 1", "甲=a, b@2"}},
    };
    for (const Case& each : cases) {
        EntryCollector collector;
        Reports reports(collector);
        int line = 0;
        for (const Report& report : each.reports) {
            ++line;
            if (report.step == Step::kSettle)
                collector.Settle();
            else
                reports.Report(report.step == Step::kValue ? EntryStep::kValue : EntryStep::kPart,
                               {report.key}, report.answer, line);
        }
        // Some cases have settled before; the reports that came after that need it again, so
        // settling must be repeatable.
        collector.Settle();
        std::vector<std::string> entries;
        const CollectedEntries& inOrder = collector.InReportOrder(kObject);
        for (std::uint32_t number = 0; number < inOrder.Count(); ++number) {
            const CollectedEntry& entry = inOrder.At(number);
            // Only groups drop entries, and no case here reports one.
            EXPECT_FALSE(entry.dropped) << each.name;
            std::string text = std::string(entry.Key()) + "=" + AnswerText(collector, entry) + "@" +
                               std::to_string(entry.origin.line);
            for (const int replaced : Lines(collector.Replaced(entry)))
                text += " " + std::to_string(replaced);
            entries.push_back(text);
            // Compares addresses: the search by key and the walk in report order must lead to the
            // same entry, not to two with equal contents.
            EXPECT_EQ(collector.FindKey(kObject, entry.Key()), &entry) << each.name;
        }
        EXPECT_EQ(entries, each.entries) << each.name;
    }
}

TEST(EntryCollector, AMergingGroupGoesOnWithTheListAndNamesTheEarlierGroup) {
    EntryCollector collector;
    Reports reports(collector);
    reports.Report(EntryStep::kGroupMerges, {u"人工"}, {}, 1);
    reports.Report(EntryStep::kPart, {u"人工"}, u"工日", 2);
    reports.Report(EntryStep::kGroupMerges, {u"人工"}, {}, 3);
    reports.Report(EntryStep::kPart, {u"人工"}, u"工时", 4);
    collector.Settle();
    const CollectedEntry* const list = collector.Find(kObject, {"人工"});
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->origin.line, 3);
    EXPECT_THAT(Lines(collector.Replaced(*list)), testing::ElementsAre(1));
    EXPECT_EQ(collector.Parts(*list).size(), 2u);
    EXPECT_EQ(AnswerText(collector, *list), "工日, 工时");
}

// Both sides' lists: the places of a changed list are those of the parts
// added, removed or moved; the same entries reported in another order are no
// difference; the differences come in key order.
TEST(EntryDiff, ComparesByKeyWhateverTheOrderOfTheReports) {
    EntryCollector a;
    Reports inA(a);
    inA.Report(EntryStep::kValue, {u"乙"}, u"2", 1);
    inA.Report(EntryStep::kValue, {u"甲"}, u"1", 2);
    inA.Report(EntryStep::kPart, {u"丙"}, u"x", 3);
    inA.Report(EntryStep::kPart, {u"丙"}, u"y", 4);
    inA.Report(EntryStep::kPart, {u"丙"}, u"z", 5);
    EntryCollector b;
    Reports inB(b);
    // The list holds the same parts as on the first side, with y behind z. 甲 also has its old
    // answer, so its new position among the reports must not count.
    inB.Report(EntryStep::kPart, {u"丙"}, u"x", 11);
    inB.Report(EntryStep::kPart, {u"丙"}, u"z", 12);
    inB.Report(EntryStep::kPart, {u"丙"}, u"y", 13);
    inB.Report(EntryStep::kValue, {u"甲"}, u"1", 14);
    inB.Report(EntryStep::kValue, {u"丁"}, u"4", 15);
    a.Settle();
    b.Settle();

    const std::vector<EntryDifference> differences = DiffObject(kObject, a, b);
    // 甲 is equal on both sides and missing here. The others come by character code: 丁 (U+4E01), 丙
    // (U+4E19), 乙 (U+4E59).
    ASSERT_EQ(differences.size(), 3u);
    EXPECT_EQ(differences[0].kind, EntryDifference::Kind::kAdded);  // 丁
    EXPECT_EQ(EntryCollector::KeyParts(*differences[0].b), std::vector<std::string>{"丁"});
    EXPECT_EQ(differences[1].kind, EntryDifference::Kind::kChanged);  // 丙: y moved after z
    EXPECT_THAT(Lines(differences[1].aPlaces), testing::ElementsAre(4));
    EXPECT_THAT(Lines(differences[1].bPlaces), testing::ElementsAre(13));
    EXPECT_EQ(differences[2].kind, EntryDifference::Kind::kRemoved);  // 乙
    EXPECT_THAT(Lines(differences[2].aPlaces), testing::ElementsAre(1));
    // A collector compared with itself has no differences, lists included.
    EXPECT_TRUE(DiffObject(kObject, a, a).empty());
}

struct Value {
    std::u16string key;
    std::u16string answer;
};

// What DiffObject finds, one "KIND KEY: A -> B" a difference.
std::vector<std::string> DifferenceTexts(const EntryCollector& a, const EntryCollector& b) {
    std::vector<std::string> texts;
    // An added entry has no first side and a removed one no second, so the key is read from the
    // side that is there and the other answer prints as (none).
    for (const EntryDifference& difference : DiffObject(kObject, a, b))
        texts.push_back(
            std::string(KindText(difference.kind)) + " " +
            KeyPathText(EntryCollector::KeyParts(difference.a ? *difference.a : *difference.b)) +
            ": " + (difference.a ? AnswerText(a, *difference.a) : "(none)") + " -> " +
            (difference.b ? AnswerText(b, *difference.b) : "(none)"));
    return texts;
}

// A collector of the second side keeps the first side's text of an entry whose
// answer is the same, wherever the key comes in its reports; what it answers
// and what the comparison finds are as for two collectors on their own.
TEST(EntryDiff, ASecondSideSharesTheFirstSidesSameTextsAndComparesAsOnItsOwn) {
    struct Case {
        const char* name;
        std::vector<Value> a;
        std::vector<Value> b;
        std::vector<std::string> differences;
    };
    // The hard cases are those where a text on the first side is out of date or stands elsewhere.
    // If 甲 went from 1 to 3 there, a second side that reports 1 must still differ. If 丙 comes
    // where the first side had 甲, with the same answer 1, it is still an added key, because the
    // key decides and not the position.
    const std::vector<Case> cases = {
        {"the same in the same order",
         {{u"甲", u"1"}, {u"乙", u"2"}},
         {{u"甲", u"1"}, {u"乙", u"2"}},
         {}},
        {"the same in another order",
         {{u"甲", u"1"}, {u"乙", u"2"}},
         {{u"乙", u"2"}, {u"甲", u"1"}},
         {}},
        {"a changed answer",
         {{u"甲", u"1"}, {u"乙", u"2"}},
         {{u"甲", u"1"}, {u"乙", u"3"}},
         {"changed 乙: 2 -> 3"}},
        {"a repeated key that comes back to the first side's answer",
         {{u"甲", u"1"}},
         {{u"甲", u"2"}, {u"甲", u"1"}},
         {}},
        {"a repeated key whose later answer differs",
         {{u"甲", u"1"}},
         {{u"甲", u"1"}, {u"甲", u"2"}},
         {"changed 甲: 1 -> 2"}},
        {"a repeated key of the first side whose later answer is the second side's",
         {{u"甲", u"1"}, {u"乙", u"2"}, {u"甲", u"3"}},
         {{u"甲", u"3"}, {u"乙", u"2"}},
         {}},
        {"a repeated key of the first side whose earlier answer is the second side's",
         {{u"甲", u"1"}, {u"乙", u"2"}, {u"甲", u"3"}},
         {{u"甲", u"1"}, {u"乙", u"2"}},
         {"changed 甲: 3 -> 1"}},
        {"a key of the first side's under another's place",
         {{u"甲", u"1"}, {u"乙", u"2"}},
         {{u"丙", u"1"}, {u"甲", u"1"}},
         {"added 丙: (none) -> 1", "removed 乙: 2 -> (none)"}},
    };
    for (const Case& each : cases) {
        EntryCollector a;
        Reports inA(a);
        for (const Value& value : each.a)
            inA.Report(EntryStep::kValue, {value.key}, value.answer, 1);
        // The first side is complete before the second is built on it. It is also declared first
        // and so destroyed last, which keeps the pointer held by b valid.
        a.Settle();
        EntryCollector alone;
        EntryCollector b(&a);
        // The same reports go to a collector with a base and to one without, so any difference
        // between the two results comes from the base.
        for (EntryCollector* side : {&alone, &b}) {
            Reports inB(*side);
            for (const Value& value : each.b)
                inB.Report(EntryStep::kValue, {value.key}, value.answer, 2);
            side->Settle();
        }
        EXPECT_EQ(DifferenceTexts(a, b), each.differences) << each.name;
        EXPECT_EQ(DifferenceTexts(a, alone), each.differences) << each.name;
        b.ForEachEntry(kObject, [&](const CollectedEntry& entry) {
            const CollectedEntry* const inA = a.FindKey(kObject, entry.Key());
            // The null check comes first, as a key added on the second side has no entry to
            // compare with.
            const bool same = inA && inA->Value() == entry.Value();
            // Checked both ways: an equal answer must have the first side's text, and a changed or
            // added one must not.
            EXPECT_EQ(same, inA && inA->text == entry.text) << each.name << " " << entry.Key();
            // Sharing must not show in the answers: each value equals that of the collector
            // without a base.
            EXPECT_EQ(entry.Value(), alone.FindKey(kObject, entry.Key())->Value()) << each.name;
        });
    }
}

// Lists, groups that replace and groups that merge on a side with a base:
// the same differences as on a side of its own.
TEST(EntryDiff, ASecondSideFindsListsAndGroupsAsOnItsOwn) {
    EntryCollector a;
    Reports inA(a);
    inA.Report(EntryStep::kGroupReplaces, {u"材料"}, {}, 1);
    inA.Report(EntryStep::kPart, {u"材料"}, u"甲", 2);
    inA.Report(EntryStep::kPart, {u"材料"}, u"乙", 3);
    inA.Report(EntryStep::kGroupMerges, {u"人工"}, {}, 4);
    inA.Report(EntryStep::kPart, {u"人工"}, u"工日", 5);
    inA.Report(EntryStep::kValue, {u"机械", u"一"}, u"1", 6);
    a.Settle();
    // Taken as a function so that both collectors of the second side get exactly the same reports.
    auto reportB = [](EntryCollector& b) {
        Reports inB(b);
        inB.Report(EntryStep::kGroupReplaces, {u"材料"}, {}, 11);
        inB.Report(EntryStep::kPart, {u"材料"}, u"丙", 12);
        // The group again: its list starts anew.
        inB.Report(EntryStep::kGroupReplaces, {u"材料"}, {}, 13);
        inB.Report(EntryStep::kPart, {u"材料"}, u"甲", 14);
        inB.Report(EntryStep::kPart, {u"材料"}, u"乙", 15);
        inB.Report(EntryStep::kGroupMerges, {u"人工"}, {}, 16);
        inB.Report(EntryStep::kPart, {u"人工"}, u"工日", 17);
        // Merges, so the list becomes 工日, 工时 and differs from the first side's by the added part.
        inB.Report(EntryStep::kGroupMerges, {u"人工"}, {}, 18);
        inB.Report(EntryStep::kPart, {u"人工"}, u"工时", 19);
        // Replaces a group that has nothing under it on this side yet. The first side's 一 must not
        // be taken for an entry of this one, so it is found as removed.
        inB.Report(EntryStep::kGroupReplaces, {u"机械"}, {}, 20);
        inB.Report(EntryStep::kValue, {u"机械", u"二"}, u"2", 21);
        b.Settle();
    };
    EntryCollector alone;
    reportB(alone);
    EntryCollector b(&a);
    reportB(b);
    // In key order: 人 (U+4EBA) comes before 机 (U+673A), and under 机械 一 (U+4E00) before 二 (U+4E8C).
    const std::vector<std::string> expected = {
        "changed 人工: 工日 -> 工日, 工时",
        "removed 机械 / 一: 1 -> (none)",
        "added 机械 / 二: (none) -> 2",
    };
    EXPECT_EQ(DifferenceTexts(a, alone), expected);
    EXPECT_EQ(DifferenceTexts(a, b), expected);
    const CollectedEntry* const list = b.Find(kObject, {"材料"});
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->origin.line, 13);
    // The place of the group reported earlier on this side, not a line of the base.
    EXPECT_THAT(Lines(b.Replaced(*list)), testing::ElementsAre(11));
}

// Lists too long to be matched part by part: their common start and end are
// still kept, the middle counts as changed.
TEST(EntryDiff, TheMiddleOfVeryLongListsCountsAsChanged) {
    EntryCollector a;
    Reports inA(a);
    EntryCollector b;
    Reports inB(b);
    constexpr int kParts = 3000;
    // Only parts 1 and 2998 differ, the second from each end, so the common start and the common
    // end are one part each.
    for (int part = 0; part < kParts; ++part) {
        const std::u16string text = CString::FromUtf8(std::to_string(part)).view().data();
        inA.Report(EntryStep::kPart, {u"长"}, text, part + 1);
        inB.Report(EntryStep::kPart, {u"长"},
                   part == 1 || part == kParts - 2 ? u"changed" + text : text, part + 1);
    }
    a.Settle();
    b.Settle();
    const std::vector<EntryDifference> differences = DiffObject(kObject, a, b);
    ASSERT_EQ(differences.size(), 1u);
    EXPECT_EQ(differences[0].aPlaces.size(), static_cast<std::size_t>(kParts - 2));
    EXPECT_EQ(differences[0].aPlaces.front().line, 2);
    EXPECT_EQ(differences[0].aPlaces.back().line, kParts - 1);
}

}  // namespace
}  // namespace kasys::tool
