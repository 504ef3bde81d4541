#pragma once

// Reasons with which the library's entry routine is told of loading and
// unloading.
inline constexpr unsigned long kDllProcessDetach = 0;
inline constexpr unsigned long kDllProcessAttach = 1;
inline constexpr unsigned long kDllThreadAttach = 2;
inline constexpr unsigned long kDllThreadDetach = 3;

// The entry routine: logs the notification through the logger "Test" and
// reports success (1), whatever the reason.
int DllMain(void* module, unsigned long reason, void* reserved);
