#pragma once

#include <atl/CString.h>

#include <string_view>

#include "service/IRCJStructConfig.h"

namespace kasys::classification {
class CategoryTexts;
}

// One entry of the category table: the code of a material or machine and the
// classification ID it belongs to. Its texts are kept by the table's text
// storage, so the item itself owns nothing.
class CRCJCategoryItemCfg : public IRCJCategoryItemCfg {
public:
    // An item whose texts go into `texts`, which outlives it.
    explicit CRCJCategoryItemCfg(kasys::classification::CategoryTexts& texts) : texts_(&texts) {}

    void Load(loom::access::IXmdxElementReader* element) override;
    CString GetCode() override { return CString(code_); }
    CString GetClassifyID() override { return CString(classifyId_); }

    // The stored texts, without copies.
    std::u16string_view Code() const { return code_; }
    std::u16string_view ClassifyId() const { return classifyId_; }
    // Sets both texts, which must already lie in the item's text storage.
    void Set(std::u16string_view code, std::u16string_view classifyId) {
        code_ = code;
        classifyId_ = classifyId;
    }

private:
    kasys::classification::CategoryTexts* texts_;
    std::u16string_view code_;
    std::u16string_view classifyId_;
};
