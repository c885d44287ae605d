// The receipt and issue steps of a posting, and composed items.
#include <string>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "get/inventory_fields.h"
#include "get/inventory_records.h"
#include "get/posting.h"
#include "get/routine_marks.h"
#include "get/task_block.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/muldiv.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"

namespace get {
namespace {

constexpr int64_t unit = quantity_unit;
constexpr int64_t all_bits = -1;
constexpr size_t message_limit = 99;
constexpr uint32_t negative_cost_flags = 0x800030;
constexpr task_flag first_row_cost{&PWS::flag_word_7, 0x40000};

// Puts the first serial, lot and location among the given records into their places by kind.
void sort_links(posting& post, const movement_links& links, posting_row& row) {
  for (const int64_t* given : {links.location, links.lot, links.serial}) {
    if (!given || !*given) continue;
    const unique_buf aux = read_aux(post.db, static_cast<dma>(*given));
    if (!aux) continue;
    const uint16_t kind = aux_kind_of(aux.get());
    int64_t& place = (kind & aux_kind::serial)     ? row.serial
                     : (kind & aux_kind::location) ? row.location
                                                   : row.lot;
    if (!place) place = *given;
  }
}

bool has_components(buf_block* item) {
  return field::fld_count_num(item, posting_field::components) > 0 &&
         field::fld_num(item, posting_field::components, 1) != 0;
}

}  // namespace

// A failure sets the flag and later successes do not clear it, so the steps can run on and the
// flag be tested once at the end.
int64_t posting::muldiv(int64_t a, int64_t b, int64_t c) {
  int64_t result = 0;
  if (!basecore::int64_muldiv(a, b, c, result)) failed = true;
  return result;
}

int64_t posting::divide(__int128 value, int64_t c) {
  int64_t result = 0;
  if (!basecore::int128_div(value, c, result)) failed = true;
  return result;
}

buf_block* posting::component(dma address) {
  for (component_record& each : components)
    if (each.address == address) return each.record.get();
  return nullptr;
}

// Each hit shifts positions, so the scan starts over until a full round nets nothing. Rows of 10
// and -4 leave 6 in the earlier position; 5 and -5 leave no row. A zero quantity counts as not
// negative, so it nets with a negative row.
void net_rows(std::vector<posting_row>& rows) {
  bool found = true;
  while (found) {
    found = false;
    for (size_t i = 0; i < rows.size() && !found; ++i) {
      for (size_t j = i + 1; j < rows.size() && !found; ++j) {
        const posting_row& a = rows[i];
        const posting_row& b = rows[j];
        if (a.cost != b.cost || a.serial != b.serial || a.lot != b.lot ||
            a.location != b.location || a.source != b.source)
          continue;
        if ((a.quantity < 0) == (b.quantity < 0)) continue;
        const int64_t sum = a.quantity + b.quantity;
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(j));
        if (sum == 0) {
          rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
          rows[i].quantity = sum;
        }
        found = true;
      }
    }
  }
}

void receive_stock(posting& post, uint32_t flags, int64_t quantity, int64_t& cost, int64_t extra,
                   buf_block* item, std::vector<posting_row>& rows, const movement_links& links) {
  const mark_scope mark('L');
  if ((flags & posting_flags::purchase_units) && !(flags & posting_flags::keep_item_cost) &&
      !post.preview)
    set_item_cost(item, cost);
  // Added after the item's cost is set, so the item keeps the cost without the extra, while the
  // new row and the caller get the sum.
  cost += extra;
  if (!(flags & posting_flags::composed) && !post.preview) {
    posting_row row;
    row.cost = cost;
    row.quantity = quantity;
    sort_links(post, links, row);
    row.source = links.source;
    if (!rows.empty() && rows.back().empty) {
      rows.back() = row;
    } else {
      rows.push_back(row);
    }
  }
  if (flags & posting_flags::average_cost) {
    // The products are summed in 128 bits because they can exceed 64. Rows of 10 at 200 and 30 at
    // 400 give 14,000 / 40, so both get 350.
    __int128 value = 0, count = 0;
    for (const posting_row& row : rows) {
      value += static_cast<__int128>(row.cost) * row.quantity;
      count += row.quantity;
    }
    // Rows whose quantities add up to nothing keep their costs.
    if (count > 0 && count <= INT64_MAX) {
      const int64_t average = post.divide(value, static_cast<int64_t>(count));
      for (posting_row& row : rows) row.cost = average;
    }
  }
  if ((flags & posting_flags::composed) && !post.preview && has_components(item)) {
    // A copy, because compose_components sets its quantity to 0. The cost comes back as that of
    // the components, and the prices below are worked out from it.
    int64_t moved = quantity;
    compose_components(post, moved, cost, item, links, 0);
  }
  if (!post.preview && field::fld_num(item, posting_field::prices_follow, 8) == all_bits) {
    const int prices = field::fld_count(item, posting_field::margin);
    for (int k = 1; k <= prices; ++k) {
      const std::string margin_text = field::fld_text(item, posting_field::margin, k);
      if (margin_text.empty() || static_cast<uint8_t>(margin_text[0]) == 0xFF) continue;
      const int64_t margin = basecore::text_to_int64(margin_text);
      if (margin >= unit) continue;  // no sound price: the row keeps its own
      // The margin is a share of the price, not of the cost: with a margin of a quarter of the
      // unit, a cost of 300 gives 300 / 0.75 = 400.
      field::fld_put(item, item_field::price, k,
                     std::to_string(post.muldiv(cost, unit, unit - margin)));
    }
  }
}

