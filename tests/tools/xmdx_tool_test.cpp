#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TempDir.h"

namespace kasys::test {
namespace {

namespace fs = std::filesystem;

struct XmdxRun {
    int exitCode;
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

class XmdxToolTest : public ::testing::Test {
protected:
    // Runs the built xmdx with `args` (each quoted) and collects its output.
    XmdxRun Xmdx(const std::string& args) {
        const fs::path out = temp_.path() / "stdout";
        const fs::path err = temp_.path() / "stderr";
        const std::string command = Quoted(KASYS_BINARY_DIR "/bin/xmdx") + " " + args + " >" +
                                    Quoted(out.string()) + " 2>" + Quoted(err.string());
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
    }

    TempDir temp_;
};

const std::string kSample = KASYS_SOURCE_DIR "/examples/config/材机分类/材机分类配置";

TEST_F(XmdxToolTest, DumpOfTheSampleCompilesBackToTheSameBytes) {
    const XmdxRun dump = Xmdx("dump " + Quoted(kSample + ".xmdx"));
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_NE(dump.out.find("<分类 分类ID=\"0101\" 名称=\"钢筋\" 单位=\"t\">"), std::string::npos);
    const fs::path xml = temp_.Write("dumped.xml", dump.out);
    const fs::path compiled = temp_.path() / "again.xmdx";
    const XmdxRun compile =
        Xmdx("compile " + Quoted(xml.string()) + " " + Quoted(compiled.string()));
    ASSERT_EQ(compile.exitCode, 0) << compile.err;
    EXPECT_EQ(ReadFile(compiled), ReadFile(kSample + ".xmdx"));
}

TEST_F(XmdxToolTest, NameOutsideCodePage936FailsNamingIt) {
    const fs::path xml = temp_.Write("bad.xml", "<材料><품목 名称=\"x\"/></材料>");
    const XmdxRun run = Xmdx("compile " + Quoted(xml.string()) + " " +
                             Quoted((temp_.path() / "bad.xmdx").string()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("품목"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(temp_.path() / "bad.xmdx"));
}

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

TEST_F(XmdxToolTest, WrongUseIsAUsageError) {
    for (const std::string args : {"", "compile onlyone", "dump a b", "convert a b"}) {
        const XmdxRun run = Xmdx(args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_NE(run.err.find("usage:"), std::string::npos) << args;
    }
}

}  // namespace
}  // namespace kasys::test
