/*
 * Gathers every problem of a check in the one list problems_ and renders it as text, JSON or an
 * exit status. OpenFile sets the file that later Report and AddRaised calls are charged to, and
 * Report and Add pass through MakeRoom, which caps the entries per file. A report on a
 * classification element is listed at once but gets its line and message only in
 * PlaceClassificationReports, so that call comes before any rendering. Tallies and unplaced
 * reports refer to entries by index, so problems_ may only grow at its end.
 */
#include "tools/kasysconfig/check/CheckReport.h"

#include "tools/kasysconfig/program/ShownPath.h"

#include <loom/access/XmdxDumpLines.h>

#include <algorithm>
#include <tuple>
#include <utility>
#include <variant>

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
    // Reached only by a value outside the enumerators.
    return "error";
}

namespace {

struct TextPlace {
    int line = 0;
    int column = 0;
};

// Where a subject of an XML document or a parser's position stands; 0:0 for
// the whole file.
TextPlace PlaceOf(const loading::Subject& subject) {
    // The alternative held is itself a pointer, so get_if yields a pointer to a pointer.
    if (const auto* element = std::get_if<const loom::access::CXmlElement*>(&subject))
        return {(*element)->GetSourceLine(), (*element)->GetSourceColumn()};
    if (const auto* position = std::get_if<loading::TextPosition>(&subject))
        return {position->line, position->column};
    // An XmdxPlace ends here too, as it holds a record number and no line.
    return {};
}

// The message with the earlier element's line where it names one.
std::string WithLine(loading::Message message, int line) {
    if (message.earlierLineAt != std::string::npos)
        message.text.insert(message.earlierLineAt, std::to_string(line));
    // A member of a parameter is not moved implicitly; without std::move the text would be copied.
    return std::move(message.text);
}

}  // namespace

// Repeats are kept: a file opened twice is listed twice, and FileIndex goes by its first entry.
void CheckReport::AddFile(const CString& path) {
    files_.push_back(path);
}

// With a limit of 2, five warnings of one file leave three entries: the two listed ones and a
// summary reading "3 more problems of this file are not listed".
bool CheckReport::MakeRoom(const CString& file, CheckSeverity severity) {
    // Notes are counted apart, so that they never keep a warning or an error
    // from being listed, and their count is a note too.
    const bool note = severity == CheckSeverity::kNote;
    Tally& tally = tallies_[{file, note}];
    if (tally.listed < listedPerFile_) {
        ++tally.listed;
        return true;
    }
    // True for the first unlisted problem only, which creates the summary. It is pushed directly,
    // since going through Add would count the summary itself against the limit.
    if (tally.unlisted++ == 0) {
        tally.summary = problems_.size();
        problems_.push_back(CheckProblem{file, 0, 0,
                                         note ? CheckSeverity::kNote : CheckSeverity::kWarning,
                                         std::string(), loading::ReportRule::kUnlistedProblems});
    }
    // Rewritten for each further problem, so the count is current whenever the report is rendered.
    problems_[tally.summary].message = std::to_string(tally.unlisted) +
                                       (note ? " more notes" : " more problems") +
                                       " of this file are not listed";
    return false;
}

void CheckReport::Add(CheckSeverity severity, const CString& file, int line, int column,
                      std::string message, loading::ReportRule rule) {
    if (MakeRoom(file, severity))
        problems_.push_back(CheckProblem{file, line, column, severity, std::move(message), rule});
}

void CheckReport::OpenFile(const CString& path) {
    AddFile(path);
    openFile_ = path;
}

void CheckReport::Report(loading::Severity severity, const loading::Subject& at,
                         const loading::Subject& earlier,
                         loading::FunctionRef<loading::Message()> message) {
    // Must come before the entry is appended, as it may append a summary itself. A refused report
    // returns without its message ever being built.
    if (!MakeRoom(openFile_, severity))
        return;
    // The reference holds only until the next append to problems_, which may move the entries.
    CheckProblem& problem = problems_.emplace_back(CheckProblem{openFile_, 0, 0, severity, {}});
    loading::Message text = message();
    problem.rule = text.rule;
    // Only the index of the entry is kept for later; until it is placed, the entry stands at 0:0
    // with an empty message.
    if (const auto* place = std::get_if<loading::XmdxPlace>(&at)) {
        const auto* earlierPlace = std::get_if<loading::XmdxPlace>(&earlier);
        unplaced_[openFile_].push_back({problems_.size() - 1, *place,
                                        earlierPlace ? std::optional(*earlierPlace) : std::nullopt,
                                        std::move(text)});
        return;
    }
    const TextPlace place = PlaceOf(at);
    problem.line = place.line;
    problem.column = place.column;
    problem.message = WithLine(std::move(text), PlaceOf(earlier).line);
}

