/*
 * Runs the built xmdx program as a separate process and judges it by what a user sees: exit
 * status, both output streams and the files left behind. Most tests write an input into a fresh
 * temporary folder, run compile or dump through a shell, and compare whole files, often by sending
 * one command's result back through the other. Contents that no XML text can produce are built
 * with the library's writer instead, and its reader supplies the offsets expected in messages. The
 * command line tests pass an argument vector to the program without a shell command string.
 * Failures at work are expected to give status 1, wrong usage status 2.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <loom/access/XmdxDocumentReader.h>
#include <loom/access/XmdxElementView.h>
#include <loom/access/XmdxElmReader.h>
#include <loom/access/XmdxMemoryReadStream.h>
#include <loom/access/XmdxWriter.h>

#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"
#include "tests/support/Transcoded.h"

namespace kasys::test {
namespace {

namespace fs = std::filesystem;

struct XmdxRun {
    // The status of the last command the shell ran, or -1 when the shell itself did not exit
    // normally. No test expects -1, so such a run cannot pass.
    int exitCode;
    std::string out;
    std::string err;
};

// Binary mode keeps each byte, which the comparisons of XMDX files need. A file that cannot be
// opened reads as an empty string, so a test that expects empty content must also check that the
// file exists.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Single quotes stop the shell from changing spaces, `$` or backslashes: `sub\..\in.xml` reaches
// the program as written. The text must not contain a single quote, which would end the quoting
// early.
std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// The code page 936 bytes of a UTF-8 text; bytes that are not UTF-8 are kept.
std::string Gbk(const std::string& utf8) {
    return kasys::test::EncodedOrSame(utf8, "GBK");
}

// The test framework builds a new fixture object for each test, so names such as in.xml and
// out.xmdx can be used again in every test without one seeing the files of another.
class XmdxToolTest : public ::testing::Test {
protected:
    // Runs the built xmdx with `args` (each quoted) and collects its output.
    XmdxRun Xmdx(const std::string& args) { return XmdxIn(fs::current_path(), args); }

    // The same, run in the folder `folder`. A run that hangs is stopped after
    // a minute (exit status 124), so that the test fails instead of waiting.
    XmdxRun XmdxIn(const fs::path& folder, const std::string& args) {
        // Both files are used again by each run of the same test, and the shell empties them when
        // it opens them. An XmdxRun therefore holds copies of the contents, so that an earlier
        // result stays valid after a later run.
        const fs::path out = output_.path() / "stdout";
        const fs::path err = output_.path() / "stderr";
        // The shell opens the redirections after the `cd`, so the paths of the program and of the
        // two output files have to be absolute to mean the same in every folder. `args` goes in as
        // it is, since the shell must split it into words; whoever builds it quotes the paths.
        const std::string command = "cd " + Quoted(folder.string()) + " && timeout 60 " +
                                    Quoted(KASYS_BINARY_DIR "/bin/xmdx") + " " + args + " >" +
                                    Quoted(out.string()) + " 2>" + Quoted(err.string());
        const int status = std::system(command.c_str());
        // `timeout` passes on the status of the program it ran, and the shell passes on that of
        // `timeout`, so a normal run yields xmdx's own status. The files are read only now, when
        // the run is over.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
    }

    TempDir temp_;

private:
    TempDir output_;  // the tool's captured output, apart from the files a test looks at
};

// Directory iteration has no set order, so the names are sorted to compare with a fixed list,
// which must itself be in byte order: "out.xmdx" before "out.xmdx.tmp". Folders are listed but not
// entered, and a link counts as an entry of its own.
std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The path without an extension: tests add ".xml" or ".xmdx" to reach the two forms of the same
// sample. A change to one of them needs the same change in the other.
const std::string kSample = KASYS_SOURCE_DIR "/examples/config/材机分类/材机分类配置";

// Compile gets no `--format-version` here, so the equality also holds the default version to the
// one the sample file is stored in.
TEST_F(XmdxToolTest, DumpOfTheSampleCompilesBackToTheSameBytes) {
    const XmdxRun dump = Xmdx("dump " + Quoted(kSample + ".xmdx"));
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    // One element is checked as text first. The round trip alone would also pass if dump and
    // compile shared the same mistake and undid each other's.
    EXPECT_NE(dump.out.find("<分类 分类ID=\"0101\" 名称=\"钢筋\" 单位=\"t\">"), std::string::npos);
    const fs::path xml = temp_.Write("dumped.xml", dump.out);
    const fs::path compiled = temp_.path() / "again.xmdx";
    const XmdxRun compile =
        Xmdx("compile " + Quoted(xml.string()) + " " + Quoted(compiled.string()));
    ASSERT_EQ(compile.exitCode, 0) << compile.err;
    EXPECT_EQ(ReadFile(compiled), ReadFile(kSample + ".xmdx"));
}

// Version 1 on request: the v1 fixture's bytes, and a dump equal to the
// version 2 file's.
TEST_F(XmdxToolTest, CompileWritesVersion1OnRequest) {
    const fs::path compiled = temp_.path() / "v1.xmdx";
    const XmdxRun compile = Xmdx("compile " + Quoted(kSample + ".xml") + " " +
                                 Quoted(compiled.string()) + " --format-version 1");
    ASSERT_EQ(compile.exitCode, 0) << compile.err;
    EXPECT_EQ(
        ReadFile(compiled),
        ReadFile(KASYS_SOURCE_DIR "/tests/classification/fixtures/sample-classification-v1.xmdx"));
    // The dump shows the content and not the version it was stored in, so files of both versions
    // must give the same text.
    EXPECT_EQ(Xmdx("dump " + Quoted(compiled.string())).out,
              Xmdx("dump " + Quoted(kSample + ".xmdx")).out);
}

// Hangul has no place in code page 936, the encoding in which names are stored, so the element
// name cannot be written. The Chinese attribute name beside it can, and the message has to point
// at the right one.
TEST_F(XmdxToolTest, NameOutsideCodePage936FailsNamingIt) {
    const fs::path xml = temp_.Write("bad.xml", "<材料><품목 名称=\"x\"/></材料>");
    const XmdxRun run = Xmdx("compile " + Quoted(xml.string()) + " " +
                             Quoted((temp_.path() / "bad.xmdx").string()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("품목"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(temp_.path() / "bad.xmdx"));
}

// Tens of thousands of attributes of one element convert in time proportional
// to them (a walk from the first attribute for each took seconds here).
TEST_F(XmdxToolTest, ElementOfManyAttributesRoundTrips) {
    std::string attributes;
    // The names must differ, as XML allows an attribute name once in an element; the values repeat
    // from 0 to 6, so a8 holds "1" just as a1 does.
    for (int i = 0; i < 40000; ++i)
        attributes += " a" + std::to_string(i) + "=\"" + std::to_string(i % 7) + "\"";
    const std::string xml = "<材料" + attributes + "/>\n";
    const fs::path source = temp_.Write("many.xml", xml);
    const fs::path compiled = temp_.path() / "many.xmdx";
    const XmdxRun compile =
        Xmdx("compile " + Quoted(source.string()) + " " + Quoted(compiled.string()));
    ASSERT_EQ(compile.exitCode, 0) << compile.err;
    const XmdxRun dump = Xmdx("dump " + Quoted(compiled.string()));
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    // The source is already spelled the way dump writes it: one empty element closed with `/>` and
    // a newline. Only the XML declaration, absent from the source, has to be added for the texts
    // to be equal.
    EXPECT_EQ(dump.out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + xml);
}

// One document in every encoding that the document library reads gives the
// same file.
TEST_F(XmdxToolTest, CompileReadsEveryEncodingAlike) {
    // Holds one of each kind of content: attributes, an escaped value, character data, CDATA, a
    // comment and a processing instruction. Every character must exist in all the encodings below,
    // GB2312 included, or the inputs would no longer be the same document.
    const std::string body =
        "<材料 名称=\"钢筋 HRB400\" 单位=\"吨\">\n  <分类 分类ID=\"0101\" 说明=\"&lt;x&gt;\"/>"
        "文字<![CDATA[c]]><!-- 注释 --><?pi 指令?>\n</材料>\n";
    const auto declared = [&body](const std::string& encoding) {
        return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n" + body;
    };
    // The declared names vary in case on purpose, as encoding names are not case-sensitive. The
    // UTF-16BE input has no declaration at all, so its byte order mark alone tells how to read it.
    const struct {
        const char* what;
        std::string bytes;
    } inputs[] = {
        {"UTF-8 without a declaration", body},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + declared("utf-8")},
        {"UTF-16LE with a mark",
         kasys::test::EncodedOrSame("\uFEFF" + declared("UTF-16"), "UTF-16LE")},
        {"UTF-16BE with a mark", kasys::test::EncodedOrSame("\uFEFF" + body, "UTF-16BE")},
        {"GBK", Gbk(declared("GBK"))},
        {"GB2312", Gbk(declared("gb2312"))},
        {"GB18030", kasys::test::EncodedOrSame(declared("GB18030"), "GB18030")},
    };
    const fs::path reference = temp_.path() / "reference.xmdx";
    const XmdxRun first =
        Xmdx("compile " + Quoted(temp_.Write("utf8.xml", declared("UTF-8")).string()) + " " +
             Quoted(reference.string()));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    for (const auto& [what, bytes] : inputs) {
        const fs::path xml = temp_.Write("in.xml", bytes);
        const fs::path output = temp_.path() / "out.xmdx";
        const XmdxRun run = Xmdx("compile " + Quoted(xml.string()) + " " + Quoted(output.string()));
        // Stops at the first failure. The output path is the same for each input, so after a
        // failed compile the comparison below could read the file of the input before.
        ASSERT_EQ(run.exitCode, 0) << what << ": " << run.err;
        EXPECT_EQ(ReadFile(output), ReadFile(reference)) << what;
    }
}

// Text that is not well-formed in its encoding, or an encoding not read, is
// named with its place, and the output is left as it was.
TEST_F(XmdxToolTest, CompileOfTextThatIsNotWellFormedFailsAtItsPlace) {
    const struct {
        std::string bytes;
        // Lines and columns count from 1, and columns count characters, not bytes. In the GBK case
        // `<` is column 1, the two bytes B2 C4 are one character in column 2, the blank is column
        // 3, and the bad byte FF is column 4. A mismatched end tag is placed at its name: in
        // `</a>` the `a` is column 3. In the last case column 21 is the `>` standing where the
        // quote of `d` should be; the repeated `b` before it is not what gets reported.
        std::string message;
    } cases[] = {
        {"<a>\n  <b x=\"1\">\n</a>", "Start-end tags mismatch (line 3, column 3)"},
        {kasys::test::EncodedOrSame("\uFEFF<a>\n<b>\n<c></b></a>", "UTF-16LE"),
         "Start-end tags mismatch (line 3, column 6)"},
        {"<a>\n<b v=\"\xC3\x28\"/></a>", "invalid UTF-8 byte sequence (line 2, column 8)"},
        {"<?xml version=\"1.0\" encoding=\"GBK\"?>\n<a>\n<\xB2\xC4 \xFF\xFF/></a>",
         "invalid byte sequence in GB18030 text (line 3, column 4)"},
        {"<?xml version=\"1.0\" encoding=\"latin1\"?><a/>",
         "unsupported encoding \"latin1\" (line 1, column 1)"},
        {"<a b=\"1\" b=\"2\"><c d=></c></a>",
         "Error parsing element attribute (line 1, column 21)"},
    };
    for (const auto& [bytes, message] : cases) {
        const fs::path xml = temp_.Write("in.xml", bytes);
        // An output that already exists lets the test tell an untouched file from one that was
        // emptied, rewritten or removed.
        const fs::path output = temp_.Write("out.xmdx", "old");
        const XmdxRun run = Xmdx("compile " + Quoted(xml.string()) + " " + Quoted(output.string()));
        EXPECT_EQ(run.exitCode, 1) << message;
        EXPECT_EQ(run.err, "xmdx: " + xml.string() + ": " + message + "\n");
        EXPECT_EQ(ReadFile(output), "old") << message;
        // Just the two files the test wrote may remain, so a temporary file left by the failed run
        // shows up here.
        EXPECT_EQ(FolderEntries(temp_.path()), (std::vector<std::string>{"in.xml", "out.xmdx"}));
    }
}

// A name found unwritable after many elements were converted: nothing of the
// output file is replaced, and no temporary file is left.
TEST_F(XmdxToolTest, CompileThatFailsOnANameLeavesTheOutputWhole) {
    std::string xml = "<材料>\n";
    for (int i = 0; i < 20000; ++i)
        xml += "<分类 分类ID=\"" + std::to_string(i) + "\" 名称=\"钢筋\"/>\n";
    xml += "<분류/></材料>\n";
    const fs::path source = temp_.Write("in.xml", xml);
    const fs::path output = temp_.Write("out.xmdx", "old");
    const XmdxRun run = Xmdx("compile " + Quoted(source.string()) + " " + Quoted(output.string()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "xmdx: " + source.string() +
                           ": element name \"분류\" (line 20002) cannot be written in code page "
                           "936 (GBK)\n");
    EXPECT_EQ(ReadFile(output), "old");
    EXPECT_EQ(FolderEntries(temp_.path()), (std::vector<std::string>{"in.xml", "out.xmdx"}));
}

// Three ways an input can fail: a file that begins as XMDX but ends within its header, XML whose
// tags do not match, and a file that does not exist. Each is a failure at work, with status 1, and
// not a usage error.
TEST_F(XmdxToolTest, UnreadableInputFails) {
    const fs::path damaged = temp_.Write("damaged.xmdx", "XMDX\x01\x00\x00\x00\x10");
    const XmdxRun dump = Xmdx("dump " + Quoted(damaged.string()));
    EXPECT_EQ(dump.exitCode, 1);
    EXPECT_NE(dump.err.find("header is truncated"), std::string::npos) << dump.err;
    const fs::path xml = temp_.Write("broken.xml", "<a><b></a>");
    EXPECT_EQ(
        Xmdx("compile " + Quoted(xml.string()) + " " + Quoted((temp_.path() / "x.xmdx").string()))
            .exitCode,
        1);
    EXPECT_EQ(Xmdx("dump " + Quoted((temp_.path() / "absent.xmdx").string())).exitCode, 1);
}

// A document of a root and one child, written straight as XMDX, so that it
// may hold what no XML text gives.
struct UndumpableCase {
    // Also becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* what;
    // The names are given in UTF-8, as the message shows them; the test converts them to code page
    // 936 before writing.
    std::string rootName;
    // Written only when `onRoot` is false; an empty name then gives a child whose name is empty,
    // which is a case of its own.
    std::string childName;  // no child when empty and `attrName` is empty
    std::string attrName;   // of the child's attribute, or of the root's
    std::u16string value;   // the attribute's value
    bool onRoot;            // the attribute is the root's
    int line;               // of the refused element in the dump
    std::string reason;
};

// The test framework finds this by the type of its argument, so it must stay in the same namespace
// as the struct. Messages then show the short name in place of the raw contents.
void PrintTo(const UndumpableCase& c, std::ostream* out) {
    *out << c.what;
}

// Names go to the writer as bytes, already in code page 936, and values as UTF-16 units. `c` must
// therefore come with its names converted.
std::string Written(const UndumpableCase& c) {
    loom::access::CXmdxWriter writer;
    // The writer is told the number of children before any child is begun, so the count here and
    // the branch below must both follow `onRoot`.
    writer.BeginElement(c.rootName, c.onRoot ? 0 : 1);
    if (c.onRoot) {
        writer.AddAttribute(c.attrName, c.value);
    } else {
        writer.BeginElement(c.childName, 0);
        writer.AddAttribute(c.attrName, c.value);
        writer.EndElement();
    }
    writer.EndElement();
    const std::vector<std::uint8_t> bytes = writer.Finish();
    return {bytes.begin(), bytes.end()};
}

// The offset of the record of the root (line 2 of the dump) or of its child.
std::uint64_t RecordOnLine(const std::string& bytes, int line) {
    // The offset is looked up by the library's own reader, so the test holds no knowledge of the
    // file layout. The stream, the document and the view live only in this call, and just the
    // number leaves it.
    loom::access::CXmdxMemoryReadStream stream(bytes.data(), bytes.size());
    loom::access::CXmdxDocumentReader document(&stream);
    const loom::access::CXmdxElmReader root(document);
    const loom::access::CXmdxElementView& view = *root.Get()->GetView();
    return line == 2 ? view.Offset() : view.Child(0).Offset();
}

// Texts with a NUL inside are built with an explicit length, since a plain literal would end at
// the NUL. Positions in the reasons count characters: in "材 料" the blank is character 2, although
// the character before it takes two bytes in code page 936.
const std::vector<UndumpableCase> kUndumpable = {
    {"NulInAValue", "材料", "钢筋", "单位", std::u16string(u"t\0x", 3), false, 3,
     "attribute \"单位\" holds U+0000, which XML 1.0 does not allow"},
    {"LoneSurrogate", "材料", "钢筋", "单位", u"t\xD800", false, 3,
     "attribute \"单位\" holds U+D800 (a lone surrogate), which XML 1.0 does not allow"},
    {"ControlCharacter", "材料", "", "a", u"\x01", true, 2,
     "attribute \"a\" holds U+0001, which XML 1.0 does not allow"},
    {"EmptyElementName", "材料", "", "a", u"x", false, 3,
     "the element name is empty, which no XML name is"},
    {"EmptyRootNameWithAttributes", "", "", "a", u"x", true, 2,
     "the element name is empty, which no XML name is"},
    {"EmptyAttributeName", "材料", "钢筋", "", u"x", false, 3,
     "the attribute name is empty, which no XML name is"},
    {"LessThanInAName", "材料", "a<b", "a", u"x", false, 3,
     "the element name \"a<b\" is not an XML name: U+003C cannot be character 2 of a name"},
    {"QuoteInAName", "材料", "钢筋", "a\"b", u"x", false, 3,
     "the attribute name \"a\"b\" is not an XML name: U+0022 cannot be character 2 of a name"},
    {"BlankInAName", "材 料", "钢筋", "a", u"x", false, 2,
     "the element name \"材 料\" is not an XML name: U+0020 cannot be character 2 of a name"},
    {"NulInAName", "材料", "钢筋", std::string("a\0b", 3), u"x", false, 3,
     "the attribute name \"a\\x00b\" is not an XML name: U+0000 cannot be character 2 of a "
     "name"},
    {"DigitFirst", "材料", "1a", "a", u"x", false, 3,
     "the element name \"1a\" is not an XML name: U+0031 cannot be character 1 of a name"},
    {"BytesThatAreNotGbk", "材料", "\x81", "a", u"x", false, 3,
     "the element name holds bytes that are not code page 936 (GBK)"},
};

class XmdxUndumpableTest : public XmdxToolTest,
                           public ::testing::WithParamInterface<UndumpableCase> {};

// What the dump cannot write so that it compiles back is refused, with the
// record's offset, its line in the dump and the reason, and nothing is written.
TEST_P(XmdxUndumpableTest, DumpRefusesNamingTheRecordAndTheReason) {
    const UndumpableCase& c = GetParam();
    // The names of the case in code page 936, as compile would write them.
    UndumpableCase gbk = c;
    // Only the copy is converted; `c` stays in UTF-8 for the expected message. The byte 81 is not
    // UTF-8 and passes through unchanged, which is how that case gets bytes that are no valid name
    // in the file.
    for (std::string* name : {&gbk.rootName, &gbk.childName, &gbk.attrName})
        *name = Gbk(*name);
    const std::string bytes = Written(gbk);
    const fs::path file = temp_.Write("undumpable.xmdx", bytes);
    const XmdxRun dump = Xmdx("dump " + Quoted(file.string()));
    EXPECT_EQ(dump.exitCode, 1);
    EXPECT_EQ(dump.out, "");
    EXPECT_EQ(dump.err,
              "xmdx: " + file.string() + ": XMDX: the element on line " + std::to_string(c.line) +
                  " of the dump cannot be written as XML that compiles back to it: " + c.reason +
                  " (at offset " + std::to_string(RecordOnLine(bytes, c.line)) + ")\n");
}

INSTANTIATE_TEST_SUITE_P(Faults, XmdxUndumpableTest, ::testing::ValuesIn(kUndumpable),
                         [](const auto& info) { return std::string(info.param.what); });

// What XML can hold of the same kinds is written and compiles back to the
// same bytes: a pair of surrogates, U+FFFD, the characters that are escaped,
// names of a colon, a dot, a hyphen and digits after the first character.
TEST_F(XmdxToolTest, DumpOfUnusualButSoundTextsCompilesBack) {
    loom::access::CXmdxWriter writer;
    writer.BeginElement(Gbk("材料:类"), 1);
    // An XML parser turns a plain tab or line break in an attribute value into a blank, so the
    // dump must write these as character references to get them back. The first character lies
    // beyond U+FFFF and takes a surrogate pair, which, unlike a lone surrogate, is allowed. The
    // name is plain ASCII and needs no conversion.
    writer.AddAttribute("_a.b-1", u"\U00020000\uFFFD&<>\"\t\n\r'");
    writer.BeginElement(Gbk("钢筋"), 0);
    // Three separate characters, U+007F, U+0080 and U+00FF. XML 1.0 allows them, unlike the
    // control characters below U+0020 other than tab and line breaks.
    writer.AddAttribute(Gbk("单位"), std::u16string(u"\x7F\x80\xFF"));
    writer.EndElement();
    writer.EndElement();
    const std::vector<std::uint8_t> written = writer.Finish();
    const fs::path file = temp_.Write("sound.xmdx", std::string(written.begin(), written.end()));
    const XmdxRun dump = Xmdx("dump " + Quoted(file.string()));
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const fs::path xml = temp_.Write("sound.xml", dump.out);
    const fs::path again = temp_.path() / "again.xmdx";
    ASSERT_EQ(Xmdx("compile " + Quoted(xml.string()) + " " + Quoted(again.string())).exitCode, 0);
    EXPECT_EQ(ReadFile(again), ReadFile(file));
}

// The output of `xmdx compile in.xml OUTPUT`, spelled in some way that names
// the input file itself.
struct SameFileCase {
    const char* what;
    const char* output;
};

void PrintTo(const SameFileCase& spelling, std::ostream* out) {
    *out << spelling.output;
}

class XmdxSameFileTest : public XmdxToolTest, public ::testing::WithParamInterface<SameFileCase> {};

// The spellings are relative, so the run has to start in the temporary folder. Comparing paths as
// text would miss most of them, and for the hard link even resolved paths differ: only the
// identity of the file shows that both names mean the same one. The case with backslashes expects
// them to be taken as folder separators.
TEST_P(XmdxSameFileTest, CompileRefusesToReplaceItsInput) {
    const std::string xml = "<材料><钢筋 单位=\"t\"/></材料>";
    temp_.Write("in.xml", xml);
    fs::create_directory(temp_.path() / "sub");
    fs::create_symlink("in.xml", temp_.path() / "link.xml");
    fs::create_hard_link(temp_.path() / "in.xml", temp_.path() / "hard.xml");
    // Taken after the folder and both links were made, so that the later comparison shows only
    // what the run itself added or removed.
    const std::vector<std::string> before = FolderEntries(temp_.path());

    const XmdxRun run = XmdxIn(temp_.path(), "compile in.xml " + Quoted(GetParam().output));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("are the same file"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(temp_.path() / "in.xml"), xml);
    EXPECT_EQ(FolderEntries(temp_.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Spellings, XmdxSameFileTest,
                         ::testing::Values(SameFileCase{"SamePath", "in.xml"},
                                           SameFileCase{"DotSlash", "./in.xml"},
                                           SameFileCase{"ThroughAFolder", "sub/../in.xml"},
                                           SameFileCase{"Backslashes", "sub\\..\\in.xml"},
                                           SameFileCase{"SymbolicLink", "link.xml"},
                                           SameFileCase{"HardLink", "hard.xml"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(XmdxToolTest, CompileReplacesTheOutputWithoutTouchingOtherFiles) {
    const fs::path xml = temp_.Write("in.xml", "<材料/>");
    const fs::path output = temp_.Write("out.xmdx", "old");
    // A neighbour with the name a temporary file might well be given. Compile must neither write
    // over it nor remove it on the way to replacing the output.
    temp_.Write("out.xmdx.tmp", "a file of the user's");
    const XmdxRun run = Xmdx("compile " + Quoted(xml.string()) + " " + Quoted(output.string()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(output).substr(0, 4), "XMDX");
    EXPECT_EQ(ReadFile(temp_.path() / "out.xmdx.tmp"), "a file of the user's");
    EXPECT_EQ(FolderEntries(temp_.path()),
              (std::vector<std::string>{"in.xml", "out.xmdx", "out.xmdx.tmp"}));
}

TEST_F(XmdxToolTest, CompileIntoAMissingFolderFailsSayingWhy) {
    const fs::path xml = temp_.Write("in.xml", "<材料/>");
    const fs::path output = temp_.path() / "absent" / "out.xmdx";
    const XmdxRun run = Xmdx("compile " + Quoted(xml.string()) + " " + Quoted(output.string()));
    EXPECT_EQ(run.exitCode, 1);
    // The message must name the output, not the input, and give the system's reason after it.
    EXPECT_NE(run.err.find(output.string() + ": "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("No such file or directory"), std::string::npos) << run.err;
}

// A file of no bytes counts as a document without a root. Its dump must be a text that compile
// takes back as such a document, and not as broken XML.
TEST_F(XmdxToolTest, EmptyDocumentRoundTrips) {
    const fs::path empty = temp_.Write("empty.xmdx", "");
    const XmdxRun dump = Xmdx("dump " + Quoted(empty.string()));
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const fs::path xml = temp_.Write("empty.xml", dump.out);
    // Old content shows that the output is really replaced by an empty file and not just left
    // alone.
    const fs::path again = temp_.Write("again.xmdx", "old content");
    const XmdxRun compile = Xmdx("compile " + Quoted(xml.string()) + " " + Quoted(again.string()));
    ASSERT_EQ(compile.exitCode, 0) << compile.err;
    // Needed before the comparison below, because ReadFile returns an empty string for a missing
    // file as well.
    EXPECT_TRUE(fs::exists(again));
    EXPECT_EQ(ReadFile(again), "");
}

// Texts without an element that are not empty documents: character data
// outside an element, or markup that is not well-formed.
TEST_F(XmdxToolTest, TextWithoutAnElementButWithCharactersIsRefused) {
    for (const std::string text :
         {"<?xml version=\"1.0\"?>\n文字", "&amp;", "<![CDATA[x]]>", "<"}) {
        const fs::path xml = temp_.Write("text.xml", text);
        const fs::path output = temp_.path() / "text.xmdx";
        const XmdxRun run = Xmdx("compile " + Quoted(xml.string()) + " " + Quoted(output.string()));
        EXPECT_EQ(run.exitCode, 1) << text;
        // No earlier round can have left this file, since every text in the list has to be
        // refused.
        EXPECT_FALSE(fs::exists(output)) << text;
    }
}

// Inputs that are not regular files, each refused at once: open() must not
// wait for the writer of a named pipe.
TEST_F(XmdxToolTest, DumpRefusesWhatIsNotARegularFile) {
    // Nobody ever writes to this pipe, so a plain open for reading would block until the time
    // limit, and the run would end with status 124 in place of 1.
    const fs::path fifo = temp_.path() / "pipe.xmdx";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, temp_.path() / "link.xmdx");
    fs::create_directory(temp_.path() / "folder.xmdx");
    // The link leads to the pipe, so the kind of file must be judged by the target and not by the
    // link. /dev/zero would open without waiting but never come to an end.
    for (const fs::path& input :
         {fifo, temp_.path() / "link.xmdx", temp_.path() / "folder.xmdx", fs::path("/dev/zero")}) {
        const XmdxRun run = Xmdx("dump " + Quoted(input.string()));
        EXPECT_EQ(run.exitCode, 1) << input;
        EXPECT_EQ(run.err, "xmdx: " + input.string() + ": not a regular file\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(XmdxToolTest, CompileRefusesAnInputThatIsNotARegularFile) {
    const fs::path fifo = temp_.path() / "pipe.xml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path output = temp_.path() / "out.xmdx";
    const XmdxRun run = Xmdx("compile " + Quoted(fifo.string()) + " " + Quoted(output.string()));
    EXPECT_EQ(run.exitCode, 1);
    // A file that was never read has no line and column to name.
    EXPECT_EQ(run.err, "xmdx: " + fifo.string() + ": not a regular file\n");
    // The output did not exist before, so a refused input must not leave an empty file in its
    // place.
    EXPECT_FALSE(fs::exists(output));
}

TEST(XmdxCommandLine, HelpSaysWhatTheToolDoesAndExitsZero) {
    const ToolResult result = RunProgram({XmdxPath(), "--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_THAT(result.out, testing::StartsWith("usage: xmdx [OPTIONS] COMMAND [ARGS...]\n"));
    EXPECT_THAT(result.out, testing::HasSubstr("Converts between XML and XMDX"));
    // The leading newline and two blanks tie the text to the start of a line in the list of
    // commands, so a mention elsewhere in the help does not satisfy the check.
    EXPECT_THAT(result.out, testing::HasSubstr("\n  compile IN.xml OUT.xmdx "));
    EXPECT_THAT(result.out, testing::HasSubstr("\n  dump IN.xmdx "));
    EXPECT_EQ(result.err, "");

    const ToolResult command = RunProgram({XmdxPath(), "compile", "--help"});
    EXPECT_EQ(command.exitCode, 0);
    EXPECT_THAT(command.out,
                testing::StartsWith(
                    "usage: xmdx [OPTIONS] compile IN.xml OUT.xmdx [--format-version 1|2]\n"));
    // The help of one command must not bring in that of the other.
    EXPECT_THAT(command.out, testing::Not(testing::HasSubstr("dump")));
}

TEST(XmdxCommandLine, VersionIsTheProjects) {
    const ToolResult result = RunProgram({XmdxPath(), "--version"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "xmdx 1.0.0.1\n");
}

// A full disk behind standard output: what was asked for is lost, and the
// program says so.
TEST(XmdxCommandLine, HelpOrVersionThatCannotBeWrittenFails) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                 {"--version"},
                                                 {"dump", "--help"},
                                                 {"compile", "-h"}}) {
        std::vector<std::string> argv = {XmdxPath()};
        argv.insert(argv.end(), args.begin(), args.end());
        // Writes to /dev/full fail for lack of space. Buffered output meets that error only when
        // it is flushed, so the program has to flush and check before it settles its exit status.
        const ToolResult result = RunProgram(argv, ErrorOutput::kPipe, "/dev/full");
        EXPECT_EQ(result.exitCode, 1) << testing::PrintToString(args);
        EXPECT_EQ(result.err, "xmdx: standard output cannot be written\n");
    }
}

// The message names what is wrong, and only the usage of the command concerned
// follows it.
TEST(XmdxCommandLine, UsageErrorNamesTheArgumentAndShowsTheCommandsUsage) {
    const std::string program =
        "usage: xmdx [OPTIONS] COMMAND [ARGS...]\n"
        "Run \"xmdx --help\" for more.\n";
    const std::string compile =
        "usage: xmdx [OPTIONS] compile IN.xml OUT.xmdx [--format-version 1|2]\n"
        "Run \"xmdx compile --help\" for more.\n";
    const std::string dump =
        "usage: xmdx [OPTIONS] dump IN.xmdx\n"
        "Run \"xmdx dump --help\" for more.\n";
    // The full error text is compared, so each case also fixes which usage follows. An argument
    // that is not UTF-8 gets the program's usage even after `dump`, unlike an unknown option
    // there. With `--format-version=` followed by `1`, the value is the empty text after the sign;
    // the next argument is not taken in its place.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "xmdx: no command given\n" + program},
        {{"convert", "a", "b"}, "xmdx: unknown command convert\n" + program},
        {{"compile", "onlyone"}, "xmdx: OUT.xmdx is required\n" + compile},
        {{"compile", "a", "b", "--format-version", "3"},
         "xmdx: --format-version: 3 not in {1,2}\n" + compile},
        {{"compile", "--format-version=", "1", "a", "b"},
         "xmdx: option --format-version needs a value\n" + compile},
        {{"compile", "a", "b", "--format-version="},
         "xmdx: option --format-version needs a value\n" + compile},
        {{"dump", "-n"}, "xmdx: unknown option -n\n" + dump},
        {{"dump", "caf\xE9.xmdx"}, "xmdx: argument \"caf\\xE9.xmdx\" is not UTF-8\n" + program},
        {{"dump", ""}, "xmdx: IN.xmdx: the file name is empty\n" + dump},
        {{"compile", "", "b"}, "xmdx: IN.xml: the file name is empty\n" + compile},
        {{"compile", "a", ""}, "xmdx: OUT.xmdx: the file name is empty\n" + compile},
        {{"dump", "a", "b"}, "xmdx: unexpected argument b\n" + dump},
        {{"dump", "--to", "a"}, "xmdx: unknown option --to\n" + dump},
    };
    for (const auto& [args, err] : cases) {
        std::vector<std::string> argv = {XmdxPath()};
        argv.insert(argv.end(), args.begin(), args.end());
        const ToolResult result = RunProgram(argv);
        // Status 2 sets wrong usage apart from a failure at work, which gives 1, so scripts can
        // tell the two apart.
        EXPECT_EQ(result.exitCode, 2) << err;
        EXPECT_EQ(result.err, err);
        EXPECT_EQ(result.out, "");
    }
}

// The same rule when the arguments come through the shell, the first case being a run with no
// arguments at all. The exact messages are not compared here.
TEST_F(XmdxToolTest, WrongUseIsAUsageError) {
    for (const std::string args : {"", "compile onlyone", "dump a b", "convert a b"}) {
        const XmdxRun run = Xmdx(args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_NE(run.err.find("usage:"), std::string::npos) << args;
    }
}

}  // namespace
}  // namespace kasys::test
