#pragma once

#include <atl/CString.h>

#include <map>
#include <mutex>

#include "sysconfig/Export.h"
#include "sysconfig/ISysConfigService.h"

// The path table of the base configuration service. Every key of the table
// has a default under the configuration root:
//   "基本配置"          <root>/基本配置/
//   "界面配置"          <root>/界面配置
//   "默认资源库配置"    <root>/基本配置/默认资源库配置.xml
//   "排序配置"          <root>/基本配置/排序配置.xml
//   "资源检索顺序配置"  <root>/基本配置/资源检索顺序配置.xml
//   "材机分类配置"      <root>/材机分类/
//   "二次汇总规则配置"  <root>/二次汇总/
// An override is kept as written: a folder whose default ends with a separator
// needs one in its override too, as the plug-in appends file names directly.
// Reads and overrides may come from any thread.
class SYSCONFIG_API CBaseSysPathConfig : public ISysPathConfig {
public:
    // The line of a `key=path` file that set a key's path.
    struct Origin {
        CString file;  // empty: the default, or a path set by SetPath
        int line = 0;  // 1-based; 0 with an empty file
    };

    // `root` with or without a trailing separator; an empty root makes the
    // defaults relative to the working folder.
    explicit CBaseSysPathConfig(const CString& root);

    CString GetRoot() const override;
    // A null or empty key is ignored; a null path is the empty text.
    void SetPath(const char16_t* key, const char16_t* path) override;
    CString GetPath(const char16_t* key) override;

    // Applies the `key=path` lines of a UTF-8 file: blank lines and lines
    // starting with '#' are skipped, the first '=' splits key from path, both
    // are trimmed of surrounding white space, an empty path is kept empty and
    // a relative one is taken relative to the file's folder. Either every line
    // is applied or, on failure (the file is not a regular file or cannot be
    // read, a line without '=', with an empty key or with a key the table
    // does not have), none: `error` then names the file (and the line) and the
    // result is false. Text of the file in `error` is shown with its control
    // characters escaped and bytes that are not UTF-8 replaced.
    bool LoadOverrides(const CString& file, CString& error);
    // Where the path of `key` was set from.
    Origin OriginOf(const CString& key) const;

private:
    struct Entry {
        CString path;
        Origin origin;
    };

    // The keys that the table has, for a message.
    CString KeyList() const;  // caller holds lock_

    const CString root_;
    mutable std::mutex lock_;
    std::map<CString, Entry> paths_;
};
