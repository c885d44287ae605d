#include "tools/dbtool/screen_commands.h"

#include <cstdio>

#include "record/records.h"
#include "tools/dbtool/prompt_item_listing.h"
#include "tools/screen_text/screen_library.h"
#include "tools/screen_text/screen_text.h"

namespace dbtool {
namespace {

// The record as text, then what the runtime builds from it.
void print_screen(buf_block* screen, std::optional<extent> client) {
  std::fputs(screen_text::print(screen).c_str(), stdout);
  std::fputs("\n# As the runtime builds it:\n", stdout);
  std::fputs(list_prompt_items(screen, client).c_str(), stdout);
}

}  // namespace

bool list_screens(int db) {
  std::printf("Number  Name                            Prompts\n");
  for (const auto& [address, name, number, prompts] : screen_text::list_screens(db)) {
    std::printf("%6d  %-30s %8d\n", number, name.c_str(), prompts);
  }
  return true;
}

bool show_screen(int db, std::string_view name, std::optional<extent> client) {
  const dma address = screen_text::find_screen(db, name);
  const unique_buf screen(address != 0 ? record::rcred(db, address) : nullptr);
  if (!screen) {
    std::fprintf(stderr, "There is no screen \"%.*s\".\n", static_cast<int>(name.size()),
                 name.data());
    return false;
  }
  print_screen(screen.get(), client);
  return true;
}

bool show_screen_file(std::string_view path, std::optional<extent> client) {
  const auto file = screen_text::read_screen_file(path);
  if (!file) {
    std::fprintf(stderr, "%.*s cannot be read.\n", static_cast<int>(path.size()), path.data());
    return false;
  }
  const screen_text::parsed_screen screen = screen_text::parse(file->text, path);
  if (!screen.record) {
    std::fprintf(stderr, "%s\n", screen.fault.c_str());
    return false;
  }
  print_screen(screen.record.get(), client);
  return true;
}

}  // namespace dbtool
