/*
 * Works out the live weight of a seed lot, converts quantities and prices between units and
 * pounds, and keeps the last variety shown. The arithmetic is in whole numbers scaled by 10,000,
 * and a value that cannot be computed comes back as nullopt.
 */
#include "platform/_glnget/glnget.h"

#include <cstring>
#include <mutex>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/seed_order_records.h"
#include "platform/basecore/muldiv.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "record/records.h"

namespace glnget {
namespace {

constexpr int64_t one = 10'000;            // 1.0000
constexpr int64_t percent_whole = 10'000;  // 100 percent, as percent x 100
constexpr size_t unit_code_size = 3, pack_offset = 3;

// A plain decimal text (a sign, digits, one point) scaled by `places`; empty is 0.
std::optional<int64_t> number_of(std::string_view text, int places) {
  if (text.empty()) return int64_t{0};
  size_t at = text[0] == '-' ? 1 : 0;
  bool digit = false, point = false;
  for (; at < text.size(); ++at) {
    if (text[at] >= '0' && text[at] <= '9') {
      digit = true;
    } else if (text[at] == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  // A lone sign or point has no digit and is refused, while an empty text was taken as 0 above.
  if (!digit) return std::nullopt;
  return text::text_scale(text, places);
}

std::optional<int64_t> muldiv(int64_t a, int64_t b, int64_t c) {
  int64_t result = 0;
  if (!basecore::int64_muldiv(a, b, c, result)) return std::nullopt;
  return result;
}

std::mutex shown_lock;
std::pair<std::string, std::string> shown;

}  // namespace

std::optional<int64_t> lot_unit_weight(int db, dma lot) {
  const int file = gbl().file_tables[db].of(file_kind::seed_lot).file_number;
  const unique_buf record(lot && file ? record::rcredf(db, lot, file) : nullptr);
  if (!record) return std::nullopt;
  const auto weight = number_of(field::fld_text(record.get(), seed_lot::unit_weight, 1), 4);
  const auto germination = number_of(field::fld_text(record.get(), seed_lot::germination, 1), 0);
  const auto purity = number_of(field::fld_text(record.get(), seed_lot::purity, 1), 0);
  if (!weight || !germination || !purity) return std::nullopt;
  // A weight of 2.5 is 25,000; at 90 percent germination (9,000) it becomes 22,500, and at 98
  // percent purity (9,800) 22,050, or 2.2050. An empty percentage counts as 0 and makes the result
  // 0.
  const auto live = muldiv(*weight, *germination, percent_whole);
  if (!live) return std::nullopt;
  return muldiv(*live, *purity, percent_whole);
}

std::optional<int64_t> units_to_pounds(int64_t units, int64_t pls_factor) {
  if (pls_factor == 0) return std::nullopt;
  return muldiv(units, pls_factor, one);
}

std::optional<int64_t> pounds_to_units(int64_t pounds, int64_t pls_factor) {
  if (pls_factor == 0) return std::nullopt;
  return muldiv(pounds, one, pls_factor);
}

bool convert_weight_pair(int64_t pls_factor, int64_t& quantity, int64_t& quantity2, int64_t& price,
                         int64_t& price2) {
  // A factor of 0 means no conversion: the values stay as they are and the call succeeds.
  if (pls_factor == 0) return true;
  // Quantities are divided by the factor and prices multiplied, which keeps the amount: with
  // 2.0000, 100 at 3 becomes 50 at 6. All four results are needed before one is stored, so a
  // failure changes nothing.
  const auto q1 = pounds_to_units(quantity, pls_factor);
  const auto q2 = pounds_to_units(quantity2, pls_factor);
  const auto p1 = units_to_pounds(price, pls_factor);
  const auto p2 = units_to_pounds(price2, pls_factor);
  if (!q1 || !q2 || !p1 || !p2) return false;
  quantity = *q1;
  quantity2 = *q2;
  price = *p1;
  price2 = *p2;
  return true;
}

void show_variety() {
  PWS* const task = find_pws();
  if (!task) return;
  const char* const arg = task->entry_arg;
  // The unit code fills up to three bytes and the pack follows at byte 3, even after a shorter
  // code. The lengths are bounded because a full code has no zero byte after it.
  const std::string unit(arg, strnlen(arg, unit_code_size));
  const std::string pack(arg + pack_offset,
                         strnlen(arg + pack_offset, sizeof task->entry_arg - pack_offset));
  const std::lock_guard hold(shown_lock);
  shown = {unit, pack};
}

std::pair<std::string, std::string> last_variety_shown() {
  const std::lock_guard hold(shown_lock);
  return shown;
}

}  // namespace glnget
