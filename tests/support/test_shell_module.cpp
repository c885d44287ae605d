// libtestshell.so: a library without a handler table of its own, that depends on one that has
// one. The dispatcher must not take the table it finds through the dependency.
#include "tests/support/test_module.h"

extern "C" OMBRIX_EXPORT int testshell_marker() { return testmodule_state() != nullptr; }
