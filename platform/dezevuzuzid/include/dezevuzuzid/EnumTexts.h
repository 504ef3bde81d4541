#pragma once

// The texts of an enumeration as a list, for programs that offer its values
// by name.

#include <atl/CString.h>

#include <string>
#include <vector>

// The texts (in UTF-8) of the values from 1 up to the first that `toText` has
// no text for, e.g. KnownEnumTexts(EResourceTypeToText).
template <class Enum>
std::vector<std::string> KnownEnumTexts(const char16_t* (*toText)(Enum)) {
    std::vector<std::string> texts;
    for (int value = 1; *toText(static_cast<Enum>(value)); ++value)
        texts.push_back(CString(toText(static_cast<Enum>(value))).ToUtf8());
    return texts;
}
