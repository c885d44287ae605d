#pragma once

// Symbols are hidden by default; this marks the ones a library offers to the others.
#define OMBRIX_EXPORT __attribute__((visibility("default")))
