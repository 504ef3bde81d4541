/*
 * Loads one XML file for a check and turns a failure into an entry of the shared CheckReport. The
 * constructor does all the loading, so callers only test Root() for null before they walk the
 * elements and report through Warn. The report is held by reference and must outlive this object.
 */
#include "tools/kasysconfig/CheckedXmlFile.h"

#include <loom/commkit/FileToolkit.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "tools/kasysconfig/LoadFailure.h"

namespace kasys::tool {

using loom::commkit::CFileToolkit;

CheckedXmlFile::CheckedXmlFile(CheckReport& report, CString path, IfMissing ifMissing)
    : report_(report), path_(std::move(path)) {
    report_.AddFile(path_);
    loaded_ = Load(ifMissing);
}

loom::access::CXmlElement* CheckedXmlFile::Root() {
    return loaded_ ? document_.GetElementRoot() : nullptr;
}

void CheckedXmlFile::Warn(const loom::access::CXmlElement& at, std::string message) {
    report_.Add(CheckSeverity::kWarning, path_, at, std::move(message));
}

bool CheckedXmlFile::Load(IfMissing ifMissing) {
    // Tested before loading, since only a missing file may be a mere note; a file that exists but
    // fails to load is an error in either mode.
    if (!CFileToolkit::FileExist(path_)) {
        if (ifMissing == IfMissing::kNote)
            report_.Add(CheckSeverity::kNote, path_, 0, 0,
                        "file not found; the loader reads no entries");
        else
            Error(0, 0, "file not found");
        return false;
    }
    if (document_.LoadFile(path_, loom::access::DOC_FORMAT_AUTO))
        return true;
    ReportLoadFailure();
    return false;
}

void CheckedXmlFile::ReportLoadFailure() {
    std::error_code error;
    // The error code keeps file_size from throwing; if the size cannot be read, the load result
    // below explains the failure.
    const auto size = std::filesystem::file_size(CFileToolkit::ToSystemPath(path_), error);
    if (!error && size == 0) {
        Error(0, 0, "file is empty");
        return;
    }
    // The load result is that of the LoadFile call in Load, so this must run after it.
    const LoadFailure failure = DescribeLoadFailure(document_.GetLoadResult());
    Error(failure.line, failure.column, failure.message);
}

void CheckedXmlFile::Error(int line, int column, std::string message) {
    report_.Add(CheckSeverity::kError, path_, line, column, std::move(message));
}

}  // namespace kasys::tool
