/*
 * Pins down, as exact text, what the Json class prints. Two tables feed numbers and strings
 * through parameterized tests, while the JsonValue tests build trees with Set and Append and
 * compare the one-line form from Serialize. The JsonText tests do the same for the indented form
 * from ToText. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "tools/kasysconfig/program/Json.h"

namespace kasys::tool {
namespace {

struct NumberCase {
    const char* label;
    double value;
    const char* text;
};

class JsonNumber : public testing::TestWithParam<NumberCase> {};

// The shortest text that reads back to the same double.
TEST_P(JsonNumber, PrintsTheShortestExactForm) {
    const std::string text = Json(GetParam().value).Serialize();
    EXPECT_EQ(text, GetParam().text);
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    // Zero and negative zero compare equal here, so only the text check above tells "0" from "-0".
    EXPECT_EQ(back, GetParam().value);
}

// The label becomes part of the test name, so it must be unique in the table and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonNumber,
    testing::Values(
        NumberCase{"Integer", 3, "3"}, NumberCase{"Negative", -12.5, "-12.5"},
        NumberCase{"Zero", 0, "0"}, NumberCase{"Tenth", 0.1, "0.1"},
        NumberCase{"SumOfTenths", 0.1 + 0.2, "0.30000000000000004"},
        NumberCase{"Third", 1.0 / 3, "0.3333333333333333"}, NumberCase{"Million", 1e6, "1000000"},
        NumberCase{"NegativeWhole", -2e7, "-20000000"}, NumberCase{"NegativeZero", -0.0, "-0"},
        NumberCase{"LargestExactWhole", 9007199254740991.0, "9007199254740991"},
        NumberCase{"BeyondTheExactWholes", 1e16, "1e+16"}, NumberCase{"Large", 1e21, "1e+21"},
        NumberCase{"SmallestSubnormal", 5e-324, "5e-324"},
        NumberCase{"Largest", std::numeric_limits<double>::max(), "1.7976931348623157e+308"}),
    [](const testing::TestParamInfo<NumberCase>& info) { return info.param.label; });

// JSON has no spelling for NaN or infinity.
TEST(JsonNumber, NonFiniteIsNull) {
    EXPECT_EQ(Json(std::nan("")).Serialize(), "null");
    EXPECT_EQ(Json(std::numeric_limits<double>::infinity()).Serialize(), "null");
}

struct StringCase {
    const char* label;
    // A std::string rather than a C string, because a value may hold a zero byte: OtherControls
    // passes length 3 to keep its final one.
    std::string value;
    const char* text;
};

class JsonString : public testing::TestWithParam<StringCase> {};

TEST_P(JsonString, EscapesWhatJsonRequires) {
    EXPECT_EQ(Json(GetParam().value).Serialize(), GetParam().text);
}

// In the last case the literals are split before "b" because a hex escape takes in as many hex
// digits as follow, and b is one. The bytes EF BF BD are U+FFFD, the replacement character.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonString,
    testing::Values(StringCase{"Plain", "m2", "\"m2\""},
                    StringCase{"ChineseAsIs", "立方米", "\"立方米\""},
                    StringCase{"FourByteCharacterAsIs", "𠀀", "\"𠀀\""},
                    StringCase{"QuoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
                    StringCase{"NamedControls", "\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
                    StringCase{"OtherControls", std::string("\x01\x1f\0", 3),
                               "\"\\u0001\\u001f\\u0000\""},
                    StringCase{"SlashAsIs", "a/b", "\"a/b\""},
                    StringCase{"InvalidUtf8Replaced",
                               "a\xff"
                               "b",
                               "\"a\xef\xbf\xbd"
                               "b\""}),
    [](const testing::TestParamInfo<StringCase>& info) { return info.param.label; });

TEST(JsonValue, ObjectsKeepInsertionOrderAndSetReplaces) {
    Json object = Json::MakeObject();
    // The second Set of "found" changes the value but not the place: the key stays ahead of
    // "units".
    object.Set("found", false).Set("units", Json::MakeArray()).Set("found", true);
    Json units = Json::MakeArray();
    units.Append("m").Append(2).Append(nullptr);
    object.Set("units", units);
    EXPECT_EQ(object.Serialize(), "{\"found\":true,\"units\":[\"m\",2,null]}");
}

TEST(JsonValue, SetOnANonObjectAndAppendOnANonArrayThrow) {
    Json array = Json::MakeArray();
    Json object = Json::MakeObject();
    EXPECT_THROW(array.Set("key", 1), std::logic_error);
    EXPECT_THROW(object.Append(1), std::logic_error);
}

TEST(JsonValue, NestedContainersAndEmptyOnesSerialise) {
    Json inner = Json::MakeObject();
    // The three ways to fill a member are an empty array, an empty object and an array built from
    // a list.
    inner.Set("a", Json::MakeArray())
        .Set("b", Json::MakeObject())
        .Set("c", Json(Json::Array{1, true}));
    Json outer = Json::MakeArray();
    outer.Append(inner).Append(Json::MakeArray().Append(Json::MakeArray())).Append(false);
    EXPECT_EQ(outer.Serialize(), "[{\"a\":[],\"b\":{},\"c\":[1,true]},[[]],false]");
}

// A catalog tree as deep as a file can nest: built, written and destroyed
// without running out of stack.
TEST(JsonValue, MillionLevelsDeepSerialiseAndDestroy) {
    constexpr std::size_t kDepth = 1'000'000;
    Json tree = Json::MakeObject();
    tree.Set("name", "leaf");
    // Starts at 1 because the leaf object is the first level, which leaves 999,999 wrappers around
    // it. The moves hand the subtree up instead of asking for a copy at each level.
    for (std::size_t level = 1; level < kDepth; ++level) {
        Json children = Json::MakeArray();
        children.Append(std::move(tree));
        Json parent = Json::MakeObject();
        parent.Set("children", std::move(children));
        tree = std::move(parent);
    }
    std::string expected;
    for (std::size_t level = 1; level < kDepth; ++level)
        expected += "{\"children\":[";
    expected += "{\"name\":\"leaf\"}";
    for (std::size_t level = 1; level < kDepth; ++level)
        expected += "]}";
    // EXPECT_TRUE keeps a failure from printing both texts. Each wrapper adds 15 bytes and the
    // leaf has 15, so each text is 15,000,000 bytes long.
    EXPECT_TRUE(tree.Serialize() == expected);
}

TEST(JsonText, ReadableLines) {
    Json objects = Json::MakeArray();
    objects.Append(Json::MakeObject().Set("accessor", "GetUnitConfig").Set("status", "loaded"));
    objects.Append(Json::MakeObject().Set("accessor", "GetSortConfig"));
    Json root = Json::MakeObject();
    root.Set("found", true)
        .Set("name", "材料")
        .Set("ratio", 0.5)
        .Set("none", Json::MakeArray())
        .Set("units", Json(Json::Array{"m", "m2"}))
        .Set("objects", objects);
    // An empty array stays on the line of its key, while a filled one goes below it. In a list of
    // objects the dash takes the first member and the others align under it.
    EXPECT_EQ(root.ToText(),
              "found: true\n"
              "name: 材料\n"
              "ratio: 0.5\n"
              "none: (none)\n"
              "units:\n"
              "  - m\n"
              "  - m2\n"
              "objects:\n"
              "  - accessor: GetUnitConfig\n"
              "    status: loaded\n"
              "  - accessor: GetSortConfig\n");
}

TEST(JsonText, ScalarsAlone) {
    // Strings lose their quotes here, unlike in Serialize, and even a lone scalar ends with a
    // newline.
    EXPECT_EQ(Json("文字").ToText(), "文字\n");
    EXPECT_EQ(Json(1.25).ToText(), "1.25\n");
    EXPECT_EQ(Json::MakeObject().ToText(), "(none)\n");
}

}  // namespace
}  // namespace kasys::tool