void issue_stock(posting& post, uint32_t flags, int64_t& quantity, int64_t& cost, buf_block* item,
                 std::vector<posting_row>& rows, const movement_links& links) {
  const mark_scope mark('M');
  const bool percent = post.block.percent_cost != 0;
  const int64_t own_cost = item_cost(item);
  if (has_flag(post.pws, first_row_cost) && !rows.empty()) cost = rows[0].cost;

  int64_t average = 0;
  if (flags & posting_flags::average_cost) {
    // The quantity is negative, so the issue is taken out at the working cost: 10 at 100 and 10 at
    // 400, less 5 at 100, give 4,500 / 15, an average of 300.
    __int128 value = static_cast<__int128>(cost) * quantity, count = quantity;
    for (const posting_row& row : rows) {
      if (row.quantity <= 0) continue;
      value += static_cast<__int128>(row.cost) * row.quantity;
      count += row.quantity;
    }
    if (count != 0 && count <= INT64_MAX && count >= INT64_MIN)
      average = post.divide(value, static_cast<int64_t>(count));
    if (average > 0) {
      for (posting_row& row : rows) row.cost = average;
    }
  }

  int64_t remaining = quantity;
  __int128 issued = 0;  // the issue value, scaled by 10^8
  int64_t no_serial = 0;
  int64_t& serial = links.serial ? *links.serial : no_serial;
  int64_t no_lot = 0, no_location = 0;
  int64_t& lot = links.lot ? *links.lot : no_lot;
  int64_t& location = links.location ? *links.location : no_location;
  const int64_t given_lot = lot, given_location = location;

  if (!(flags & posting_flags::composed)) {
    // Each round takes from rows whose links match exactly. If some quantity is left, the location
    // is set to 0, and after that the lot, so that the next round reaches rows that carry none;
    // the serial is kept.
    for (;;) {
      const size_t count = rows.size();
      for (size_t step = 0; step < count && remaining != 0; ++step) {
        posting_row& row = rows[(flags & posting_flags::last_in) ? count - 1 - step : step];
        if (row.serial != serial || row.lot != lot || row.location != location) continue;
        if (links.source != 0 && row.source != links.source) continue;
        if (row.quantity < 0) continue;
        const int64_t old = row.quantity;
        // With 10 in the row and -15 remaining, the row goes to 0 and -5 is carried on. A positive
        // remainder goes whole into the first matching row.
        int64_t now = old + remaining;
        if (now < 0) {
          remaining = now;
          now = 0;
        } else {
          remaining = 0;
        }
        int64_t unit_cost = cost;
        if (!percent) {
          if ((average != 0) ||
              !(flags & (posting_flags::keep_item_cost | posting_flags::item_cost_issues))) {
            unit_cost = row.cost > 0 && old > 0 ? row.cost : own_cost;
          } else {
            unit_cost = own_cost;
          }
        }
        // The table is only written when this is no preview, so it may always change.
        row.quantity = now;
        // The value takes the sign of the quantity: -15 against 10 at 200 and then 20 at 500 gives
        // -2,000 - 2,500 = -4,500, and the division by -15 further down yields a unit cost of 300.
        issued -= static_cast<__int128>(old - now) * unit_cost;
      }
      if (remaining == 0) break;
      if (location != 0) {
        location = 0;
      } else if (lot != 0) {
        lot = 0;
      } else {
        break;
      }
    }
  }
  lot = given_lot;
  location = given_location;

  // What the rows could not cover becomes a row of its own with the links as given, hence after
  // they are restored. That row carries the item's cost, while the issue value counts the same
  // quantity at the working cost.
  if (remaining != 0 && !(flags & posting_flags::composed)) {
    posting_row row;
    row.quantity = remaining;
    row.serial = serial;
    row.lot = lot;
    row.location = location;
    row.source = links.source;
    row.cost = own_cost;
    rows.push_back(row);
  }
  issued += static_cast<__int128>(remaining) * cost;

  bool composed_cost = false;
  if ((flags & posting_flags::composed) && !post.preview && has_components(item)) {
    int64_t moved = quantity;
    composed_cost = compose_components(post, moved, cost, item, links, 0) != 0;
  }
  // A percent cost and a cost from components stand as they are. For a composed item whose
  // components were not processed, the whole quantity was valued at the working cost, so the
  // division gives that cost back.
  if (!percent && !composed_cost && quantity != 0) {
    cost = post.divide(issued, quantity);
    if (cost < 0) cost = own_cost;
  }

  const std::string addon = field::fld_text(item, posting_field::addon, 1);
  if ((flags & posting_flags::with_addon) && post.block.composing == 0 && !addon.empty()) {
    const int64_t n = text::text_to_long(std::string_view(addon).substr(
        addon[0] == '*' || addon[0] == '/' ? 1 : 0));
    // At a cost of 500, "*10" adds 10 percent, which is 50; "/200" adds 500 x 100 / 200 = 250; a
    // plain "3" adds 300.
    if (addon[0] == '*') {
      cost += post.muldiv(cost, n, 100);
    } else if (addon[0] == '/') {
      cost += post.muldiv(cost, 100, n);
    } else {
      cost += post.muldiv(n, 100, 1);
    }
  }

  // The index advances only past a row that stays, since an erase moves the next row into its
  // place. A negative row is added to the first other row with the same links, or to any other row
  // for a composed item, and that row's cost remains.
  for (size_t r = 0; r < rows.size();) {
    if (rows[r].quantity == 0) {
      rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(r));
      continue;
    }
    if (rows[r].quantity < 0) {
      size_t other = rows.size();
      for (size_t k = 0; k < rows.size(); ++k) {
        if (k == r) continue;
        const bool same = rows[k].serial == rows[r].serial && rows[k].lot == rows[r].lot &&
                          rows[k].location == rows[r].location;
        if (same || (flags & posting_flags::composed)) {
          other = k;
          break;
        }
      }
      if (other < rows.size()) {
        rows[other].quantity += rows[r].quantity;
        const bool gone = rows[other].quantity == 0;
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(r));
        // Row r is already out, so a partner behind it has moved down by one. If the partner stood
        // before r, the index steps back as well, or the next row would be skipped.
        if (gone) rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(other < r ? other : other - 1));
        if (gone && other < r) --r;
        continue;
      }
    }
    ++r;
  }

  if (cost < 0) {
    const std::string message = "?Item " + number_of(item) + " has a negative cost";
    error::msg_show(negative_cost_flags, message.substr(0, message_limit));
  }
}

