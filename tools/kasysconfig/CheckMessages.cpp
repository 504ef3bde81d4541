/*
 * Words the problems found in configuration files, so that the same kind of problem reads alike
 * wherever it occurs. The functions only build strings and leave severity and position to the
 * caller. Keys and values go through Quoted and element names through TagOf, which both turn the
 * text into UTF-8.
 */
#include "tools/kasysconfig/CheckMessages.h"

namespace kasys::tool {
namespace {

// "<Tag> without \"Key\"" or "<Tag> with an empty \"Key\"".
std::string LacksKey(const loom::access::CXmlElement& element, const char16_t* key) {
    // Only presence is tested, so a key that has a value would be called empty too: use this once
    // the key is known to be missing or empty.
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

// Compares names alone, so an attribute with an empty value counts as present; LacksKey relies on
// that.
bool HasAttr(const loom::access::CXmlElement& element, const char16_t* name) {
    const CString wanted(name);
    const int count = element.GetAttrCount();
    for (int index = 0; index < count; ++index) {
        if (element.GetAttrName(index) == wanted)
            return true;
    }
    return false;
}

std::string GroupIgnoredMessage(const loom::access::CXmlElement& group, const char16_t* key) {
    return LacksKey(group, key) + ": its rows are ignored";
}

std::string RowIgnoredMessage(const loom::access::CXmlElement& row, const char16_t* key) {
    return LacksKey(row, key) + ": ignored";
}

std::string ReplacedGroupMessage(const CString& key, int earlierLine) {
    return "group " + Quoted(key) + " repeats the group of line " + std::to_string(earlierLine) +
           " and replaces it";
}

// Here the later entry wins; in IgnoredRepeatMessage the earlier one does.
std::string ReplacedValueMessage(const CString& key, int earlierLine) {
    return "key " + Quoted(key) + " repeats line " + std::to_string(earlierLine) +
           "; its value replaces the earlier one";
}

// `what` goes into the sentence unquoted and must not be null.
std::string UnknownMessage(const char* what, const CString& text) {
    return std::string("unknown ") + what + " " + Quoted(text);
}

std::string NotANumberMessage(const CString& text) {
    return Quoted(text) + " is not a number";
}

std::string IgnoredRepeatMessage(const CString& name, int earlierLine) {
    return Quoted(name) + " repeats line " + std::to_string(earlierLine) + " and is ignored";
}

std::string IgnoredElementMessage(const loom::access::CXmlElement& element) {
    return TagOf(element) + " is ignored";
}

}  // namespace kasys::tool
