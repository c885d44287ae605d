#include "platform/userprefs/userprefs.h"

#include <fstream>

#include "common/gbl.h"
#include "platform/string/text.h"

void userprefs::user_close(int) {}

bool userprefs::user_right(int, int, int) { return true; }

std::string userprefs::user_setting(buf_block*, int scope, std::string_view key) {
  const std::string& data = gbl().station.data_directory;
  std::ifstream in(text::join(data.empty() ? std::string(".") : data, "/settings"));
  const std::string own = text::join(gbl().station.user_name, ":", key, "=");
  const std::string shared = text::join(key, "=");
  std::string installation, user;
  bool user_found = false;
  for (std::string line; std::getline(in, line);) {
    if (scope == -1 && !user_found && line.starts_with(own)) {
      user = line.substr(own.size());
      user_found = true;
    } else if (line.starts_with(shared) && installation.empty()) {
      installation = line.substr(shared.size());
    }
  }
  return user_found ? user : installation;
}
