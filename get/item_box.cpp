// The item box: the item and its serial, lot and location as links, their stock by combination
// with what open orders commit and expect, the totals, the price table and the notes.
#include <array>
#include <cstdint>
#include <string>

#include "common/find_pws.h"
#include "get/inventory.h"
#include "get/inventory_fields.h"
#include "get/inventory_records.h"
#include "get/task_block.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/trace.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/using/using.h"
#include "platform/using/wrap.h"
#include "record/records.h"

namespace get {
namespace {

// Builds and shows the text of the item box. item_box turns pointers into addresses, has
// item_box_text compose the text and opens the box unless the text is empty. For an item, the
// heading goes through add_stock_part, which wraps it and adds the stock; the price table and
// notes follow. add_stock_part gathers stock rows and open sales orders into stock_slots, one slot
// for each combination of serial, lot and location, so the rows must be read before the orders are
// taken off. Without an item, only the numbers and descriptions of the other records are listed.
constexpr uint16_t item_box_id = 672;
constexpr char br = error::line_break;
constexpr size_t slot_count = 6;
// The serial alone tells whether a slot is taken, so no real link may have this value. Zero cannot
// serve, as it means stock without a serial.
constexpr int64_t free_slot = -1;         // a serial of all ones
constexpr int64_t committed_only = -2;    // a location: a committed quantity without location
constexpr size_t description_limit = 99;
constexpr size_t notes_limit = 399;
constexpr int heading_width = 350;        // pixels
constexpr int heading_lines = 3;
constexpr int notes_width = 40;           // characters
constexpr int price_rows = 10;
constexpr uint32_t box_flags = 0xC00;
constexpr uint32_t list_flags = 0x18000000;
constexpr uint32_t side_flag = 0x100000;
constexpr int side_row = 1, side_column = 100;

struct slot {
  int64_t serial = free_slot, lot = 0, location = 0, quantity = 0;
  bool used() const { return serial != free_slot; }
};

// Six combinations get a line of their own. When the slots are full, callers add further
// combinations to `other`, so the lines still add up.
struct stock_slots {
  std::array<slot, slot_count> slots;
  int64_t other = 0;

