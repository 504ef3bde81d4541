/*
 * Collects the problems of the checked files and renders them as text lines, as JSON and as an
 * exit status. Both Add overloads pass through MakeRoom, which limits how many problems of one
 * file are listed and counts the rest in a single summary entry. Problems are stored as they
 * arrive; Text and ToJson sort them through InFileOrder, where the order of the AddFile calls
 * decides which file comes first.
 */
#include "tools/kasysconfig/CheckReport.h"

#include <loom/commkit/FileToolkit.h>

#include <algorithm>
#include <tuple>
#include <utility>

namespace kasys::tool {

const char* SeverityText(CheckSeverity severity) {
    switch (severity) {
        case CheckSeverity::kNote:
            return "note";
        case CheckSeverity::kWarning:
            return "warning";
        case CheckSeverity::kError:
            return "error";
    }
    // Reached only by a value outside the enumeration, which is then shown as the gravest
    // severity.
    return "error";
}

std::string ShownPath(const CString& path) {
    const std::string system = loom::commkit::CFileToolkit::ToSystemPath(path);
    std::string shown;
    shown.reserve(system.size());
    for (const char c : system) {
        // Drops a slash that follows a slash: "conf//a.xml" is shown as "conf/a.xml". Only the
        // output changes; tallies and file order use the path as given.
        if (c == '/' && !shown.empty() && shown.back() == '/')
            continue;
        shown += c;
    }
    return shown;
}

void CheckReport::AddFile(const CString& path) {
    files_.push_back(path);
}

// Tells whether the caller may store its problem. With a limit of 2 and five problems, the first
// two are listed, the third adds the summary entry, and the fourth and fifth only reword it,
// ending at "3 more problems".
bool CheckReport::MakeRoom(const CString& file) {
    Tally& tally = tallies_[file];
    if (tally.listed < listedPerFile_) {
        ++tally.listed;
        return true;
    }
    if (tally.unlisted++ == 0) {
        // An index rather than a pointer, because later additions may move the elements of
        // problems_.
        tally.summary = problems_.size();
        // Line and column 0 sort the summary ahead of the file's problems that have a position. It
        // is a warning whatever it counts, so ExitStatus is 1 once a file exceeds its limit.
        problems_.push_back(CheckProblem{file, 0, 0, CheckSeverity::kWarning, std::string()});
    }
    problems_[tally.summary].message =
        std::to_string(tally.unlisted) + " more problems of this file are not listed";
    return false;
}

void CheckReport::Add(CheckSeverity severity, const CString& file, int line, int column,
                      std::string message) {
    if (MakeRoom(file))
        problems_.push_back(CheckProblem{file, line, column, severity, std::move(message)});
}

void CheckReport::Add(CheckSeverity severity, const CString& file,
                      const loom::access::CXmlElement& at, std::string message) {
    if (MakeRoom(file))
        problems_.push_back(CheckProblem{file, at.GetSourceLine(), at.GetSourceColumn(), severity,
                                         std::move(message)});
}

// A file that was not added gets files_.size(), which sorts its problems after those of the added
// files.
std::size_t CheckReport::FileIndex(const CString& file) const {
    return static_cast<std::size_t>(std::find(files_.begin(), files_.end(), file) - files_.begin());
}

// The pointers lead into problems_ and hold only until the next Add.
std::vector<const CheckProblem*> CheckReport::InFileOrder() const {
    struct Placed {
        std::size_t file;
        const CheckProblem* problem;
    };
    std::vector<Placed> placed;
    placed.reserve(problems_.size());
    for (const CheckProblem& problem : problems_)
        placed.push_back({FileIndex(problem.file), &problem});
    // Stable, so that problems at the same position stay in the order they were added.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return std::tie(a.file, a.problem->line, a.problem->column) <
               std::tie(b.file, b.problem->line, b.problem->column);
    });
    std::vector<const CheckProblem*> ordered;
    ordered.reserve(placed.size());
    for (const Placed& entry : placed)
        ordered.push_back(entry.problem);
    return ordered;
}

std::string CheckReport::Text() const {
    std::string text;
    for (const CheckProblem* problem : InFileOrder()) {
        text += ShownPath(problem->file) + ":" + std::to_string(problem->line) + ":" +
                std::to_string(problem->column) + ": " + SeverityText(problem->severity) + ": " +
                problem->message + "\n";
    }
    return text;
}

Json CheckReport::ToJson() const {
    Json files = Json::MakeArray();
    // Files without problems are listed too, so that the reader sees what was checked.
    for (const CString& file : files_)
        files.Append(ShownPath(file));
    Json problems = Json::MakeArray();
    for (const CheckProblem* problem : InFileOrder()) {
        Json entry = Json::MakeObject();
        entry.Set("file", ShownPath(problem->file));
        entry.Set("line", problem->line);
        entry.Set("column", problem->column);
        entry.Set("severity", SeverityText(problem->severity));
        entry.Set("message", problem->message);
        problems.Append(std::move(entry));
    }
    Json report = Json::MakeObject();
    report.Set("files", std::move(files));
    report.Set("problems", std::move(problems));
    return report;
}

int CheckReport::ExitStatus() const {
    // Notes alone, or no problems at all, give 0.
    const bool serious = std::any_of(
        problems_.begin(), problems_.end(),
        [](const CheckProblem& problem) { return problem.severity != CheckSeverity::kNote; });
    return serious ? 1 : 0;
}

}  // namespace kasys::tool
