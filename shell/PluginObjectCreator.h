#pragma once

#include <meridol/IObject.h>

#include "shell/NullCreator.h"
#include "shell/ObjectCreator.h"

// The factory registry of this library: classes are only searched locally.
using PluginObjectCreator =
    meridol::framework::ObjectCreator<meridol::framework::IObject, meridol::framework::NullCreator>;
