#include "loom/access/XmdxNameTexts.h"

#include <optional>
#include <string>
#include <unordered_map>

#include "xmdx/GbkCodec.h"

namespace loom::access {

struct CXmdxNameTexts::Names {
    CGbkCodec codec;
    std::unordered_map<std::string, std::optional<CString>> texts;
};

CXmdxNameTexts::CXmdxNameTexts() : names_(std::make_unique<Names>()) {}

CXmdxNameTexts::~CXmdxNameTexts() = default;

const CString* CXmdxNameTexts::Of(std::string_view gbk) {
    auto [entry, added] = names_->texts.try_emplace(std::string(gbk));
    if (added) {
        if (const std::optional<std::string> utf8 = names_->codec.DecodeToUtf8(gbk))
            entry->second = CString::FromUtf8(*utf8);
    }
    return entry->second ? &*entry->second : nullptr;
}

}  // namespace loom::access
