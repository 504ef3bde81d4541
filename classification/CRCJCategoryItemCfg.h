#pragma once

#include <atl/CString.h>

#include "service/IRCJStructConfig.h"

// One entry of the category table: the code of a material or machine and the
// classification ID it belongs to.
class CRCJCategoryItemCfg : public IRCJCategoryItemCfg {
public:
    void Load(loom::access::IXmdxElementReader* element) override;
    CString GetCode() override { return code_; }
    CString GetClassifyID() override { return classifyId_; }

private:
    CString code_;
    CString classifyId_;
};
