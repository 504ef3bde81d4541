#pragma once

// One XML configuration file of `kasysconfig check`, loaded as its loader
// loads it. Missing, unreadable, empty, not well-formed and wrongly encoded
// files are reported on construction; Root() is then null.

#include <atl/CString.h>
#include <loom/access/XmlDocument.h>

#include <string>

#include "tools/kasysconfig/CheckReport.h"

namespace kasys::tool {

class CheckedXmlFile {
public:
    // How a missing file is reported: a note where the loader reads no
    // entries, an error where it raises.
    enum class IfMissing { kNote, kError };

    // Adds `path` to the report and loads it with CXmlDocument::LoadFile
    // (DOC_FORMAT_AUTO). Never writes to the file.
    CheckedXmlFile(CheckReport& report, CString path, IfMissing ifMissing);
    CheckedXmlFile(const CheckedXmlFile&) = delete;
    CheckedXmlFile& operator=(const CheckedXmlFile&) = delete;

    // The root element; null when the file could not be loaded.
    loom::access::CXmlElement* Root();
    const CString& Path() const { return path_; }

    // A warning at the start tag of `at`.
    void Warn(const loom::access::CXmlElement& at, std::string message);

private:
    bool Load(IfMissing ifMissing);
    void ReportLoadFailure();
    void Error(int line, int column, std::string message);

    CheckReport& report_;
    CString path_;
    loom::access::CXmlDocument document_;
    bool loaded_ = false;
};

}  // namespace kasys::tool
