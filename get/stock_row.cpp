// The stock-row choice: when the rows of the chosen serial, lot and location do not hold the
// quantity, the clerk picks one of the item's stock combinations.
#include <array>
#include <vector>

#include "common/find_pws.h"
#include "common/pick_list.h"
#include "get/lookup_common.h"
#include "get/inventory.h"
#include "get/inventory_fields.h"
#include "get/inventory_records.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/trace.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/quantities.h"
#include "screen/prompt/prompt_api.h"
#include "screen/task/screen_start.h"

namespace get {
namespace {

constexpr uint16_t choose_stock_row_id = 671;
// Row 3 listed as entry 2 travels as 3 + 2 * 4096 = 8195; 8195 % 4096 gives back the row and 8195
// / 4096 the entry.
constexpr int64_t entry_step = 4096;  // the entry number lies above the row number's 12 bits
constexpr size_t listed_rows = 4096;  // a row number must fit those bits
constexpr size_t number_limit = 99;
constexpr size_t quantity_limit = 20;
constexpr uint32_t insufficient_flags = 0x44;

struct stock_row {
  std::array<int64_t, 3> links;  // serial, lot, location
  int64_t quantity;
};

// Reads up to the first empty quantity, so rows behind a gap take no part, though `read_rows`
// would return them. The index in the vector plus one is the row number that `choose_stock_row`
// hands back.
std::vector<stock_row> rows_of(buf_block* item) {
  std::vector<stock_row> rows;
  for (int row = 1;; ++row) {
    const std::string quantity = field::fld_text(item, item_field::quantity, row);
    if (quantity.empty()) break;
    rows.push_back({{field::fld_num(item, item_field::serial_link, row),
                     field::fld_num(item, item_field::lot_link, row),
                     field::fld_num(item, item_field::location_link, row)},
                    basecore::text_to_int64(quantity)});
  }
  return rows;
}

// The label of the quantity prompt of the running screen's lines; none for other screens.
const char* quantity_label(const std::string& screen_name) {
  if (screen_name == "ZB") return "QS";
  if (screen_name == "ZR") return "ND";
  if (screen_name == "ARMEMO" || screen_name == "APMEMO") return "QA";
  if (screen_name == "IC") return "QU";
  return nullptr;
}

bool names_something(const std::vector<stock_row>& rows) {
  for (const stock_row& row : rows)
    for (const int64_t link : row.links)
      if (link) return true;
  return false;
}

// A row fits when one of its links, taken in order, equals one of the given ones, each given one
// matched at most once.
bool fits(const stock_row& row, const std::array<int64_t, 3>& given) {
  // Positions are not compared: given {5, 0, 9}, the row {0, 9, 0} fits through its 9. Zero links
  // are passed over, so two unset links never count as a match.
  std::array<bool, 3> used{};
  for (const int64_t link : row.links) {
    if (!link) continue;
    for (size_t i = 0; i < given.size(); ++i) {
      if (!used[i] && given[i] == link) {
        used[i] = true;
        return true;
      }
    }
  }
  return false;
}

bool all_zero(const std::array<int64_t, 3>& links) {
  return links[0] == 0 && links[1] == 0 && links[2] == 0;
}

// What the other lines of the document (and this one) already take of a combination.
int64_t taken_by_lines(const PWS& pws, uint16_t quantity_prompt, dma item,
                       const std::array<int64_t, 3>& links) {
  // The current prompt holds the item, and the three prompts after it hold serial, lot and
  // location in the order of `links`. Unlike in `fits`, each must agree in its own position.
  const int p = pws.cur_prompt;
  const int lines = field::fld_count_num(field::screen_data, p);
  int64_t taken = 0;
  for (int line = 1; line <= lines; ++line) {
    if (static_cast<dma>(field::fld_num(field::screen_data, p, line)) != item) continue;
    bool same = true;
    for (int i = 0; i < 3; ++i)
      same &= field::fld_num(field::screen_data, p + 1 + i, line) == links[i];
    if (!same) continue;
    taken += text::text_scale(field::fld_text(field::screen_data, quantity_prompt, line),
                              quantity_places);
  }
  return taken;
}

}  // namespace

// The result is a row number, or 0 when no row was picked. The pointers after `item` may be null:
// a null quantity counts as a need of 0, a null link as none given. A missing or unreadable item
// gives 1 and leaves the values behind them untouched.
uint16_t choose_stock_row(PWS& pws, int db, uint32_t flags, const int64_t* item,
                          int64_t* serial, int64_t* lot, int64_t* location, int64_t* quantity) {
  const basecore::trace_scope trace(choose_stock_row_id);
  if (!item || *item == 0) return 1;
  const auto address = static_cast<dma>(*item);
  const unique_buf record = read_item(db, address);
  if (!record) return 1;
  pick_list_definition& list = dbselect::pick_list_of(pws);
  const std::vector<stock_row> rows = rows_of(record.get());
  const int64_t needed = quantity ? *quantity : 0;
  std::array<int64_t, 3> given{serial ? *serial : 0, lot ? *lot : 0, location ? *location : 0};
  std::vector<int64_t> entries;  // the quantity of entry k at k - 1
  int64_t value = 1;             // the row chosen, with its entry number from bit 12 up

  const auto choose = [&]() -> int64_t {
    // With nothing given and no row that names a serial, lot or location, there is nothing to tell
    // the rows apart, so row 1 is taken without a list.
    if (all_zero(given)) {
      if (flags & inventory_flags::aux_optional) return 0;
      if (!names_something(rows)) return 1;
    }
    bool retried = false;
    for (;;) {
      int64_t sum = 0;
      int64_t fitting = value;
      for (size_t r = 0; r < rows.size(); ++r) {
        if (!fits(rows[r], given)) continue;
        sum += rows[r].quantity;
        fitting = static_cast<int64_t>(r + 1);
      }
      value = fitting;
      if (needed <= sum) return 0;
      const int64_t first = given[0] ? given[0] : given[1] ? given[1] : given[2];
      if (first) {
        const unique_buf aux = read_aux(db, static_cast<dma>(first));
        if (aux && (aux_kind_of(aux.get()) & aux_kind::no_row_list)) return 0;
      }
      // Only a call with nothing given gets a second pass, now with the default location; `given`
      // is then no longer all zero, so there is no third. If that pass falls short too, the
      // location is taken out again, or the list would be narrowed to it.
      if (all_zero(given)) {
        given[2] = static_cast<int64_t>(gbl().default_location.load());
        if (given[2] != 0) {
          retried = true;
          continue;
        }
      } else if (retried) {
        given[2] = 0;
      }
      break;
    }

    clear_pick_list(list);
    static constexpr const char* titles[] = {"Serial#", "Lot#", "Location", "On Hand"};
    static constexpr uint16_t widths[] = {100, 100, 100, 90};
    list.pick_columns = 4;
    for (size_t i = 0; i < 4; ++i) {
      list.pick_titles[i] = titles[i];
      list.pick_widths[i] = widths[i];
      list.pick_formats[i] = i < 3 ? pick_text_column : pick_quantity_column;
    }
    list.pick_flags = pick_standard;
    list.pick_extra = 0;
    list.pick_rows = pick_standard_rows;
    dbselect::list_begin(list);
    const char* const label = quantity_label(screen::get_screen_name(0));
    const uint16_t quantity_prompt = label ? screen::pmtlbl(label) : 0;
    keyentry::interrupt_arm();

    // Rows with the same links become one entry under the first one's number: rows 2 and 5 with 3
    // and 4 on hand show as row 2 with 7.
    std::vector<bool> visited(rows.size());
    bool closed = false;
    for (size_t r = 0; r < rows.size() && r + 1 < listed_rows; ++r) {
      if (list.pick_state & pick_closed_early) {
        closed = true;
        break;
      }
      if (visited[r]) continue;
      visited[r] = true;
      const auto& links = rows[r].links;
      // Stricter than `fits`: every given value must occur among the row's links, in whatever
      // position, and a given zero is met by a zero link.
      bool wanted = true;
      for (const int64_t each : given)
        wanted &= each == links[0] || each == links[1] || each == links[2];
      if (!wanted) continue;
      int64_t on_hand = rows[r].quantity;
      for (size_t later = r + 1; later < rows.size(); ++later) {
        if (rows[later].links != links) continue;
        on_hand += rows[later].quantity;
        visited[later] = true;
      }
      if (on_hand <= 0) continue;
      // What the lines take counts against the entry: 7 on hand with 5 on the lines is offered as
      // 2, and the entry is left out once nothing remains. A screen without a quantity label shows
      // the full stock.
      if (quantity_prompt) on_hand -= taken_by_lines(pws, quantity_prompt, address, links);
      if (on_hand <= 0) continue;
      std::array<std::string, 4> texts;
      for (size_t i = 0; i < 3; ++i)
        texts[i] = links[i] ? aux_number(db, static_cast<dma>(links[i])).substr(0, number_limit)
                            : "";
      texts[3] = shown_quantity(on_hand, true).substr(0, quantity_limit);
      // The list gets pointers into `texts`, which lives for one turn of the loop; they are
      // cleared right after the post so that none outlives its string.
      for (size_t i = 0; i < texts.size(); ++i) list.pick_texts[i] = texts[i].c_str();
      // Pushed before the value is built, so entry numbers start at 1 and 0 is left to mean no
      // entry.
      entries.push_back(on_hand);
      list.pick_value = static_cast<int64_t>(r + 1) +
                        static_cast<int64_t>(entries.size()) * entry_step;
      dbselect::list_post(list);
      list.pick_texts.fill(nullptr);
    }
    if (!closed && !(list.pick_state & pick_closed_early)) {
      list.pick_flags |= pick_closing;
      list.pick_value = 0;
      dbselect::list_post(list);
    }
    return await_choice(list);
  };

  value = choose();
  const auto row = static_cast<uint16_t>(value % entry_step);
  if (row != 0 && row <= rows.size()) {
    if (serial) *serial = rows[row - 1].links[0];
    if (lot) *lot = rows[row - 1].links[1];
    if (location) *location = rows[row - 1].links[2];
  } else if (row == 0 && location) {
    *location = given[2];  // the default location, when its rows held the quantity
  }
  const int64_t entry = value / entry_step;
  // The quantity shrinks to what the picked entry can give: a need of 10 against an entry of 7
  // becomes 7, with the message. A value without an entry number leaves the quantity as it was.
  if (entry > 0 && static_cast<size_t>(entry) <= entries.size() && quantity &&
      entries[entry - 1] < *quantity) {
    *quantity = entries[entry - 1];
    error::msg_show(insufficient_flags, "Insufficient quantity");
  }
  return row;
}

}  // namespace get
