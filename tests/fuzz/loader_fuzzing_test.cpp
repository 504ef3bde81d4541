// The fuzzers' entry function finds what it is meant to find: answers that
// depend on the sink, reports the check could not show, exceptions a loader
// may not raise. Targets of the tests' own stand in for the loaders.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <loom/Exception.h>
#include <loom/commkit/FileToolkit.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/LoaderFuzzing.h"
#include "loading/ConfigPaths.h"
#include "loading/Reporter.h"

namespace {

using kasys::fuzz::Answers;
using kasys::fuzz::FuzzOneInput;
using kasys::fuzz::LoaderTarget;
using kasys::fuzz::QueryTexts;
using kasys::fuzz::QuotedTexts;
using kasys::loading::LoadContext;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Optional;

constexpr const char16_t* kFileName = u"fuzzed.xml";

using LoadAndAsk = void (*)(const LoadContext&, const QueryTexts&, Answers&);

LoaderTarget TargetOf(LoadAndAsk loadAndAsk, bool mayRaise = false) {
    return {
        "test", {{kasys::loading::kBasicConfigKey, kFileName}}, mayRaise, QuotedTexts, loadAndAsk};
}

std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::vector<std::string> Utf8(const QueryTexts& texts) {
    std::vector<std::string> utf8;
    for (const CString& text : texts)
        utf8.push_back(text.ToUtf8());
    return utf8;
}

TEST(QuotedTexts, AreTheEmptyTextAndThePiecesBetweenQuotes) {
    EXPECT_THAT(Utf8(QuotedTexts(BytesOf("<a b=\"单位\" c=\"\"/>"))), ElementsAre("", "单位", ""));
    EXPECT_THAT(Utf8(QuotedTexts(BytesOf("<a b=\"x\" c=\"unclosed/>"))), ElementsAre("", "x"));
}

TEST(QuotedTexts, AreFewAndShort) {
    const std::string longPiece(300, 'x');
    const std::string input = "\"" + longPiece + "\" \"2\" \"3\" \"4\" \"5\" \"6\" \"7\" \"8\"";
    EXPECT_THAT(Utf8(QuotedTexts(BytesOf(input))),
                ElementsAre("", std::string(256, 'x'), "2", "3", "4", "5", "6", "7"));
}

TEST(FuzzOneInput, WritesTheInputWhereTheLoaderLooks) {
    const LoaderTarget target =
        TargetOf([](const LoadContext& context, const QueryTexts&, Answers& answers) {
            const std::optional<CString> path =
                context.paths.File(kasys::loading::kBasicConfigKey, kFileName);
            std::ifstream in(loom::commkit::CFileToolkit::ToSystemPath(*path), std::ios::binary);
            const std::string content{std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>()};
            if (content != "<written/>")
                throw std::runtime_error("the file holds \"" + content + "\"");
            answers << "read";
        });
    EXPECT_EQ(FuzzOneInput(target, BytesOf("<written/>")), std::nullopt);
}

TEST(FuzzOneInput, FindsAnswersThatDependOnTheSink) {
    const LoaderTarget target =
        TargetOf([](const LoadContext& context, const QueryTexts&, Answers& answers) {
            answers << "reported" << (context.sink != nullptr);
        });
    EXPECT_THAT(FuzzOneInput(target, BytesOf("<a/>")),
                Optional(HasSubstr("answer 1 differs between the plug-in's load and the "
                                   "check's load: \"false\" against \"true\"")));
}

TEST(FuzzOneInput, FindsAReportBeforeAnyFile) {
    const LoaderTarget target =
        TargetOf([](const LoadContext& context, const QueryTexts&, Answers&) {
            context.MakeReporter().Warn({}, [] { return std::string("early"); });
        });
    EXPECT_THAT(FuzzOneInput(target, BytesOf("<a/>")),
                Optional(HasSubstr("a report before any file was opened: \"early\"")));
}

TEST(FuzzOneInput, FindsAnEarlierLineWithoutAnEarlierElement) {
    const LoaderTarget target =
        TargetOf([](const LoadContext& context, const QueryTexts&, Answers&) {
            const kasys::loading::Reporter reporter = context.MakeReporter();
            reporter.OpenFile(u"file");
            reporter.Warn({}, [] { return kasys::loading::Message{"repeats line ", 13}; });
        });
    EXPECT_THAT(FuzzOneInput(target, BytesOf("<a/>")),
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
                    return kasys::loading::Message{"line ", 6};
                },
                kasys::loading::TextPosition{1, 1});
        });
    EXPECT_THAT(FuzzOneInput(target, BytesOf("<a/>")),
                Optional(HasSubstr("past its end: \"line \"")));
}

[[noreturn]] void Raise(const LoadContext&, const QueryTexts&, Answers&) {
    throw loom::Exception(u"cannot", nullptr);
}

TEST(FuzzOneInput, LetsAnExceptionTheLoaderMayNotRaiseEscape) {
    EXPECT_THROW(FuzzOneInput(TargetOf(Raise), BytesOf("<a/>")), loom::Exception);
}

TEST(FuzzOneInput, TakesAnExceptionTheLoaderMayRaiseAsAnAnswer) {
    EXPECT_EQ(FuzzOneInput(TargetOf(Raise, true), BytesOf("<a/>")), std::nullopt);
}

}  // namespace
