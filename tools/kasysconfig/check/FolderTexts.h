#pragma once

#include <sysconfig/BaseSysPathConfig.h>

#include "tools/kasysconfig/check/CheckReport.h"

namespace kasys::tool {

// A folder of the path table whose text does not end in a separator has the
// loaders glue the file names to its last part. Reports a warning for each on
// the line of the overrides file that set it, naming the files that the
// loaders looked up (the files of `report`) under the glued names.
void ReportFoldersWithoutSeparator(CBaseSysPathConfig& paths, CheckReport& report);

}  // namespace kasys::tool
