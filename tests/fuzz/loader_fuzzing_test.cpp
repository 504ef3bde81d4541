// The fuzzers' entry function loads as the input says and finds what it is
// meant to find: answers that depend on the sink, reports the check could not
// show, exceptions a loader may not raise. Targets of the tests' own stand in
// for the loaders.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <loom/Exception.h>
#include <loom/commkit/FileToolkit.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/LoaderFuzzing.h"
#include "loading/ConfigPaths.h"
#include "loading/Reporter.h"

namespace {

using kasys::fuzz::Answers;
using kasys::fuzz::FuzzOneInput;
using kasys::fuzz::LoaderTarget;
using kasys::fuzz::Loads;
using kasys::fuzz::LoadsOf;
using kasys::fuzz::QueryTexts;
using kasys::fuzz::QuotedTexts;
using kasys::loading::LoadContext;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Optional;

// The path table in TargetOf and the lookup in WritesTheInputWhereTheLoaderLooks must both use
// this name, or the test loader would look for another file.
constexpr const char16_t* kFileName = u"fuzzed.xml";

using LoadAndAsk = void (*)(const LoadContext&, const QueryTexts&, Answers&);

// loadAndAsk is a plain function pointer, so a lambda passed here cannot capture anything; a
// target that has to hand something back to its test needs a global, as RecordSink does.
LoaderTarget TargetOf(LoadAndAsk loadAndAsk, bool mayRaise = false) {
    return {
        "test", {{kasys::loading::kBasicConfigKey, kFileName}}, mayRaise, QuotedTexts, loadAndAsk};
}

// The span only views the text. A temporary string passed here lives until the end of the full
// expression, which is long enough for a call to FuzzOneInput but not for a span kept in a
// variable.
std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// "<a/>" followed by a blank that makes it loaded `loads`.
std::string InputLoaded(Loads loads) {
    // The last byte modulo 3 picks the load: tab is 9 and gives 0, line feed is 10 and gives 1,
    // blank is 32 and gives 2. All three are white space that XML allows after the root element,
    // so the document stays well-formed.
    switch (loads) {
        case Loads::kBothCompared:
            return "<a/>\t";
        case Loads::kAsTheCheck:
            return "<a/>\n";
        case Loads::kAsThePlugin:
            return "<a/> ";
    }
    return {};
}

std::vector<std::string> Utf8(const QueryTexts& texts) {
    std::vector<std::string> utf8;
    for (const CString& text : texts)
        utf8.push_back(text.ToUtf8());
    return utf8;
}

// The empty text always comes first, and the text between two quoted pieces, such as " c=", is not
// taken. In the second input the piece after the third quote never closes and is dropped.
TEST(QuotedTexts, AreTheEmptyTextAndThePiecesBetweenQuotes) {
    EXPECT_THAT(Utf8(QuotedTexts(BytesOf("<a b=\"单位\" c=\"\"/>"))), ElementsAre("", "单位", ""));
    EXPECT_THAT(Utf8(QuotedTexts(BytesOf("<a b=\"x\" c=\"unclosed/>"))), ElementsAre("", "x"));
}

// The input has eight quoted pieces. The first is cut from 300 to 256 bytes and the eighth is left
// out, which makes eight texts together with the leading empty one.
TEST(QuotedTexts, AreFewAndShort) {
    const std::string longPiece(300, 'x');
    const std::string input = "\"" + longPiece + "\" \"2\" \"3\" \"4\" \"5\" \"6\" \"7\" \"8\"";
    EXPECT_THAT(Utf8(QuotedTexts(BytesOf(input))),
                ElementsAre("", std::string(256, 'x'), "2", "3", "4", "5", "6", "7"));
}

TEST(LoadsOf, IsTheLastByteModuloThree) {
    for (const Loads loads : {Loads::kBothCompared, Loads::kAsTheCheck, Loads::kAsThePlugin})
        EXPECT_EQ(LoadsOf(BytesOf(InputLoaded(loads))), loads) << InputLoaded(loads);
    // Byte 3 modulo 3 is 0, and an input without a last byte is treated the same way.
    EXPECT_EQ(LoadsOf(BytesOf("\x03")), Loads::kBothCompared);
    EXPECT_EQ(LoadsOf(BytesOf("")), Loads::kBothCompared);
}

// Whether each load of the last FuzzOneInput had a sink, in order.
std::vector<bool> loadsWithSink;

void RecordSink(const LoadContext& context, const QueryTexts&, Answers&) {
    loadsWithSink.push_back(context.sink != nullptr);
}

// When both loads are compared, the one without a sink runs first. The empty input takes that path
// too.
TEST(FuzzOneInput, LoadsAsTheInputSays) {
    const LoaderTarget target = TargetOf(RecordSink);
    const std::pair<std::string, std::vector<bool>> cases[] = {
        {InputLoaded(Loads::kBothCompared), {false, true}},
        {InputLoaded(Loads::kAsTheCheck), {true}},
        {InputLoaded(Loads::kAsThePlugin), {false}},
        {"", {false, true}},
    };
    for (const auto& [input, sinks] : cases) {
        // The record is global and grows with each load, so it has to be emptied before each
        // input.
        loadsWithSink.clear();
        EXPECT_EQ(FuzzOneInput(target, BytesOf(input)), std::nullopt);
        EXPECT_EQ(loadsWithSink, sinks) << input;
    }
}

TEST(FuzzOneInput, WritesTheInputWhereTheLoaderLooks) {
    const LoaderTarget target =
        TargetOf([](const LoadContext& context, const QueryTexts&, Answers& answers) {
            const std::optional<CString> path =
                context.paths.File(kasys::loading::kBasicConfigKey, kFileName);
            std::ifstream in(loom::commkit::CFileToolkit::ToSystemPath(*path), std::ios::binary);
            const std::string content{std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>()};
            // The byte that picks the load is part of the file as well, so the trailing tab is
            // expected here. A mismatch throws instead of giving an answer, since two equally
            // wrong answers would compare as equal.
            if (content != "<written/>\t")
                throw std::runtime_error("the file holds \"" + content + "\"");
            answers << "read";
        });
    EXPECT_EQ(FuzzOneInput(target, BytesOf("<written/>\t")), std::nullopt);
}

TEST(FuzzOneInput, FindsAnswersThatDependOnTheSink) {
    const LoaderTarget target =
        TargetOf([](const LoadContext& context, const QueryTexts&, Answers& answers) {
            // Answers are numbered from 0: "reported" is answer 0 and agrees in both loads, the
            // flag is answer 1 and differs.
            answers << "reported" << (context.sink != nullptr);
        });
    EXPECT_THAT(FuzzOneInput(target, BytesOf(InputLoaded(Loads::kBothCompared))),
                Optional(HasSubstr("answer 1 differs between the plug-in's load and the "
                                   "check's load: \"false\" against \"true\"")));
}

// The target warns without calling OpenFile first. It is loaded as the check, because only a load
// with a sink can deliver a report.
TEST(FuzzOneInput, FindsAReportBeforeAnyFile) {
    const LoaderTarget target =
        TargetOf([](const LoadContext& context, const QueryTexts&, Answers&) {
            context.MakeReporter().Warn({}, [] { return std::string("early"); });
        });
    EXPECT_THAT(FuzzOneInput(target, BytesOf(InputLoaded(Loads::kAsTheCheck))),
                Optional(HasSubstr("a report before any file was opened: \"early\"")));
}

TEST(FuzzOneInput, FindsAnEarlierLineWithoutAnEarlierElement) {
    const LoaderTarget target =
        TargetOf([](const LoadContext& context, const QueryTexts&, Answers&) {
            const kasys::loading::Reporter reporter = context.MakeReporter();
            reporter.OpenFile(u"file");
            // The number is an offset into the message, and 13 is exactly the length of "repeats
            // line ", so the offset is valid. What is wrong is that Warn gets no position of an
            // earlier element.
            reporter.Warn({}, [] { return kasys::loading::Message{"repeats line ", 13}; });
        });
    EXPECT_THAT(FuzzOneInput(target, BytesOf(InputLoaded(Loads::kAsTheCheck))),
                Optional(HasSubstr("names the line of an earlier element")));
}

TEST(FuzzOneInput, FindsAnEarlierLinePastTheMessage) {
    const LoaderTarget target =
        TargetOf([](const LoadContext& context, const QueryTexts&, Answers&) {
            const kasys::loading::Reporter reporter = context.MakeReporter();
            reporter.OpenFile(u"file");
            reporter.Warn(
                kasys::loading::TextPosition{1, 1},
                [] {
                    // "line " has five characters, so offset 5 would still be its end and 6 lies
                    // past it. The earlier position is passed to Warn below, which leaves the
                    // offset as the only fault.
                    return kasys::loading::Message{"line ", 6};
                },
                kasys::loading::TextPosition{1, 1});
        });
    EXPECT_THAT(FuzzOneInput(target, BytesOf(InputLoaded(Loads::kAsTheCheck))),
                Optional(HasSubstr("past its end: \"line \"")));
}

[[noreturn]] void Raise(const LoadContext&, const QueryTexts&, Answers&) {
    throw loom::Exception(u"cannot", nullptr);
}

// With mayRaise left false, the exception must leave FuzzOneInput as it is, not come back as a
// fault text, in either kind of single load.
TEST(FuzzOneInput, LetsAnExceptionTheLoaderMayNotRaiseEscape) {
    for (const Loads loads : {Loads::kAsTheCheck, Loads::kAsThePlugin})
        EXPECT_THROW(FuzzOneInput(TargetOf(Raise), BytesOf(InputLoaded(loads))), loom::Exception);
}

// Both loads raise the same exception, so their answers agree and no fault is returned.
TEST(FuzzOneInput, TakesAnExceptionTheLoaderMayRaiseAsAnAnswer) {
    EXPECT_EQ(FuzzOneInput(TargetOf(Raise, true), BytesOf(InputLoaded(Loads::kBothCompared))),
              std::nullopt);
}

}  // namespace
