/*
 * Runs the tool's `check` command and compares its SARIF log with its gcc-style lines, then tests
 * the URI encoders and the SARIF builder directly. Both outputs are reduced to lists of Problem
 * tuples, one by splitting text and the other by walking the parsed log, so a single vector
 * comparison covers order, place, severity and message. To make the file names comparable, the URI
 * form is undone with percent-decoding and the root is put back in front. The tests share only
 * constants, so they can run in any order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "loading/ReportRules.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"
#include "tools/cli/UriText.h"
#include "tools/kasysconfig/check/CheckReport.h"
#include "tools/kasysconfig/check/SarifLog.h"

namespace kasys::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kBrokenConfig = fs::path(KASYS_SOURCE_DIR) / "examples/broken-config";

// One problem as both forms give it: the file (as the gcc line names it),
// line, column, severity and message.
using Problem = std::tuple<std::string, int, int, std::string, std::string>;

// "file:line:column: severity: message" lines.
std::vector<Problem> GccProblems(const std::string& out) {
    std::vector<Problem> problems;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        // The search starts past the second colon, so it finds the ": " that ends the column. In
        // "/c/a.xml:3:4: error: broken" the first two colons are at 8 and 10, which puts
        // severityAt at 12 and place at "/c/a.xml:3:4".
        const std::size_t severityAt = line.find(": ", line.find(':', line.find(':') + 1) + 1);
        const std::string place = line.substr(0, severityAt);
        // Splitting from the right leaves a colon inside the path with the file name.
        const std::size_t columnAt = place.rfind(':');
        const std::size_t lineAt = place.rfind(':', columnAt - 1);
        const std::size_t messageAt = line.find(": ", severityAt + 2);
        problems.emplace_back(place.substr(0, lineAt), std::stoi(place.substr(lineAt + 1)),
                              std::stoi(place.substr(columnAt + 1)),
                              line.substr(severityAt + 2, messageAt - severityAt - 2),
                              line.substr(messageAt + 2));
    }
    return problems;
}

// Works on bytes: a UTF-8 character written as three escapes comes back as its three bytes. A '%'
// must be followed by hexadecimal digits, since std::stoi throws when it finds none.
std::string PercentDecoded(const std::string& uri) {
    std::string text;
    for (std::size_t at = 0; at < uri.size(); ++at) {
        if (uri[at] == '%') {
            text += static_cast<char>(std::stoi(uri.substr(at + 1, 2), nullptr, 16));
            // Skips the two digits; the loop's own step skips the '%'.
            at += 2;
        } else {
            text += uri[at];
        }
    }
    return text;
}

// The file of a result as the gcc line names it: the base's folder (given on
// the command line as `root`) and the relative path, or the absolute path.
std::string FileOf(const json& location, const std::string& root) {
    const std::string uri = location["artifactLocation"]["uri"];
    if (location["artifactLocation"].contains("uriBaseId"))
        return root + "/" + PercentDecoded(uri);
    return PercentDecoded(uri.substr(std::string("file://").size()));
}

std::vector<Problem> SarifProblems(const json& log, const std::string& root) {
    std::vector<Problem> problems;
    for (const json& result : log["runs"][0]["results"]) {
        const json& location = result["locations"][0]["physicalLocation"];
        // A result for a whole file has no region. The empty object lets the two value() calls
        // below fall back to 0, which matches the ":0:0:" of a gcc line; value() on a null would
        // throw instead.
        const json region = location.value("region", json::object());
        problems.emplace_back(FileOf(location, root), region.value("startLine", 0),
                              region.value("startColumn", 0), result["level"],
                              result["message"]["text"]);
    }
    return problems;
}

// For runs that are expected to find problems and so exit with 1. The checks are EXPECT because
// the ASSERT macros cannot be used in a function that returns a value; output that is not JSON
// makes parse throw, which fails the test.
json Sarif(const std::vector<std::string>& args) {
    const ToolResult result = RunTool(args);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(result.err, "");
    return json::parse(result.out);
}

// Keeps order and repeats, so comparing two of these lists compares the runs result by result.
std::vector<std::string> RuleIds(const json& log) {
    std::vector<std::string> ids;
    for (const json& result : log["runs"][0]["results"])
        ids.push_back(result["ruleId"]);
    return ids;
}

// The SARIF log carries each problem that the gcc lines show, in their order,
// with the same places, severities and messages.
TEST(CheckSarif, CarriesEveryProblemOfTheBrokenSampleAtItsLineAndColumn) {
    const std::string root = kBrokenConfig.string();
    const ToolResult gcc = RunTool({"--config", root, "check"});
    ASSERT_EQ(gcc.exitCode, 1) << gcc.err;
    const std::vector<Problem> expected = GccProblems(gcc.out);
    // Guards the comparison below, since two empty lists would be equal too.
    ASSERT_GT(expected.size(), 30u);

    const json log = Sarif({"--config", root, "check", "--format", "sarif"});
    EXPECT_EQ(log["version"], "2.1.0");
    EXPECT_EQ(log["$schema"], "https://json.schemastore.org/sarif-2.1.0.json");
    // An ASSERT, because the following lines index runs[0], which has to exist.
    ASSERT_EQ(log["runs"].size(), 1u);
    EXPECT_EQ(log["runs"][0]["tool"]["driver"]["name"], "kasysconfig");
    // The base must end in "/": resolving a relative URI drops whatever follows the last slash of
    // its base, which would lose the root folder's own name.
    EXPECT_EQ(log["runs"][0]["originalUriBaseIds"]["CONFIGROOT"]["uri"],
              "file://" + fs::absolute(kBrokenConfig).lexically_normal().string() + "/");
    EXPECT_EQ(SarifProblems(log, root), expected);
    // The gcc form stays the default.
    EXPECT_EQ(RunTool({"--config", root, "check", "--format=gcc"}).out, gcc.out);
}

// Each kind of report has its rule: the same identifiers in every run, none
// left without a kind, each result pointing at its rule in the driver's list.
TEST(CheckSarif, RuleIdentifiersAreStableAndNamed) {
    const std::vector<std::string> args = {"--config", kBrokenConfig.string(), "check", "--format",
                                           "sarif"};
    const json first = Sarif(args);
    const json second = Sarif(args);
    EXPECT_EQ(RuleIds(first), RuleIds(second));
    const json& rules = first["runs"][0]["tool"]["driver"]["rules"];
    for (const json& result : first["runs"][0]["results"]) {
        EXPECT_NE(result["ruleId"], "unclassified") << result["message"]["text"];
        // ruleIndex is a position in the driver's rule list; at() throws if it lies past the end,
        // where operator[] would be undefined.
        EXPECT_EQ(rules.at(result["ruleIndex"].get<std::size_t>())["id"], result["ruleId"]);
    }
    // Asks only that these identifiers occur; their order, their repeats and further identifiers
    // do not matter.
    EXPECT_THAT(RuleIds(first),
                testing::IsSupersetOf({"repeated-classification-id", "not-well-formed",
                                       "missing-required-file", "missing-file", "replaced-value",
                                       "ignored-group", "lost-at-next-write", "names-nothing"}));
}

// Every report of the check's fixtures, one folder for each kind of problem,
// has a kind of its own.
TEST(CheckSarif, EveryReportOfTheFixturesHasItsKind) {
    const fs::path fixtures = fs::path(KASYS_SOURCE_DIR) / "tests/tools/check_fixtures";
    int folders = 0;
    for (const fs::directory_entry& folder : fs::directory_iterator(fixtures)) {
        ++folders;
        // Calls RunTool directly instead of Sarif, so neither the exit code nor standard error is
        // judged here.
        const ToolResult result =
            RunTool({"--config", folder.path().string(), "check", "--format", "sarif"});
        const json log = json::parse(result.out);
        for (const json& problem : log["runs"][0]["results"])
            EXPECT_NE(problem["ruleId"], "unclassified")
                << folder.path().filename() << ": " << problem["message"]["text"];
    }
    // Without a lower bound, an empty fixtures folder would pass with nothing checked.
    EXPECT_GT(folders, 10);
}

// The path table's warning names the overrides file, which lies outside the
// configuration root: its absolute URI.
TEST(CheckSarif, AFileOutsideTheRootHasItsAbsoluteUri) {
    TempDir folder;
    const fs::path basic = folder.path() / "基本";
    // The folder is given without a final "/", which is what the expected rule reports. The space
    // in the file name makes the URI differ from the plain path: it must hold "paths%201.txt".
    const fs::path paths = folder.Write("paths 1.txt", "基本配置=" + basic.string() + "\n");
    const json log = Sarif({"--config", kBrokenConfig.string(), "--paths", paths.string(), "check",
                            "--format", "sarif"});
    // The path table's warning is expected ahead of those about the configuration files.
    const json& first = log["runs"][0]["results"][0];
    EXPECT_EQ(first["ruleId"], "folder-without-separator");
    const json& location = first["locations"][0]["physicalLocation"];
    EXPECT_FALSE(location["artifactLocation"].contains("uriBaseId"));
    EXPECT_EQ(location["artifactLocation"]["uri"], "file://" + tool::UriPath(paths.string()));
    EXPECT_EQ(location["region"]["startLine"], 1);
}

TEST(CheckSarif, AndJsonAreAUsageError) {
    const ToolResult result =
        RunTool({"--config", kBrokenConfig.string(), "--json", "check", "--format", "sarif"});
    // Exit code 2 sets a usage error apart from the 1 of a check that found problems, and no
    // partial log may reach standard output.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.err, testing::HasSubstr("--format sarif and --json"));
    EXPECT_EQ(result.out, "");
}

TEST(CheckSarif, AnUnknownFormatIsAUsageError) {
    const ToolResult result = RunTool({"check", "--format", "xml"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.err, testing::HasSubstr("--format: xml not in {gcc,sarif}"));
}

TEST(SarifUri, EncodesEveryByteButUnreservedOnesAndSlashes) {
    // Encoding goes byte by byte: "基" is E5 9F BA in UTF-8 and so becomes three escapes. "%"
    // itself becomes %25, otherwise decoding would take it for the start of an escape.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a/b-c_d.e~f/G9", "a/b-c_d.e~f/G9"},
        {"a b", "a%20b"},
        {"基本/x#1?%", "%E5%9F%BA%E6%9C%AC/x%231%3F%25"},
        {"", ""}};
    for (const auto& [path, uri] : cases)
        EXPECT_EQ(tool::UriPath(path), uri) << path;
}

// The schema catalog's file names keep no "/"; any other characters may be
// kept as given.
TEST(UriText, EncodesEveryByteButUnreservedOnesAndThoseKept) {
    // Each case holds the text, the extra characters to keep, and the result. The case with a zero
    // byte passes its length 4, because a string built from the bare literal would end at that
    // byte.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"关联库规则配置.xsd", "",
         "%E5%85%B3%E8%81%94%E5%BA%93%E8%A7%84%E5%88%99%E9%85%8D%E7%BD%AE.xsd"},
        {"a/b c", "", "a%2Fb%20c"},
        {"a/b c", "/", "a/b%20c"},
        {"a/b c:d", "/: ", "a/b c:d"},
        {"A-z_0.9~", "", "A-z_0.9~"},
        {std::string("\0\x7F\x80\xFF", 4), "", "%00%7F%80%FF"},
        {"", "/", ""}};
    for (const auto& [text, kept, encoded] : cases)
        EXPECT_EQ(cli::PercentEncoded(text, kept), encoded) << text << " keeping " << kept;
}

// A report of the whole file has no region; the kinds and levels are those
// of the report.
TEST(SarifLog, GivesEachProblemItsRuleLevelAndRegion) {
    tool::CheckReport report;
    report.Add(loading::Severity::kNote, u"/c/a.xml", 0, 0, "absent",
               loading::ReportRule::kMissingFile);
    report.Add(loading::Severity::kError, u"/c/b/c.xml", 3, 4, "broken",
               loading::ReportRule::kNotWellFormed);
    // The root "/c/" is cut from the front of each path: "/c/b/c.xml" gives the URI "b/c.xml".
    const json log = json::parse(tool::SarifLog(report, u"/c/", "9.9").Serialize());
    const json& run = log["runs"][0];
    EXPECT_EQ(run["tool"]["driver"]["version"], "9.9");
    EXPECT_EQ(run["originalUriBaseIds"]["CONFIGROOT"]["uri"], "file:///c/");
    ASSERT_EQ(run["results"].size(), 2u);
    const json& whole = run["results"][0];
    EXPECT_EQ(whole["ruleId"], "missing-file");
    EXPECT_EQ(whole["level"], "note");
    EXPECT_EQ(whole["locations"][0]["physicalLocation"]["artifactLocation"]["uri"], "a.xml");
    EXPECT_FALSE(whole["locations"][0]["physicalLocation"].contains("region"));
    const json& placed = run["results"][1];
    EXPECT_EQ(placed["ruleId"], "not-well-formed");
    EXPECT_EQ(placed["level"], "error");
    EXPECT_EQ(placed["locations"][0]["physicalLocation"]["artifactLocation"]["uri"], "b/c.xml");
    // Compares the whole object, so an additional member in the region would fail as well.
    EXPECT_EQ(placed["locations"][0]["physicalLocation"]["region"],
              json({{"startLine", 3}, {"startColumn", 4}}));
}

}  // namespace
}  // namespace kasys::test
