#include "config/CRemeberPathConfig.h"

#include <loom/access/XmlDocument.h>
#include <loom/commkit/FileToolkit.h>

#include <filesystem>
#include <system_error>

#include "config/ConfigFileNames.h"
#include "config/ConfigLocation.h"
#include "config/XmlWalk.h"

using loom::commkit::CCriticalSectionSync;
using loom::commkit::CFileToolkit;

std::optional<CString> CRemeberPathConfig::FilePath() {
    return kasys::config::LookUpConfigFile(kasys::config::kBasicConfigKey,
                                           kasys::config::kRememberedPathFileName);
}

void CRemeberPathConfig::Load() {
    CCriticalSectionSync guard(lock_);
    if (const std::optional<CString> path = FilePath())
        LoadFile(*path);
}

void CRemeberPathConfig::LoadFile(const CString& path) {
    loom::access::CXmlDocument document;
    if (!document.LoadFile(path, loom::access::DOC_FORMAT_AUTO)) {
        if (CFileToolkit::FileExist(path))
            unreadableFile_ = path;
        return;
    }
    // Every child counts, whatever its name; a repeated name takes the later value.
    kasys::config::ForEachChild(document.GetElementRoot(), [this](loom::access::CXmlElement& item) {
        kasys::config::StoreAttrPair(paths_, item, u"Name", u"Value");
    });
}

CString CRemeberPathConfig::GetRememberedPath(const CString& name) {
    CCriticalSectionSync guard(lock_);
    const CString* value = paths_.Find(name);
    return value ? *value : CString();
}

void CRemeberPathConfig::SetRememberedPath(const CString& name, const CString& value) {
    CCriticalSectionSync guard(lock_);
    paths_.SetAt(name, value);
    Save();
}

void CRemeberPathConfig::Save() {
    const std::optional<CString> path = FilePath();
    if (!path || !KeepUnreadableFile())
        return;
    loom::access::CXmlDocument document;
    loom::access::CXmlElements* items = document.GetElementRoot()->GetChildElements(1);
    for (const auto& entry : paths_) {
        loom::access::CXmlElement* item = items->Add();
        item->SetElementName(u"Item");
        item->SetAttrValue(u"Name", entry.key);
        item->SetAttrValue(u"Value", entry.value);
    }
    document.SaveFile(*path, loom::access::DOC_FORMAT_AUTO);
}

bool CRemeberPathConfig::KeepUnreadableFile() {
    if (!unreadableFile_)
        return true;
    const std::filesystem::path file = CFileToolkit::ToSystemPath(*unreadableFile_);
    std::filesystem::path backup = file;
    backup += ".bak";
    std::error_code error;
    // A file that has gone since needs no copy.
    if (std::filesystem::exists(file, error) &&
        !std::filesystem::copy_file(file, backup, std::filesystem::copy_options::overwrite_existing,
                                    error))
        return false;
    unreadableFile_.reset();
    return true;
}
