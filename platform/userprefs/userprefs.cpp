/*
 * Looks up settings and rights in a text file beside the current database. Each lookup reads the
 * file anew and keeps nothing, so an edit counts from the next call, and a user's setting that
 * falls back to the installation's costs two readings. Section names and keys are put in upper
 * case on both sides before they are compared.
 */
#include "platform/userprefs/userprefs.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>

#include "common/gbl.h"
#include "platform/dbselect/dbselect.h"
#include "platform/string/text.h"

namespace userprefs {
namespace {

constexpr std::string_view right_word = "RIGHT ";

struct setting_line {
  std::string section;  // upper case; empty for the installation's
  std::string key;      // upper case
  std::string value;
};

// Calls `each` for every setting of the current database's file, in file order.
template <typename Each>
void for_each_setting(Each each) {
  const int db = dbselect::current_database();
  // Database numbers start at 1 here; one out of range must not index the slots.
  if (db <= 0 || db >= static_cast<int>(slot_count)) return;
  const std::filesystem::path database = gbl().slots[db].path;
  if (database.empty()) return;
  // If the file does not open, the loop below gets no line and the result is "not set".
  std::ifstream file(database.parent_path() / settings_file_name);
  // Stays empty until the first header, which is how the installation's settings are told from a
  // user's.
  std::string section;
  for (std::string line; std::getline(file, line);) {
    const std::string_view trimmed = text::text_trim(line);
    if (trimmed.empty() || trimmed.starts_with('#')) continue;
    if (trimmed.starts_with('[') && trimmed.ends_with(']')) {
      section = text::text_upper(text::text_trim(trimmed.substr(1, trimmed.size() - 2)));
      continue;
    }
    // The first equals sign divides the line, so a value may contain others.
    const size_t equals = trimmed.find('=');
    if (equals == trimmed.npos) continue;
    each(setting_line{section, text::text_upper(text::text_trim(trimmed.substr(0, equals))),
                      std::string(text::text_trim(trimmed.substr(equals + 1)))});
  }
}

std::optional<std::string> value_in(std::string_view section, std::string_view key) {
  const std::string wanted = text::text_upper(key);
  std::optional<std::string> found;
  for_each_setting([&](const setting_line& line) {
    // The first of several equal keys in a section wins, though the walk still goes to the end of
    // the file.
    if (!found && line.section == section && line.key == wanted) found = line.value;
  });
  return found;
}

}  // namespace

void user_close(int) {}

std::string user_setting(int, int scope, std::string_view key) {
  if (scope == user_scope) {
    const std::string user = text::text_upper(gbl().station.user_name);
    // An empty name would match the installation's section, so it goes straight to the fallback.
    if (!user.empty()) {
      // A key set to nothing still counts as the user's own and hides the installation's value.
      if (auto own = value_in(user, key)) return *own;
    }
  }
  return value_in("", key).value_or("");
}

bool user_right(int group, int program, uint32_t bit) {
  const std::string user = text::text_upper(gbl().station.user_name);
  // The file must spell the key just so, as in "RIGHT 3,120", with one blank after the word and
  // none at the comma.
  const std::string key =
      std::string(right_word) + std::to_string(group) + "," + std::to_string(program);
  const auto bits = value_in(user, key);
  if (!bits) return false;
  uint32_t granted = 0;
  // Reads hexadecimal up to the first other character; a value that does not begin with a digit of
  // that kind leaves 0, which grants nothing.
  std::from_chars(bits->data(), bits->data() + bits->size(), granted, 16);
  return (granted & bit) != 0;
}

}  // namespace userprefs
