/*
 * Lists the screens of a database and shows one of them from a database record, from a text file,
 * or as a task loads it. The three ways of showing differ in how they get the record and then meet
 * in `print_screen`, which prints the record and after it the prompt items. The loaded form also
 * keeps a copy from before the site's modifications, so that it can list what they changed.
 */
#include "tools/dbtool/screen_commands.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "common/find_pws.h"
#include "platform/dbselect/dbselect.h"
#include "platform/field/field.h"
#include "platform/funcnames/funcnames.h"
#include "platform/string/text.h"
#include "record/file_format.h"
#include "screen/prompt/screen_record.h"
#include "screen/task/company.h"
#include "screen/task/screen_mods.h"
#include "screen/task/screen_start.h"

#include "record/records.h"
#include "tools/dbtool/commands.h"
#include "tools/dbtool/prompt_item_listing.h"
#include "tools/screen_text/screen_library.h"
#include "tools/screen_text/screen_text.h"

namespace dbtool {
namespace {

// The record as text, then what the runtime builds from it.
void print_screen(buf_block* screen, std::optional<extent> client) {
  // The text comes before the runtime listing, so the record can still be read if building the
  // items goes wrong.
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
  // A read that failed on the way leaves the list short: the file is not sound.
  return nothing_was_reported();
}

bool show_screen(int db, std::string_view name, std::optional<extent> client) {
  const dma address = screen_text::find_screen(db, name);
  // Address 0 means that no screen was found and gives a null record, so a missing screen and a
  // failed read end in the same message.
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
  // `screen` owns the parsed record and must outlive the printing below. A null record means that
  // the text did not parse, and `fault` then says why.
  const screen_text::parsed_screen screen = screen_text::parse(file->text, path);
  if (!screen.record) {
    std::fprintf(stderr, "%s\n", screen.fault.c_str());
    return false;
  }
  print_screen(screen.record.get(), client);
  return true;
}

}  // namespace dbtool

namespace dbtool {
namespace {

// Each field of each prompt whose text the modifications changed.
void print_changes(buf_block* stored, buf_block* loaded) {
  constexpr int first_prompt_field = 8, last_field = 110;
  // The larger count is used so that a prompt with a mask but no label is still compared: 3 labels
  // and 5 masks give 5 prompts. Both counts come from the loaded record, so prompts that the
  // modifications added are included.
  const int prompts = std::max(field::fld_count(loaded, screen::screen_field::label_text),
                               field::fld_count(loaded, screen::screen_field::mask));
  std::fputs("\n# Changed by the site's modifications:\n", stdout);
  for (int p = 1; p <= prompts; ++p) {
    // The heading waits for the first difference, so a prompt without changes prints nothing and
    // one with several changes is named once.
    bool named = false;
    for (int f = first_prompt_field; f <= last_field; ++f) {
      const std::string before = field::fld_text(stored, f, p),
                        after = field::fld_text(loaded, f, p);
      if (before == after) continue;
      if (!named) {
        std::printf("prompt %d \"%s\"\n", p,
                    field::fld_text(loaded, screen::screen_field::label_code, p).c_str());
        named = true;
      }
      std::printf("  field %d: %s -> %s\n", f, text::shown_value(before).c_str(),
                  text::shown_value(after).c_str());
    }
  }
}

}  // namespace

bool show_loaded_screen(const std::string& path, std::string_view name,
                        std::optional<extent> client) {
  // The company is found by the directory of the file: "./books.db" gives ".". This relies on a
  // path that holds a slash, as `named_path` in main.cpp makes it.
  const std::filesystem::path directory = std::filesystem::path(path).parent_path();
  if (!screen::open_company(directory)) {
    std::fprintf(stderr, "%s\n", screen::no_company_reason(directory).c_str());
    return false;
  }
  PWS& task = *find_pws();
  // Looked up separately from the start below, because `place` tells which database the screen
  // comes from.
  const funcnames::dictionary_place place =
      funcnames::find_dictionary_record(name, record::definition::screen_kind);
  screen::screen(screen::start_flag::by_name | screen::start_flag::lists_only, 1, 0, name);
  // The record is tested after the start, which is what should have put it into the task; without
  // it there is nothing to copy.
  if (place.db == 0 || !task.screen_record) return false;
  // The copy must be made before `load_screen_mods`, which works on the task's own record. Made
  // later, it would already hold the changes, and `print_changes` would find none.
  const unique_buf stored(record::rctmp());
  record::rccpy(task.screen_record, stored.get());
  screen::load_screen_mods(name);
  std::printf("# From database %d, %s\n", place.db, dbselect::database_name(place.db).c_str());
  print_screen(task.screen_record, client);
  print_changes(stored.get(), task.screen_record);
  return true;
}

}  // namespace dbtool
