#pragma once

// Fuzzing the configuration loaders. One input is written as a loader's
// file(s) below a configuration root of the process's own, then the loader is
// made by the plug-in's factory and loaded as the plug-in loads it (no sink,
// files may be created), as `kasysconfig check` loads it (a sink, read-only),
// or both ways, as the input's last byte says. After each load its queries are
// asked with texts taken from the input; the reports must be well-formed, and
// loaded both ways the object must answer alike.

#include <atl/CString.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "loading/LoadContext.h"

namespace kasys::fuzz {

// What a loaded object answered, in the order asked: the answers one after
// the other, each ended by kEnd.
class Answers {
public:
    static constexpr char16_t kEnd = u'\x1f';

    // A word that names the next answers.
    Answers& operator<<(const char* word);
    Answers& operator<<(const CString& text);
    Answers& operator<<(bool value);
    Answers& operator<<(int value);
    Answers& operator<<(double value);

    const std::u16string& Text() const { return text_; }

private:
    void AddAscii(std::string_view word);

    std::u16string text_;
};

// The texts that the queries are asked with; the first is the empty text.
using QueryTexts = std::vector<CString>;

// A file a loader reads: the path table's `key`, with `fileName` appended as
// the loader appends it (the empty text for keys that name the file itself).
struct FilePlace {
    const char16_t* key;
    const char16_t* fileName;
};

// One loader under fuzzing.
struct LoaderTarget {
    std::string_view name;  // the fuzz program is <name>_fuzzer, its seeds fuzz/corpus/<name>
    std::vector<FilePlace> files;  // each receives the whole input
    // Whether Load may raise loom::Exception for a file that is there.
    bool mayRaise;
    QueryTexts (*textsOf)(std::span<const std::uint8_t> input);
    // Makes the object with the context, loads it and asks its queries.
    void (*loadAndAsk)(const loading::LoadContext& context, const QueryTexts& texts,
                       Answers& answers);
};

// Every loader target, in the factory's order.
std::span<const LoaderTarget> LoaderTargets();
// The target of that name, or null.
const LoaderTarget* FindLoaderTarget(std::string_view name);

// How an input is loaded, by its last byte modulo 3; the empty input both ways.
enum class Loads { kBothCompared = 0, kAsTheCheck = 1, kAsThePlugin = 2 };
Loads LoadsOf(std::span<const std::uint8_t> input);

// Texts of XML input: the empty text, then the first pieces between double
// quotes (attribute values, mostly), read as UTF-8.
QueryTexts QuotedTexts(std::span<const std::uint8_t> input);

// Runs `input` through the target. What was found wrong, if anything: answers
// that differ between the two loads, or a malformed report. A crash, an
// exception other than a loom::Exception the target may raise, or a sanitizer
// report is left to the caller.
std::optional<std::string> FuzzOneInput(const LoaderTarget& target,
                                        std::span<const std::uint8_t> input);

}  // namespace kasys::fuzz
