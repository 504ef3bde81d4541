#pragma once

#include <atl/CString.h>

#include "common/CQkMap.h"
#include "service/IStdRatHeadConfig.h"

// Standard quota code prefixes: a quota code is standard when its first two
// characters are one of the prefixes of "标准定额编号前缀.xml".
class CKaStdRatHeadConfig : public IStdRatHeadConfig {
public:
    CKaStdRatHeadConfig() = default;
    CKaStdRatHeadConfig(const CKaStdRatHeadConfig&) = delete;
    CKaStdRatHeadConfig& operator=(const CKaStdRatHeadConfig&) = delete;
    ~CKaStdRatHeadConfig() override = default;

    void Load() override;
    bool IsStdRatCode(CString code) override;

private:
    void LoadFile(const CString& path);

    // The prefixes, as stored in the file (any length, never empty); used as a set.
    TvLoomEx::data::CQkMap<CString, bool> prefixes_;
};
