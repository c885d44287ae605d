// The rows of the order list in the screen's data record: whether a row exists, removing one with
// the later rows and their line blocks moving up, and exchanging two rows whole.
#include <utility>
#include <vector>

#include "order_processing/handlers.h"
#include "platform/field/field.h"

namespace order_processing {
namespace {

// Rows live as parallel fields of the data record, with one occurrence per row, plus a block of 22
// number fields per row whose occurrences are order lines. Removing or exchanging a row must
// therefore treat the two kinds differently: single occurrences for the row fields, whole fields
// for the blocks. Both operations go through the same field walk, so they cover the same set.
std::vector<int64_t> numbers_of(int field) {
  std::vector<int64_t> values(static_cast<size_t>(std::max(0, field::fld_count_num(0, field))));
  for (size_t n = 0; n < values.size(); ++n) {
    values[n] = field::fld_num(0, field, static_cast<int>(n) + 1);
  }
  return values;
}

// Emptied first, so a shorter list leaves no old values behind its end.
void put_numbers(int field, const std::vector<int64_t>& values) {
  field::fld_del_num(0, field, 0);
  for (size_t n = 0; n < values.size(); ++n) {
    field::fld_put_num(0, field, static_cast<int>(n) + 1, values[n]);
  }
}

// The flag is needed because texts and numbers share field numbers: 76 is both the tax text and a
// tax account link.
template <class Each>
void each_row_field(Each&& each) {
  for (int f = row::first_text; f <= row::last_text; ++f) each(f, true);
  for (int f = row::first_number_low; f <= row::last_number_low; ++f) each(f, false);
  for (int f = row::first_number_high; f <= row::last_number_high; ++f) each(f, false);
}

}  // namespace

bool row_exists(int r) { return r >= 1 && field::fld_count_num(0, row::customer) >= r; }

void remove_row(int r) {
  const int rows = field::fld_count_num(0, row::customer);
  if (r < 1 || r > rows) return;
  each_row_field([&](int f, bool text) {
    if (text) {
      if (field::fld_count(0, f) >= r) field::fld_del(0, f, r);
    } else if (field::fld_count_num(0, f) >= r) {
      field::fld_del_num(0, f, r);
    }
  });
  // Goes upward so each block is read before it is overwritten: removing row 3 of 5 copies 4 to 3
  // and 5 to 4, then empties 5.
  for (int s = r; s <= rows; ++s) {
    for (int k = 1; k <= block_field::width; ++k) {
      put_numbers(line_block_field(s, k),
                  s < rows ? numbers_of(line_block_field(s + 1, k)) : std::vector<int64_t>{});
    }
  }
}

void exchange_rows(int a, int b) {
  if (a == b) return;
  each_row_field([&](int f, bool text) {
    if (text) {
      std::string first = field::fld_text(0, f, a), second = field::fld_text(0, f, b);
      field::fld_put(0, f, a, second);
      field::fld_put(0, f, b, first);
    } else {
      const int64_t first = field::fld_num(0, f, a), second = field::fld_num(0, f, b);
      field::fld_put_num(0, f, a, second);
      field::fld_put_num(0, f, b, first);
    }
  });
  for (int k = 1; k <= block_field::width; ++k) {
    std::vector<int64_t> first = numbers_of(line_block_field(a, k));
    std::vector<int64_t> second = numbers_of(line_block_field(b, k));
    put_numbers(line_block_field(a, k), second);
    put_numbers(line_block_field(b, k), first);
  }
}

}  // namespace order_processing
