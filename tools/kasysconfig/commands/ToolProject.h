#pragma once

// Project objects that the host program hands to the configuration objects in
// place of a client plug-in's, and the reading of enumeration texts from the
// command line.

#include <atl/CString.h>
#include <dezevuzuzid/Enums.h>
#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "host/ProjectObjects.h"

namespace kasys::tool {

// A project of the given type and specialty.
class ToolProjectInfo : public IProjectInfo {
public:
    ToolProjectInfo(EProjectType projectType, ESpecType specType, CString name = CString());

    const char16_t* GetProjectName() override { return name_.GetString(); }
    EProjectType GetProjectType() override { return projectType_; }
    ESpecType GetSpecType() override { return specType_; }

private:
    EProjectType projectType_;
    ESpecType specType_;
    CString name_;
};

// An owner that describes its project by `info` (borrowed; null: no project).
class ToolProjectOwner : public IProjectOwner {
public:
    explicit ToolProjectOwner(IProjectInfo* info) : info_(info) {}

    void ClientSlot1() override {}
    void ClientSlot2() override {}
    void ClientSlot3() override {}
    void ClientSlot4() override {}
    void ClientSlot5() override {}
    void ClientSlot6() override {}
    void ClientSlot7() override {}
    void ClientSlot8() override {}
    void ClientSlot9() override {}
    void ClientSlot10() override {}
    void ClientSlot11() override {}
    void ClientSlot12() override {}
    IProjectInfo* GetProjectInfo() override { return info_; }

private:
    IProjectInfo* info_;
};

// The value of an enumeration text (UTF-8) as the configuration files write
// it, e.g. "建筑工程"; a text that the enumeration does not know is a
// UsageError naming the known texts. The empty text of a project type or a
// specialty is the unknown value 0, whose text (the empty one) a project's
// selector is formed of; a calculation module has no such use: a query
// converts no text of its own, and a rule's module of 0 stands for a text
// that was missing or unknown.
EProjectType ParseProjectType(const std::string& text);
ESpecType ParseSpecType(const std::string& text);
EAttType ParseAttType(const std::string& text);

// The value of a resource type text. The configuration objects take the text
// itself and convert it as they need; one that the application library does
// not know, the empty one too (it converts to 0, which no query answers), is
// asked all the same, and `warning` tells which known texts there are.
struct ResourceTypeArgument {
    EResourceType value;
    std::optional<std::string> warning;
};
ResourceTypeArgument ReadResourceType(const std::string& text);

// Marks `option` as taking a resource type (project type, specialty,
// calculation module): the shell completes the texts that the application
// knows. Returns `option`.
CLI::Option* TakesResourceType(CLI::Option* option);
CLI::Option* TakesProjectType(CLI::Option* option);
CLI::Option* TakesSpecialty(CLI::Option* option);
CLI::Option* TakesCalculationModule(CLI::Option* option);

// The display texts of enumeration values, as the configuration files write
// them; the empty text for the unknown value.
std::string ResourceTypeText(EResourceType value);

}  // namespace kasys::tool
