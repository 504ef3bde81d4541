#pragma once

// The words of the loaders' reports: short, in the loaders' terms, names in
// double quotes. Messages that name the line of an earlier element leave its
// place open (Message::earlierLineAt).

#include <atl/CString.h>
#include <loom/access/XmlDocument.h>

#include <string>

#include "loading/Diagnostics.h"

namespace kasys::loading {

// "\"X\"" (UTF-8).
std::string Quoted(const CString& text);
// "<Tag>": the element's name in angle brackets.
std::string TagOf(const loom::access::CXmlElement& element);
// Whether the element's start tag holds the attribute (empty or not).
bool HasAttr(const loom::access::CXmlElement& element, const char16_t* name);
// `before`, the earlier element's line, `after`: a report of the kind `rule`.
Message WithEarlierLine(ReportRule rule, std::string before, const std::string& after);

// "<Tag> without \"Name\": its rows are ignored" ("with an empty \"Name\"" when
// the attribute is there but empty): a group element the loader skips or
// stores where no query reaches it.
std::string GroupIgnoredMessage(const loom::access::CXmlElement& group, const char16_t* key);
// "<Tag> with an empty \"Key\": ignored" ("without \"Key\"" when absent): a row
// the loader skips.
Message RowIgnoredMessage(const loom::access::CXmlElement& row, const char16_t* key);
// "group \"X\" repeats the group of line N and replaces it".
Message ReplacedGroupMessage(const CString& key);
// "key \"X\" repeats line N; its value replaces the earlier one".
Message ReplacedValueMessage(const CString& key);
// "unknown <what> \"X\"", e.g. UnknownMessage("project type", text).
std::string UnknownMessage(const char* what, const CString& text);
// What a loader made of a number text that LosesWhatIsWritten: "\"480元\" is
// not a number; it is read as 480", "\"1e309\" is beyond the range of a
// number; it is read as infinity".
Message NumberMessage(const CString& text, double read);
// "\"ConvertSet\" repeats line N and is ignored": a second element of a name
// that the loader looks up once.
Message IgnoredRepeatMessage(const CString& name);
// "<Tag> is ignored": an element that the loader does not read at all.
Message IgnoredElementMessage(const loom::access::CXmlElement& element);

// Whole files.
// "file not found; the loader reads no entries".
Message MissingFileMessage();
// "file not found": a file whose loader raises when it is missing.
Message MissingRequiredFileMessage();

}  // namespace kasys::loading
