#include "config/CSortConfig.h"

#include <dezevuzuzid/CKaToolkit.h>
#include <loom/access/XmlDocument.h>

#include <memory>

#include "config/ConfigLocation.h"
#include "config/XmlWalk.h"

using kasys::config::Attr;

namespace {

constexpr char16_t kSeparator = u';';

// The texts that `rule` lists for `type` under the attribute named after the
// type: width-converted, split at ";", empty pieces dropped.
CSimpleArray<CString> TypeOrder(const loom::access::CXmlElement& rule, EResourceType type) {
    CSimpleArray<CString> pieces;
    CKaToolkit::GetValueList(CKaToolkit::DBCtoSBC(Attr(rule, EResourceTypeToText(type))), pieces,
                             kSeparator);
    CSimpleArray<CString> texts;
    for (CString& piece : pieces) {
        if (!piece.IsEmpty())
            texts.Add(std::move(piece));
    }
    return texts;
}

std::unique_ptr<SortOrderItem> ReadRule(const loom::access::CXmlElement& rule) {
    auto item = std::make_unique<SortOrderItem>();
    item->Keyword = Attr(rule, u"关键字");
    item->Type2Order = TypeOrder(rule, ERESOURCE_MATERIAL);
    item->Type6Order = TypeOrder(rule, ERESOURCE_QUOTA);
    item->Type7Order = TypeOrder(rule, ERESOURCE_BILL);
    return item;
}

}  // namespace

void CSortConfig::Load() {
    // The path names the file itself and is used as given.
    const std::optional<CString> path =
        kasys::config::LookUpConfigPath(kasys::config::kSortConfigKey);
    if (!path)
        return;
    LoadFile(*path);
}

void CSortConfig::LoadFile(const CString& path) {
    loom::access::CXmlDocument document;
    if (!document.LoadFile(path, loom::access::DOC_FORMAT_AUTO))
        return;
    loom::access::CXmlElement* root = document.GetElementRoot();
    ReadResourceOrder(root->GetChildElementAt(u"ResourceOrder", 1));
    ReadRules(root->GetChildElementAt(u"SortOrder", 1));
}

void CSortConfig::ReadResourceOrder(loom::access::CXmlElement* resourceOrder) {
    if (!resourceOrder)
        return;
    // Split as written, every piece kept: an empty or unknown text becomes
    // whatever the converter gives for it.
    CSimpleArray<CString> pieces;
    CKaToolkit::GetValueList(Attr(*resourceOrder, u"order"), pieces, kSeparator);
    for (const CString& piece : pieces)
        resourceOrder_.Add(TextToEResourceType(piece, 0));
}

void CSortConfig::ReadRules(loom::access::CXmlElement* sortOrder) {
    kasys::config::ForEachChild(sortOrder, [this](loom::access::CXmlElement& rule) {
        std::unique_ptr<SortOrderItem> item = ReadRule(rule);
        const CString keyword = item->Keyword;
        items_.Put(keyword, std::move(item));
    });
}

void CSortConfig::GetResourceOrder(CSimpleArray<EResourceType>& order) {
    order = resourceOrder_;
}

SortOrderItem* CSortConfig::GetSortOrderItem(const CString& keyword) {
    return items_.Find(keyword);
}
