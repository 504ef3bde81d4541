// xmdx compile IN.xml OUT.xmdx   writes the XMDX form of an XML document
// xmdx dump IN.xmdx              prints an XMDX document as UTF-8 XML
//
// Exit status: 0 done, 1 the input could not be read or converted or the output
// not written, 2 wrong use.

#include <sys/stat.h>

#include <atl/CString.h>
#include <loom/Exception.h>
#include <loom/access/XmdxConverter.h>
#include <loom/access/XmdxDocumentReader.h>
#include <loom/access/XmdxFileDataReadStream.h>
#include <loom/access/XmlDocument.h>
#include <loom/commkit/AtomicFileWriter.h>
#include <loom/commkit/FileToolkit.h>
#include <loom/commkit/RegularFile.h>
#include <CLI/CLI.hpp>

#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/cli/BashCompletion.h"
#include "tools/cli/CommandLine.h"
#include "tools/cli/ManualPage.h"
#include "tools/cli/TerminalProgress.h"
#include "tools/cli/ValueCompletion.h"

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr const char* kDescription =
    "Converts between XML and XMDX, the compact document form in which the\n"
    "application keeps its material and machine classification\n"
    "(材机分类/材机分类配置.xmdx): compile writes the XMDX form of an XML\n"
    "document, dump prints an XMDX document as UTF-8 XML, one element a line.";

constexpr const char* kExitStatus =
    "Exit status: 0 done, 1 the input could not be read or converted or the\n"
    "output not written, 2 usage error.";
constexpr const char* kFooter = "\n\nRun \"xmdx COMMAND --help\" for the arguments of a command.";

constexpr const char* kUnwritableOutput = "standard output cannot be written";

// What the manual page says beyond the help.
const kasys::cli::ManualText kManual{
    "convert between XML and the XMDX document form",
    {},
    {{"xmdx dump 材机分类/材机分类配置.xmdx", "the classification file as indented XML"},
     {"xmdx compile 分类.xml 材机分类/材机分类配置.xmdx",
      "write the XMDX form of the XML document, replacing the file whole"},
     {"xmdx compile --format-version 1 分类.xml 分类.xmdx", "the same in the form's version 1"}},
    {"kasysconfig(1)"}};

