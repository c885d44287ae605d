// The host program. It has no screens to run yet, so it checks that the system comes up, or
// draws a sample picture.
#include <cstdio>
#include <cstring>

#include "common/find_pws.h"
#include "platform/error/messages.h"
#include "platform/host/sample_card.h"
#include "platform/host/station.h"

namespace {

int write_sample(int argc, char** argv) {
  if (argc != 4 || std::strcmp(argv[2], "card") != 0) {
    std::fputs("usage: ombrix --sample card OUT.png\n", stderr);
    return 2;
  }
  const std::string failed = host::write_sample_card(argv[3]);
  if (!failed.empty()) std::fprintf(stderr, "ombrix: %s\n", failed.c_str());
  return failed.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--sample") == 0) return write_sample(argc, argv);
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
