// Check of the material and machine classification: "材机分类配置.xmdx" in the
// folder of "材机分类配置", read as CRCJStructConfig reads it. Positions are
// those of `xmdx dump` (XmdxDumpPositions).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <loom/Exception.h>
#include <loom/access/XmdxDocumentReader.h>
#include <loom/access/XmdxFileDataReadStream.h>
#include <loom/commkit/FileToolkit.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "classification/GbkNames.h"
#include "config/ConfigFileNames.h"
#include "config/ConfigLocation.h"
#include "config/LoaderMessages.h"
#include "tools/kasysconfig/CheckMessages.h"
#include "tools/kasysconfig/ClassificationReading.h"
#include "tools/kasysconfig/FileCheck.h"
#include "tools/kasysconfig/XmdxDumpPositions.h"

namespace kasys::tool {
namespace {

using Finding = ClassificationReading::Finding;
using Kind = ClassificationReading::Kind;

// What the classification throws when it cannot open its file.
const std::string kLoaderRaises =
    "the loader raises \"" + ToUtf8(CString(kasys::config::kClassificationUnavailable)) + "\"";

// Said of a child of the root that the classification does not read. Names
// of an XMDX document are in code page 936; the position tells the element.
const std::string kIgnoredElementMessage =
    std::string("element other than \"") + kasys::classification::kCatalogElement + "\" and \"" +
    kasys::classification::kCategoryElement + "\" is ignored";

// Closes the descriptor it is given.
class OpenFile {
public:
    explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() { close(descriptor_); }

    void* Handle() const {
        return reinterpret_cast<void*>(static_cast<std::intptr_t>(descriptor_));
    }
    bool IsDirectory() const { return S_ISDIR(Status().st_mode); }
    bool IsEmpty() const { return S_ISREG(Status().st_mode) && Status().st_size == 0; }

private:
    // All zero when it cannot be taken.
    struct stat Status() const {
        struct stat status {};
        fstat(descriptor_, &status);
        return status;
    }

    int descriptor_;
};

// The reader's message without the "XMDX: " that starts it.
std::string ReasonOf(const loom::Exception& error) {
    constexpr std::string_view kPrefix = "XMDX: ";
    const std::string_view message = error.what();
    return std::string(message.starts_with(kPrefix) ? message.substr(kPrefix.size()) : message);
}

// The message of a finding, while its document lives; `earlierLine` is where
// the earlier element stands.
std::string MessageOf(const Finding& finding, int earlierLine) {
    const std::string line = std::to_string(earlierLine);
    const CString text = ClassificationReading::TextOf(finding);
    switch (finding.kind) {
        case Kind::kRepeatedClassifyId:
            return "classification ID " + Quoted(text) + " is used again (first at line " + line +
                   "); searches return the first in pre-order";
        case Kind::kNotANumber:
            return NotANumberMessage(text);
        case Kind::kRepeatedCode:
            return "category code " + Quoted(text) + " repeats line " + line +
                   "; its classification ID replaces the earlier one";
        case Kind::kIgnoredRepeat:
            return IgnoredRepeatMessage(text, earlierLine);
        case Kind::kIgnoredElement:
            return kIgnoredElementMessage;
        case Kind::kUnknownClassifyId:
            return "category entry names ID " + Quoted(text) + " that the catalog does not hold";
    }
    return {};
}

class ClassificationFileCheck {
public:
    ClassificationFileCheck(CheckReport& report, CString path)
        : report_(report), path_(std::move(path)) {}

    void Run() {
        report_.AddFile(path_);
        // The loader opens with O_CREAT; the checker never creates the file.
        const std::string system = loom::commkit::CFileToolkit::ToSystemPath(path_);
        const int descriptor = open(system.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            ReportOpenFailure(system, errno);
            return;
        }
        const OpenFile file(descriptor);
        // The loader's open, which may create the file, fails on a folder.
        if (file.IsDirectory()) {
            ReportOpenFailure(system, EISDIR);
            return;
        }
        if (file.IsEmpty()) {
            Add(CheckSeverity::kNote, 0, 0, "file is empty; the loader reads no entries");
            return;
        }
        try {
            Read(file);
        } catch (const loom::Exception& error) {
            Add(CheckSeverity::kError, 0, 0, "not a valid XMDX document: " + ReasonOf(error));
        }
    }

private:
    void ReportOpenFailure(const std::string& system, int error) {
        if (error != ENOENT) {
            Add(CheckSeverity::kError, 0, 0,
                std::string("cannot be opened (") + std::strerror(error) + "): " + kLoaderRaises);
            return;
        }
        std::filesystem::path folder = std::filesystem::path(system).parent_path();
        if (folder.empty())
            folder = ".";
        std::error_code ignored;
        if (!std::filesystem::is_directory(folder, ignored))
            Add(CheckSeverity::kError, 0, 0,
                "file not found and its folder does not exist: " + kLoaderRaises);
        else if (access(folder.c_str(), W_OK | X_OK) != 0)
            Add(CheckSeverity::kError, 0, 0,
                "file not found and cannot be created in its folder: " + kLoaderRaises);
        else
            Add(CheckSeverity::kNote, 0, 0,
                "file not found; the loader creates it empty and reads no entries");
    }

    // Findings are only kept when the whole reading succeeds: where the
    // reader throws, the loader builds nothing.
    void Read(const OpenFile& file) {
        loom::access::CFileDataReadStream stream(file.Handle());
        loom::access::CXmdxDocumentReader document(&stream);
        const ClassificationReading reading(document);
        const std::vector<Finding>& findings = reading.Findings();
        if (findings.empty())
            return;
        std::vector<ClassificationPlace> wanted;
        for (const Finding& finding : findings) {
            wanted.push_back(finding.at);
            if (finding.earlier)
                wanted.push_back(*finding.earlier);
        }
        const XmdxDumpPositions positions(document, std::move(wanted));
        for (const Finding& finding : findings) {
            const XmdxDumpPositions::Position at = positions.Of(finding.at);
            const int earlierLine = finding.earlier ? positions.Of(*finding.earlier).line : 0;
            Add(CheckSeverity::kWarning, at.line, at.column, MessageOf(finding, earlierLine));
        }
    }

    void Add(CheckSeverity severity, int line, int column, std::string message) {
        report_.Add(severity, path_, line, column, std::move(message));
    }

    CheckReport& report_;
    CString path_;
};

void CheckClassification(FileCheckContext& context) {
    const std::optional<CString> path =
        context.File(kasys::config::kClassificationKey, kasys::config::kClassificationFileName);
    if (!path)
        return;
    ClassificationFileCheck(context.report, *path).Run();
}

const FileCheckRegistration kClassification{{0, CheckClassification}};

}  // namespace
}  // namespace kasys::tool
