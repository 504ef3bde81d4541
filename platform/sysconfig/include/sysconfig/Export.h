#pragma once

// Classes of the base configuration service that hosts construct keep default
// visibility, so that their run-time type information is one across libraries.
#define SYSCONFIG_API __attribute__((visibility("default")))
