#pragma once

#include <atl/CString.h>

#include <cstdint>

#include "service/IRCJStructConfig.h"

namespace kasys::classification {
class CategoryDocuments;
}

// One entry of the category table: the code of a material or machine and the
// classification ID it belongs to. The item stands for its element in a
// document its table keeps and decodes the texts on each call, so that it
// owns nothing itself.
class CRCJCategoryItemCfg : public IRCJCategoryItemCfg {
public:
    // The item of element `record` of document `document` of `documents`,
    // which outlive it.
    CRCJCategoryItemCfg(kasys::classification::CategoryDocuments& documents, std::uint32_t document,
                        std::uint32_t record)
        : documents_(&documents), document_(document), record_(record) {}

    // The item comes to stand for `element`, whose document `documents` keeps.
    void Load(loom::access::IXmdxElementReader* element) override;
    CString GetCode() override;
    CString GetClassifyID() override;
    // The offset of its element in its document.
    std::uint32_t Record() const { return record_; }

private:
    kasys::classification::CategoryDocuments* documents_;
    std::uint32_t document_;
    std::uint32_t record_;
};
