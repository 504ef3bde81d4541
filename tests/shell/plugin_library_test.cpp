// Tests of the built plug-in library file: what loading it, calling its export
// and unloading it logs, what it exports and the manifest it carries.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <meridol/IBundleActivator.h>
#include <meridol/IObject.h>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "tests/shell/ElfSection.h"
#include "tests/shell/LogCapture.h"
#include "tests/support/PluginManifest.h"

namespace kasys::test {
namespace {

// The macro must expand to the path of a library that is already built, since the tests load and
// read that file.
constexpr const char* kLibraryPath = KASYS_PLUGIN_PATH;
constexpr const char* kActivatorKey =
    "quelbrook.osgi.qksystemconfig.cqksystemconfigbundleactivator";

using CreateObjectFunction = meridol::framework::IObject* (*)(const char16_t*);

// The plug-in library, loaded for the life of the object.
class LoadedPlugin {
public:
    // RTLD_NOW resolves every function at load, so a missing one fails here and not at its first
    // call. RTLD_LOCAL keeps the library's symbols from being used by libraries loaded later.
    LoadedPlugin() : handle_(dlopen(kLibraryPath, RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedPlugin() { Unload(); }
    // A copy would close the same handle a second time.
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;

    bool IsLoaded() const { return handle_ != nullptr; }
    // Needs a loaded library, so callers check IsLoaded first. The object's destructor is code in
    // the library, so the object must be gone before Unload. A missing export gives null, just as
    // an unknown key does.
    std::unique_ptr<meridol::framework::IObject> Create(const char16_t* key) const {
        auto createObject = reinterpret_cast<CreateObjectFunction>(dlsym(handle_, "createObject"));
        return std::unique_ptr<meridol::framework::IObject>(createObject ? createObject(key)
                                                                         : nullptr);
    }
    // Clearing the handle lets the destructor run after an explicit Unload without closing twice.
    void Unload() {
        if (handle_)
            dlclose(handle_);
        handle_ = nullptr;
    }

private:
    void* handle_;
};

TEST(PluginLibraryTest, LoadCreateAndUnloadLogTheWholeSequence) {
    // The capture comes before the load because the factory is registered, and logs, while the
    // library is being loaded.
    LogCapture log;
    LoadedPlugin plugin;
    ASSERT_TRUE(plugin.IsLoaded()) << dlerror();
    const CString key = CString::FromUtf8(kActivatorKey);
    std::unique_ptr<meridol::framework::IObject> activator = plugin.Create(key);
    ASSERT_NE(activator, nullptr);
    EXPECT_NE(dynamic_cast<meridol::framework::IBundleActivator*>(activator.get()), nullptr);
    // Must come before Unload, which may unmap the code of the destructor. It adds no line to the
    // log expected below.
    activator.reset();
    plugin.Unload();

    EXPECT_EQ(log.Lines(), ExpectedLog()
                               .AddFactory(kActivatorKey, true)
                               .EntryRoutine("process attach")
                               .Export(kActivatorKey, true)
                               .EntryRoutine("process detach")
                               .Lines());
}

TEST(PluginLibraryTest, EveryCallGivesANewActivator) {
    // Declared first and therefore destroyed last, after both activators.
    LoadedPlugin plugin;
    ASSERT_TRUE(plugin.IsLoaded()) << dlerror();
    const CString key = CString::FromUtf8(kActivatorKey);
    const auto first = plugin.Create(key);
    const auto second = plugin.Create(key);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
}

TEST(PluginLibraryTest, UnknownKeysGiveNullAfterTheFailedSearch) {
    // Loaded outside the captures, so that only the lines of the export calls are compared.
    LoadedPlugin plugin;
    ASSERT_TRUE(plugin.IsLoaded()) << dlerror();
    const std::string key = kActivatorKey;
    std::string upper = key;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    for (const std::string& unknown : {upper, key + " ", std::string()}) {
        LogCapture log;
        EXPECT_EQ(plugin.Create(CString::FromUtf8(unknown)), nullptr) << unknown;
        EXPECT_EQ(log.Lines(), ExpectedLog().Export(unknown, false).Lines()) << unknown;
    }
    LogCapture log;
    // A null key is treated as an empty one: null comes back and the log is the same as for "".
    EXPECT_EQ(plugin.Create(nullptr), nullptr);
    EXPECT_EQ(log.Lines(), ExpectedLog().Export("", false).Lines());
}

// Names of the functions in the dynamic symbol table that the file defines.
std::set<std::string> ExportedFunctions(const std::string& path) {
    // If nm cannot run there is no output and the set stays empty, which fails the comparison with
    // createObject.
    const std::string command = "nm -D --defined-only '" + path + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::set<std::string> functions;
    if (!pipe)
        return functions;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe.get())) {
        std::istringstream line(buffer);
        // A line such as "0000000000001139 T createObject" splits into these three fields; lines
        // with fewer are passed over.
        std::string address, type, name;
        if (!(line >> address >> type >> name))
            continue;
        // These letters mark code, weak symbols and indirect functions. Exported data has other
        // letters and is not counted.
        if (type == "T" || type == "t" || type == "W" || type == "w" || type == "i") {
            // Cuts off a symbol version: "name@@V1" becomes "name". Without an '@', find gives
            // npos and substr keeps the whole name.
            functions.insert(name.substr(0, name.find('@')));
        }
    }
    return functions;
}

TEST(PluginLibraryTest, CreateObjectIsTheOnlyExportedFunction) {
    EXPECT_EQ(ExportedFunctions(kLibraryPath), std::set<std::string>{"createObject"});
}

TEST(PluginLibraryTest, ManifestSectionHoldsExactlyTheManifestBytes) {
    const std::optional<Bytes> section = ReadElfSection(kLibraryPath, ".rsrc.MERIDOL.102.2052");
    ASSERT_TRUE(section.has_value());
    EXPECT_EQ(*section, Utf16LeBytes(kPluginManifestText));
    // Guards the next line, which reads up to begin() + 4.
    ASSERT_GE(section->size(), 4u);
    // FF FE is the UTF-16 little-endian byte order mark, and '<' follows as 3C 00.
    EXPECT_EQ(Bytes(section->begin(), section->begin() + 4), (Bytes{0xFF, 0xFE, '<', 0x00}));
}

}  // namespace
}  // namespace kasys::test
