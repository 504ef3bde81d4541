#include "loading/ReportMessages.h"

#include "loading/NumberText.h"

namespace kasys::loading {
namespace {

// "<Tag> without \"Key\"" or "<Tag> with an empty \"Key\"".
std::string LacksKey(const loom::access::CXmlElement& element, const char16_t* key) {
    // Presence alone picks the wording, so this must be called only when the key's text is known
    // to be empty; a filled key would also be called empty.
    const char* how = HasAttr(element, key) ? " with an empty " : " without ";
    return TagOf(element) + how + Quoted(key);
}

}  // namespace

std::string Quoted(const CString& text) {
    return "\"" + text.ToUtf8() + "\"";
}

std::string TagOf(const loom::access::CXmlElement& element) {
    return "<" + element.GetElementName().ToUtf8() + ">";
}

bool HasAttr(const loom::access::CXmlElement& element, const char16_t* name) {
    const CString wanted(name);
    const int count = element.GetAttrCount();
    // Goes through the names because reading the value gives the empty text both for an absent
    // attribute and for an empty one.
    for (int index = 0; index < count; ++index) {
        if (element.GetAttrName(index) == wanted)
            return true;
    }
    return false;
}

Message WithEarlierLine(ReportRule rule, std::string before, const std::string& after) {
    const std::size_t at = before.size();
    return {std::move(before) + after, at, rule};
}

std::string GroupIgnoredMessage(const loom::access::CXmlElement& group, const char16_t* key) {
    return LacksKey(group, key) + ": its rows are ignored";
}

Message RowIgnoredMessage(const loom::access::CXmlElement& row, const char16_t* key) {
    return RuledMessage(ReportRule::kIgnoredRow, LacksKey(row, key) + ": ignored");
}

Message ReplacedGroupMessage(const CString& key) {
    return WithEarlierLine(ReportRule::kReplacedGroup,
                           "group " + Quoted(key) + " repeats the group of line ",
                           " and replaces it");
}

Message ReplacedValueMessage(const CString& key) {
    return WithEarlierLine(ReportRule::kReplacedValue, "key " + Quoted(key) + " repeats line ",
                           "; its value replaces the earlier one");
}

// `what` appears as given, without quotes; only the text from the file is quoted.
std::string UnknownMessage(const char* what, const CString& text) {
    return std::string("unknown ") + what + " " + Quoted(text);
}

Message NumberMessage(const CString& text, double read) {
    const bool whole = IsWholeNumber(text);
    return RuledMessage(whole ? ReportRule::kNumberOutOfRange : ReportRule::kNotANumber,
                        Quoted(text) +
                            (whole ? " is beyond the range of a number" : " is not a number") +
                            "; it is read as " + NumberText(read));
}

Message IgnoredRepeatMessage(const CString& name) {
    return WithEarlierLine(ReportRule::kIgnoredRepeat, Quoted(name) + " repeats line ",
                           " and is ignored");
}

Message IgnoredElementMessage(const loom::access::CXmlElement& element) {
    return RuledMessage(ReportRule::kIgnoredElement, TagOf(element) + " is ignored");
}

Message MissingFileMessage() {
    return RuledMessage(ReportRule::kMissingFile, "file not found; the loader reads no entries");
}

Message MissingRequiredFileMessage() {
    return RuledMessage(ReportRule::kMissingRequiredFile, "file not found");
}

}  // namespace kasys::loading
