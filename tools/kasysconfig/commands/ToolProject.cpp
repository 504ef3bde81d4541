/*
 * Turns enumeration texts from the command line into values and back, with the conversion
 * functions of each enumeration passed in as pointers. ValueOf decides whether a text is known. On
 * top of it ParseEnumeration throws a UsageError for an unknown text, while ReadResourceType goes
 * on with the unknown value and a warning. The option markers offer for completion the texts from
 * KnownEnumTexts, which the error messages list too.
 */
#include "tools/kasysconfig/commands/ToolProject.h"

#include <dezevuzuzid/EnumTexts.h>

#include <utility>
#include <vector>

#include "tools/cli/ValueCompletion.h"

#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

// What a text that the enumeration does not know is.
template <class E>
std::string UnknownText(const std::string& text, const char* what, const char16_t* (*toText)(E)) {
    std::string known;
    // The separator is left out while nothing has been collected, giving "a, b, c".
    for (const std::string& name : KnownEnumTexts(toText))
        known += (known.empty() ? "" : ", ") + name;
    return "unknown " + std::string(what) + " " + Quoted(text) + " (known: " + known + ")";
}

// Whether the empty text is asked as the unknown value 0, or is as unknown
// as any other text the enumeration does not know.
enum class EmptyText { kUnknownValue, kNotKnown };

// The value of `text`; nothing when the enumeration does not know it.
template <class E>
std::optional<E> ValueOf(const std::string& text, E (*fromText)(const char16_t*, int),
                         EmptyText empty) {
    const CString wide = CString::FromUtf8(text);
    const E value = fromText(wide, 0);
    // The value 0 alone cannot tell an unknown text from the empty one, so the text is looked at
    // as well. The empty text passes as 0 for a project type, but gives nothing for a calculation
    // module.
    if (value != E{} || (wide.IsEmpty() && empty == EmptyText::kUnknownValue))
        return value;
    return std::nullopt;
}

template <class E>
E ParseEnumeration(const std::string& text, const char* what, E (*fromText)(const char16_t*, int),
                   const char16_t* (*toText)(E), EmptyText empty) {
    // The optional is tested, not the value in it, so an accepted 0 is returned and does not end
    // in the error.
    if (const std::optional<E> value = ValueOf(text, fromText, empty))
        return *value;
    throw UsageError(UnknownText(text, what, toText));
}

}  // namespace

ToolProjectInfo::ToolProjectInfo(EProjectType projectType, ESpecType specType, CString name)
    : projectType_(projectType), specType_(specType), name_(std::move(name)) {}

EProjectType ParseProjectType(const std::string& text) {
    return ParseEnumeration(text, "project type", TextToEProjectType, EProjectTypeToText,
                            EmptyText::kUnknownValue);
}

ESpecType ParseSpecType(const std::string& text) {
    return ParseEnumeration(text, "specialty", TextToESpecType, ESpecTypeToText,
                            EmptyText::kUnknownValue);
}

EAttType ParseAttType(const std::string& text) {
    return ParseEnumeration(text, "calculation module", TextToEAttType, EAttTypeToText,
                            EmptyText::kNotKnown);
}

// Does not throw for an unknown text: the caller gets ERESOURCE_UNKNOWN with a warning to show.
// For a known text the warning is empty.
ResourceTypeArgument ReadResourceType(const std::string& text) {
    if (const std::optional<EResourceType> value =
            ValueOf(text, TextToEResourceType, EmptyText::kNotKnown))
        return {*value, std::nullopt};
    return {ERESOURCE_UNKNOWN, UnknownText(text, "resource type", EResourceTypeToText) +
                                   ": asked all the same, and nothing can match it"};
}

CLI::Option* TakesResourceType(CLI::Option* option) {
    return cli::CompletesWords(option, KnownEnumTexts(EResourceTypeToText));
}

CLI::Option* TakesProjectType(CLI::Option* option) {
    return cli::CompletesWords(option, KnownEnumTexts(EProjectTypeToText));
}

CLI::Option* TakesSpecialty(CLI::Option* option) {
    return cli::CompletesWords(option, KnownEnumTexts(ESpecTypeToText));
}

CLI::Option* TakesCalculationModule(CLI::Option* option) {
    return cli::CompletesWords(option, KnownEnumTexts(EAttTypeToText));
}

std::string ResourceTypeText(EResourceType value) {
    return CString(EResourceTypeToText(value)).ToUtf8();
}

}  // namespace kasys::tool
