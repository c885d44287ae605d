// The host program. It has no screens to run yet, so it checks that the system comes up.
#include <cstdio>

#include "common/find_pws.h"
#include "platform/error/messages.h"
#include "platform/host/station.h"

int main() {
  const host::station station;
  bool sound = station.ready() && find_pws() != nullptr;
  for (const void* module : gbl().module_handles) sound &= module != nullptr;
  for (const char* tag : {"RECORD", "GET", "PRINTERS"}) {
    const std::string version = error::registered_version(tag);
    std::printf("%-9s %s\n", tag, version.empty() ? "missing" : version.c_str());
    sound &= !version.empty();
  }
  std::puts(sound ? "Self-check passed." : "Self-check FAILED.");
  return sound ? 0 : 1;
}