  // The slot of a combination, a free one for a new one, or null when all are taken.
  slot* find(int64_t s, int64_t l, int64_t c, bool location_optional) {
    for (slot& each : slots) {
      if (!each.used()) continue;
      // An order line without a location passes location_optional and matches a slot that has no
      // location or is committed_only. It does not match a slot with a named location, since
      // nothing says the goods will leave from there. Null means that the caller should try take.
      const bool same_place =
          each.location == c || (location_optional && (each.location == committed_only ||
                                                        each.location == 0));
      if (each.serial == s && each.lot == l && same_place) return &each;
    }
    return nullptr;
  }
  slot* take(int64_t s, int64_t l, int64_t c) {
    for (slot& each : slots) {
      // The first free slot is filled with quantity 0, and the caller adds or subtracts
      // afterwards. Call find first, or a combination could occupy two slots.
      if (each.used()) continue;
      each = {s, l, c, 0};
      return &each;
    }
    return nullptr;
  }
  bool any_named() const {
    // Decides between the table and the two plain totals. committed_only is not zero, so a
    // commitment that found no plain stock row to reduce also brings up the table.
    for (const slot& each : slots)
      if (each.used() && (each.serial || each.lot || each.location)) return true;
    return false;
  }
};

// A quantity with four decimals, without trailing zeros or a trailing point; "0" for nothing.
std::string quantity_text(int64_t value) {
  // Relies on text_unscale writing the decimals: 12.5000 becomes 12.5, and for 100.0000 the point
  // stops the loop before it reaches the zeros of 100.
  std::string text = text::text_unscale(value, quantity_places);
  while (text.ends_with('0')) text.pop_back();
  if (text.ends_with('.')) text.pop_back();
  if (text.empty() || text == "-") return "0";
  return text;
}

// A negative quantity is shown by its size in angle brackets: -15000 gives the negative mark, then
// <1.5>, then {{c=}} to end the colour.
std::string signed_quantity(int64_t value, const char* plain_mark, const char* negative_mark) {
  if (value >= 0) return plain_mark + quantity_text(value);
  return std::string(negative_mark) + "<" + quantity_text(-value) + ">{{c=}}";
}

std::string total_text(int64_t value) {
  if (value >= 0) return quantity_text(value);
  return "{{c=ired}}<" + quantity_text(-value) + ">{{c=}}";
}

// Whether each given serial, lot and location equals the other's.
bool fits_given(const std::array<int64_t, 3>& given, const std::array<int64_t, 3>& other) {
  // A zero in `given` accepts anything. Given lot 70 alone, links 5, 70, 9 fit, but 5, 0, 9 do
  // not.
  for (size_t i = 0; i < 3; ++i)
    if (given[i] && given[i] != other[i]) return false;
  return true;
}

std::string description_of(buf_block* record) {
  return record ? field::fld_text(record, item_field::description, 1) : std::string();
}

// The lines of the orders in a number field of the item that carry it, with their quantities.
template <typename Each>
void order_lines(int db, buf_block* item, int orders_field, const order_line_fields& fields,
                 dma address, Each each) {
  // The lines of an order are counted again for every entry that names it, so the field should
  // hold an order once. A zero entry or an order that can no longer be read is passed over.
  const int orders = field::fld_count_num(item, orders_field);
  for (int order = 1; order <= orders; ++order) {
    const auto order_address = static_cast<dma>(field::fld_num(item, orders_field, order));
    const unique_buf record(order_address ? record::rcred(db, order_address) : nullptr);
    if (!record) continue;
    const int lines = field::fld_count_num(record.get(), fields.item);
    for (int line = 1; line <= lines; ++line) {
      const std::string quantity = field::fld_text(record.get(), fields.quantity, line);
      if (quantity.empty()) continue;
      // An order can also carry other items, so its lines are matched by address. Lines without a
      // quantity have already been skipped.
      if (static_cast<dma>(field::fld_num(record.get(), fields.item, line)) != address) continue;
      each(std::array<int64_t, 3>{field::fld_num(record.get(), fields.serial, line),
                                  field::fld_num(record.get(), fields.lot, line),
                                  field::fld_num(record.get(), fields.location, line)},
           text::text_scale(quantity, quantity_places));
    }
  }
}

// `text` comes in holding the heading and goes out holding the wrapped heading followed by the
// stock lines. `given` narrows the rows and order lines that count; all zeros takes in the whole
// item.
void add_stock_part(int db, buf_block* item, dma address, const std::array<int64_t, 3>& given,
                    std::string& text) {
  stock_slots stock;
  int64_t on_hand = 0;
  const auto mode = static_cast<uint32_t>(field::fld_num(item, item_field::stock_mode, 4));
  // In this mode the lot's own record holds the quantity and the item's rows are not read. Without
  // a lot record the stock on hand is 0, though orders below can still fill slots.
  if (mode & lot_quantity_mode) {
    const unique_buf lot = read_aux(db, static_cast<dma>(given[1]));
    on_hand = lot ? field::fld_num(lot.get(), aux_field::quantity, 4) : 0;
  } else {
    for (int row = 1;; ++row) {
      const std::string quantity = field::fld_text(item, item_field::quantity, row);
      // The first empty quantity ends the rows, so they must be stored without gaps.
      if (quantity.empty()) break;
      const std::array<int64_t, 3> links{field::fld_num(item, item_field::serial_link, row),
                                         field::fld_num(item, item_field::lot_link, row),
                                         field::fld_num(item, item_field::location_link, row)};
      if (!fits_given(given, links)) continue;
      // A stock row holds the scaled integer itself, such as 15000, while an order line holds
      // decimal text, such as 1.5, which order_lines scales. Both are then in the same unit and
      // can be subtracted.
      const int64_t value = basecore::text_to_int64(quantity);
      on_hand += value;
      slot* place = stock.find(links[0], links[1], links[2], false);
      if (!place) place = stock.take(links[0], links[1], links[2]);
      if (place) {
        place->quantity += value;
      } else {
        stock.other += value;
      }
    }
  }
  // Available is on hand less sales plus purchases: 100 on hand, 30 sold and 50 on order give 120.
  // Purchases change this total but no slot, so the lines of the table show stock less
  // commitments.
  int64_t available = on_hand;
  order_lines(db, item, item_field::sales_orders, sales_order_line, address,
              [&](const std::array<int64_t, 3>& links, int64_t quantity) {
                if (!fits_given(given, links)) return;
                available -= quantity;
                // A commitment without a location first tries a slot without one, then opens its
                // own under committed_only. If lot 70 has stock only at location 9, an order for 2
                // leaves that line alone and adds a [Committed] line of <2>.
                const int64_t place = links[2] ? links[2] : committed_only;
                slot* found = stock.find(links[0], links[1], links[2], links[2] == 0);
                if (!found) found = stock.take(links[0], links[1], place);
                if (found) {
                  found->quantity -= quantity;
                } else {
                  stock.other -= quantity;
                }
              });
  order_lines(db, item, item_field::purchase_orders, purchase_order_line, address,
              [&](const std::array<int64_t, 3>& links, int64_t quantity) {
                if (fits_given(given, links)) available += quantity;
              });

  // The heading is moved out so that `text` can be rebuilt line by line. What does not fit in
  // three lines is dropped.
  std::string rest = std::exchange(text, "");
  for (int line = 0; line < heading_lines && !rest.empty(); ++line) {
    if (line > 0) text += std::string(1, br) + "{{c=blue,a=0}}";
    text += pictures::wrap_text_mode1(rest, heading_width, 1);
  }
  if (stock.any_named()) {
    text += std::string(1, br) + "{{a=0}}S/N{{100}}Lot{{160}}Location{{220}}Quantity{{x0,y15,hl280}}";
    for (const slot& each : stock.slots) {
      if (!each.used()) continue;
      text += br;
      if (each.serial) text += "{{l97}}" + aux_number(db, static_cast<dma>(each.serial));
      if (each.lot) text += "{{100,l57}}" + aux_number(db, static_cast<dma>(each.lot));
      if (each.location) {
        const std::string number =
            each.location == committed_only ? "" : aux_number(db, static_cast<dma>(each.location));
        // The word stands in for any location without a number to show, including one for which
        // aux_number returns nothing.
        text += "{{160,l57}}" + (number.empty() ? std::string("[Committed]") : number);
      }
      text += signed_quantity(each.quantity, "{{220}}", "{{220,c=ired}}");
    }
    // The remainder line is left out when the quantities beyond the six slots cancel to zero.
    if (stock.other != 0)
      text += br + signed_quantity(stock.other, "...{{220}}", "...{{220,c=ired}}");
    text += "{{x160,y15,hl120}}";
    text += std::string(1, br) + "{{160}}{On Hand:}{{220}}" + total_text(on_hand);
    text += std::string(1, br) + "{{160}}{Available:}{{220}}" + total_text(available);
  } else {
    text += std::string(1, br) + "{On Hand:}{{x60}}" + total_text(on_hand);
    text += std::string(1, br) + "{Available:}{{x60}}" + total_text(available);
  }
}

// Decided by the first byte: empty text, a leading blank, a control character or a byte from 0x7F
// up counts as no entry.
bool printable(const std::string& text) {
  return !text.empty() && static_cast<uint8_t>(text[0]) > ' ' && static_cast<uint8_t>(text[0]) < 0x7F;
}

std::string picture(std::string_view pattern, int64_t value) {
  // The stored value has two more decimals than the picture takes, and int64_div works in place:
  // 125000 goes to picture_format as 1250.
  int64_t hundredths = value;
  basecore::int64_div(hundredths, 100);
  std::string out;
  pictures::picture_format(pattern, std::to_string(hundredths), out);
  return out;
}

void add_price_table(buf_block* item, std::string& text) {
  bool wanted = false;
  // A price code or a break in one of the ten rows is enough for the table; prices without either
  // do not bring it up.
  for (int row = 1; row <= price_rows && !wanted; ++row)
    wanted = printable(field::fld_text(item, item_field::price_code, row)) ||
             printable(field::fld_text(item, item_field::price_break, row));
  if (!wanted) return;
  text += std::string(1, br) + "[line]" + br + "{{a=0}}Code{{46,a=0}}Break{{100,a=0}}Price";
  for (int row = 1; row <= price_rows; ++row) {
    const std::string price = field::fld_text(item, item_field::price, row);
    if (price.empty()) break;
    // The cast matters where char is signed, as the first byte would then be negative and never
    // reach 0x80. Such a price is skipped, whereas an empty one ends the table.
    if (static_cast<uint8_t>(price[0]) >= 0x80) continue;
    std::string code = field::fld_text(item, item_field::price_code, row).substr(0, 2);
    // The code is cut or padded to two characters, so that A and AB take the same space.
    code.resize(2, ' ');
    text += br;
    text += "{{10}}" + code + "{{36}}" +
            picture("######", basecore::text_to_int64(field::fld_text(item, item_field::price_break, row))) +
            "{{d116}}" + picture("###,###^##", basecore::text_to_int64(price));
  }
}

}  // namespace

std::string item_box_text(PWS& pws, int db, uint32_t flags, dma item, dma serial, dma lot,
                          dma location) {
  const basecore::trace_scope trace(item_box_id);
  const std::array<dma, 3> parts{serial, lot, location};
  if (!item && !serial && !lot && !location) return "";
  std::string text;
  // If an item is given but its record cannot be read, neither branch below runs: the text stays
  // empty and item_box opens nothing.
  const unique_buf record = read_item(db, item);
  std::array<unique_buf, 3> aux{read_aux(db, serial), read_aux(db, lot), read_aux(db, location)};
  if (!item) {
    std::string descriptions;
    for (size_t i = 0; i < parts.size(); ++i) {
      if (!parts[i]) continue;
      text += (i == 0 ? "{{a=0}}." : ".") + number_of(aux[i].get());
      const std::string description = description_of(aux[i].get());
      if (description.empty()) continue;
      if (!descriptions.empty()) descriptions += ", ";
      descriptions += description;
    }
    text += std::string(1, br) + "{{a=1}}" + descriptions;
  } else if (record) {
    text = "{{hot}}{" + number_of(record.get()) + ";dd=inventory," + std::to_string(item) + "}";
    // The limit applies to the item's own description; those of the serial, lot and location are
    // added after the cut and can make the whole longer.
    std::string description = description_of(record.get()).substr(0, description_limit);
    for (size_t i = 0; i < parts.size(); ++i) {
      if (!parts[i]) continue;
      text += ".{{hot}}{" + number_of(aux[i].get()) + ";dd=inventoryaux," +
              std::to_string(parts[i]) + "}";
      if (const std::string more = description_of(aux[i].get()); !more.empty())
        description += ", " + more;
    }
    text += " - " + description;
    // An item with no_stock_box also keeps its heading unwrapped, because the wrapping is done in
    // add_stock_part.
    if (!(item_flags_of(record.get()) & item_flag::no_stock_box))
      add_stock_part(db, record.get(), item,
                     {static_cast<int64_t>(serial), static_cast<int64_t>(lot),
                      static_cast<int64_t>(location)},
                     text);
    if (flags & inventory_flags::price_table) add_price_table(record.get(), text);
    std::string notes;
    const int lines = field::fld_count(record.get(), item_field::notes);
    for (int line = 1; line <= lines; ++line)
      notes += field::fld_text(record.get(), item_field::notes, line) + " ";
    notes = notes.substr(0, notes_limit);
    // Each pass relies on wrap_text_mode taking its line off `notes`, or the loop would not end.
    // The test trims because every note line was joined with a trailing space, which alone would
    // give a blank last line.
    while (!text::text_trim(notes).empty())
      text += std::string(1, br) + pictures::wrap_text_mode(notes, notes_width, 0);
  }
  // exchange clears the pointer in the task block as the buffer is freed, so a later call cannot
  // free it twice.
  if (task_block* const block = block_of(pws); block && block->item_buffer)
    basecore::buf_free(std::exchange(block->item_buffer, nullptr));
  if (!text.empty() && text[0] == br) text.erase(0, 1);
  return text;
}

void item_box(PWS& pws, int db, uint32_t flags, const int64_t* item, const int64_t* serial,
              const int64_t* lot, const int64_t* location) {
  // A null pointer counts as address 0, the same as a part that was not given.
  const auto at = [](const int64_t* value) { return value ? static_cast<dma>(*value) : dma{0}; };
  const std::string text =
      item_box_text(pws, db, flags, at(item), at(serial), at(lot), at(location));
  if (text.empty()) return;
  // The caller's list_flags bits are removed and box_flags added whatever was passed. Row and
  // column stay 0 unless the task asks for the box at the side.
  uint32_t shown = (flags & ~list_flags) | box_flags;
  int row = 0, column = 0;
  if (has_flag(pws, box_at_side)) {
    shown |= side_flag;
    row = side_row;
    column = side_column;
  }
  error::msg_box(shown, text, row, column);
}

}  // namespace get
