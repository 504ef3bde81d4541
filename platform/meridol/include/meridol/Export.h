#pragma once

// Interfaces shared across libraries keep default visibility, so that their
// run-time type information is one and dynamic_cast works across libraries.
#define MERIDOL_API __attribute__((visibility("default")))
