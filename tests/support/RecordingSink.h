#pragma once

// A diagnostic sink for tests: keeps every report, with the places of XML
// elements worked out at once and the earlier element's line put into the
// message.

#include <loom/access/XmlDocument.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "loading/Diagnostics.h"

namespace kasys::test {

struct RecordedReport {
    std::string file;  // UTF-8, as opened
    loading::Severity severity;
    int line = 0;  // of an XML element or a parser position; 0 otherwise
    int column = 0;
    std::optional<loading::XmdxPlace> place;    // of a classification element
    std::optional<loading::XmdxPlace> earlier;  // of the earlier classification element
    std::string message;                        // with the earlier XML element's line put in
};

class RecordingSink : public loading::DiagnosticSink {
public:
    void OpenFile(const CString& path) override {
        file_ = path.ToUtf8();
        files.push_back(file_);
    }

    void Report(loading::Severity severity, const loading::Subject& at,
                const loading::Subject& earlier,
                loading::FunctionRef<loading::Message()> message) override {
        RecordedReport report;
        report.file = file_;
        report.severity = severity;
        PlaceOf(at, report.line, report.column, report.place);
        int earlierLine = 0;
        int earlierColumn = 0;
        PlaceOf(earlier, earlierLine, earlierColumn, report.earlier);
        loading::Message text = message();
        if (text.earlierLineAt != std::string::npos)
            text.text.insert(text.earlierLineAt, std::to_string(earlierLine));
        report.message = std::move(text.text);
        reports.push_back(std::move(report));
    }

    // The messages, in the order reported.
    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        for (const RecordedReport& report : reports)
            messages.push_back(report.message);
        return messages;
    }

    std::vector<std::string> files;
    std::vector<RecordedReport> reports;

private:
    static void PlaceOf(const loading::Subject& subject, int& line, int& column,
                        std::optional<loading::XmdxPlace>& place) {
        if (const auto* element = std::get_if<const loom::access::CXmlElement*>(&subject)) {
            line = (*element)->GetSourceLine();
            column = (*element)->GetSourceColumn();
        } else if (const auto* position = std::get_if<loading::TextPosition>(&subject)) {
            line = position->line;
            column = position->column;
        } else if (const auto* xmdx = std::get_if<loading::XmdxPlace>(&subject)) {
            place = *xmdx;
        }
    }

    std::string file_;
};

}  // namespace kasys::test
