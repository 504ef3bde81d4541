// Check of the sort configuration: the file that the path table names for
// "排序配置", read as CSortConfig reads it.

#include <atl/CSimpleArray.h>
#include <dezevuzuzid/CKaToolkit.h>
#include <dezevuzuzid/Enums.h>

#include "config/ConfigLocation.h"
#include "config/XmlWalk.h"
#include "tools/kasysconfig/CheckMessages.h"
#include "tools/kasysconfig/CheckedXmlFile.h"
#include "tools/kasysconfig/FileCheck.h"
#include "tools/kasysconfig/KeyHistory.h"
#include "tools/kasysconfig/RootSections.h"

namespace kasys::tool {
namespace {

using kasys::config::Attr;
using loom::access::CXmlElement;

constexpr char16_t kSeparator = u';';

// The list a rule gives for `type`, as the loader builds it (width-converted,
// split, empty pieces dropped), as one text: pieces hold no separator.
CString TypeOrderText(const CXmlElement& rule, EResourceType type) {
    CSimpleArray<CString> pieces;
    CKaToolkit::GetValueList(CKaToolkit::DBCtoSBC(Attr(rule, EResourceTypeToText(type))), pieces,
                             kSeparator);
    CString text;
    for (const CString& piece : pieces) {
        if (!piece.IsEmpty())
            text += piece + kSeparator;
    }
    return text;
}

// Everything the loader keeps of a rule besides its keyword: two rules of a
// keyword with the same lists lose nothing when the later replaces the other.
CString RuleLists(const CXmlElement& rule) {
    const CString between(u'\0');
    return TypeOrderText(rule, ERESOURCE_MATERIAL) + between +
           TypeOrderText(rule, ERESOURCE_QUOTA) + between + TypeOrderText(rule, ERESOURCE_BILL);
}

class SortCheck {
public:
    explicit SortCheck(CheckedXmlFile& file) : file_(file) {}

    void Run() {
        CXmlElement* root = file_.Root();
        if (!root)
            return;
        CXmlElement* resourceOrder = root->GetChildElementAt(u"ResourceOrder", 1);
        CXmlElement* sortOrder = root->GetChildElementAt(u"SortOrder", 1);
        CheckRootSections(file_, root, {u"ResourceOrder", u"SortOrder"});
        if (resourceOrder)
            CheckResourceOrder(*resourceOrder);
        kasys::config::ForEachChild(sortOrder, [this](CXmlElement& rule) {
            keywords_.RecordValue(file_, rule, Attr(rule, u"关键字"), RuleLists(rule));
        });
    }

private:
    // Every piece is kept, as whatever the converter gives for it.
    void CheckResourceOrder(CXmlElement& resourceOrder) {
        CSimpleArray<CString> pieces;
        CKaToolkit::GetValueList(Attr(resourceOrder, u"order"), pieces, kSeparator);
        for (const CString& piece : pieces) {
            if (TextToEResourceType(piece, 0) == ERESOURCE_UNKNOWN)
                file_.Warn(resourceOrder, UnknownMessage("resource type", piece));
        }
    }

    CheckedXmlFile& file_;
    KeyHistory keywords_;
};

void CheckSort(FileCheckContext& context) {
    // The path names the file itself and is used as given.
    const std::optional<CString> path = context.Folder(kasys::config::kSortConfigKey);
    if (!path)
        return;
    CheckedXmlFile file(context.report, *path, CheckedXmlFile::IfMissing::kNote);
    SortCheck(file).Run();
}

const FileCheckRegistration kSort{{9, CheckSort}};

}  // namespace
}  // namespace kasys::tool
