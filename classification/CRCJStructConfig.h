#pragma once

#include <memory>

#include "service/IRCJStructConfig.h"

// The material and machine classification, read from "材机分类配置.xmdx" in
// the folder of the path-table key "材机分类配置".
class CRCJStructConfig : public IRCJStructConfig {
public:
    CRCJStructConfig() = default;
    CRCJStructConfig(const CRCJStructConfig&) = delete;
    CRCJStructConfig& operator=(const CRCJStructConfig&) = delete;

    // Throws loom::Exception "材机分类配置无法获取。" when the file cannot be
    // opened, and whatever the XMDX reader throws for a damaged file.
    void Load() override;
    RCJStruct* GetStruct() override { return record_.get(); }

private:
    std::unique_ptr<RCJStruct> record_;
};
