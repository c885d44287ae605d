#include "platform/acctutil/acctutil.h"

#include <crypt.h>

#include <memory>

#include "common/gbl.h"

namespace acctutil {
namespace {

std::string crypt_with(const std::string& password, const char* setting) {
  const auto scratch = std::make_unique<crypt_data>();
  const char* const hash = ::crypt_rn(password.c_str(), setting, scratch.get(), sizeof *scratch);
  return hash ? hash : "";
}

}  // namespace

bool addon_edition() { return gbl().station.seed_edition; }

std::string flags_to_text(uint16_t flags) {
  std::string letters;
  for (const char letter : std::string_view("0123456789ABCDEF")) {
    if (flags & 1) letters += letter;
    flags >>= 1;
  }
  return letters;
}

std::string hash_password(const std::string& password) {
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  if (!::crypt_gensalt_rn(nullptr, 0, nullptr, 0, setting, sizeof setting)) return {};
  return crypt_with(password, setting);
}

bool password_matches(const std::string& password, const std::string& stored) {
  return !stored.empty() && crypt_with(password, stored.c_str()) == stored;
}

}  // namespace acctutil
