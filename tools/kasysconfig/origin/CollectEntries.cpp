/*
 * Runs the plug-in's own loaders with an entry collector attached, so that a tool sees what they
 * read and from where. A table pairs accessor names with functions that make and load one
 * configuration object; CollectEntries walks it, and AccessorNames lists its names in the same
 * order. The loaded objects are thrown away, and what remains is what the loaders reported to the
 * collector.
 */
#include "tools/kasysconfig/origin/CollectEntries.h"

#include <exception>
#include <functional>
#include <utility>

#include "loading/LoadContext.h"
#include "shell/CConfigObjectFactory.h"
#include "tools/kasysconfig/program/Command.h"

namespace kasys::tool {
namespace {

using Load = std::function<void(const ConfigObjectFactory&)>;

// Wraps a factory method so that loaders of different object types fit one table. The made object
// lives only until the end of the statement that loads it.
template <class Object>
Load Loading(std::unique_ptr<Object> (ConfigObjectFactory::*make)() const) {
    return [make](const ConfigObjectFactory& objects) { (objects.*make)()->Load(); };
}

const std::vector<std::pair<std::string, Load>>& Loaders() {
    static const std::vector<std::pair<std::string, Load>> loaders{
        {"GetRCJStructConfig", Loading(&ConfigObjectFactory::MakeRCJStructConfig)},
        {"GetColToFieldConfig", Loading(&ConfigObjectFactory::MakeColToFieldConfig)},
        {"GetUnitConfig", Loading(&ConfigObjectFactory::MakeUnitConfig)},
        {"GetRemeberPathConfig", Loading(&ConfigObjectFactory::MakeRemeberPathConfig)},
        {"GetDefaultResLibConfig", Loading(&ConfigObjectFactory::MakeDefaultResLibConfig)},
        {"GetStandardUnitCfg", Loading(&ConfigObjectFactory::MakeStandardUnitCfg)},
        {"GetListColumnConfig", Loading(&ConfigObjectFactory::MakeListColumnConfig)},
        {"GetFindOrderConfig", Loading(&ConfigObjectFactory::MakeFindOrderConfig)},
        {"GetStdRatHeadConfig", Loading(&ConfigObjectFactory::MakeStdRatHeadConfig)},
        {"GetSortConfig", Loading(&ConfigObjectFactory::MakeSortConfig)},
        {"GetRelateConfig", Loading(&ConfigObjectFactory::MakeRelateConfig)},
        {"GetAgainCollectCfg", Loading(&ConfigObjectFactory::MakeAgainCollectCfg)},
    };
    return loaders;
}

}  // namespace

// Taken from the loader table once, on first use, so the names and their order cannot differ from
// what CollectEntries loads.
const std::vector<std::string>& AccessorNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> made;
        for (const auto& [name, load] : Loaders())
            made.push_back(name);
        return made;
    }();
    return names;
}

// A name that is not in the table loads nothing and raises no error. After a failure the collector
// is left unsettled, with what was reported up to then.
void CollectEntries(CBaseSysPathConfig& paths, EntryCollector& collector,
                    const std::string& object) {
    const CConfigObjectFactory objects(loading::LoadContext{
        loading::ConfigPaths::Of(paths), &collector, loading::FileAccess::kReadOnly});
    for (const auto& [name, load] : Loaders()) {
        if (!object.empty() && name != object)
            continue;
        try {
            load(objects);
        } catch (const std::exception& error) {
            throw CommandFailure(name + ": " + error.what());
        }
    }
    // The last values may still be queued or unindexed, and look-ups would miss them.
    collector.Settle();
}

}  // namespace kasys::tool
