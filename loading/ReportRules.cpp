#include "loading/ReportRules.h"

namespace kasys::loading {

std::string_view RuleId(ReportRule rule) {
    switch (rule) {
        case ReportRule::kMissingFile:
            return "missing-file";
        case ReportRule::kMissingRequiredFile:
            return "missing-required-file";
        case ReportRule::kUncreatableFile:
            return "uncreatable-file";
        case ReportRule::kUnopenableFile:
            return "unopenable-file";
        case ReportRule::kNotARegularFile:
            return "not-a-regular-file";
        case ReportRule::kEmptyFile:
            return "empty-file";
        case ReportRule::kUnreadableFile:
            return "unreadable-file";
        case ReportRule::kUnsupportedEncoding:
            return "unsupported-encoding";
        case ReportRule::kInvalidText:
            return "invalid-text";
        case ReportRule::kNotWellFormed:
            return "not-well-formed";
        case ReportRule::kNotXml10:
            return "not-xml-1.0";
        case ReportRule::kInvalidXmdx:
            return "invalid-xmdx";
        case ReportRule::kLoaderRaises:
            return "loader-raises";
        case ReportRule::kUnlistedProblems:
            return "unlisted-problems";
        case ReportRule::kIgnoredElement:
            return "ignored-element";
        case ReportRule::kIgnoredRepeat:
            return "ignored-repeat";
        case ReportRule::kIgnoredGroup:
            return "ignored-group";
        case ReportRule::kReplacedGroup:
            return "replaced-group";
        case ReportRule::kIgnoredRow:
            return "ignored-row";
        case ReportRule::kReplacedValue:
            return "replaced-value";
        case ReportRule::kNamesNothing:
            return "names-nothing";
        case ReportRule::kUnknownValue:
            return "unknown-value";
        case ReportRule::kNotANumber:
            return "not-a-number";
        case ReportRule::kNumberOutOfRange:
            return "number-out-of-range";
        case ReportRule::kMisspeltAttribute:
            return "misspelt-attribute";
        case ReportRule::kUnreadAttribute:
            return "unread-attribute";
        case ReportRule::kNeverMatches:
            return "never-matches";
        case ReportRule::kMatchesEverything:
            return "matches-everything";
        case ReportRule::kLostAtNextWrite:
            return "lost-at-next-write";
        case ReportRule::kRepeatedClassificationId:
            return "repeated-classification-id";
        case ReportRule::kRepeatedCategoryCode:
            return "repeated-category-code";
        case ReportRule::kUnknownClassificationId:
            return "unknown-classification-id";
        case ReportRule::kUndumpableElement:
            return "undumpable-element";
        case ReportRule::kFolderWithoutSeparator:
            return "folder-without-separator";
        case ReportRule::kUnclassified:
            break;
    }
    return "unclassified";
}

std::string_view RuleSummary(ReportRule rule) {
    switch (rule) {
        case ReportRule::kMissingFile:
            return "An optional file is absent: the loader reads no entries.";
        case ReportRule::kMissingRequiredFile:
            return "A file that the loader needs is absent.";
        case ReportRule::kUncreatableFile:
            return "The file is absent and the loader cannot create it.";
        case ReportRule::kUnopenableFile:
            return "The file is there but cannot be opened.";
        case ReportRule::kNotARegularFile:
            return "The path names something other than a regular file.";
        case ReportRule::kEmptyFile:
            return "The file is empty.";
        case ReportRule::kUnreadableFile:
            return "The file cannot be read.";
        case ReportRule::kUnsupportedEncoding:
            return "The file's encoding is not one that the loader reads.";
        case ReportRule::kInvalidText:
            return "The file holds bytes that are not text in its encoding.";
        case ReportRule::kNotWellFormed:
            return "The file is not well-formed XML: the loader fails.";
        case ReportRule::kNotXml10:
            return "The loader reads the text, but it is not well-formed XML 1.0.";
        case ReportRule::kInvalidXmdx:
            return "The file is not a valid XMDX document.";
        case ReportRule::kLoaderRaises:
            return "The loader fails with an error.";
        case ReportRule::kUnlistedProblems:
            return "The file has more problems than are listed.";
        case ReportRule::kIgnoredElement:
            return "An element that the loader does not read.";
        case ReportRule::kIgnoredRepeat:
            return "A repeated element where the loader reads only the first.";
        case ReportRule::kIgnoredGroup:
            return "A group whose rows the loader ignores or no query reaches.";
        case ReportRule::kReplacedGroup:
            return "A group that replaces an earlier group of the same key.";
        case ReportRule::kIgnoredRow:
            return "A row without its key: the loader ignores it.";
        case ReportRule::kReplacedValue:
            return "A row whose value replaces that of an earlier row of the same key.";
        case ReportRule::kNamesNothing:
            return "A row whose list names nothing that a query asks for.";
        case ReportRule::kUnknownValue:
            return "A text that the application does not know.";
        case ReportRule::kNotANumber:
            return "A text that is not a number where a number belongs.";
        case ReportRule::kNumberOutOfRange:
            return "A number beyond the range of a double: it is read as an infinity.";
        case ReportRule::kMisspeltAttribute:
            return "An attribute that no loader reads, close to the name of one it reads.";
        case ReportRule::kUnreadAttribute:
            return "An attribute that no loader reads.";
        case ReportRule::kNeverMatches:
            return "An entry that no query can match.";
        case ReportRule::kMatchesEverything:
            return "A rule that matches every text.";
        case ReportRule::kLostAtNextWrite:
            return "Content that the next write of the file drops.";
        case ReportRule::kRepeatedClassificationId:
            return "A classification ID used again in the catalog.";
        case ReportRule::kRepeatedCategoryCode:
            return "A category code given again: its classification ID replaces the earlier one.";
        case ReportRule::kUnknownClassificationId:
            return "A category entry names a classification ID that the catalog does not hold.";
        case ReportRule::kUndumpableElement:
            return "An element of the XMDX file that xmdx dump cannot write as XML that compiles "
                   "back.";
        case ReportRule::kFolderWithoutSeparator:
            return "A folder of the path table without a trailing separator.";
        case ReportRule::kUnclassified:
            break;
    }
    return "A report without a kind of its own.";
}

}  // namespace kasys::loading
