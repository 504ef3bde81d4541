/*
 * Keeps marked symbols visible outside a library built with hidden visibility.
 */
#pragma once

#define LOOM_API __attribute__((visibility("default")))
