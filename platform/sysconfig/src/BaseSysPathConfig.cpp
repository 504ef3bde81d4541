/*
 * Keeps a path for each configuration key in a map that starts with the defaults and is then
 * changed by SetPath or an override file. Each entry also records the file line its path came
 * from. LoadOverrides parses the file without the lock, then checks and applies its lines under a
 * single hold of it, so a reader never meets a half-applied file.
 */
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
    // JoinPath adds a separator only where the root lacks one: the roots /cfg and /cfg/ both give
    // /cfg/界面配置.
    for (const DefaultPath& entry : kDefaults)
        paths_[entry.key] = Entry{JoinPath(root_, entry.underRoot), {}};
}

CString CBaseSysPathConfig::GetRoot() const {
    return root_;
}

void CBaseSysPathConfig::SetPath(const char16_t* key, const char16_t* path) {
    const CString name(key);
    if (name.IsEmpty())
        return;
    std::lock_guard guard(lock_);
    // A key outside the defaults is added, and LoadOverrides then accepts it as known. The empty
    // origin wipes the file and line of an earlier override.
    paths_[name] = Entry{CString(path), {}};
}

CString CBaseSysPathConfig::GetPath(const char16_t* key) {
    const CString name(key);
    std::lock_guard guard(lock_);
    const auto it = paths_.find(name);
    return it == paths_.end() ? CString() : it->second.path;
}

bool CBaseSysPathConfig::LoadOverrides(const CString& file, CString& error) {
    std::vector<PathOverride> overrides;
    if (!ReadPathOverrides(file, overrides, error))
        return false;
    std::lock_guard guard(lock_);
    for (const PathOverride& entry : overrides) {
        // Every key is checked before the first entry is written; merging the two loops would
        // leave earlier lines applied when a later one fails.
        if (!paths_.contains(entry.key)) {
            error = OverrideLinePrefix(file, entry.line) + u"unknown key \"" +
                    PrintableText(entry.key) + u"\" (the keys: " + KeyList() + u")";
            return false;
        }
    }
    // Entries go in file order, so when a key stands on two lines the later one wins.
    for (const PathOverride& entry : overrides)
        paths_[entry.key] = Entry{entry.path, Origin{file, entry.line}};
    return true;
}

CBaseSysPathConfig::Origin CBaseSysPathConfig::OriginOf(const CString& key) const {
    std::lock_guard guard(lock_);
    const auto it = paths_.find(key);
    return it == paths_.end() ? Origin{} : it->second.origin;
}

CString CBaseSysPathConfig::KeyList() const {
    CString list;
    for (const auto& [key, entry] : paths_) {
        if (!list.IsEmpty())
            list += u", ";
        list += key;
    }
    return list;
}
