/*
 * Builds check reports by hand and compares their exit status, text and JSON with literal results,
 * so a change of wording, order or punctuation in the output fails here. Problems reach a report
 * in two ways: directly, with a file and position, or through a reporter that takes the position
 * from an XML element. The last test is separate and covers how paths are spelled for display.
 */
#include <gtest/gtest.h>

#include <atl/CString.h>
#include <loom/access/XmlDocument.h>

#include <string>
#include <vector>

#include "loading/Reporter.h"
#include "tools/kasysconfig/check/CheckReport.h"
#include "tools/kasysconfig/program/ShownPath.h"

namespace kasys::tool {
namespace {

struct Problem {
    CheckSeverity severity;
    int line;
    std::string message;
};

CheckReport ReportOf(const std::vector<Problem>& problems) {
    CheckReport report;
    report.AddFile(u"/c/a.xml");
    for (const Problem& problem : problems)
        report.Add(problem.severity, u"/c/a.xml", problem.line, problem.line ? 2 : 0,
                   problem.message);
    return report;
}

TEST(CheckReport, ExitStatusIsOneForAnErrorOrAWarning) {
    struct Case {
        const char* label;
        std::vector<Problem> problems;
        int exitStatus;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, 0},
        {"notes", {{CheckSeverity::kNote, 0, "a"}, {CheckSeverity::kNote, 0, "b"}}, 0},
        {"a warning", {{CheckSeverity::kNote, 0, "a"}, {CheckSeverity::kWarning, 3, "b"}}, 1},
        {"an error", {{CheckSeverity::kError, 0, "a"}}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportOf(c.problems).ExitStatus(), c.exitStatus) << c.label;
}

TEST(CheckReport, TextHasOneLinePerProblemInFileThenPositionOrder) {
    CheckReport report;
    report.AddFile(u"/c/a.xml");
    report.AddFile(u"/c/b.xml");
    // Added out of order on purpose: the text must sort them by file, line and column. The two at
    // 7:2 tie, and the one added first must come out first.
    report.Add(CheckSeverity::kWarning, u"/c/b.xml", 2, 1, "b later");
    report.Add(CheckSeverity::kWarning, u"/c/a.xml", 7, 2, "a later \"x\"");
    report.Add(CheckSeverity::kWarning, u"/c/a.xml", 3, 9, "a earlier");
    report.Add(CheckSeverity::kError, u"/c/b.xml", 1, 5, "b first");
    report.Add(CheckSeverity::kNote, u"/c/a.xml", 7, 2, "a later, found later");
    report.Add(CheckSeverity::kError, u"/c/a.xml", 0, 0, "a whole file");
    report.Add(CheckSeverity::kWarning, u"/c/a.xml", 3, 4, "a earliest");
    EXPECT_EQ(report.Text(),
              "/c/a.xml:0:0: error: a whole file\n"
              "/c/a.xml:3:4: warning: a earliest\n"
              "/c/a.xml:3:9: warning: a earlier\n"
              "/c/a.xml:7:2: warning: a later \"x\"\n"
              "/c/a.xml:7:2: note: a later, found later\n"
              "/c/b.xml:1:5: error: b first\n"
              "/c/b.xml:2:1: warning: b later\n");
    // A file without problems leaves no trace in the text, though the JSON form still lists it.
    EXPECT_EQ(ReportOf({}).Text(), "");
}

TEST(CheckReport, CountsTheProblemsOfAFileBeyondTheListedOnes) {
    // The limit of 2 counts per file: a1 and a2 are listed, the other 5 - 2 = 3 are only counted,
    // and b.xml still gets its own line. The count is placed at 0:0, so it precedes the listed
    // lines.
    CheckReport report(2);
    report.AddFile(u"/c/a.xml");
    report.AddFile(u"/c/b.xml");
    for (int line = 1; line <= 5; ++line)
        report.Add(CheckSeverity::kWarning, u"/c/a.xml", line, 1, "a" + std::to_string(line));
    report.Add(CheckSeverity::kError, u"/c/b.xml", 0, 0, "b");
    EXPECT_EQ(report.Text(),
              "/c/a.xml:0:0: warning: 3 more problems of this file are not listed\n"
              "/c/a.xml:1:1: warning: a1\n"
              "/c/a.xml:2:1: warning: a2\n"
              "/c/b.xml:0:0: error: b\n");
    EXPECT_EQ(report.ExitStatus(), 1);
}

TEST(CheckReport, JsonListsFilesAndProblems) {
    CheckReport report =
        ReportOf({{CheckSeverity::kWarning, 7, "repeats \"组\""}, {CheckSeverity::kError, 0, "x"}});
    // Added after the problems and without any of its own, yet it must appear under "files".
    report.AddFile(u"/c/missing.xml");
    EXPECT_EQ(report.ToJson().Serialize(),
              R"({"files":["/c/a.xml","/c/missing.xml"],"problems":[{"file":"/c/a.xml",)"
              R"("line":0,"column":0,"severity":"error","message":"x"},{"file":"/c/a.xml",)"
              R"("line":7,"column":2,"severity":"warning","message":"repeats \"组\""}]})");
    EXPECT_EQ(CheckReport().ToJson().Serialize(), R"({"files":[],"problems":[]})");
}

TEST(CheckReport, ElementProblemsTakeTheStartTagsPlace) {
    const std::string text = "<r>\n  <a/>\n    <b/></r>";
    loom::access::CXmlDocument document;
    ASSERT_TRUE(document.LoadBuffer(text.data(), text.size()));
    loom::access::CXmlElements* children = document.GetElementRoot()->GetChildElements(1);
    CheckReport report;
    // Warn takes no file, so its warnings land under the file opened here.
    report.OpenFile(u"f.xml");
    const loading::Reporter reporter(&report);
    reporter.Warn(children->GetAt(0), [] { return std::string("a"); });
    reporter.Warn(children->GetAt(1), [] { return std::string("b"); });
    EXPECT_EQ(report.Text(), "f.xml:2:3: warning: a\nf.xml:3:5: warning: b\n");
}

// Runs of separators, mixed ones such as "/\" included, shrink to one "/". A leading separator
// stays, and a relative path stays relative.
TEST(ShownPath, WritesSeparatorsTheSystemsWayAndOnce) {
    struct Case {
        const char16_t* path;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {u"/c/基本配置/a.xml", "/c/基本配置/a.xml"},
        {u"/c/界面配置/\\标准配置\\列配置\\工程量.xml", "/c/界面配置/标准配置/列配置/工程量.xml"},
        {u"/c//d///e", "/c/d/e"},
        {u"relative\\a.xml", "relative/a.xml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownPath(c.path), c.shown) << c.shown;
}

}  // namespace
}  // namespace kasys::tool
