#include "platform/host/station.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "common/find_pws.h"
#include "platform/error/messages.h"
#include "platform/error/transcript.h"
#include "platform/host/window_buffer.h"
#include "platform/string/text.h"
#include "record/database_files.h"

namespace host {
namespace {

std::string setting(const char* variable, const std::string& otherwise = "") {
  const char* const value = std::getenv(variable);
  return value && *value ? value : otherwise;
}

constexpr int64_t largest_station_number = 65535;

// A whole number of 0 to `largest`; nothing for any other text.
std::optional<int64_t> whole_number(std::string_view text, int64_t largest) {
  int64_t value = 0;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || fault != std::errc() || end != text.data() + text.size() || value < 0 ||
      value > largest) {
    return std::nullopt;
  }
  return value;
}

// A number setting: its value, or after one message the default.
int number_setting(const char* variable, int otherwise) {
  const std::string given = setting(variable);
  if (given.empty()) return otherwise;
  if (const auto number = whole_number(given, largest_station_number)) {
    return static_cast<int>(*number);
  }
  std::fprintf(stderr, "%s=%s is not a number from 0 to %lld; %d is used\n", variable,
               given.c_str(), static_cast<long long>(largest_station_number), otherwise);
  return otherwise;
}

// OMBRIX_DESIGN_SIZE, such as "1024x768", is the window size for which the screens are drawn. A
// text that is no size gets a message and the default; a size larger than the largest window
// refuses the run, since every window of it would be refused.
std::string read_design_size() {
  const std::string size = setting("OMBRIX_DESIGN_SIZE");
  if (size.empty()) return "";
  const size_t by = size.find_first_of("xX");
  const auto width = whole_number(std::string_view(size).substr(0, by), INT32_MAX);
  const auto height = by == size.npos
                          ? std::nullopt
                          : whole_number(std::string_view(size).substr(by + 1), INT32_MAX);
  if (!width || !height || *width == 0 || *height == 0) {
    std::fprintf(stderr, "OMBRIX_DESIGN_SIZE=%s is not a size such as 800x600; %ux%u is used\n",
                 size.c_str(), default_client_size.width, default_client_size.height);
    return "";
  }
  const extent design{static_cast<uint32_t>(std::min<int64_t>(*width, UINT32_MAX)),
                      static_cast<uint32_t>(std::min<int64_t>(*height, UINT32_MAX))};
  if (!is_window_size(design)) {
    return text::join("OMBRIX_DESIGN_SIZE=", size, " is larger than the largest window, ",
                      largest_window_side, "x", largest_window_side);
  }
  gbl().design_size = design;
  return "";
}

std::string read_settings() {
  station_settings& settings = gbl().station;
  settings.data_directory = setting("OMBRIX_DATA_DIR");
  settings.second_directory = setting("OMBRIX_SECOND_DIR");
  settings.share_directory = setting("OMBRIX_SHARE_DIR");
  settings.user_name = setting("OMBRIX_USER", setting("USER", "STATION"));
  settings.station_number = number_setting("OMBRIX_STATION", 1);
  settings.client_number = number_setting("OMBRIX_CLIENT", 0);
  settings.maintenance = setting("OMBRIX_MAINTENANCE") == "1";
  settings.seed_edition = setting("OMBRIX_SEED_EDITION") == "1";
  gbl().install_options.assign(use_share_directory, !settings.share_directory.empty());
  return read_design_size();
}

void print(const error::message& shown) {
  std::string text = shown.text;
  std::ranges::replace_if(
      text, [](char c) { return c == '\r' || c == error::line_break; }, ' ');
  std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace

station::station() : refusal_(read_settings()) {
  if (!refusal_.empty()) std::fprintf(stderr, "%s\n", refusal_.c_str());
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
