/*
 * Gives each distinct stored name an id, its index in names_, and each distinct GBK form a number
 * in the name table. Look-ups try the remembered guess, then the hash map, and add the name only
 * when both miss.
 */
#include "xmdx/XmdxCompileNames.h"

#include "StoredText.h"

namespace loom::access {

// A miss may add a name, which moves the names: the guess is stored again
// by index after it.
std::uint32_t CXmdxCompileNames::OfElement(const char* stored, std::uint32_t parent) {
    if (parent == kNone)
        return Find(stored);
    if (Is(names_[parent].childGuess, stored))
        return names_[parent].childGuess;
    const std::uint32_t found = Find(stored);
    names_[parent].childGuess = found;
    return found;
}

std::uint32_t CXmdxCompileNames::OfAttribute(const char* stored, std::uint32_t element,
                                             std::size_t index) {
    std::vector<std::uint32_t>& guesses = names_[element].attrGuesses;
    // Grows by one slot at most, so an element's attributes must be asked for in index order,
    // starting at 0.
    if (index == guesses.size())
        guesses.push_back(kNone);
    if (Is(guesses[index], stored))
        return guesses[index];
    const std::uint32_t found = Find(stored);
    names_[element].attrGuesses[index] = found;
    return found;
}

std::uint32_t CXmdxCompileNames::Find(std::string_view stored) {
    const auto found = ids_.find(stored);
    return found != ids_.end() ? found->second : Add(stored);
}

std::uint32_t CXmdxCompileNames::Add(std::string_view stored) {
    const auto id = static_cast<std::uint32_t>(names_.size());
    Name& name = names_.emplace_back();
    name.stored = stored;
    name.gbk = codec_->Encode(StoredText::Decode(stored));
    // A name without GBK bytes still gets an id but keeps kNone as its number, so it takes no
    // place in the table.
    if (name.gbk)
        name.number = NumberOf(*name.gbk);
    ids_.emplace(name.stored, id);
    return id;
}

std::uint32_t CXmdxCompileNames::NumberOf(const std::string& gbk) {
    // The table's size is the next free number; it is used only when the bytes are new.
    const auto [entry, added] =
        numbers_.try_emplace(gbk, static_cast<std::uint32_t>(table_.size()));
    if (added)
        table_.push_back(&entry->first);
    return entry->second;
}

}  // namespace loom::access
