/*
 * Turns GBK names into texts, decoding each distinct name once and keeping the result, a failed
 * decoding included.
 */
#include "loom/access/XmdxNameTexts.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "xmdx/GbkCodec.h"
#include "xmdx/NameHash.h"

namespace loom::access {
namespace {

// The text of a GBK name, or none when its bytes are not GBK.
std::optional<CString> Decoded(CGbkCodec& codec, std::string_view gbk) {
    const std::optional<std::string> utf8 = codec.DecodeToUtf8(gbk);
    return utf8 ? std::optional<CString>(CString::FromUtf8(*utf8)) : std::nullopt;
}

}  // namespace

struct CXmdxNameTexts::Names {
    CGbkCodec codec;
    // The keys are copies of the bytes, so a name asked for need not outlive the call.
    std::unordered_map<std::string, std::optional<CString>, NameHash, std::equal_to<>> texts;
};

CXmdxNameTexts::CXmdxNameTexts() : names_(std::make_unique<Names>()) {}

CXmdxNameTexts::~CXmdxNameTexts() = default;

// Returns null for bytes that are not GBK. The pointer stays good as the map grows, since its
// nodes do not move.
const CString* CXmdxNameTexts::Of(std::string_view gbk) {
    auto entry = names_->texts.find(gbk);
    if (entry == names_->texts.end())
        entry = names_->texts.emplace(gbk, Decoded(names_->codec, gbk)).first;
    return entry->second ? &*entry->second : nullptr;
}

}  // namespace loom::access