// The input could not be read or converted, or the output not written.
[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

// A path of the command line as the file layer and the file system see it:
// "\\" separates folders as "/" does. Messages show it so too.
std::string SystemPath(const std::string& path) {
    return loom::commkit::CFileToolkit::ToSystemPath(CString::FromUtf8(path));
}

// True when both paths name one existing file (same device and inode),
// however they are written: "./f", "d/../f", a symbolic or a hard link.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The document of a compile that is done, never freed: the process ends next,
// and the kernel takes its hundreds of megabytes back with the process at once
// rather than block by block.
loom::access::CXmlDocument* finishedDocument = nullptr;

void Commit(loom::commkit::CAtomicFileWriter& file) {
    if (!file.Commit())
        Fail(file.GetTarget().ToUtf8() + ": " + file.GetError().ToUtf8());
}

void Compile(const std::string& in, const std::string& out, std::uint16_t version,
             kasys::cli::TerminalProgress& progress) {
    if (SameFile(in, out))
        Fail(in + " and " + out + " are the same file: the output would replace the input");
    progress.Show("xmdx: reading " + in);
    auto loaded = std::make_unique<loom::access::CXmlDocument>();
    loom::access::CXmlDocument& document = *loaded;
    if (document.LoadFile(CString::FromUtf8(in), loom::access::DOC_FORMAT_AUTO)) {
        progress.Show("xmdx: converting " + in);
        // Written as it is made; a failure leaves the output as it was.
        loom::commkit::CAtomicFileWriter file(CString::FromUtf8(out));
        loom::access::CXmdxConverter::Compile(*document.GetElementRoot(), file, version);
        progress.Show("xmdx: writing " + out);
        Commit(file);
        finishedDocument = loaded.release();
        return;
    }
    const loom::access::CXmlLoadResult& result = document.GetLoadResult();
    // A text without any element, such as the dump of an empty document, is
    // the empty document: an empty file.
    if (result.noElement) {
        loom::commkit::CAtomicFileWriter file(CString::FromUtf8(out));
        Commit(file);
        return;
    }
    // A file that could not be read at all has no place to name.
    const std::string place = result.line > 0
                                  ? " (line " + std::to_string(result.line) + ", column " +
                                        std::to_string(result.column) + ")"
                                  : "";
    Fail(in + ": " + result.description.ToUtf8() + place);
}

// Writes `text` to standard output; false when it cannot be written whole.
bool PrintOut(const std::string& text) {
    std::cout << text;
    return static_cast<bool>(std::cout.flush());
}

void Dump(const std::string& in, kasys::cli::TerminalProgress& progress) {
    const loom::commkit::CRegularFile file(CString::FromUtf8(in));
    if (!file.IsOpen())
        Fail(in + ": " + file.GetError().ToUtf8());
    progress.Show("xmdx: reading " + in);
    loom::access::CFileDataReadStream stream(file.GetHandle());
    loom::access::CXmdxDocumentReader document(&stream);
    // The text goes out as it is made, perhaps to the same terminal.
    progress.Clear();
    loom::access::CXmdxConverter::Dump(document, std::cout);
    if (!std::cout.flush())
        Fail(kUnwritableOutput);
}

struct Arguments {
    std::string in;
    std::string out;
    std::uint16_t version = loom::access::CXmdxWriter::kVersion2;
};

// The work of the command chosen, once the arguments are read.
using Work = std::function<void(kasys::cli::TerminalProgress&)>;

// A file argument: the empty text names no file.
std::string FileName(const std::string& path) {
    return path.empty() ? "the file name is empty" : "";
}

void AddCommands(CLI::App& app, Arguments& args, Work& work) {
    const CLI::Validator fileName(FileName, "");
    CLI::App* const compile =
        app.add_subcommand("compile", "write the XMDX form of an XML document");
    kasys::cli::SetUpCommand(*compile);
    compile->footer(kExitStatus);
    kasys::cli::CompletesFiles(compile->add_option("IN.xml", args.in, "the XML document"))
        ->required()
        ->check(fileName);
    kasys::cli::CompletesFiles(
        compile->add_option("OUT.xmdx", args.out, "the XMDX file written (replaced whole)"))
        ->required()
        ->check(fileName);
    kasys::cli::OneOf(
        compile->add_option("--format-version", args.version,
                            "the form's major version: 2 (compact, the default) or 1"),
        {"1", "2"})
        ->type_name("1|2");
    compile->callback([&] {
        work = [&](auto& progress) { Compile(args.in, args.out, args.version, progress); };
    });

    CLI::App* const dump = app.add_subcommand("dump", "print an XMDX document as UTF-8 XML");
    kasys::cli::SetUpCommand(*dump);
    dump->footer(kExitStatus);
    kasys::cli::CompletesFiles(dump->add_option("IN.xmdx", args.in, "the XMDX document"))
        ->required()
        ->check(fileName);
    dump->callback([&] { work = [&](auto& progress) { Dump(args.in, progress); }; });
}

int Report(kasys::cli::TerminalProgress& progress, const std::string& message) {
    progress.Clear();
    std::cerr << "xmdx: " << message << "\n";
    return kFailed;
}

// Does the work, with its progress on the terminal; a failure wipes the
// progress before its message.
int Convert(const Work& work, const std::string& in) {
    kasys::cli::TerminalProgress progress(true);
    try {
        work(progress);
        return kDone;
    } catch (const loom::Exception& error) {
        return Report(progress, in + ": " + error.what());
    } catch (const std::runtime_error& error) {
        return Report(progress, error.what());
    }
}

// The help or the version on standard output.
int Answer(const std::string& text) {
    if (PrintOut(text))
        return kDone;
    std::cerr << "xmdx: " << kUnwritableOutput << "\n";
    return kFailed;
}

int Run(const std::vector<std::string>& argv) {
    CLI::App app(kDescription, "xmdx");
    kasys::cli::SetUpProgram(app);
    app.footer(std::string(kExitStatus) + kFooter);
    Arguments args;
    Work work;
    AddCommands(app, args, work);
    try {
        switch (kasys::cli::Parse(app, argv)) {
            case kasys::cli::Request::kHelp:
                return Answer(kasys::cli::HelpOfChosen(app));
            case kasys::cli::Request::kVersion:
                return Answer(kasys::cli::VersionText(app));
            case kasys::cli::Request::kManualPage:
                return Answer(kasys::cli::ManualPage(app, kManual));
            case kasys::cli::Request::kBashCompletion:
                return Answer(kasys::cli::BashCompletion(app));
            case kasys::cli::Request::kRun:
                break;
        }
    } catch (const kasys::cli::UsageError& error) {
        std::cerr << "xmdx: " << error.what() << "\n" << kasys::cli::UsageOfChosen(app);
        return kUsage;
    }
    args.in = SystemPath(args.in);
    args.out = SystemPath(args.out);
    return Convert(work, args.in);
}

}  // namespace

int main(int argc, char** argv) {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
}
