/*
 * Runs the built program's check command, mostly over throwaway copies of the sample
 * configuration, and compares what it prints with exact expectations. A CheckedCopy is damaged
 * first, by removing files, laying a fixture over it or overwriting a file in place. RunTool then
 * gives the exit status and output, from which the helpers cut the temporary root and keep the
 * entries about six table files. Expected texts built that way hold neither temporary paths nor
 * findings about other files, while the exit status still covers the whole configuration.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"
#include "tests/tools/CommandAnswers.h"

namespace kasys::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAreArray;
using testing::IsEmpty;

const fs::path kFixtures = fs::path(KASYS_SOURCE_DIR) / "tests/tools/check_fixtures";

constexpr const char* kUnitFile = "基本配置/单位下拉菜单配置.xml";
constexpr const char* kColumnFieldFile = "基本配置/列名属性名对应配置.xml";
constexpr const char* kRememberedPathFile = "基本配置/记忆路径配置.xml";
constexpr const char* kDefaultLibraryFile = "基本配置/默认资源库配置.xml";
constexpr const char* kUnitConversionFile = "基本配置/标准单位转换配置.xml";
constexpr const char* kListColumnFile = "界面配置/标准配置/列配置/工程量.xml";

// The files of the six tables checked here; the fixture folders hold files of
// the other checks too, which their own tests look at.
const std::vector<std::string> kTableFiles = {kColumnFieldFile,    kUnitFile,
                                              kRememberedPathFile, kDefaultLibraryFile,
                                              kUnitConversionFile, kListColumnFile};

// Whether a line or a JSON file text (after its opening quote) is about one
// of the six tables' files.
bool IsTableFile(std::string_view relative) {
    // The delimiter after the name is part of the match: ":" ends it in a text line, a quote in
    // JSON. Without it, a name that merely begins with a table file's name would count as well.
    return std::any_of(kTableFiles.begin(), kTableFiles.end(), [relative](const std::string& file) {
        return relative.starts_with(file + ":") || relative.starts_with(file + "\"");
    });
}

// Every file below `root` with its bytes.
std::map<fs::path, std::string> Snapshot(const fs::path& root) {
    std::map<fs::path, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        std::string bytes;
        // A folder is kept with empty content, so one created by a run shows in the comparison as
        // a new key. Times and permissions are not recorded.
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        files[fs::relative(entry.path(), root)] = bytes;
    }
    return files;
}

// The output lines, with the configuration root cut off the front of each.
std::vector<std::string> ReportLines(const std::string& out, const fs::path& root) {
    const std::string prefix = root.string() + "/";
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        // A line that does not begin with the root is kept whole, such as one about a file that
        // --paths places elsewhere. A path inside a message is not cut either, as erase touches
        // the front alone.
        if (line.starts_with(prefix))
            line.erase(0, prefix.size());
        lines.push_back(line);
    }
    return lines;
}

// The lines about the six tables' files.
std::vector<std::string> TableLines(const std::string& out, const fs::path& root) {
    std::vector<std::string> lines = ReportLines(out, root);
    std::erase_if(lines, [](const std::string& line) { return !IsTableFile(line); });
    return lines;
}

// A copy of the sample configuration, with some files removed and a fixture
// folder (if there is one) laid over it.
class CheckedCopy {
public:
    // Copy, then remove, then overlay: a fixture can thereby put something of another kind under a
    // removed name, such as a folder, which std::filesystem::copy refuses to lay over an existing
    // regular file. Removing a file that is not there is no error.
    CheckedCopy(const std::string& fixture, const std::vector<std::string>& removed) {
        fs::copy(SampleConfig(), Root(), fs::copy_options::recursive);
        for (const std::string& file : removed)
            fs::remove(Root() / file);
        if (fs::exists(kFixtures / fixture))
            fs::copy(kFixtures / fixture, Root(),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    fs::path Root() const { return folder_.path() / "config"; }

    // --config and --json belong to the program and go ahead of the command. Each call is a new
    // run over the files as they stand then, so a test may change them between calls.
    ToolResult Check(bool json = false) const {
        std::vector<std::string> args = {"--config", Root().string()};
        if (json)
            args.push_back("--json");
        args.push_back("check");
        return RunTool(args);
    }

private:
    TempDir folder_;
};

struct FixtureCase {
    const char* kind;  // the fixture folder, if any
    std::vector<std::string> removed;
    // Expected lines about the table files, in output order and relative to the root.
    std::vector<std::string> lines;
    // Of the whole run: 0 when nothing beyond notes was reported, 1 for a warning or an error.
    int exitStatus;
};

const std::vector<FixtureCase> kFixtureCases = {
    {"missing-optional",
     {kColumnFieldFile, kUnitFile, kRememberedPathFile, kDefaultLibraryFile, kUnitConversionFile},
     {"基本配置/列名属性名对应配置.xml:0:0: note: file not found; the loader reads no entries",
      "基本配置/单位下拉菜单配置.xml:0:0: note: file not found; the loader reads no entries",
      "基本配置/记忆路径配置.xml:0:0: note: file not found; the loader reads no entries",
      "基本配置/默认资源库配置.xml:0:0: note: file not found; the loader reads no entries",
      "基本配置/标准单位转换配置.xml:0:0: note: file not found; the loader reads no entries"},
     0},
    {"missing-list-columns",
     {kListColumnFile},
     {"界面配置/标准配置/列配置/工程量.xml:0:0: error: file not found"},
     1},
    {"not-a-file",
     {kUnitFile},
     {"基本配置/单位下拉菜单配置.xml:0:0: error: cannot read file: not a regular file"},
     1},
    {"empty", {}, {"基本配置/列名属性名对应配置.xml:0:0: error: file is empty"}, 1},
    {"not-well-formed",
     {},
     {"基本配置/记忆路径配置.xml:3:3: error: not well-formed: Start-end tags mismatch",
      "基本配置/默认资源库配置.xml:4:26: error: not well-formed: Error parsing element attribute"},
     1},
    {"unsupported-encoding",
     {},
     {"基本配置/标准单位转换配置.xml:0:0: error: encoding \"ISO-8859-1\" is not supported"},
     1},
    {"invalid-bytes",
     {},
     {"基本配置/单位下拉菜单配置.xml:3:16: error: invalid UTF-8 byte sequence",
      "基本配置/记忆路径配置.xml:1:1: error: invalid UTF-8 byte sequence"},
     1},
    {"group-without-key",
     {},
     {"基本配置/列名属性名对应配置.xml:6:3: warning: <类型> without \"Type\": its rows are ignored",
      "基本配置/单位下拉菜单配置.xml:6:3: warning: <Group> without \"Name\": its rows are ignored",
      "基本配置/单位下拉菜单配置.xml:9:3: warning: <Group> with an empty \"Name\": its rows are "
      "ignored"},
     1},
    {"repeated-group",
     {},
     {"基本配置/默认资源库配置.xml:9:3: warning: group \"人工\" repeats the group of line 3 and "
      "replaces it",
      "界面配置/标准配置/列配置/工程量.xml:7:5: warning: group \"分部分项\" repeats the group of "
      "line 4 and replaces it"},
     1},
    {"repeated-key",
     {},
     {"基本配置/列名属性名对应配置.xml:6:5: warning: key \"编码\" repeats line 4; its value "
      "replaces the earlier one",
      "基本配置/列名属性名对应配置.xml:10:5: warning: key \"编码\" repeats line 6; its value "
      "replaces the earlier one",
      "基本配置/记忆路径配置.xml:5:3: warning: key \"打开工程\" repeats line 3; its value replaces "
      "the earlier one",
      "基本配置/默认资源库配置.xml:5:5: warning: key \"土建\" repeats line 4; its value replaces "
      "the earlier one",
      "界面配置/标准配置/列配置/工程量.xml:6:7: warning: key \"清单\" repeats line 5; its value "
      "replaces the earlier one"},
     1},
    {"unknown-enumeration",
     {},
     {"基本配置/默认资源库配置.xml:3:3: warning: unknown resource type \"人工费\": its rows are "
      "ignored",
      "基本配置/默认资源库配置.xml:6:3: warning: <资源> without \"Type\": its rows are ignored",
      "基本配置/默认资源库配置.xml:10:5: warning: unknown specialty \"建筑\""},
     1},
    {"unit-names",
     {},
     {"基本配置/标准单位转换配置.xml:5:5: warning: <Unit> without \"oldUnitName\": ignored",
      "基本配置/标准单位转换配置.xml:6:5: warning: <Unit> names no unit in \"oldUnitName\": "
      "ignored",
      "基本配置/标准单位转换配置.xml:7:5: warning: key \"平米\" repeats line 4; its value replaces "
      "the earlier one",
      "基本配置/标准单位转换配置.xml:12:5: warning: \"10m2\" has lower-case letters: it never "
      "matches",
      "基本配置/标准单位转换配置.xml:13:5: warning: key \"10M3\" repeats line 11; its value "
      "replaces the earlier one"},
     1},
    {"ignored-elements",
     {},
     {"基本配置/标准单位转换配置.xml:6:3: warning: <Conversions> is ignored",
      "基本配置/标准单位转换配置.xml:9:3: warning: \"ConvertSet\" repeats line 3 and is ignored",
      "界面配置/标准配置/列配置/工程量.xml:3:3: warning: <showconfig> is ignored",
      "界面配置/标准配置/列配置/工程量.xml:11:3: warning: \"ShowConfig\" repeats line 6 and is "
      "ignored"},
     1},
    {"lost-at-next-write",
     {},
     {"基本配置/记忆路径配置.xml:3:35: warning: attribute \"Time\" of <Item> is lost at the next "
      "write",
      "基本配置/记忆路径配置.xml:5:3: warning: the child elements of <Item> are lost at the next "
      "write",
      "基本配置/记忆路径配置.xml:8:3: warning: the text of <Item> is lost at the next write",
      "基本配置/记忆路径配置.xml:9:3: warning: attribute \"Name\" of <Item> holds U+D800 (a lone "
      "surrogate), which XML 1.0 does not allow: the next write puts U+FFFD in place of each "
      "such character",
      "基本配置/记忆路径配置.xml:9:3: warning: attribute \"Value\" of <Item> holds U+0001, which "
      "XML 1.0 does not allow: the next write puts U+FFFD in place of each such character",
      "基本配置/记忆路径配置.xml:9:17: warning: character U+D800 is not allowed in XML 1.0",
      "基本配置/记忆路径配置.xml:9:37: warning: control character U+0001 is not allowed in XML "
      "1.0"},
     1},
    {"well-formedness-faults",
     {},
     {"基本配置/单位下拉菜单配置.xml:5:1: warning: text before the root element",
      "基本配置/单位下拉菜单配置.xml:7:11: warning: control character U+0002 is not allowed in XML "
      "1.0",
      "基本配置/单位下拉菜单配置.xml:8:20: warning: attribute \"Name\" repeats one earlier in the "
      "tag: the first is read",
      "基本配置/单位下拉菜单配置.xml:9:18: warning: undefined entity \"&sup2;\" is kept as written",
      "基本配置/单位下拉菜单配置.xml:10:17: warning: entity \"&米;\" declared in the DOCTYPE is "
      "never expanded: it is kept as written",
      "基本配置/单位下拉菜单配置.xml:11:18: warning: bare \"&\" in an attribute value",
      "基本配置/单位下拉菜单配置.xml:12:17: warning: \"<\" in an attribute value",
      "基本配置/单位下拉菜单配置.xml:13:18: warning: control character U+0001 is not allowed in "
      "XML "
      "1.0",
      "基本配置/单位下拉菜单配置.xml:14:19: warning: control character U+0000 is not allowed in "
      "XML "
      "1.0: the value ends before it",
      "基本配置/单位下拉菜单配置.xml:15:17: warning: character U+FFFE is not allowed in XML 1.0",
      "基本配置/单位下拉菜单配置.xml:16:17: warning: character reference \"&#x110000;\" is beyond "
      "Unicode",
      "基本配置/单位下拉菜单配置.xml:18:22: warning: bare \"&\" in text",
      "基本配置/单位下拉菜单配置.xml:20:1: warning: text after the root element",
      "基本配置/单位下拉菜单配置.xml:21:1: warning: second root element <单位下拉菜单配置>: the "
      "loaders read the first",
      "基本配置/单位下拉菜单配置.xml:22:1: warning: further root element <单位下拉菜单配置>: the "
      "loaders read the first"},
     1},
    {"markup-faults",
     {},
     {"基本配置/单位下拉菜单配置.xml:1:7: warning: version \"2.0\" in the XML declaration is not "
      "1.x",
      "基本配置/单位下拉菜单配置.xml:1:38: warning: standalone \"maybe\" in the XML declaration is "
      "neither \"yes\" nor \"no\"",
      "基本配置/单位下拉菜单配置.xml:2:9: warning: \"--\" in a comment",
      "基本配置/单位下拉菜单配置.xml:6:5: warning: second XML declaration",
      "基本配置/单位下拉菜单配置.xml:8:20: warning: \"]]>\" in text"},
     1},
};

TEST(CheckCommand, ReportsEachKindOfProblemAtItsPlace) {
    // A fresh copy for each case keeps its damage out of the next one. The checks are EXPECT, so a
    // failing case still lets the later ones run, and the fixture's name identifies it.
    for (const FixtureCase& c : kFixtureCases) {
        const CheckedCopy copy(c.kind, c.removed);
        const ToolResult result = copy.Check();
        EXPECT_EQ(result.exitCode, c.exitStatus) << c.kind << ": " << result.err;
        // Exact and ordered: an additional line about a table file fails the case too.
        EXPECT_THAT(TableLines(result.out, copy.Root()), ElementsAreArray(c.lines)) << c.kind;
        EXPECT_THAT(result.err, IsEmpty()) << c.kind;
    }
}

TEST(CheckCommand, ChangesNoFileAndCreatesNone) {
    for (const FixtureCase& c : kFixtureCases) {
        const CheckedCopy copy(c.kind, c.removed);
        const std::map<fs::path, std::string> before = Snapshot(copy.Root());
        copy.Check();
        // Files that fail to parse, or that would lose content at the next write, are among the
        // cases, so reading them must not lead to a repair or a rewrite.
        EXPECT_EQ(Snapshot(copy.Root()), before) << c.kind;
    }
}

TEST(CheckCommand, SampleConfigurationReportsNothing) {
    const CheckedCopy copy("", {});
    const ToolResult result = copy.Check();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The output is compared unfiltered, so the sample must give no finding about any file, not
    // even a note, which the exit status alone would let through.
    EXPECT_THAT(result.out, IsEmpty());
}

// The broken sample folder of the README holds one example of each kind of
// problem.
TEST(CheckCommand, BrokenSampleShowsEachExample) {
    // Checked where it lies in the source tree, without a copy, which relies on check writing
    // nothing. The folder has no list-column file, which accounts for the last expected line.
    const fs::path broken = fs::path(KASYS_SOURCE_DIR) / "examples/broken-config";
    const ToolResult result = RunTool({"--config", broken.string(), "check"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_THAT(
        TableLines(result.out, broken),
        ElementsAreArray({
            "基本配置/列名属性名对应配置.xml:6:17: warning: attribute \"Feild\" is not read; did "
            "you mean \"Field\"?",
            "基本配置/列名属性名对应配置.xml:8:3: warning: <类型> without \"Type\": its rows are "
            "ignored",
            "基本配置/列名属性名对应配置.xml:12:5: warning: key \"编码\" repeats line 5; its value "
            "replaces the earlier one",
            "基本配置/单位下拉菜单配置.xml:9:5: error: not well-formed: Start-end tags mismatch",
            "基本配置/记忆路径配置.xml:3:44: warning: attribute \"Time\" of <Item> is lost at the "
            "next write",
            "基本配置/记忆路径配置.xml:5:3: warning: key \"打开工程\" repeats line 3; its value "
            "replaces the earlier one",
            "基本配置/默认资源库配置.xml:9:5: warning: unknown specialty \"建筑\"",
            "基本配置/默认资源库配置.xml:11:3: warning: group \"人工\" repeats the group of line 4 "
            "and replaces it",
            "基本配置/默认资源库配置.xml:14:3: warning: unknown resource type \"人工费\": its rows "
            "are ignored",
            "基本配置/标准单位转换配置.xml:6:5: warning: <Unit> without \"oldUnitName\": ignored",
            "基本配置/标准单位转换配置.xml:7:5: warning: key \"平米\" repeats line 5; its value "
            "replaces the earlier one",
            "基本配置/标准单位转换配置.xml:10:5: warning: \"10m3\" has lower-case letters: it "
            "never "
            "matches",
            "基本配置/标准单位转换配置.xml:12:3: warning: \"ConvertSet\" repeats line 4 and is "
            "ignored",
            "界面配置/标准配置/列配置/工程量.xml:0:0: error: file not found",
        }));
}

struct JsonCase {
    const char* kind;
    std::vector<std::string> removed;
    std::string problems;
};

const std::vector<JsonCase> kJsonCases = {
    {"missing-list-columns",
     {kListColumnFile},
     R"([{"file":"界面配置/标准配置/列配置/工程量.xml","line":0,"column":0,"severity":"error",)"
     R"("message":"file not found"}])"},
    {"missing-optional",
     {kRememberedPathFile},
     R"([{"file":"基本配置/记忆路径配置.xml","line":0,"column":0,"severity":"note",)"
     R"("message":"file not found; the loader reads no entries"}])"},
    {"repeated-group",
     {},
     R"([{"file":"基本配置/默认资源库配置.xml","line":9,"column":3,"severity":"warning",)"
     R"("message":"group \"人工\" repeats the group of line 3 and replaces it"},)"
     R"({"file":"界面配置/标准配置/列配置/工程量.xml","line":7,"column":5,"severity":"warning",)"
     R"("message":"group \"分部分项\" repeats the group of line 4 and replaces it"}])"},
};

// The JSON answer with the configuration root cut off every path.
std::string RelativeAnswer(const ToolResult& result, const fs::path& root) {
    std::string answer = Answer(result);
    const std::string prefix = root.string() + "/";
    // The search restarts from the beginning after an erase; the prefix holds at least "/", so
    // each round shortens the text and the loop ends. It matches the raw JSON, so the root must
    // hold no character that JSON escapes.
    for (std::size_t at = answer.find(prefix); at != std::string::npos; at = answer.find(prefix))
        answer.erase(at, prefix.size());
    return answer;
}

// The entries of the answer's "problems" array that are about the six tables'
// files, as a JSON array.
std::string TableProblems(const std::string& answer) {
    // Cuts the array up by searching for text rather than parsing it. A quote inside a JSON string
    // is written \", so {"file":" cannot occur within a message. An answer without such an entry
    // yields "[]".
    const std::string entryStart = R"({"file":")";
    std::size_t entry = answer.find(entryStart, answer.find(R"("problems":[)"));
    std::string kept;
    while (entry != std::string::npos) {
        // `next` is the closing brace of the current entry, found through the start of the one
        // after. Counted from the bracket in [{"file":"a"},{"file":"b"}], entry is 1 and next is
        // 12: substr takes characters 1 to 12, and entry moves on to 14, past the brace and the
        // comma.
        const std::size_t next = answer.find("}," + entryStart, entry);
        // The last entry has no successor and ends at the last "}]" of the answer, so no other
        // array of objects may follow "problems".
        const std::size_t end = next == std::string::npos ? answer.rfind("}]") : next;
        const std::string text = answer.substr(entry, end + 1 - entry);
        // Skips {"file":" so that the text begins with the path, which IsTableFile then expects to
        // be closed by a quote. The root must have been cut off before.
        if (IsTableFile(std::string_view(text).substr(entryStart.size())))
            kept += (kept.empty() ? "" : ",") + text;
        entry = next == std::string::npos ? next : next + 2;
    }
    return "[" + kept + "]";
}

TEST(CheckCommand, JsonListsTheProblemsWithTheirPlaces) {
    for (const JsonCase& c : kJsonCases) {
        const CheckedCopy copy(c.kind, c.removed);
        const std::string answer = RelativeAnswer(copy.Check(true), copy.Root());
        EXPECT_EQ(TableProblems(answer), c.problems) << c.kind << ": " << answer;
    }
}

// The files of the six tables are listed in accessor order, a missing one
// too.
TEST(CheckCommand, JsonListsTheFilesInAccessorOrder) {
    const CheckedCopy copy("", {kUnitFile});
    const std::string answer = RelativeAnswer(copy.Check(true), copy.Root());
    std::string files;
    // Builds "a","b" with the last quote added in the search below. Finding it as one run proves
    // the order and that nothing stands between the files; the removed unit file is still expected
    // in second place.
    for (const std::string& file : kTableFiles)
        files += (files.empty() ? "\"" : "\",\"") + file;
    EXPECT_NE(answer.find(files + "\""), std::string::npos) << answer;
}

TEST(CheckCommand, ExitStatusTellsNotesFromProblemsAndUsageErrors) {
    struct Case {
        const char* label;
        std::vector<std::string> removed;
        std::vector<std::string> command;
        int exitStatus;
    };
    // A missing optional file is a note and leaves the status at 0; a missing list-column file is
    // an error and gives 1. An argument or option that the command does not take gives 2.
    const std::vector<Case> cases = {
        {"nothing found", {}, {"check"}, 0},           {"only a note", {kUnitFile}, {"check"}, 0},
        {"an error", {kListColumnFile}, {"check"}, 1}, {"an argument", {}, {"check", "extra"}, 2},
        {"an option", {}, {"check", "--strict"}, 2},
    };
    for (const Case& c : cases) {
        const CheckedCopy copy("", c.removed);
        std::vector<std::string> args = {"--config", copy.Root().string()};
        args.insert(args.end(), c.command.begin(), c.command.end());
        EXPECT_EQ(RunTool(args).exitCode, c.exitStatus) << c.label;
    }
}

// The path table decides where the files are looked for: the folder or file
// that --paths names, joined with the file name as the loaders join it.
TEST(CheckCommand, FollowsThePathTableOverrides) {
    TempDir folder;
    const fs::path basic = folder.path() / "elsewhere";
    // <Group/> begins after the seven characters of <units>, hence column 8 below; <Type> begins
    // after the eleven of <libraries>, hence column 12.
    folder.Write("elsewhere/单位下拉菜单配置.xml", "<units><Group/></units>");
    folder.Write("libraries.xml", "<libraries><Type Type=\"未知\"/></libraries>");
    // 基本配置 names a folder and ends in "/", because file names are appended to it as they are;
    // 默认资源库配置 names a file. The copy's own tables stay intact, so the expected lines can come from
    // the overridden places alone.
    const fs::path paths = folder.Write(
        "paths.txt", "基本配置=" + basic.string() +
                         "/\n默认资源库配置=" + (folder.path() / "libraries.xml").string() + "\n");
    const CheckedCopy copy("", {});
    const ToolResult result =
        RunTool({"--config", copy.Root().string(), "--paths", paths.string(), "check"});
    const std::vector<std::string> lines = ReportLines(result.out, folder.path());
    EXPECT_THAT(lines, testing::Contains("elsewhere/单位下拉菜单配置.xml:1:8: warning: <Group> "
                                         "without \"Name\": its rows are ignored"));
    EXPECT_THAT(lines, testing::Contains("libraries.xml:1:12: warning: unknown resource type "
                                         "\"未知\": its rows are ignored"));
    // The copy does have this file, so the note shows that an overridden folder replaces the
    // default one with no falling back.
    EXPECT_THAT(lines, testing::Contains("elsewhere/列名属性名对应配置.xml:0:0: note: file not "
                                         "found; the loader reads no entries"));
}

// A folder of the path table without a trailing separator has its file names
// glued to its last part: a warning on the line that set it names the files
// looked up that way. One with a separator, and a file key, give none.
TEST(CheckCommand, WarnsOfAFolderWithoutATrailingSeparator) {
    TempDir folder;
    const fs::path basic = folder.path() / "基本";
    const fs::path summary = folder.path() / "汇总";
    const fs::path paths =
        folder.Write("paths.txt", "# 本机\n基本配置=" + basic.string() +
                                      "\n二次汇总规则配置=" + summary.string() +
                                      "/\n排序配置=" + basic.string() + "/排序配置.xml\n");
    const CheckedCopy copy("", {});
    const ToolResult result =
        RunTool({"--config", copy.Root().string(), "--paths", paths.string(), "check"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    const std::vector<std::string> lines = ReportLines(result.out, folder.path());
    ASSERT_FALSE(lines.empty());
    const std::string glued = basic.string();
    // The path-table warning comes before the findings about files. The paths quoted in it keep
    // their full form, because ReportLines cuts the front of a line alone: for a folder /t/基本, the
    // first name is /t/基本列名属性名对应配置.xml.
    EXPECT_EQ(lines.front(),
              "paths.txt:2:1: warning: the folder \"" + glued +
                  "\" of 基本配置 does not end in a separator, so its files are looked up as \"" +
                  glued + "列名属性名对应配置.xml\", \"" + glued + "单位下拉菜单配置.xml\", \"" +
                  glued + "记忆路径配置.xml\", \"" + glued + "标准单位转换配置.xml\", \"" + glued +
                  "标准定额编号前缀.xml\"");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("does not end in a separator") !=
                                       std::string::npos;
                            }),
              1);
    EXPECT_THAT(result.err, IsEmpty());
}

TEST(CheckCommand, JsonListsThePathTableWarningFirst) {
    TempDir folder;
    const fs::path classification = folder.path() / "材机";
    const fs::path paths =
        folder.Write("paths.txt", "材机分类配置=" + classification.string() + "\n");
    const CheckedCopy copy("", {});
    const ToolResult result =
        RunTool({"--config", copy.Root().string(), "--paths", paths.string(), "--json", "check"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    // The entry directly follows "problems":[, which makes it the first. Paths are absolute here,
    // as the answer does not pass through RelativeAnswer. The message names a single glued path,
    // for the one file looked up under this key.
    EXPECT_THAT(Answer(result),
                testing::HasSubstr(R"("problems":[{"file":")" + paths.string() +
                                   R"(","line":1,"column":1,"severity":"warning","message":)"
                                   R"("the folder \")" +
                                   classification.string() +
                                   R"(\" of 材机分类配置 does not end in a separator, so its )"
                                   R"(files are looked up as \")" +
                                   classification.string() + R"(材机分类配置.xmdx\""})"));
}

// A file full of repeated rows lists its first thousand problems and counts
// the others, so that the report stays small.
TEST(CheckCommand, ListsAThousandProblemsOfAFileAndCountsTheRest) {
    const CheckedCopy copy("", {});
    std::string rows;
    // The first row repeats nothing, so 1005 rows with one key give 1004 problems: 1000 are listed
    // and 4 counted. Field differs from row to row while Col stays the same.
    for (int field = 0; field < 1005; ++field)
        rows += "<列 Col=\"编码\" Field=\"F" + std::to_string(field) + "\"/>\n";
    // The stream is a temporary, flushed and closed at the end of the statement, so the file is
    // complete before the program runs.
    std::ofstream(copy.Root() / kColumnFieldFile, std::ios::trunc) << "<m><类型 Type=\"其他\">\n"
                                                                   << rows << "</类型></m>";
    const std::vector<std::string> lines = TableLines(copy.Check().out, copy.Root());
    ASSERT_EQ(lines.size(), 1001u);
    EXPECT_EQ(lines.front(),
              "基本配置/列名属性名对应配置.xml:0:0: warning: 4 more problems of this file are not "
              "listed");
    EXPECT_EQ(
        lines.back(),
        "基本配置/列名属性名对应配置.xml:1002:1: warning: key \"编码\" repeats line 1001; its "
        "value replaces the earlier one");
}

// The text form shows what the files hold with their control characters
// escaped, as the paths file's messages do; JSON escapes them its own way.
TEST(CheckCommand, EscapesControlCharactersOfTheFiles) {
    const CheckedCopy copy("", {});
    std::ofstream(copy.Root() / kColumnFieldFile, std::ios::trunc)
        << "<m><类型 Type=\"其他\">\n<列 Col=\"a\x1B[31m\x07\" Field=\"F\"/>\n"
           "<列 Col=\"a\x1B[31m\x07\" Field=\"G\"/>\n</类型></m>";
    // Given a length, because a plain C string would end at the NUL inside the encoding's name.
    std::ofstream(copy.Root() / kUnitFile, std::ios::trunc)
        << std::string("<?xml version=\"1.0\" encoding=\"UTF-8\0\"?>\n<u/>", 45);
    const ToolResult result = copy.Check();
    EXPECT_EQ(result.exitCode, 1) << result.err;
    // The length 3 keeps the NUL in the set of characters searched for. Line ends are not among
    // them.
    EXPECT_EQ(result.out.find_first_of(std::string("\x1B\x07\0", 3)), std::string::npos);
    EXPECT_THAT(TableLines(result.out, copy.Root()),
                testing::IsSupersetOf(
                    {"基本配置/单位下拉菜单配置.xml:0:0: error: encoding \"UTF-8\\x00\" is not "
                     "supported",
                     "基本配置/列名属性名对应配置.xml:3:1: warning: key \"a\\x1B[31m\\x07\" "
                     "repeats line 2; its value replaces the earlier one"}));
    EXPECT_THAT(Answer(copy.Check(true)), testing::HasSubstr(R"(\"a\u001b[31m\u0007\")"));
}

// A file whose declaration names an encoding that its bytes cannot be in is
// told so, not that the encoding is not read.
TEST(CheckCommand, SaysWhenAFileIsNotInTheUtf16ItDeclares) {
    const CheckedCopy copy("", {});
    std::ofstream(copy.Root() / kUnitFile, std::ios::trunc)
        << "<?xml version=\"1.0\" encoding=\"utf-16le\"?>\n<u/>";
    // The declaration is plain ASCII and no byte-order mark precedes it, so the bytes contradict
    // the name. The message repeats the name as the file spells it, and no second finding is
    // expected.
    EXPECT_THAT(TableLines(copy.Check().out, copy.Root()),
                ElementsAreArray({"基本配置/单位下拉菜单配置.xml:0:0: error: encoding \"utf-16le\" "
                                  "declared in a file that is not UTF-16 (no UTF-16 byte-order "
                                  "mark, and the declaration in single bytes)"}));
}

// " a0=\"x\" a1=\"x\" …": `count` attributes of an element.
std::string ManyAttributes(int count) {
    std::string text;
    // The leading blank lets the text follow an element name directly, and the numbering keeps the
    // names distinct, so none counts as a repeated attribute.
    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "=\"x\"";
    return text;
}

// An element of tens of thousands of attributes is looked at once each: a
// group without its key among them, and a remembered path whose every other
// attribute is lost at the next write (a walk from the first attribute for
// each one took seconds here). Every attribute of the group is also one that
// no loader reads: those notes are listed apart, so that they crowd out no
// warning. The remembered path's are reported once, by their loader.
TEST(CheckCommand, ElementsOfManyAttributesAreReported) {
    constexpr int kAttributes = 40000;
    const CheckedCopy copy("", {});
    const std::string attributes = ManyAttributes(kAttributes);
    std::ofstream(copy.Root() / kUnitFile, std::ios::trunc)
        << "<units>\n<Group" << attributes << ">\n<Unit Name=\"m\"/></Group>\n</units>";
    std::ofstream(copy.Root() / kRememberedPathFile, std::ios::trunc)
        << "<root>\n<Item Name=\"n\" Value=\"v\"" << attributes << "/>\n</root>";
    const std::vector<std::string> lines = TableLines(copy.Check().out, copy.Root());
    // The unit file gives a count, the <Group> warning and 1000 notes, which makes 1002; the
    // remembered-path file gives a count and 1000 warnings, which makes 1001. ASSERT guards the
    // indexing below.
    ASSERT_EQ(lines.size(), 1002u + 1001u);
    const std::string unlisted = std::to_string(kAttributes - 1000);
    EXPECT_EQ(lines[0], "基本配置/单位下拉菜单配置.xml:0:0: note: " + unlisted +
                            " more notes of this file are not listed");
    EXPECT_EQ(lines[1],
              "基本配置/单位下拉菜单配置.xml:2:1: warning: <Group> without \"Name\": its "
              "rows are ignored");
    EXPECT_EQ(lines[2], "基本配置/单位下拉菜单配置.xml:2:8: note: attribute \"a0\" is not read");
    // Index 1002 is the first line of the second file. Its count is a warning, as the problems
    // left out are warnings; the count at index 0 is a note.
    EXPECT_EQ(lines[1002], "基本配置/记忆路径配置.xml:0:0: warning: " + unlisted +
                               " more problems of this file are not listed");
    // The thousandth attribute is a999. The text <Item Name="n" Value="v" takes 24 characters; the
    // ten attributes with one digit take 7 each, the 90 with two take 8 and the 899 before a999
    // with three take 9, in all 8881. The blank before a999 is then at column 8906 and the name at
    // 8907.
    EXPECT_EQ(lines.back(),
              "基本配置/记忆路径配置.xml:2:8907: warning: attribute \"a999\" of <Item> "
              "is lost at the next write");
}

// A file of notes alone past the limit has its count as a note, and the check
// stays clean.
TEST(CheckCommand, NotesPastTheLimitAreCountedByANote) {
    const CheckedCopy copy("", {});
    // The group has its Name, so the 1001 attributes that are not read are all there is to report:
    // 1000 listed notes and one counted.
    std::ofstream(copy.Root() / kUnitFile, std::ios::trunc)
        << "<units>\n<Group Name=\"g\"" << ManyAttributes(1001)
        << ">\n<Unit Name=\"m\"/></Group>\n</units>";
    const ToolResult result = copy.Check();
    // The count takes the severity of what it counts; as a warning it would turn the status into
    // 1.
    EXPECT_EQ(result.exitCode, 0) << result.out;
    const std::vector<std::string> lines = TableLines(result.out, copy.Root());
    ASSERT_EQ(lines.size(), 1001u);
    EXPECT_EQ(lines[0],
              "基本配置/单位下拉菜单配置.xml:0:0: note: 1 more notes of this file are not listed");
}

// Deep enough that a walk with one call per level would need a million stack frames.
constexpr int kDepth = 1000000;

std::string Nested(int opened, int closed) {
    std::string text;
    for (int i = 0; i < opened; ++i)
        text += "<层>";
    for (int i = 0; i < closed; ++i)
        text += "</层>";
    return text;
}

// Files a million levels deep are walked as far as the loaders walk them;
// one cut short is reported where the parser stopped.
TEST(CheckCommand, SurvivesDeepAndCutOffDocuments) {
    const CheckedCopy copy("", {});
    // The outermost <层> is the root, and its child, at column 4 after the three characters of <层>,
    // is taken for a group without its name. The levels below it add no finding, so one warning is
    // expected.
    std::ofstream(copy.Root() / kUnitFile, std::ios::trunc) << Nested(kDepth, kDepth);
    std::ofstream(copy.Root() / kListColumnFile, std::ios::trunc)
        << "<列配置><ShowConfig>" << Nested(kDepth, kDepth) << "</ShowConfig></列配置>";
    std::ofstream(copy.Root() / kColumnFieldFile, std::ios::trunc) << Nested(kDepth, kDepth - 1);
    const ToolResult result = copy.Check();
    EXPECT_EQ(result.exitCode, 1) << result.err;
    // Columns count characters, not bytes: a million <层> of 3 and 999999 </层> of 4 make 6999996,
    // the position of the file's last character, where the missing end tag is noticed.
    EXPECT_THAT(
        TableLines(result.out, copy.Root()),
        ElementsAreArray({"基本配置/列名属性名对应配置.xml:1:" + std::to_string(7 * kDepth - 4) +
                              ": error: not well-formed: Start-end tags mismatch",
                          std::string("基本配置/单位下拉菜单配置.xml:1:4: warning: <层> "
                                      "without \"Name\": its rows are ignored")}));
}

// The list-column file, whose loader raises when it is missing, was once
// "not found" whatever kept it from being looked up; the loader still raises.
TEST(CheckCommand, ALinkLoopGivesItsReasonAtEveryFile) {
    const CheckedCopy copy("", {});
    for (const char* file : {kUnitFile, kListColumnFile}) {
        const fs::path path = copy.Root() / file;
        // The name has to be free, since create_symlink fails on an existing one. A link to itself
        // exists as a name but can never be resolved.
        fs::remove(path);
        fs::create_symlink(path, path);
    }
    const ToolResult result = copy.Check();
    EXPECT_EQ(result.exitCode, 1) << result.err;
    const std::string loop = ":0:0: error: cannot be opened (Too many levels of symbolic links)";
    EXPECT_THAT(TableLines(result.out, copy.Root()),
                ElementsAreArray({kUnitFile + loop, kListColumnFile + loop}));

    // The command that reads the columns still fails with its own message and status 3, apart from
    // check's 0, 1 and 2.
    const ToolResult columns =
        RunTool({"--config", copy.Root().string(), "columns", "分部分项", "清单"});
    EXPECT_EQ(columns.exitCode, 3);
    EXPECT_THAT(columns.err, testing::HasSubstr("找不到列配置文件"));
}

}  // namespace
}  // namespace kasys::test
