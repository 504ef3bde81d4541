#pragma once

// The kinds of report: every report of the loaders and of the check names the
// kind of problem it is, so that tools that read the reports (SARIF readers,
// say) can tell the kinds apart, filter and count them without reading the
// messages. A kind's identifier is part of the check's output: it never
// changes once published (docs/report-rules.md lists them).

#include <string_view>

namespace kasys::loading {

enum class ReportRule {
    // Whole files.
    kMissingFile,          // an optional file is absent: the loader reads no entries
    kMissingRequiredFile,  // a file that the loader needs is absent
    kUncreatableFile,      // absent, and the loader cannot create it
    kUnopenableFile,       // there, but it cannot be opened
    kNotARegularFile,      // the path names a folder or a device
    kEmptyFile,            // the file has no content
    kUnreadableFile,       // it cannot be read through
    kUnsupportedEncoding,  // an encoding the loader does not read
    kInvalidText,          // bytes that are not text in the file's encoding
    kNotWellFormed,        // not well-formed XML: the loader fails
    kNotXml10,             // read all the same, but other XML tools refuse it
    kInvalidXmdx,          // not a valid XMDX document
    kLoaderRaises,         // the loader fails with an error of its own
    kUnlistedProblems,     // problems past the listed ones of a file
    // Content.
    kIgnoredElement,            // an element that the loader does not read
    kIgnoredRepeat,             // a second element where one is read
    kIgnoredGroup,              // a group whose rows no query reaches
    kReplacedGroup,             // a group that replaces an earlier one
    kIgnoredRow,                // a row without its key
    kReplacedValue,             // a row whose value replaces an earlier one
    kNamesNothing,              // a row whose list names nothing that is asked for
    kUnknownValue,              // a text that the application's enumeration does not know
    kNotANumber,                // a text where a number belongs
    kNumberOutOfRange,          // a number beyond the range of a double
    kMisspeltAttribute,         // an attribute no loader reads, close to one it reads
    kUnreadAttribute,           // an attribute no loader reads
    kNeverMatches,              // an entry that no query can match
    kMatchesEverything,         // a rule that matches every text
    kLostAtNextWrite,           // content that the next write of the file drops
    kRepeatedClassificationId,  // a classification ID used again in the catalog
    kRepeatedCategoryCode,      // a category code given again
    kUnknownClassificationId,   // a category entry names an ID the catalog lacks
    kUndumpableElement,         // an XMDX element that xmdx dump cannot write as XML
    // The path table.
    kFolderWithoutSeparator,  // a folder text glued to the file names
    // A report that has not been given a kind of its own; stays last.
    kUnclassified,
};

// "missing-file": the stable identifier of the kind.
std::string_view RuleId(ReportRule rule);
// One sentence that says what the kind is.
std::string_view RuleSummary(ReportRule rule);

}  // namespace kasys::loading
