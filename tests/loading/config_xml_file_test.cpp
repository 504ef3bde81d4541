/*
 * Checks what loading one XML file hands back and what it tells the sink behind the reporter. A
 * table of unusable files runs through one parameterized test, which expects a null root and
 * exactly one report. The later tests cover a folder without search permission, a plain readable
 * file, and a file with tolerated faults: that one still gives a root, and its faults become
 * warnings only if the sink wants content.
 */
#include "loading/ConfigXmlFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <loom/access/XmlDocument.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/RecordingSink.h"
#include "tests/support/TempDir.h"

namespace kasys::test {
namespace {

using loading::Severity;

// A fault of the whole file has line and column 0; a fault at a place in the text counts both from
// 1.
struct FileCase {
    const char* label;
    const char* bytes;  // null: no file; "/": a folder at the file's place; "@": a link to itself
    Severity severity;
    int line;
    // In "InvalidUtf8" eight characters stand before the bad bytes on the second line, two of them
    // blanks, so the column is 9.
    int column;
    std::string message;  // the start of it for "cannot read file"
};

// Real files through the document library, so the step that failed is the
// library's own account and not a guess from its wording.
const std::vector<FileCase> kFileCases = {
    {"Missing", nullptr, Severity::kNote, 0, 0, "file not found; the loader reads no entries"},
    {"Empty", "", Severity::kError, 0, 0, "file is empty"},
    {"UnsupportedEncoding", "<?xml version=\"1.0\" encoding=\"latin9\"?><a/>", Severity::kError, 0,
     0, "encoding \"latin9\" is not supported"},
    {"DeclarationContradictsMark", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"GBK\"?><a/>",
     Severity::kError, 0, 0, "encoding \"GBK\" declared in a file with a UTF-8 mark"},
    {"Utf16DeclaredWithoutMark", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>",
     Severity::kError, 0, 0,
     "encoding \"UTF-16\" declared in a file that is not UTF-16 (no UTF-16 byte-order mark, and "
     "the declaration in single bytes)"},
    {"InvalidUtf8", "<a>\n  <b x=\"\xC0\xAF\"/></a>", Severity::kError, 2, 9,
     "invalid UTF-8 byte sequence"},
    {"TagsMismatch", "<a>\n<b>\n</a>", Severity::kError, 3, 3,
     "not well-formed: Start-end tags mismatch"},
    {"NoElement", "   ", Severity::kError, 1, 3, "not well-formed: No document element found"},
    {"Folder", "/", Severity::kError, 0, 0, "cannot read file: "},
    {"SymbolicLinkLoop", "@", Severity::kError, 0, 0,
     "cannot be opened (Too many levels of symbolic links)"},
};

class LoadConfigXmlFailure : public testing::TestWithParam<FileCase> {};

TEST_P(LoadConfigXmlFailure, GivesNoRootAndReportsTheFileOnce) {
    const FileCase& c = GetParam();
    TempDir folder;
    const std::filesystem::path file = folder.path() / "表.xml";
    // The text is compared as std::string, since == on char pointers would compare addresses. Null
    // takes no branch, so no file is made, while "" reaches the last one and makes an empty file.
    if (c.bytes && std::string(c.bytes) == "/")
        std::filesystem::create_directory(file);
    else if (c.bytes && std::string(c.bytes) == "@")
        std::filesystem::create_symlink(file, file);
    else if (c.bytes)
        folder.Write("表.xml", c.bytes);
    const CString path = CString::FromUtf8(file.string());

    RecordingSink sink;
    loom::access::CXmlDocument document;
    EXPECT_EQ(loading::LoadConfigXml(document, path, loading::Reporter(&sink)), nullptr);
    // The file is named to the sink once even when it does not exist or cannot be opened.
    EXPECT_EQ(sink.files, std::vector<std::string>{file.string()});
    // ASSERT, because the next line indexes the list, which must not be empty.
    ASSERT_EQ(sink.reports.size(), 1u);
    const RecordedReport& report = sink.reports[0];
    EXPECT_EQ(report.severity, c.severity);
    EXPECT_EQ(report.line, c.line);
    EXPECT_EQ(report.column, c.column);
    EXPECT_TRUE(report.message.starts_with(c.message)) << report.message;

    // A reporter without a sink must not change the result; a second document keeps the first load
    // from affecting this one.
    loom::access::CXmlDocument unreported;
    EXPECT_EQ(loading::LoadConfigXml(unreported, path, loading::Reporter()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, LoadConfigXmlFailure, testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Root may search every folder: the case is only real for other users.
TEST(LoadConfigXml, AFileInAFolderThatCannotBeSearchedIsNoMissingFile) {
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root, who may search every folder";
    TempDir folder;
    folder.Write("锁/表.xml", "<a/>");
    // With read but no search permission the folder can be listed, yet no file in it can be
    // opened. The system answers "permission denied" and not "no such file", so an error is due
    // here and not the note for a missing file.
    std::filesystem::permissions(folder.path() / "锁", std::filesystem::perms::owner_read);
    RecordingSink sink;
    loom::access::CXmlDocument document;
    EXPECT_EQ(
        loading::LoadConfigXml(document, CString::FromUtf8((folder.path() / "锁/表.xml").string()),
                               loading::Reporter(&sink)),
        nullptr);
    // Restored before the first ASSERT, which on failure would leave the test with the folder
    // still locked.
    std::filesystem::permissions(folder.path() / "锁", std::filesystem::perms::owner_all);
    ASSERT_EQ(sink.reports.size(), 1u);
    EXPECT_EQ(sink.reports[0].severity, Severity::kError);
    EXPECT_EQ(sink.reports[0].message, "cannot be opened (Permission denied)");
}

TEST(LoadConfigXml, AReadableFileGivesItsRootAndNoReport) {
    TempDir folder;
    folder.Write("表.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?><单位><组/></单位>");
    RecordingSink sink;
    loom::access::CXmlDocument document;
    loom::access::CXmlElement* const root = loading::LoadConfigXml(
        document, CString::FromUtf8((folder.path() / "表.xml").string()), loading::Reporter(&sink));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetElementName(), u"单位");
    EXPECT_EQ(sink.files.size(), 1u);
    EXPECT_TRUE(sink.reports.empty());
}

// A sink that takes reports on whole files only, as the plug-in's own loads do.
class WholeFileSink : public RecordingSink {
public:
    // The base class still records files and reports; only this answer differs, so a content
    // report that came through would be seen.
    bool WantsContent() const override { return false; }
};

// Each report as "severity line:column: message".
std::vector<std::string> Described(const RecordingSink& sink) {
    std::vector<std::string> lines;
    for (const RecordedReport& report : sink.reports) {
        lines.push_back(std::to_string(static_cast<int>(report.severity)) + " " +
                        std::to_string(report.line) + ":" + std::to_string(report.column) + ": " +
                        report.message);
    }
    return lines;
}

// Three tolerated faults, in file order. The second Name starts at 1:14 because columns count
// characters and not bytes: 单位 takes two columns, though it is six bytes in UTF-8.
const char kNotWellFormed[] = "<单位 Name=\"m\" Name=\"n\">\n  &nbsp;</单位>\n<单位/>";

TEST(LoadConfigXml, WarnsAtEachPlaceThatIsNotWellFormedWhenContentIsWanted) {
    TempDir folder;
    folder.Write("表.xml", kNotWellFormed);
    RecordingSink sink;
    loom::access::CXmlDocument document;
    loom::access::CXmlElement* const root = loading::LoadConfigXml(
        document, CString::FromUtf8((folder.path() / "表.xml").string()), loading::Reporter(&sink));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetAttrValue(u"Name", u""), u"m");
    const std::string warning = std::to_string(static_cast<int>(Severity::kWarning)) + " ";
    // ElementsAre fixes the number and the order too: three warnings, in the order of the text.
    EXPECT_THAT(
        Described(sink),
        testing::ElementsAre(
            warning + "1:14: attribute \"Name\" repeats one earlier in the tag: the first is read",
            warning + "2:3: undefined entity \"&nbsp;\" is kept as written",
            warning + "3:1: second root element <单位>: the loaders read the first"));
}

TEST(LoadConfigXml, ReportsNoContentToASinkOfWholeFiles) {
    TempDir folder;
    folder.Write("表.xml", kNotWellFormed);
    WholeFileSink sink;
    loom::access::CXmlDocument document;
    loom::access::CXmlElement* const root = loading::LoadConfigXml(
        document, CString::FromUtf8((folder.path() / "表.xml").string()), loading::Reporter(&sink));
    // The bytes that gave three warnings above are read alike here; only the reports fall away.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetAttrValue(u"Name", u""), u"m");
    EXPECT_EQ(sink.files.size(), 1u);
    EXPECT_TRUE(sink.reports.empty());
}

}  // namespace
}  // namespace kasys::test
