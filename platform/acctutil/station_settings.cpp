// Workstation settings: one file per workstation in the data directory, "KEY=VALUE" a line. A
// change writes a new file and renames it over the old, so a reader never sees half of one; a file
// that cannot be read is never replaced.
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

#include <unistd.h>

#include "common/gbl.h"
#include "platform/acctutil/acctutil.h"
#include "platform/error/messages.h"
#include "platform/string/text.h"

namespace acctutil {
namespace {

std::mutex settings_lock;

using settings = std::map<std::string, std::string, std::less<>>;

// None when the file exists and cannot be read, or holds a line that is no setting.
std::optional<settings> read_settings(const std::string& path) {
  std::error_code failure;
  if (!std::filesystem::exists(path, failure)) {
    if (failure) return std::nullopt;
    return settings{};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  settings all;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) return std::nullopt;
    all.emplace(line.substr(0, equals), line.substr(equals + 1));
  }
  if (in.bad()) return std::nullopt;
  return all;
}

}  // namespace

std::string station_settings_path() {
  const std::string& data = gbl().station.data_directory;
  return text::join(data.empty() ? std::string(".") : data, "/stations/", gbl().workstation_name,
                    ".settings");
}

std::string station_setting(std::string_view key, size_t size) {
  const std::scoped_lock guard(settings_lock);
  const auto all = read_settings(station_settings_path());
  if (!all || size == 0) return {};
  const auto found = all->find(key);
  if (found == all->end()) return {};
  return found->second.substr(0, size - 1);
}

bool put_station_setting(std::string_view key, std::string_view value) {
  if (key.empty() || key.find_first_of("=\n\r") != std::string_view::npos ||
      value.find_first_of("\n\r") != std::string_view::npos) {
    return false;
  }
  const std::scoped_lock guard(settings_lock);
  const std::string path = station_settings_path();
  auto all = read_settings(path);
  if (!all) {
    error::msg_show(4, text::join("The workstation settings ", path, " cannot be read."));
    return false;
  }
  if (value.empty()) {
    all->erase(std::string(key));
  } else {
    (*all)[std::string(key)] = value;
  }
  std::error_code failure;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), failure);
  const std::string temporary = text::join(path, ".", std::to_string(::getpid()), ".new");
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    for (const auto& [name, text] : *all) out << name << '=' << text << '\n';
    if (!out.flush()) {
      std::filesystem::remove(temporary, failure);
      return false;
    }
  }
  std::filesystem::rename(temporary, path, failure);
  return !failure;
}

}  // namespace acctutil
