#pragma once

#include <atl/CString.h>
#include <dezevuzuzid/Enums.h>

#include <string>
#include <utility>
#include <vector>

#include "common/CQkMap.h"
#include "loading/GroupReports.h"
#include "loading/LoadContext.h"
#include "loading/OwnedTable.h"
#include "loading/TextArena.h"
#include "service/IDefaultResLibConfig.h"

namespace loom::access {
class CXmlAttrName;
class CXmlElement;
class CXmlElementView;
}  // namespace loom::access

// Default resource library by resource type and project specialty. Read from
// the file that the path table gives for "默认资源库配置".
class CDefaultResLibConfig : public IDefaultResLibConfig {
public:
    // Finds its files through `context`; nothing is loaded before Load.
    explicit CDefaultResLibConfig(kasys::loading::LoadContext context)
        : context_(std::move(context)) {}
    CDefaultResLibConfig(const CDefaultResLibConfig&) = delete;
    CDefaultResLibConfig& operator=(const CDefaultResLibConfig&) = delete;
    ~CDefaultResLibConfig() override = default;

    void Load() override;
    // The library for `resourceType` and the project's specialty, or the empty
    // text. The project is asked for its specialty only when the type's group
    // exists; it is borrowed for the call.
    CString GetDefaultResLib(CString resourceType, IProjectInfo* project) override;

    // The key under which a query for a project of `specialty` looks.
    static CString SpecialtyKey(ESpecType specialty);

private:
    // Specialty text -> resource library name.
    using SpecialtyTable = kasys::loading::TextTable;

    // A row's `specialty` and `library` attributes.
    static void ReadRow(SpecialtyTable& specialties, kasys::loading::TextArena& texts,
                        const loom::access::CXmlElementView& row,
                        const loom::access::CXmlAttrName& specialty,
                        const loom::access::CXmlAttrName& library,
                        const kasys::loading::GroupRows& rows);
    // Whether a query for `resourceType` reads a group at all.
    static bool IsAskedFor(const CString& resourceType);
    // A group whose type no query asks for.
    static std::vector<std::string> UnreachableType(const loom::access::CXmlElement& group,
                                                    const char16_t* attribute, const CString& type,
                                                    bool explain);

    kasys::loading::TextArena texts_;
    // Resource type text -> specialty table; a repeated type replaces the group.
    kasys::loading::OwnedTable<SpecialtyTable> types_;

    kasys::loading::LoadContext context_;
};
