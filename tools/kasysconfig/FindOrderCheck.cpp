// Check of the resource search order: the file that the path table names for
// "资源检索顺序配置", read as CKaFindOrderConfig reads it.

#include <dezevuzuzid/Enums.h>

#include <optional>
#include <string>

#include "config/ConfigLocation.h"
#include "config/XmlWalk.h"
#include "tools/kasysconfig/CheckMessages.h"
#include "tools/kasysconfig/CheckedXmlFile.h"
#include "tools/kasysconfig/FileCheck.h"
#include "tools/kasysconfig/KeyHistory.h"

namespace kasys::tool {
namespace {

using kasys::config::Attr;
using loom::access::CXmlElement;

// One level-1 element: the resource type of its rows and the selectors met
// under it so far (a repeated type starts a new name table).
struct TypeGroup {
    explicit TypeGroup(EResourceType type) : type(type) {}
    EResourceType type;
    KeyHistory selectors;
};

// Said of a group that the type table stores but that no query reaches.
constexpr const char* kRowsIgnored = ": its rows are ignored";

// Whether `type` is one of those that GetFindOrder chooses a selector for.
bool HasSelector(EResourceType type) {
    return type == ERESOURCE_MATERIAL || type == ERESOURCE_QUOTA || type == ERESOURCE_BILL;
}

std::string NeverLookedUpMessage(const CString& type) {
    return "resource type " + Quoted(type) + " is never looked up: search orders are kept for " +
           Quoted(EResourceTypeToText(ERESOURCE_MATERIAL)) + ", " +
           Quoted(EResourceTypeToText(ERESOURCE_QUOTA)) + " and " +
           Quoted(EResourceTypeToText(ERESOURCE_BILL));
}

class FindOrderCheck {
public:
    explicit FindOrderCheck(CheckedXmlFile& file) : file_(file) {}

    void Run() {
        kasys::config::ForEachKeyedGroup(
            file_.Root(), u"Type",
            [this](const CString& type, CXmlElement& group) { return OpenType(type, group); },
            [this](TypeGroup& group, CXmlElement& selector) { CheckSelector(group, selector); });
    }

private:
    TypeGroup* OpenType(const CString& type, CXmlElement& group) {
        if (type.IsEmpty()) {
            file_.Warn(group, GroupIgnoredMessage(group, u"Type"));
            return nullptr;
        }
        if (const auto earlier = types_.Record(type, group))
            file_.Warn(group, ReplacedGroupMessage(type, earlier->line));
        TypeGroup& opened = group_.emplace(TextToEResourceType(type, 0));
        if (opened.type == ERESOURCE_UNKNOWN)
            file_.Warn(group, UnknownMessage("resource type", type) + kRowsIgnored);
        else if (!HasSelector(opened.type))
            file_.Warn(group, NeverLookedUpMessage(type));
        return &opened;
    }

    void CheckSelector(TypeGroup& group, CXmlElement& selector) {
        const CString name = Attr(selector, u"Name");
        if (name.IsEmpty()) {
            file_.Warn(selector, GroupIgnoredMessage(selector, u"Name"));
            return;
        }
        if (const auto earlier = group.selectors.Record(name, selector))
            file_.Warn(selector, ReplacedGroupMessage(name, earlier->line));
        CheckSelectorText(group.type, selector, name);
        kasys::config::ForEachChild(&selector, [this](CXmlElement& entry) {
            if (Attr(entry, u"Name").IsEmpty())
                file_.Warn(entry, RowIgnoredMessage(entry, u"Name"));
        });
    }

    // The selector must be a text that GetFindOrder can form for the type.
    void CheckSelectorText(EResourceType type, CXmlElement& selector, const CString& name) {
        switch (type) {
            case ERESOURCE_MATERIAL:
                CheckSpecialty(selector, name);
                break;
            case ERESOURCE_QUOTA:
                CheckProjectType(selector, name);
                break;
            case ERESOURCE_BILL:
                CheckProjectAndSpecialty(selector, name);
                break;
            default:
                break;
        }
    }

    void CheckProjectAndSpecialty(CXmlElement& selector, const CString& name) {
        const int dot = name.Find(u'.');
        if (dot < 0) {
            file_.Warn(selector, "selector " + Quoted(name) +
                                     " is not a project type and a specialty joined by \".\"" +
                                     kRowsIgnored);
            return;
        }
        CheckProjectType(selector, name.Left(dot));
        CheckSpecialty(selector, name.Mid(dot + 1));
    }

    // A project reaches the table with the text of its value; an unknown
    // value has the empty text, so an empty part can match.
    void CheckProjectType(CXmlElement& selector, const CString& text) {
        if (text != EProjectTypeToText(TextToEProjectType(text, 0)))
            file_.Warn(selector, UnknownMessage("project type", text) + kRowsIgnored);
    }

    void CheckSpecialty(CXmlElement& selector, const CString& text) {
        if (text != ESpecTypeToText(TextToESpecType(text, 0)))
            file_.Warn(selector, UnknownMessage("specialty", text) + kRowsIgnored);
    }

    CheckedXmlFile& file_;
    KeyHistory types_;
    std::optional<TypeGroup> group_;  // the level-1 element being read
};

void CheckFindOrder(FileCheckContext& context) {
    // The path names the file itself; the loader reads nothing when it is empty.
    const std::optional<CString> path = context.Folder(kasys::config::kFindOrderKey);
    if (!path || path->IsEmpty())
        return;
    CheckedXmlFile file(context.report, *path, CheckedXmlFile::IfMissing::kNote);
    FindOrderCheck(file).Run();
}

const FileCheckRegistration kFindOrder{{7, CheckFindOrder}};

}  // namespace
}  // namespace kasys::tool
