// The printer set-up screen "PRINTERS": the parts that its handlers share. The screen works on
// the printer block of the task that opened it.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/export.h"
#include "common/pws.h"
#include "platform/field/field.h"
#include "printers/printer_state.h"

namespace printers {

// The screen's handlers.
OMBRIX_EXPORT void load_checks();
OMBRIX_EXPORT void button_release();
OMBRIX_EXPORT void paint_button_down();
OMBRIX_EXPORT void arrows();
OMBRIX_EXPORT void set_x();
OMBRIX_EXPORT void paint_button_up();

// The sum over prompts 8 to 43 of the prompt number times each character code, up to the first
// character that is 0 or above 127.
OMBRIX_EXPORT int32_t prompt_signature_of_screen();
// The weighted sum of the hashes of the settings' prompts (not 31, 37 or 38).
OMBRIX_EXPORT int32_t settings_hash();

// The choice list of prompt n: operation 9 clears it and sets the items, separated by 0xFE; 33
// clears it and gives it the heading; 4 adds one item.
OMBRIX_EXPORT void prompt_list(int operation, uint16_t n, std::string_view items);

namespace setup {

// Prompts of the screen.
namespace at {
inline constexpr uint16_t key = 5, show_all = 7, description = 8, station = 9, windir = 11,
                          device = 16, hide = 17, top = 18, bottom = 19, left = 20, right = 21,
                          default_box = 22, copies = 23, portrait = 24, landscape = 25, width = 26,
                          length = 27, pitch = 28, lpi = 29, attr_1 = 30, attr_2 = 31, attr_4 = 32,
                          attr_high = 33, quality = 34, font_width = 35, font_weight = 36,
                          attr_4000 = 37, attr_2000 = 38, bin = 39, other = 40, font = 42,
                          font_size = 43, save = 45, quit = 46, reset = 49;
}  // namespace at

// The library's statics of the screen: set by clicks, keys and a differing hash.
inline std::atomic<int16_t> changed{0};
inline std::atomic<int32_t> loaded_hash{0};

std::string text_of(uint16_t n);
void put(uint16_t n, std::string_view text);
bool ticked(uint16_t n);

// A typed number; anything that is not one reads 0.
int64_t number_of(std::string_view text);

// The system operator's right.
bool sysop(PWS& pws);

// The attribute bits that the check boxes, pitch and lines per inch give.
uint32_t attributes_from_prompts();

// `ptr_select` with a text; the text it left.
std::string select_with(std::string_view text, uint32_t flags);

void load_screen(PWS& pws, printer_state& state);
std::optional<std::string> save_profile(PWS& pws, printer_state& state);
std::optional<std::string> delete_profile(PWS& pws, printer_state& state);
std::optional<std::string> reset_screen(PWS& pws, printer_state& state);

enum class apply_kind { temporary, ourdir, windir };
std::optional<std::string> apply_settings(PWS& pws, printer_state& state, apply_kind kind);

// The list entry of the block's device and description; 0 none.
int find_list_entry(const printer_state& state);
// The entry's settings from the prompts (description from the block).
void write_list_entry(int k, const printer_state& state);
// Deletes the context that the entry keeps, and empties its field.
void delete_cached_context(int entry);

// "DEFAULT PRINTER" and `default_profile_id` follow the default box for a profile id.
void follow_default_box(int32_t id, bool default_unheld);

// A new profile id, unique in the record.
int32_t make_profile_id(const buf_block* profiles);

// The per-user entries of the profiles record: occurrence e of the three fields is one user's
// default profile at one station.
namespace user_entry {
inline constexpr int user = 40, id = 41, station = 42;
}  // namespace user_entry

enum class entry_verdict : uint8_t { keep, drop, drop_and_stop };

// Walks the per-user entries while one has a user or an id, and deletes those that `judge` drops.
// True when one was deleted.
template <typename Judge>
bool drop_user_entries(buf_block* profiles, Judge judge) {
  bool removed = false;
  for (int e = 1; !field::fld_text(profiles, user_entry::user, e).empty() ||
                  !field::fld_text(profiles, user_entry::id, e).empty();) {
    const entry_verdict verdict = judge(e);
    if (verdict == entry_verdict::keep) {
      ++e;
      continue;
    }
    for (const int f : {user_entry::user, user_entry::id, user_entry::station})
      field::fld_del(profiles, f, e);
    removed = true;
    if (verdict == entry_verdict::drop_and_stop) break;
  }
  return removed;
}

// The nineteen lines of a profile's values, as the audit record keeps them.
std::vector<std::string> audit_lines(buf_block* profiles, int k);
// Writes the audit record of a save (action 1, with the new lines) or a delete (2).
void write_audit(int db, int16_t action, const std::vector<std::string>& before,
                 const std::vector<std::string>& after);

}  // namespace setup
}  // namespace printers
