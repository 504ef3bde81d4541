#pragma once

// The interfaces that client plug-ins use keep default visibility, so that
// their run-time type information is shared with the clients.
#define KASYS_INTERFACE __attribute__((visibility("default")))
