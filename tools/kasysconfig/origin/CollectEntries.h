#pragma once

// The entries of configuration objects as their loaders read them, for the
// answers' places (--show-origin) and for `diff`.

#include <sysconfig/BaseSysPathConfig.h>

#include <optional>
#include <string>

#include "tools/kasysconfig/origin/EntryCollector.h"

namespace kasys::tool {

// The accessor names of the twelve objects, in slot order.
const std::vector<std::string>& AccessorNames();

// Loads the object of accessor `object` (every object when it is empty)
// through the plug-in's loaders over `paths`, read-only, reporting its
// entries to `collector` (the classification's places are not worked out:
// EntryCollector::Place). CommandFailure with the message of an error that a
// loader raises.
void CollectEntries(CBaseSysPathConfig& paths, EntryCollector& collector,
                    const std::string& object = {});

}  // namespace kasys::tool
