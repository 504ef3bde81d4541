// xmdx compile IN.xml OUT.xmdx   writes the XMDX form of an XML document
// xmdx dump IN.xmdx              prints an XMDX document as UTF-8 XML
//
// Exit status: 0 done, 1 the input could not be read or converted, 2 wrong use.

#include <fcntl.h>
#include <unistd.h>

#include <atl/CString.h>
#include <loom/Exception.h>
#include <loom/access/XmdxConverter.h>
#include <loom/access/XmdxDocumentReader.h>
#include <loom/access/XmdxFileDataReadStream.h>
#include <loom/access/XmlDocument.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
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

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

int Compile(const std::string& in, const std::string& out) {
    loom::access::CXmlDocument document;
    if (!document.LoadFile(CString::FromUtf8(in), loom::access::DOC_FORMAT_AUTO)) {
        const loom::access::CXmlLoadResult& result = document.GetLoadResult();
        return Fail(in + ": " + result.description.ToUtf8() + " (line " +
                    std::to_string(result.line) + ", column " + std::to_string(result.column) +
                    ")");
    }
    const std::vector<std::uint8_t> bytes =
        loom::access::CXmdxConverter::Compile(*document.GetElementRoot());
    if (!WriteFile(out, bytes))
        return Fail(out + ": cannot be written");
    return kDone;
}

int Dump(const std::string& in) {
    const int descriptor = open(in.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return Fail(in + ": cannot be opened");
    std::string text;
    try {
        loom::access::CFileDataReadStream stream(
            reinterpret_cast<void*>(static_cast<std::intptr_t>(descriptor)));
        loom::access::CXmdxDocumentReader document(&stream);
        text = loom::access::CXmdxConverter::Dump(document);
    } catch (...) {
        close(descriptor);
        throw;
    }
    close(descriptor);
    std::cout << text;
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
