#include <sysconfig/BaseSysPathConfig.h>

#include <vector>

#include "PathOverrideFile.h"
#include "PathText.h"

namespace {

struct DefaultPath {
    const char16_t* key;
    const char16_t* underRoot;
};

// Defaults ending with a separator are folders to which file names are
// appended directly.
constexpr DefaultPath kDefaults[] = {
    {u"基本配置", u"基本配置/"},
    {u"界面配置", u"界面配置"},
    {u"默认资源库配置", u"基本配置/默认资源库配置.xml"},
    {u"排序配置", u"基本配置/排序配置.xml"},
    {u"资源检索顺序配置", u"基本配置/资源检索顺序配置.xml"},
    {u"材机分类配置", u"材机分类/"},
    {u"二次汇总规则配置", u"二次汇总/"},
};

}  // namespace

CBaseSysPathConfig::CBaseSysPathConfig(const CString& root) : root_(root) {
    for (const DefaultPath& entry : kDefaults)
        paths_[entry.key] = JoinPath(root_, entry.underRoot);
}

CString CBaseSysPathConfig::GetRoot() const {
    return root_;
}

void CBaseSysPathConfig::SetPath(const char16_t* key, const char16_t* path) {
    const CString name(key);
    if (name.IsEmpty())
        return;
    std::lock_guard guard(lock_);
    Override(name, CString(path));
}

CString CBaseSysPathConfig::GetPath(const char16_t* key) {
    const CString name(key);
    std::lock_guard guard(lock_);
    const auto it = paths_.find(name);
    return it == paths_.end() ? CString() : it->second;
}

bool CBaseSysPathConfig::LoadOverrides(const CString& file, CString& error) {
    std::vector<PathOverride> overrides;
    if (!ReadPathOverrides(file, overrides, error))
        return false;
    std::lock_guard guard(lock_);
    for (const PathOverride& entry : overrides)
        Override(entry.key, entry.path);
    return true;
}

// An override is taken as written: the plug-in appends file names to folder
// paths directly, so a folder override is expected to end with a separator.
void CBaseSysPathConfig::Override(const CString& key, const CString& path) {
    paths_[key] = path;
}
