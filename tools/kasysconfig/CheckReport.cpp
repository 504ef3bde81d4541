#include "tools/kasysconfig/CheckReport.h"

#include <loom/commkit/FileToolkit.h>

#include <algorithm>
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
    return "error";
}

std::string ShownPath(const CString& path) {
    const std::string system = loom::commkit::CFileToolkit::ToSystemPath(path);
    std::string shown;
    shown.reserve(system.size());
    for (const char c : system) {
        if (c == '/' && !shown.empty() && shown.back() == '/')
            continue;
        shown += c;
    }
    return shown;
}

void CheckReport::AddFile(const CString& path) {
    files_.push_back(path);
}

void CheckReport::Add(CheckSeverity severity, const CString& file, int line, int column,
                      std::string message) {
    problems_.push_back(CheckProblem{file, line, column, severity, std::move(message)});
}

void CheckReport::Add(CheckSeverity severity, const CString& file,
                      const loom::access::CXmlElement& at, std::string message) {
    Add(severity, file, at.GetSourceLine(), at.GetSourceColumn(), std::move(message));
}

std::string CheckReport::Text() const {
    std::string text;
    for (const CheckProblem& problem : problems_) {
        text += ShownPath(problem.file) + ":" + std::to_string(problem.line) + ":" +
                std::to_string(problem.column) + ": " + SeverityText(problem.severity) + ": " +
                problem.message + "\n";
    }
    return text;
}

Json CheckReport::ToJson() const {
    Json files = Json::MakeArray();
    for (const CString& file : files_)
        files.Append(ShownPath(file));
    Json problems = Json::MakeArray();
    for (const CheckProblem& problem : problems_) {
        Json entry = Json::MakeObject();
        entry.Set("file", ShownPath(problem.file));
        entry.Set("line", problem.line);
        entry.Set("column", problem.column);
        entry.Set("severity", SeverityText(problem.severity));
        entry.Set("message", problem.message);
        problems.Append(std::move(entry));
    }
    Json report = Json::MakeObject();
    report.Set("files", std::move(files));
    report.Set("problems", std::move(problems));
    return report;
}

int CheckReport::ExitStatus() const {
    const bool serious = std::any_of(
        problems_.begin(), problems_.end(),
        [](const CheckProblem& problem) { return problem.severity != CheckSeverity::kNote; });
    return serious ? 1 : 0;
}

}  // namespace kasys::tool
