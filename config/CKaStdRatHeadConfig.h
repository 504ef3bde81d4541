#pragma once

#include <atl/CString.h>

#include <optional>
#include <string_view>
#include <utility>

#include "common/CQkMap.h"
#include "loading/LoadContext.h"
#include "loading/TextArena.h"
#include "service/IStdRatHeadConfig.h"

// Standard quota code prefixes: a quota code is standard when its first two
// characters are one of the prefixes of "标准定额编号前缀.xml".
class CKaStdRatHeadConfig : public IStdRatHeadConfig {
public:
    // Finds its files through `context`; nothing is loaded before Load.
    explicit CKaStdRatHeadConfig(kasys::loading::LoadContext context)
        : context_(std::move(context)) {}
    CKaStdRatHeadConfig(const CKaStdRatHeadConfig&) = delete;
    CKaStdRatHeadConfig& operator=(const CKaStdRatHeadConfig&) = delete;
    ~CKaStdRatHeadConfig() override = default;

    void Load() override;
    bool IsStdRatCode(CString code) override;

private:
    // The part of `code` that is looked up among the prefixes; nothing for a
    // code too short to have one.
    static std::optional<CString> PrefixOf(const CString& code);
    // Whether `prefix` has the length of what PrefixOf gives, so that a code
    // can have it.
    static bool CanBeLookedUp(std::u16string_view prefix);

    kasys::loading::TextArena texts_;
    // The prefixes that a code can have (as stored in the file, of the length
    // PrefixOf gives), texts of texts_; used as a set.
    TvLoomEx::data::CQkMap<std::u16string_view, bool> prefixes_;

    kasys::loading::LoadContext context_;
};
