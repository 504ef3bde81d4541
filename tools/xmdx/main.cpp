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
#include <loom/commkit/RegularFile.h>

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

int Usage() {
    std::cerr << "usage: xmdx compile IN.xml OUT.xmdx\n"
                 "       xmdx dump IN.xmdx\n";
    return kUsage;
}

int Fail(const std::string& message) {
    std::cerr << "xmdx: " << message << "\n";
    return kFailed;
}

// True when both paths name one existing file (same device and inode),
// however they are written: "./f", "d/../f", a symbolic or a hard link.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

int WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    loom::commkit::CAtomicFileWriter file(CString::FromUtf8(path));
    file.Write(bytes.data(), bytes.size());
    if (!file.Commit())
        return Fail(file.GetTarget().ToUtf8() + ": " + file.GetError().ToUtf8());
    return kDone;
}

int Compile(const std::string& in, const std::string& out) {
    if (SameFile(in, out))
        return Fail(in + " and " + out + " are the same file: the output would replace the input");
    loom::access::CXmlDocument document;
    if (document.LoadFile(CString::FromUtf8(in), loom::access::DOC_FORMAT_AUTO))
        return WriteFile(out, loom::access::CXmdxConverter::Compile(*document.GetElementRoot()));
    const loom::access::CXmlLoadResult& result = document.GetLoadResult();
    // A text without any element, such as the dump of an empty document, is
    // the empty document: an empty file.
    if (result.noElement)
        return WriteFile(out, {});
    return Fail(in + ": " + result.description.ToUtf8() + " (line " + std::to_string(result.line) +
                ", column " + std::to_string(result.column) + ")");
}

int Dump(const std::string& in) {
    const loom::commkit::CRegularFile file(CString::FromUtf8(in));
    if (!file.IsOpen())
        return Fail(in + ": " + file.GetError().ToUtf8());
    loom::access::CFileDataReadStream stream(file.GetHandle());
    loom::access::CXmdxDocumentReader document(&stream);
    std::cout << loom::access::CXmdxConverter::Dump(document);
    return std::cout.flush() ? kDone : Fail("standard output cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 3 && args[0] == "compile")
            return Compile(args[1], args[2]);
        if (args.size() == 2 && args[0] == "dump")
            return Dump(args[1]);
    } catch (const loom::Exception& error) {
        return Fail(args[1] + ": " + error.what());
    }
    return Usage();
}
