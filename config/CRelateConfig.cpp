#include "config/CRelateConfig.h"

#include <atl/CSimpleArray.h>
#include <dezevuzuzid/CKaToolkit.h>
#include <loom/access/XmlDocument.h>
#include <loom/commkit/FileToolkit.h>

#include "config/ConfigFileNames.h"
#include "config/ConfigLocation.h"
#include "config/XmlWalk.h"

using kasys::config::Attr;

void CRelateConfig::Load() {
    // Joined with a separator of its own: a folder that already ends in one
    // gives a doubled separator, which the file layer accepts.
    const std::optional<CString> path = kasys::config::LookUpConfigFile(
        kasys::config::kBasicConfigKey, kasys::config::kRelateFileName);
    if (!path)
        return;
    if (!loom::commkit::CFileToolkit::FileExist(*path))
        return;
    LoadFile(*path);
}

void CRelateConfig::LoadFile(const CString& path) {
    loom::access::CXmlDocument document;
    if (!document.LoadFile(path, loom::access::DOC_FORMAT_AUTO))
        return;
    kasys::config::ForEachChild(document.GetElementRoot(), [this](loom::access::CXmlElement& rule) {
        // Split as written: no width conversion, no trimming.
        CSimpleArray<CString> related;
        CKaToolkit::GetValueList(Attr(rule, u"DesLib"), related, u';');
        LibrarySet& set = rules_.FindOrAdd(Attr(rule, u"ResLib"));
        for (const CString& name : related)
            set.SetAt(name, true);
    });
}

bool CRelateConfig::IsRelated(CString resLib, CString desLib) {
    if (resLib.IsEmpty() || desLib.IsEmpty())
        return false;
    const LibrarySet* related = rules_.Find(resLib);
    return related && related->Contains(desLib);
}
