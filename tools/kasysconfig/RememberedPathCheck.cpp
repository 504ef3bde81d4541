// Check of the remembered paths, read-only: every child of the root is one
// entry, whatever its name; a repeated "Name" takes the later "Value". Every
// change by a client rewrites the file with "Name" and "Value" alone, so other
// attributes, child elements and text are lost then.

#include "config/ConfigFileNames.h"
#include "config/ConfigLocation.h"
#include "config/XmlWalk.h"
#include "tools/kasysconfig/CheckMessages.h"
#include "tools/kasysconfig/CheckedXmlFile.h"
#include "tools/kasysconfig/FileCheck.h"
#include "tools/kasysconfig/KeyHistory.h"

namespace kasys::tool {
namespace {

constexpr const char16_t* kName = u"Name";
constexpr const char16_t* kValue = u"Value";

void CheckWrittenBack(CheckedXmlFile& file, const loom::access::CXmlElement& item) {
    const int count = item.GetAttrCount();
    for (int index = 0; index < count; ++index) {
        const CString name = item.GetAttrName(index);
        if (name != kName && name != kValue)
            file.Warn(item, "attribute " + Quoted(name) + " of " + TagOf(item) +
                                " is lost at the next write");
    }
    if (item.GetChildElementCount() > 0)
        file.Warn(item, "the child elements of " + TagOf(item) + " are lost at the next write");
    if (!item.GetText().IsEmpty())
        file.Warn(item, "the text of " + TagOf(item) + " is lost at the next write");
}

void CheckRememberedPaths(FileCheckContext& context) {
    const std::optional<CString> path =
        context.File(config::kBasicConfigKey, config::kRememberedPathFileName);
    if (!path)
        return;
    CheckedXmlFile file(context.report, *path, CheckedXmlFile::IfMissing::kNote);
    KeyHistory names;
    config::ForEachChild(file.Root(), [&](loom::access::CXmlElement& item) {
        names.RecordValue(file, item, config::Attr(item, kName), config::Attr(item, kValue));
        CheckWrittenBack(file, item);
    });
}

const FileCheckRegistration kRememberedPaths{{3, CheckRememberedPaths}};

}  // namespace
}  // namespace kasys::tool
