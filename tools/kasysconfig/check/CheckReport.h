#pragma once

// What `kasysconfig check` found: the files it looked at and the problems in
// them, as lines for editors and CI, as JSON, and as an exit status.

#include <atl/CString.h>
#include <loom/access/XmlDocument.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "loading/Diagnostics.h"
#include "tools/kasysconfig/program/Json.h"

namespace kasys::tool {

using CheckSeverity = loading::Severity;

const char* SeverityText(CheckSeverity severity);

struct CheckProblem {
    CString file;
    int line;    // 1-based; 0 when the problem concerns the whole file
    int column;  // 1-based; 0 when the problem concerns the whole file
    CheckSeverity severity;
    std::string message;  // UTF-8
    loading::ReportRule rule = loading::ReportRule::kUnclassified;
};

// Collects what the loaders report (a diagnostic sink) and gives it as lines,
// JSON and an exit status.
class CheckReport : public loading::DiagnosticSink {
public:
    // Problems listed for one file at most. A file full of repeated rows would
    // otherwise give a report many times the size of the file; the further
    // problems are counted in one warning of the file.
    static constexpr std::size_t kListedPerFile = 1000;

    explicit CheckReport(std::size_t listedPerFile = kListedPerFile)
        : listedPerFile_(listedPerFile) {}

    // Each file looked at, in the order looked at (missing ones too).
    void AddFile(const CString& path);
    void Add(CheckSeverity severity, const CString& file, int line, int column, std::string message,
             loading::ReportRule rule = loading::ReportRule::kUnclassified);

    // The loaders' reports: on the file opened last. Elements of an XML
    // document stand at their start tags; the places of classification
    // elements are worked out by PlaceClassificationReports.
    void OpenFile(const CString& path) override;
    void Report(loading::Severity severity, const loading::Subject& at,
                const loading::Subject& earlier,
                loading::FunctionRef<loading::Message()> message) override;
    // Gives the reports on classification elements the places that
    // `xmdx dump` shows them at, reading each such file once more.
    void PlaceClassificationReports();
    // An error that the loader of the file opened last raised: reported as
    // such unless the loader reported an error of its own.
    void AddRaised(const std::string& message);

    const std::vector<CString>& Files() const { return files_; }
    const std::vector<CheckProblem>& Problems() const { return problems_; }
    // The problems in the order of Text.
    std::vector<const CheckProblem*> InFileOrder() const;

    // One "file:line:column: severity: message" line per problem, control
    // characters written as \xNN (PrintableUtf8); nothing when
    // there is none. Problems come in the order of their files (those of files
    // never added first), and within a file by line and column (whole-file
    // problems first).
    std::string Text() const;
    // {"files": [...], "problems": [{"file", "line", "column", "severity", "message"}...]},
    // the problems in the order of Text.
    Json ToJson() const;
    // 0 when only notes were found, 1 when an error or a warning was.
    int ExitStatus() const;

private:
    struct Tally {
        std::size_t listed = 0;
        std::size_t unlisted = 0;
        std::size_t summary = 0;  // index of the report that counts the unlisted ones
    };

    // A listed report on a classification element, not yet placed.
    struct Unplaced {
        std::size_t problem;  // in problems_
        loading::XmdxPlace at;
        std::optional<loading::XmdxPlace> earlier;
        loading::Message message;
    };

    bool HasError(const CString& file) const;
    // Whether a further problem of `file` is listed; counts it otherwise.
    // Notes and the other problems are listed up to the limit each.
    bool MakeRoom(const CString& file, CheckSeverity severity);
    // The place of `file` in the order of Text: a file that no loader opened
    // (the overrides file of a path that the loaders cannot use) comes first,
    // then the files in the order looked at.
    std::size_t FileIndex(const CString& file) const;

    std::size_t listedPerFile_;
    std::vector<CString> files_;
    std::vector<CheckProblem> problems_;
    std::map<std::pair<CString, bool>, Tally> tallies_;  // by file and whether of notes
    CString openFile_;
    std::map<CString, std::vector<Unplaced>> unplaced_;
};

}  // namespace kasys::tool
