/*
 * Turns flag words into letters and back, lowest bit first, and stores and checks passwords
 * through crypt. Hashing and checking share one helper: the first gives it a new setting, the
 * second the stored hash, which carries its own method and salt.
 */
#include "platform/acctutil/acctutil.h"

#include <crypt.h>

#include <atomic>
#include <cctype>
#include <memory>

#include "common/gbl.h"

namespace acctutil {
namespace {

std::string crypt_with(const std::string& password, const char* setting) {
  // The work area is large, so it goes on the heap, and one for each call lets threads hash at the
  // same time.
  const auto scratch = std::make_unique<crypt_data>();
  const char* const hash = ::crypt_rn(password.c_str(), setting, scratch.get(), sizeof *scratch);
  return hash ? hash : "";
}

}  // namespace

bool addon_edition() { return gbl().station.seed_edition; }

std::string flags_to_text(uint16_t flags) {
  std::string letters;
  // The position of a letter is its bit: 0x0405 has bits 0, 2 and 10 and gives "02A".
  for (const char letter : std::string_view("0123456789ABCDEF")) {
    if (flags & 1) letters += letter;
    flags >>= 1;
  }
  return letters;
}

std::string flags_to_text32(uint32_t flags) {
  std::string letters;
  for (const char letter : std::string_view("0123456789ABCDEFGHIJKLMNOPQRST")) {
    if (flags & 1) letters += letter;
    flags >>= 1;
  }
  return letters;
}

uint32_t flags_from_text(std::string_view text) {
  constexpr int digit_count = 10, last_letter_bit = 29;
  uint32_t flags = 0;
  for (const char c : text) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    int bit = -1;
    if (upper >= '0' && upper <= '9') bit = upper - '0';
    else if (upper >= 'A' && upper - 'A' + digit_count <= last_letter_bit)
      bit = upper - 'A' + digit_count;
    if (bit >= 0) flags |= uint32_t{1} << bit;
  }
  return flags;
}

std::string hash_password(const std::string& password) {
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  if (!::crypt_gensalt_rn(nullptr, 0, nullptr, 0, setting, sizeof setting)) return {};
  return crypt_with(password, setting);
}

bool password_matches(const std::string& password, const std::string& stored) {
  // The empty test must stay: a failed crypt also gives "", which would equal an empty stored
  // hash.
  return !stored.empty() && crypt_with(password, stored.c_str()) == stored;
}

namespace {
std::atomic<int> init_calls{0};
}  // namespace

void time_tickets_init() { ++init_calls; }
int time_tickets_init_calls() { return init_calls; }

}  // namespace acctutil
