// `kasysconfig check` on the search order, quota prefix, sort, related
// library, classification and summary rule files: one fixture folder of
// tests/tools/check_fixtures per kind of problem, with the lines expected.

#include <gtest/gtest.h>

#include <loom/access/XmdxConverter.h>
#include <loom/access/XmdxDocumentReader.h>
#include <loom/access/XmdxMemoryReadStream.h>
#include <loom/access/XmdxWriter.h>
#include <loom/access/XmlDocument.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "loading/GbkNames.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

namespace kasys::test {
namespace {

namespace fs = std::filesystem;
namespace names = kasys::loading;

const fs::path kFixtures = fs::path(KASYS_SOURCE_DIR) / "tests/tools/check_fixtures";
// The two names differ only in their extension. The expected lines name the .xmdx file; the XML is
// the readable text it is compiled from.
const std::string kClassificationSource = "材机分类/材机分类配置.xml";
const std::string kClassificationFile = "材机分类/材机分类配置.xmdx";

// The files of these checks, relative to the configuration root.
const std::vector<std::string> kCheckedFiles = {kClassificationFile,
                                                "基本配置/资源检索顺序配置.xml",
                                                "基本配置/标准定额编号前缀.xml",
                                                "基本配置/排序配置.xml",
                                                "基本配置/关联库规则配置.xml",
                                                "二次汇总/资源二次汇总配置.xml",
                                                "二次汇总/人工二次汇总配置.xml"};

// Binary mode keeps line ends as they are, which the byte-for-byte comparisons below need. A file
// that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces an existing file. The parent folder must exist, as the stream does not create it and
// reports no failure here. The temporary stream is closed at the end of the statement, so the
// bytes are written out before the tool is run.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string AsText(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// The XMDX form of an XML text, as `xmdx compile` writes it.
std::string CompileXmdx(const std::string& xml,
                        std::uint16_t version = loom::access::CXmdxWriter::kVersion2) {
    loom::access::CXmlDocument document;
    // The text must be well-formed XML: EXPECT_TRUE records a failure but does not stop, and the
    // root element is dereferenced on the next line.
    EXPECT_TRUE(document.LoadBuffer(xml.data(), xml.size()));
    return AsText(loom::access::CXmdxConverter::Compile(*document.GetElementRoot(), version));
}

// The XML that `xmdx dump` prints for an XMDX document.
std::string DumpXmdx(const std::string& bytes) {
    // The reader is handed a pointer to the stream, which in turn is set up over the caller's
    // bytes, so both have to stay alive until Dump has returned.
    loom::access::CXmdxMemoryReadStream stream(bytes.data(), bytes.size());
    loom::access::CXmdxDocumentReader document(&stream);
    return loom::access::CXmdxConverter::Dump(document);
}

// Runs `check` on the root; it writes nothing to standard error (a sanitizer
// report would land there).
ToolResult Check(const fs::path& root) {
    // The exit code is left to the caller, because the roots checked here range from single notes
    // to errors.
    ToolResult result = RunTool({"--config", root.string(), "check"});
    EXPECT_EQ(result.err, "") << root;
    return result;
}

// The lines of `result` about `files`, with the root and its separator cut off.
std::vector<std::string> LinesAbout(const fs::path& root, const ToolResult& result,
                                    const std::vector<std::string>& files) {
    // Lines keep the order in which the tool printed them, whatever the order of `files`. Expected
    // lists must therefore follow the tool's order, across files as well as within one.
    std::vector<std::string> lines;
    std::istringstream out(result.out);
    for (std::string line; std::getline(out, line);) {
        const std::string prefix = root.string() + "/";
        // rfind with position 0 can match only at the start, which makes it a prefix test that
        // does not search the rest of the line.
        if (line.rfind(prefix, 0) != 0)
            continue;
        const std::string relative = line.substr(prefix.size());
        const bool wanted = std::any_of(files.begin(), files.end(), [&](const std::string& file) {
            // The colon makes the match cover the whole file name; without it, a file whose name
            // merely begins with `file` would be let through.
            return relative.rfind(file + ":", 0) == 0;
        });
        if (wanted)
            lines.push_back(relative);
    }
    return lines;
}

// A configuration root with a copy of a fixture folder, its classification
// source compiled to the XMDX file beside it.
class FixtureCopy {
public:
    // The copy keeps the compiled file out of the source tree. As the target folder already
    // exists, fs::copy puts the contents of the fixture folder straight into it, so the copy
    // itself is the configuration root.
    explicit FixtureCopy(const std::string& kind) {
        fs::copy(kFixtures / kind, temp_.path(), fs::copy_options::recursive);
        // Fixtures about other files have no classification source and get no XMDX file, which
        // also keeps that file out of HeldFiles.
        const fs::path source = temp_.path() / kClassificationSource;
        if (fs::exists(source))
            WriteFile(temp_.path() / kClassificationFile, CompileXmdx(ReadFile(source)));
    }

