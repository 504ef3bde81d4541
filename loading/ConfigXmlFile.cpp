#include "loading/ConfigXmlFile.h"

#include <sys/stat.h>

#include <loom/commkit/FileToolkit.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "loading/ReportMessages.h"
#include "loading/UnreadAttributes.h"

namespace kasys::loading {
namespace {

using loom::access::CXmlLoadFailure;
using loom::commkit::CFileToolkit;

constexpr std::string_view kUnsupportedEncoding = "unsupported encoding ";

// The errno of looking the file up; 0 when it is there.
int LookUpError(const CString& path) {
    struct stat status {};
    return stat(CFileToolkit::ToSystemPath(path).c_str(), &status) == 0 ? 0 : errno;
}

bool IsEmptyFile(const CString& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(CFileToolkit::ToSystemPath(path), error);
    return !error && size == 0;
}

// The library's account of a failed load, in the reports' words: a file that
// cannot be read, an encoding that it does not read or text that is not valid
// in the encoding (the library's own reason), or text that is not well-formed
// XML (the parser's reason at the line and column of the fault).
void ReportLoadResult(const loom::access::CXmlLoadResult& result, const Reporter& reporter) {
    const std::string reason = result.description.ToUtf8();
    const TextPosition at{result.line, result.column};
    switch (result.failure) {
        case CXmlLoadFailure::kEncoding:
            reporter.Error({}, [&] {
                if (reason.starts_with(kUnsupportedEncoding))
                    return RuledMessage(ReportRule::kUnsupportedEncoding,
                                        "encoding " + reason.substr(kUnsupportedEncoding.size()) +
                                            " is not supported");
                return RuledMessage(ReportRule::kInvalidText, reason);
            });
            return;
        case CXmlLoadFailure::kInvalidText:
            reporter.Error(at, [&] { return RuledMessage(ReportRule::kInvalidText, reason); });
            return;
        case CXmlLoadFailure::kSyntax:
            reporter.Error(at, [&] {
                return RuledMessage(ReportRule::kNotWellFormed, "not well-formed: " + reason);
            });
            return;
        case CXmlLoadFailure::kFile:
        case CXmlLoadFailure::kNone:
            break;
    }
    reporter.Error({}, [&] {
        return RuledMessage(ReportRule::kUnreadableFile, "cannot read file: " + reason);
    });
}

bool IsMissing(int lookUpError) {
    return lookUpError == ENOENT || lookUpError == ENOTDIR;
}

// A file that is there but cannot be looked up (a loop of symbolic links, a
// folder that may not be searched).
void ReportCannotBeOpened(int lookUpError, const Reporter& reporter) {
    reporter.Error({}, [lookUpError] {
        return RuledMessage(ReportRule::kUnopenableFile,
                            std::string("cannot be opened (") + std::strerror(lookUpError) + ")");
    });
}

void ReportFailure(const loom::access::CXmlDocument& document, const CString& path,
                   const Reporter& reporter) {
    const int lookUp = LookUpError(path);
    if (IsMissing(lookUp))
        reporter.Note({}, MissingFileMessage);
    else if (lookUp != 0)
        ReportCannotBeOpened(lookUp, reporter);
    else if (IsEmptyFile(path))
        reporter.Error({}, [] { return RuledMessage(ReportRule::kEmptyFile, "file is empty"); });
    else
        ReportLoadResult(document.GetLoadResult(), reporter);
}

// What the parser read on although it is not well-formed XML 1.0: other XML
// tools refuse such a file.
void ReportWellFormednessFaults(const loom::access::CXmlDocument& document,
                                const Reporter& reporter) {
    for (const loom::access::CXmlFault& fault : document.FindWellFormednessFaults())
        reporter.Warn(TextPosition{fault.line, fault.column},
                      [&fault] { return RuledMessage(ReportRule::kNotXml10, fault.message); });
}

}  // namespace

void ReportRequiredFileAbsent(const CString& path, const Reporter& reporter) {
    reporter.OpenFile(path);
    if (!reporter.HasSink())
        return;
    const int lookUp = LookUpError(path);
    if (lookUp == 0 || IsMissing(lookUp))
        reporter.Error({}, MissingRequiredFileMessage);
    else
        ReportCannotBeOpened(lookUp, reporter);
}

loom::access::CXmlElement* LoadConfigXml(loom::access::CXmlDocument& document, const CString& path,
                                         const Reporter& reporter) {
    reporter.OpenFile(path);
    if (document.LoadFile(path, loom::access::DOC_FORMAT_AUTO)) {
        if (reporter)
            ReportWellFormednessFaults(document, reporter);
        return document.GetElementRoot();
    }
    if (reporter.HasSink())
        ReportFailure(document, path, reporter);
    return nullptr;
}

loom::access::CXmlElement* LoadConfigXml(loom::access::CXmlDocument& document, const CString& path,
                                         const Reporter& reporter, const ElementShape& shape) {
    loom::access::CXmlElement* const root = LoadConfigXml(document, path, reporter);
    ReportUnreadAttributes(reporter, root, shape);
    return root;
}

}  // namespace kasys::loading
