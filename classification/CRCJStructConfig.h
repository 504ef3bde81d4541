#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "loading/LoadContext.h"
#include "service/IRCJStructConfig.h"

// The material and machine classification, read from "材机分类配置.xmdx" in
// the folder of the path-table key "材机分类配置".
class CRCJStructConfig : public IRCJStructConfig {
public:
    // Finds its file through `context`; nothing is loaded before Load.
    explicit CRCJStructConfig(kasys::loading::LoadContext context) : context_(std::move(context)) {}
    CRCJStructConfig(const CRCJStructConfig&) = delete;
    CRCJStructConfig& operator=(const CRCJStructConfig&) = delete;

    // Throws loom::Exception "材机分类配置无法获取。" when the file cannot be
    // opened, and whatever the XMDX reader throws for a damaged file.
    void Load() override;
    RCJStruct* GetStruct() override { return record_.get(); }

private:
    // The descriptor of the open file; nothing where a check finds it missing
    // and the plug-in's own load would create it. Throws where the load raises.
    std::optional<int> Open(const CString& file, const kasys::loading::Reporter& reporter) const;

    std::unique_ptr<RCJStruct> record_;
    kasys::loading::LoadContext context_;
};
