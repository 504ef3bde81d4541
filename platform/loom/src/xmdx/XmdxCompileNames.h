#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xmdx/GbkCodec.h"
#include "xmdx/NameHash.h"

namespace loom::access {

// The element and attribute names of an XML tree being compiled, in the
// document's own form: each distinct name converted to code page 936 once
// and numbered in the order first met (names of the same GBK bytes share a
// number), as the name table of version 2 lists them.
//
// Documents repeat a few names in a few orders, so a look-up first tries the
// name that came at the same place last time: the child after an element of
// the same name as its parent, the attribute at the same index of an element
// of the same name. That guess costs one comparison; only a miss hashes.
class CXmdxCompileNames {
public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    struct Name {
        std::string stored;                      // the document's own form
        std::optional<std::string> gbk;          // nothing when code page 936 cannot hold it
        std::uint32_t number = kNone;            // in the name table; kNone without GBK bytes
        std::uint32_t childGuess = kNone;        // the name of the last child of such an element
        std::vector<std::uint32_t> attrGuesses;  // the names of the last such element's attributes
    };

    // Converts through `codec`, which it uses alone while it works.
    explicit CXmdxCompileNames(CGbkCodec& codec) : codec_(&codec) {}

    // The name of an element whose parent is named `parent` (kNone for the root).
    std::uint32_t OfElement(const char* stored, std::uint32_t parent);
    // The name of the attribute at `index` of an element named `element`.
    std::uint32_t OfAttribute(const char* stored, std::uint32_t element, std::size_t index);

    // The number of a name of these GBK bytes, the next one when none has them.
    std::uint32_t NumberOf(const std::string& gbk);

    const Name& operator[](std::uint32_t id) const { return names_[id]; }
    // The GBK bytes of the numbered names, by number.
    const std::vector<const std::string*>& Table() const { return table_; }

private:
    bool Is(std::uint32_t guess, const char* stored) const {
        return guess != kNone && std::strcmp(names_[guess].stored.c_str(), stored) == 0;
    }
    std::uint32_t Find(std::string_view stored);
    std::uint32_t Add(std::string_view stored);

    CGbkCodec* codec_;
    std::vector<Name> names_;
    std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> ids_;
    std::unordered_map<std::string, std::uint32_t> numbers_;  // GBK bytes to number
    std::vector<const std::string*> table_;
};

}  // namespace loom::access