    const fs::path& Root() const { return temp_.path(); }

    // Those of kCheckedFiles that the fixture holds.
    std::vector<std::string> HeldFiles() const {
        // Checked files that are absent bring a line of their own, such as "0:0: note: file not
        // found". Narrowing the list to files that exist keeps those lines out of each fixture's
        // expectations.
        std::vector<std::string> held;
        std::copy_if(kCheckedFiles.begin(), kCheckedFiles.end(), std::back_inserter(held),
                     [this](const std::string& file) { return fs::exists(Root() / file); });
        return held;
    }

private:
    TempDir temp_;
};

// `kind` is the name of the fixture folder and also labels failures. `lines` holds the complete
// output expected for the files the fixture holds, in printed order, so an extra line fails just
// as a lacking one does.
struct FixtureCase {
    const char* kind;
    std::vector<std::string> lines;
};

const std::vector<FixtureCase> kFixtureCases = {
    {"group-without-key",
     {"基本配置/资源检索顺序配置.xml:3:3: warning: <资源类型> without \"Type\": its rows are "
      "ignored",
      "基本配置/资源检索顺序配置.xml:6:3: warning: <资源类型> with an empty \"Type\": its rows are "
      "ignored",
      "基本配置/资源检索顺序配置.xml:9:5: warning: <专业> without \"Name\": its rows are ignored",
      "基本配置/资源检索顺序配置.xml:10:5: warning: <专业> with an empty \"Name\": its rows are "
      "ignored",
      "二次汇总/资源二次汇总配置.xml:3:3: warning: <模板> without \"模板类型\": its rows are "
      "ignored"}},
    {"row-with-empty-key",
     {"基本配置/资源检索顺序配置.xml:6:7: warning: <定额库> without \"Name\": ignored",
      "基本配置/资源检索顺序配置.xml:7:7: warning: <定额库> with an empty \"Name\": ignored",
      "基本配置/标准定额编号前缀.xml:4:3: warning: <前缀> without \"Name\": ignored",
      "基本配置/标准定额编号前缀.xml:5:3: warning: <前缀> with an empty \"Name\": ignored",
      "基本配置/关联库规则配置.xml:3:3: warning: <规则> without \"ResLib\": ignored",
      "基本配置/关联库规则配置.xml:4:3: warning: <规则> without \"DesLib\": ignored",
      "基本配置/关联库规则配置.xml:5:3: warning: <规则> with an empty \"DesLib\": ignored",
      "基本配置/关联库规则配置.xml:8:3: warning: <规则> names no library in \"DesLib\": "
      "ignored"}},
    {"repeated-group",
     {"基本配置/资源检索顺序配置.xml:5:5: warning: group \"土建\" repeats the group of line 4 and "
      "replaces it",
      "基本配置/资源检索顺序配置.xml:7:3: warning: group \"材料\" repeats the group of line 3 and "
      "replaces it",
      "基本配置/资源检索顺序配置.xml:10:3: warning: group \"材料\" repeats the group of line 7 and "
      "replaces it"}},
    {"repeated-key",
     {"基本配置/排序配置.xml:7:5: warning: key \"人材机汇总\" repeats line 6; its value replaces "
      "the earlier one",
      "基本配置/排序配置.xml:10:5: warning: key \"\" repeats line 9; its value replaces the "
      "earlier "
      "one"}},
    {"ignored-elements",
     {"材机分类/材机分类配置.xmdx:6:3: warning: element other than \"Catalog\" and "
      "\"Category\" is ignored",
      "材机分类/材机分类配置.xmdx:9:3: warning: element other than \"Catalog\" and "
      "\"Category\" is ignored",
      "基本配置/排序配置.xml:7:3: warning: \"ResourceOrder\" repeats line 3 and is ignored",
      "基本配置/排序配置.xml:8:3: warning: \"SortOrder\" repeats line 4 and is ignored"}},
    {"unknown-enumeration",
     {"基本配置/资源检索顺序配置.xml:3:3: warning: unknown resource type \"钢材\": its rows are "
      "ignored",
      "基本配置/资源检索顺序配置.xml:8:5: warning: unknown specialty \"建筑工程.土建\": its rows "
      "are ignored",
      "基本配置/资源检索顺序配置.xml:12:5: warning: unknown project type \"钢结构工程\": its rows "
      "are ignored",
      "基本配置/资源检索顺序配置.xml:16:5: warning: selector \"建筑工程\" is not a project type "
      "and "
      "a specialty joined by \".\": its rows are ignored",
      "基本配置/资源检索顺序配置.xml:17:5: warning: unknown project type \"钢结构工程\": its rows "
      "are ignored",
      "基本配置/资源检索顺序配置.xml:17:5: warning: unknown specialty \"焊接\": its rows are "
      "ignored",
      "基本配置/排序配置.xml:3:3: warning: unknown resource type \"钢材\"",
      "基本配置/排序配置.xml:3:3: warning: unknown resource type \"\"",
      "二次汇总/资源二次汇总配置.xml:4:5: warning: unknown calculation module \"分部\"",
      "二次汇总/资源二次汇总配置.xml:4:5: warning: unknown calculation module \"\""}},
    {"never-matches",
     {"基本配置/资源检索顺序配置.xml:3:3: warning: resource type \"人工\" is never looked up: "
      "search orders are kept for \"材料\", \"定额\" and \"清单\"",
      "基本配置/标准定额编号前缀.xml:3:3: warning: prefix \"A\" never matches: codes are judged by "
      "their first 2 characters",
      "基本配置/标准定额编号前缀.xml:5:3: warning: prefix \"A12\" never matches: codes are judged "
      "by their first 2 characters"}},
    {"not-a-number",
     {"材机分类/材机分类配置.xmdx:3:3: warning: \"无\" is not a number; it is read as 0",
      "材机分类/材机分类配置.xmdx:5:5: warning: \"12元\" is not a number; it is read as 12",
      "材机分类/材机分类配置.xmdx:5:5: warning: \"1,000\" is not a number; it is read as 1",
      "材机分类/材机分类配置.xmdx:7:5: warning: \"1e309\" is beyond the range of a number; it "
      "is read as infinity",
      "材机分类/材机分类配置.xmdx:7:5: warning: \"-1e309\" is beyond the range of a number; it "
      "is read as -infinity",
      "二次汇总/资源二次汇总配置.xml:4:5: warning: \"1.5x\" is not a number; it is read as 1.5",
      "二次汇总/资源二次汇总配置.xml:5:5: warning: \"abc\" is not a number; it is read as 0",
      "二次汇总/资源二次汇总配置.xml:6:5: warning: \"1e\" is not a number; it is read as 1",
      "二次汇总/资源二次汇总配置.xml:7:5: warning: \".\" is not a number; it is read as 0",
      "二次汇总/资源二次汇总配置.xml:14:5: warning: \"1e309\" is beyond the range of a number; "
      "it is read as infinity"}},
    {"rule-without-variables",
     {"二次汇总/资源二次汇总配置.xml:4:5: warning: rule without variables never matches",
      "二次汇总/资源二次汇总配置.xml:5:5: warning: rule without variables never matches",
      "二次汇总/资源二次汇总配置.xml:6:5: warning: an empty piece of \"变量\" makes the rule "
      "match every text"}},
    {"classification-repeated-id",
     {"材机分类/材机分类配置.xmdx:8:5: warning: classification ID \"0001\" is used again (first "
      "at line 5); searches return the first in pre-order",
      "材机分类/材机分类配置.xmdx:10:5: warning: classification ID \"0001\" is used again (first "
      "at line 5); searches return the first in pre-order"}},
    {"classification-repeated-code",
     {"材机分类/材机分类配置.xmdx:10:5: warning: category code \"A\" repeats line 9; its "
      "classification ID replaces the earlier one"}},
    {"classification-unknown-id",
     {"材机分类/材机分类配置.xmdx:4:5: warning: category entry names ID \"ROOT\" that the catalog "
      "does not hold",
      "材机分类/材机分类配置.xmdx:6:5: warning: category entry names ID \"0101 \" that the "
      "catalog does not hold",
      "材机分类/材机分类配置.xmdx:7:5: warning: category entry names ID \"\" that the catalog does "
      "not hold",
      "材机分类/材机分类配置.xmdx:8:5: warning: category entry names ID \"0102\" that the catalog "
      "does not hold",
      "材机分类/材机分类配置.xmdx:17:3: warning: \"Catalog\" repeats line 12 and is ignored",
      "材机分类/材机分类配置.xmdx:20:3: warning: \"Category\" repeats line 3 and is ignored"}},
};

TEST(CheckTablesTwoClassificationSummaryTest, EachFixtureReportsItsProblems) {
    for (const FixtureCase& c : kFixtureCases) {
        // Each case gets a fresh root, so no file of one fixture can influence the next.
        const FixtureCopy fixture(c.kind);
        const ToolResult result = Check(fixture.Root());
        // The exit code covers the whole root, including files that the fixture lacks, while the
        // comparison below looks only at the files it holds.
        EXPECT_EQ(result.exitCode, 1) << c.kind << ": " << result.err;
        EXPECT_EQ(LinesAbout(fixture.Root(), result, fixture.HeldFiles()), c.lines) << c.kind;
    }
}

// The positions of an XMDX file are those of its dump: the classification
// sources of the fixtures are written as `xmdx dump` prints them, so the
// lines expected above are lines of the dump.
TEST(CheckTablesTwoClassificationSummaryTest, ClassificationSourcesAreLaidOutAsTheirDump) {
    for (const FixtureCase& c : kFixtureCases) {
        const fs::path source = kFixtures / c.kind / kClassificationSource;
        if (!fs::exists(source))
            continue;
        const std::string xml = ReadFile(source);
        // Compiling and dumping must give back every byte, indentation and line ends included. A
        // source laid out differently would put its elements on other lines than the dump, and the
        // expected positions would no longer be those seen in the source.
        EXPECT_EQ(DumpXmdx(CompileXmdx(xml)), xml) << c.kind;
    }
}

// Used in place, without a FixtureCopy, because this folder already holds the compiled XMDX file
// beside its source.
const fs::path kBrokenConfig = fs::path(KASYS_SOURCE_DIR) / "examples/broken-config";

// The broken sample folder holds one example of each kind of problem.
TEST(CheckTablesTwoClassificationSummaryTest, BrokenSampleShowsEachExample) {
    const ToolResult result = Check(kBrokenConfig);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    const std::string xmdx = kClassificationFile;
    const std::string findOrder = "基本配置/资源检索顺序配置.xml";
    const std::string prefixes = "基本配置/标准定额编号前缀.xml";
    const std::string sort = "基本配置/排序配置.xml";
    const std::string summary = "二次汇总/资源二次汇总配置.xml";
    // Columns count characters, not bytes. The <资源类型> at 16:3 has its attribute at 16:9: one
    // column for "<", four for the name and one for the space, where UTF-8 bytes would give 17.
    // Two problems of one element share its position, as at 15:5 of the XMDX file, and a note on
    // an attribute points at the attribute itself.
    const std::vector<std::string> expected = {
        xmdx +
            ":6:7: warning: classification ID \"0101\" is used again (first at line 5); "
            "searches return the first in pre-order",
        xmdx + ":9:7: warning: \"480元\" is not a number; it is read as 480",
        xmdx +
            ":15:5: warning: category code \"02010001\" repeats line 14; its classification "
            "ID replaces the earlier one",
        xmdx + ":15:5: warning: category entry names ID \"0202\" that the catalog does not hold",
        xmdx + ":17:3: warning: element other than \"Catalog\" and \"Category\" is ignored",
        findOrder + ":7:7: warning: <资源库> without \"Name\": ignored",
        findOrder + ":9:5: warning: unknown specialty \"建筑\": its rows are ignored",
        findOrder + ":12:5: warning: group \"土建\" repeats the group of line 5 and replaces it",
        findOrder + ":16:3: warning: <资源类型> without \"Type\": its rows are ignored",
        findOrder + ":16:9: note: attribute \"Name\" is not read",
        findOrder +
            ":21:3: warning: resource type \"人工\" is never looked up: search orders are "
            "kept for \"材料\", \"定额\" and \"清单\"",
        prefixes +
            ":4:3: warning: prefix \"A10\" never matches: codes are judged by their first "
            "2 characters",
        prefixes + ":5:3: warning: <前缀> without \"Name\": ignored",
        sort + ":3:3: warning: unknown resource type \"机具\"",
        sort +
            ":7:5: warning: key \"人材机汇总\" repeats line 5; its value replaces the earlier "
            "one",
        sort + ":9:3: warning: \"SortOrder\" repeats line 4 and is ignored",
        "基本配置/关联库规则配置.xml:5:3: warning: <规则> without \"ResLib\": ignored",
        "基本配置/关联库规则配置.xml:6:3: warning: <规则> names no library in \"DesLib\": "
        "ignored",
        summary + ":5:5: warning: unknown calculation module \"人材机\"",
        summary + ":5:5: warning: \"0.35元\" is not a number; it is read as 0.35",
        summary + ":6:5: warning: rule without variables never matches",
        summary + ":8:3: warning: <模板> without \"模板类型\": its rows are ignored",
        summary + ":8:7: note: attribute \"类型\" is not read",
        "二次汇总/人工二次汇总配置.xml:0:0: note: file not found; the loader reads no entries"};
    // Passes the full list instead of the files present, so that the note about the absent last
    // file is part of the comparison.
    EXPECT_EQ(LinesAbout(kBrokenConfig, result, kCheckedFiles), expected);
}

// The XMDX file of the broken sample is the compiled form of the XML beside
// it, which is laid out as its dump.
TEST(CheckTablesTwoClassificationSummaryTest, BrokenSampleClassificationIsItsSourceCompiled) {
    const std::string xml = ReadFile(kBrokenConfig / kClassificationSource);
    const std::string compiled = CompileXmdx(xml);
    // Holds the stored file to the default version 2 form, byte for byte. After a change to the
    // XML, the XMDX file has to be compiled again or this fails.
    EXPECT_EQ(ReadFile(kBrokenConfig / kClassificationFile), compiled);
    EXPECT_EQ(DumpXmdx(compiled), xml);
}

// Both versions of the form give the same reports, at the same lines of the dump.
TEST(CheckTablesTwoClassificationSummaryTest, BothFormVersionsReportTheSame) {
    const std::string xml = ReadFile(kBrokenConfig / kClassificationSource);
    std::vector<std::vector<std::string>> lines;
    for (const std::uint16_t version :
         {loom::access::CXmdxWriter::kVersion1, loom::access::CXmdxWriter::kVersion2}) {
        // The root holds nothing but the classification file; lines about the other, absent files
        // are filtered out by LinesAbout.
        const TempDir root;
        const fs::path file = root.path() / kClassificationFile;
        fs::create_directories(file.parent_path());
        WriteFile(file, CompileXmdx(xml, version));
        lines.push_back(LinesAbout(root.path(), Check(root.path()), {kClassificationFile}));
    }
    // The same five lines that the broken sample shows for this file, at 6:7, 9:7, 15:5 twice and
    // 17:3. The count also keeps two empty lists from passing as equal.
    EXPECT_EQ(lines[0].size(), 5u);
    EXPECT_EQ(lines[0], lines[1]);
}

// Elements that `xmdx dump` cannot write so that it compiles back are named
// at their lines of the dump, in the parts the classification reads and in
// those it ignores.
TEST(CheckTablesTwoClassificationSummaryTest, ClassificationNamesElementsThatDumpRefuses) {
    // Built with the writer instead of CompileXmdx, because XML text cannot carry U+0000, a lone
    // surrogate or an element named "1x". The number given to BeginElement is the count of child
    // elements that follow, so it must be changed along with them: 3 for the root's Catalog,
    // Category and "1x".
    loom::access::CXmdxWriter writer;
    writer.BeginElement("Root", 3);
    writer.BeginElement(names::kCatalogElement, 1);
    writer.AddAttribute(names::kNameAttr, u"c");
    writer.BeginElement("Item", 0);
    writer.AddAttribute(names::kClassifyIdAttr, u"01");
    // The length 3 is given explicitly; without it the string would end at the zero character and
    // hold just "a", which can be dumped.
    writer.AddAttribute(names::kNameAttr, std::u16string(u"a\0b", 3));
    writer.EndElement();
    writer.EndElement();
    writer.BeginElement(names::kCategoryElement, 2);
    // The entry with code "A" is the valid neighbour: it takes up a line of the dump but must give
    // no report. The second code is half of a surrogate pair standing alone.
    for (const std::u16string code : {u"A", u"\xD800"}) {
        writer.BeginElement("Entry", 0);
        writer.AddAttribute(names::kCodeAttr, code);
        writer.AddAttribute(names::kClassifyIdAttr, u"01");
        writer.EndElement();
    }
    writer.EndElement();
    // This element is wrong in two ways, ignored by the classification and impossible to dump, so
    // two lines are expected at its one position.
    writer.BeginElement("1x", 0);
    writer.EndElement();
    writer.EndElement();
    const std::vector<std::uint8_t> bytes = writer.Finish();
    const TempDir root;
    const fs::path file = root.path() / kClassificationFile;
    fs::create_directories(file.parent_path());
    WriteFile(file, std::string(bytes.begin(), bytes.end()));
    const std::string at = kClassificationFile + ":";
    EXPECT_EQ(
        LinesAbout(root.path(), Check(root.path()), {kClassificationFile}),
        (std::vector<std::string>{
            at + "4:5: warning: xmdx dump refuses the element: attribute \"名称\" holds U+0000, "
                 "which XML 1.0 does not allow",
            at + "8:5: warning: xmdx dump refuses the element: attribute \"编号\" holds U+D800 (a "
                 "lone surrogate), which XML 1.0 does not allow",
            at + "10:3: warning: element other than \"Catalog\" and \"Category\" is ignored",
            at + "10:3: warning: xmdx dump refuses the element: the element name \"1x\" is not an "
                 "XML name: U+0031 cannot be character 1 of a name"}));
}

// `prepare` receives the path of the classification file in an empty root and brings about the
// state to test; `line` is the one line the check must then print about that file.
struct FileStateCase {
    const char* label;
    std::function<void(const fs::path& file)> prepare;
    std::string line;
};

TEST(CheckTablesTwoClassificationSummaryTest, ClassificationFileThatCannotBeRead) {
    const auto inFolder = [](const std::string& bytes) {
        // Captures the bytes by value, because the returned function runs later, when the argument
        // it was made from may be gone.
        return [bytes](const fs::path& file) {
            fs::create_directories(file.parent_path());
            WriteFile(file, bytes);
        };
    };
    // A document cut short: the root record ends past the file. In version 1
    // the root record is at offset 16; in version 2 at 47, after the names.
    const std::string xml = "<材机分类配置><Catalog/><Category/></材机分类配置>";
    const std::string whole = CompileXmdx(xml, loom::access::CXmdxWriter::kVersion1);
    // The root record still states its end as the full size, so the message names whole.size() as
    // lying beyond cut.size(), which is 8 less. The expected text is put together from these sizes
    // and stays right if the compiled length changes.
    const std::string cut = whole.substr(0, whole.size() - 8);
    const std::string compact = CompileXmdx(xml);
    const std::string compactCut = compact.substr(0, compact.size() - 8);
    const std::string at = kClassificationFile + ":0:0: ";
    // The first two cases differ only in the parent folder: if it is missing the result is an
    // error, if only the file is missing it is a note. "Folder" makes a directory at the file's
    // own path, so opening it fails. "XMDX\x01" is the four letters and one more byte, hence "5 of
    // 16 bytes".
    const std::vector<FileStateCase> cases = {
        {"MissingFolder", [](const fs::path&) {},
         at + "error: file not found and its folder does not exist: the loader raises "
              "\"材机分类配置无法获取。\""},
        {"MissingFile", [](const fs::path& file) { fs::create_directories(file.parent_path()); },
         at + "note: file not found; the loader creates it empty and reads no entries"},
        {"Folder", [](const fs::path& file) { fs::create_directories(file); },
         at + "error: cannot be opened (Is a directory): the loader raises "
              "\"材机分类配置无法获取。\""},
        {"Empty", inFolder(""), at + "note: file is empty; the loader reads no entries"},
        {"TruncatedHeader", inFolder("XMDX\x01"),
         at + "error: not a valid XMDX document: header is truncated: 5 of 16 bytes (at offset 0)"},
        {"NotXmdx", inFolder("<材机分类配置/>\n"),
         at + "error: not a valid XMDX document: not an XMDX document (no \"XMDX\" magic) (at "
              "offset 0)"},
        {"TruncatedDocument", inFolder(cut),
         at + "error: not a valid XMDX document: element end " + std::to_string(whole.size()) +
             " lies outside its allowed extent 32.." + std::to_string(cut.size()) +
             " (at offset 16)"},
        {"TruncatedCompactDocument", inFolder(compactCut),
         at + "error: not a valid XMDX document: element end " + std::to_string(compact.size()) +
             " lies outside its allowed extent 48.." + std::to_string(compactCut.size()) +
             " (at offset 47)"},
    };
    for (const FileStateCase& c : cases) {
        const TempDir root;
        const fs::path file = root.path() / kClassificationFile;
        c.prepare(file);
        // Taken after `prepare` and before the check. For a path that does not exist, status()
        // returns the type not_found and does not throw, so the missing cases can be compared like
        // the others.
        const fs::file_status before = fs::status(file);
        const ToolResult result = Check(root.path());
        EXPECT_EQ(LinesAbout(root.path(), result, {kClassificationFile}),
                  std::vector<std::string>{c.line})
            << c.label;
        // The checker never creates or changes the file.
        EXPECT_EQ(fs::status(file).type(), before.type()) << c.label;
    }
}

// Writes a catalog of `depth` nested items; the first and the deepest have
// the same classification ID.
std::string DeepCatalog(std::uint32_t depth) {
    // `depth` must be at least 1, because the catalog announces one child, and at least 2 for the
    // ID to occur twice. Writing in a loop keeps the call depth constant however deep the nesting
    // is.
    loom::access::CXmdxWriter writer;
    writer.BeginElement("root", 1);
    writer.BeginElement(names::kCatalogElement, 1);
    for (std::uint32_t level = 1; level <= depth; ++level) {
        // Every item announces one child except the deepest, which announces none.
        writer.BeginElement("I", level < depth ? 1 : 0);
        if (level == 1 || level == depth)
            writer.AddAttribute(names::kClassifyIdAttr, u"X");
    }
    // Closes the items and, with the 2 added, the catalog and the root; elements still open would
    // leave the document unfinished.
    for (std::uint32_t level = 0; level < depth + 2; ++level)
        writer.EndElement();
    return AsText(writer.Finish());
}

TEST(CheckTablesTwoClassificationSummaryTest, MillionLevelCatalogIsCheckedToTheBottom) {
    const TempDir root;
    fs::create_directories(root.path() / "材机分类");
    WriteFile(root.path() / kClassificationFile, DeepCatalog(1000000));
    const ToolResult result = Check(root.path());
    // Item k stands on dump line 3 + k; the dump indents no deeper than 32 levels.
    EXPECT_EQ(LinesAbout(root.path(), result, {kClassificationFile}),
              std::vector<std::string>{kClassificationFile +
                                       ":1000003:65: warning: classification ID \"X\" is used "
                                       "again (first at line 4); searches return the first in "
                                       "pre-order"});
}

}  // namespace
}  // namespace kasys::test