void CheckReport::PlaceClassificationReports() {
    for (auto& [file, reports] : unplaced_) {
        // The records of the reports and of the earlier elements they name are collected first, so
        // that one pass over the file answers all the lookups below.
        std::vector<std::uint64_t> wanted;
        for (const Unplaced& report : reports) {
            wanted.push_back(report.at.record);
            if (report.earlier)
                wanted.push_back(report.earlier->record);
        }
        const auto positions = loom::access::CXmdxDumpLines::OfFile(file, std::move(wanted));
        for (Unplaced& report : reports) {
            CheckProblem& problem = problems_[report.problem];
            const loom::access::CXmdxDumpLines::Position at =
                positions.Of(report.at.record, report.at.attribute);
            problem.line = at.line;
            problem.column = at.column;
            const int earlierLine = report.earlier ? positions.Of(report.earlier->record).line : 0;
            problem.message = WithLine(std::move(report.message), earlierLine);
        }
    }
    // The messages have been moved out, so a second call must not find these reports again: it
    // would overwrite the finished texts.
    unplaced_.clear();
}

void CheckReport::AddRaised(const std::string& message) {
    if (!HasError(openFile_))
        Add(CheckSeverity::kError, openFile_, 0, 0, "the loader raises \"" + message + "\"",
            loading::ReportRule::kLoaderRaises);
}

bool CheckReport::HasError(const CString& file) const {
    return std::any_of(problems_.begin(), problems_.end(), [&](const CheckProblem& problem) {
        return problem.file == file && problem.severity == CheckSeverity::kError;
    });
}

// Positions count from 1 to leave 0 for a file that was never added: with files A and B, A gives
// 1, B gives 2 and any other file 0.
std::size_t CheckReport::FileIndex(const CString& file) const {
    const auto found = std::find(files_.begin(), files_.end(), file);
    return found == files_.end() ? 0 : static_cast<std::size_t>(found - files_.begin()) + 1;
}

// The pointers lead into problems_ and hold only until another problem is added.
std::vector<const CheckProblem*> CheckReport::InFileOrder() const {
    struct Placed {
        std::size_t file;
        const CheckProblem* problem;
    };
    // The file's index is looked up once per problem here, not in each comparison of the sort,
    // because FileIndex searches linearly.
    std::vector<Placed> placed;
    placed.reserve(problems_.size());
    for (const CheckProblem& problem : problems_)
        placed.push_back({FileIndex(problem.file), &problem});
    // Stable, so problems at the same place keep the order they were reported in. Summaries stand
    // at 0:0 and so precede the located problems of their file.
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
        // What a file holds reaches a terminal escaped: an ESC or a BEL in a
        // group's name would act there instead of being shown.
        text += PrintableUtf8(ShownPath(problem->file)) + ":" + std::to_string(problem->line) +
                ":" + std::to_string(problem->column) + ": " + SeverityText(problem->severity) +
                ": " + PrintableUtf8(problem->message) + "\n";
    }
    return text;
}

// "files" names each file looked at, also those without problems. Messages go in as they are,
// without the escaping that Text applies for terminals.
Json CheckReport::ToJson() const {
    Json files = Json::MakeArray();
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

// The summary of unlisted notes is a note as well, so a file with thousands of notes and nothing
// else still gives 0.
int CheckReport::ExitStatus() const {
    const bool serious = std::any_of(
        problems_.begin(), problems_.end(),
        [](const CheckProblem& problem) { return problem.severity != CheckSeverity::kNote; });
    return serious ? 1 : 0;
}

}  // namespace kasys::tool
