#pragma once

// The log sinks the framework offers. Without a sink (LoggerFactory::setSink
// never called, or called with null) every message is dropped.

#include "meridol/FileLogSink.h"
#include "meridol/MemoryLogSink.h"
#include "meridol/StderrLogSink.h"