uint16_t compose_components(posting& post, int64_t& quantity, int64_t& cost, buf_block* item,
                            const movement_links& links, int component) {
  const mark_scope mark('N');
  post.block.composing = 1;
  // Each return goes through this, so that the composing mark does not stay set.
  const auto done = [&](uint16_t result) {
    post.block.composing = 0;
    return result;
  };
  if (item_flags_of(item) & posting_flags::components_untouched) return done(0);
  const int first = component ? component : 1;
  if (field::fld_num(item, posting_field::components, first) == 0) return done(0);
  const int count = field::fld_count_num(item, posting_field::components);
  __int128 total = 0;
  for (int k = component ? component : 1; k <= (component ? component : count); ++k) {
    const auto address = static_cast<dma>(field::fld_num(item, posting_field::components, k));
    buf_block* const part = address ? post.component(address) : nullptr;
    if (!part) continue;
    const uint32_t part_flags = item_flags_of(part) | posting_flags::with_addon;
    std::vector<posting_row> part_rows = read_rows(part);
    int64_t part_cost = !part_rows.empty() && part_rows[0].cost ? part_rows[0].cost : item_cost(part);
    const int64_t share = post.muldiv(
        quantity, basecore::text_to_int64(field::fld_text(item, posting_field::component_share, k)),
        unit);
    int64_t part_quantity = share;
    // The source is 0, so a component's rows match whatever their source; serial, lot and location
    // are those of the composed item's movement.
    const movement_links part_links{links.serial, links.lot, links.location, 0};
    issue_stock(post, part_flags, part_quantity, part_cost, part, part_rows, part_links);
    field::fld_put_num(part, posting_field::last_component_cost, 8, part_cost);
    if (item_cost(part) == 0) set_item_cost(part, part_cost);
    // The issue changed only the list that was read from the record; this puts it back into the
    // locked buffer.
    if (!write_rows(part, part_rows)) post.failed = true;
    total += static_cast<__int128>(part_cost) * share;
  }
  // The components' value per unit of the composed item: for -2 units, shares of -6 at 100 and -2
  // at 400 total -1,400, which gives 700.
  cost = quantity != 0 ? post.divide(total, quantity) : 0;
  set_item_cost(item, cost);
  quantity = 0;
  return done(1);
}

}  // namespace get
