#include "platform/host/station.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/find_pws.h"
#include "platform/basecore/int64.h"
#include "platform/error/messages.h"
#include "platform/error/transcript.h"
#include "record/database_files.h"

namespace host {
namespace {

std::string setting(const char* variable, const std::string& otherwise = "") {
  const char* const value = std::getenv(variable);
  return value && *value ? value : otherwise;
}

// OMBRIX_DESIGN_SIZE, such as "1024x768", is the window size for which the screens are drawn.
void read_design_size() {
  const std::string size = setting("OMBRIX_DESIGN_SIZE");
  const size_t by = size.find_first_of("xX");
  if (by == size.npos) return;
  const int64_t width = basecore::text_to_int64(size.substr(0, by));
  const int64_t height = basecore::text_to_int64(size.substr(by + 1));
  constexpr int64_t largest = 100'000;
  if (width > 0 && height > 0 && width <= largest && height <= largest) {
    gbl().design_size = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
  } else {
    std::fprintf(stderr, "OMBRIX_DESIGN_SIZE=%s is not a size such as 800x600\n", size.c_str());
  }
}

void read_settings() {
  station_settings& settings = gbl().station;
  settings.data_directory = setting("OMBRIX_DATA_DIR");
  settings.second_directory = setting("OMBRIX_SECOND_DIR");
  settings.share_directory = setting("OMBRIX_SHARE_DIR");
  settings.user_name = setting("OMBRIX_USER", setting("USER", "STATION"));
  settings.station_number = basecore::text_to_int64(setting("OMBRIX_STATION", "1"));
  settings.client_number = basecore::text_to_int64(setting("OMBRIX_CLIENT"));
  settings.maintenance = setting("OMBRIX_MAINTENANCE") == "1";
  settings.seed_edition = setting("OMBRIX_SEED_EDITION") == "1";
  gbl().install_options.assign(use_share_directory, !settings.share_directory.empty());
  read_design_size();
}

void print(const error::message& shown) {
  std::string text = shown.text;
  std::ranges::replace_if(
      text, [](char c) { return c == '\r' || c == error::line_break; }, ' ');
  std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace

station::station() {
  read_settings();
  error::observe_messages(print);
  gbl().pinned_pws = find_pws();
  if (const std::string journal = setting("OMBRIX_CACHE_JOURNAL"); !journal.empty()) {
    cache_.emplace(journal);
  }
}

station::~station() {
  gbl().run_state = run_state_shutdown;
  // The keep-alive thread must not write once the cache, and with it the journal, is off.
  for (int db = 1; db < slot_count; ++db) record::obxclose(db);
}

}  // namespace host
