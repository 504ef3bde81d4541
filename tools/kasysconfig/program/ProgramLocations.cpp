/*
 * Builds the plug-in, configuration and schema paths from one root, the folder above the running
 * program's own, so an installation moved as a whole still finds its files. Only the configuration
 * folder is checked for existence.
 */
#include "tools/kasysconfig/program/ProgramLocations.h"

#include <filesystem>
#include <system_error>

namespace kasys::tool {
namespace {

namespace fs = std::filesystem;

// The folder above the program's bin/ folder.
fs::path InstallationRoot() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return fs::current_path(error);
    // /opt/k/bin/tool gives /opt/k/bin/.., which is normalized as text to /opt/k/.
    return (program.parent_path() / "..").lexically_normal();
}

}  // namespace

std::string DefaultPluginPath() {
    return (InstallationRoot() / "lib/KaSystemConfig.so").string();
}

std::string DefaultConfigRoot() {
    const fs::path installed = InstallationRoot() / "share/kasysconfig/config";
    std::error_code error;
    if (fs::is_directory(installed, error))
        return installed.string() + "/";
    return KASYS_SAMPLE_CONFIG_DIR "/";
}

std::string SchemaFolder() {
    return (InstallationRoot() / "share/kasysconfig/schemas").string();
}

}  // namespace kasys::tool
