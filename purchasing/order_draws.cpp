/*
 * Matches received quantities against a purchase order's open lines and keeps the order's open
 * quantities in step. order_lines_of reads the order into a vector, draw_from_order and give_back
 * change only that vector and mark the lines they touch, and put_open_quantities writes the marked
 * lines back. Nothing reaches the order's buffer before that last call. draws_text and draws_of
 * turn the list of draws into text and back, so give_back can work from a stored record.
 */
#include "purchasing/order_draws.h"

#include <charconv>

#include "common/purchasing_records.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "sales/money.h"

namespace purchasing {
namespace {

namespace po = purchasing_records::purchase_order;
constexpr uint32_t notice_flags = 0x800;
constexpr int most_order_lines = 500;
constexpr unsigned char first_marker_byte = 0x80;

bool begins_with(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

}  // namespace

std::vector<order_line> order_lines_of(buf_block* order) {
  std::vector<order_line> lines;
  for (int m = 1; m <= most_order_lines; ++m) {
    order_line line{};
    line.occurrence = m;
    line.item = field::fld_num(order, po::item_links, m);
    line.serial = field::fld_num(order, po::serial_links, m);
    line.description = field::fld_text(order, po::description, m);
    const std::string ordered = field::fld_text(order, po::qty_ordered, m);
    // A gap ends the order: lines behind the first one without item, description and quantity
    // ordered are not read. The open quantity and the serial do not count here.
    if (line.item == 0 && line.description.empty() && ordered.empty()) break;
    line.return_line = begins_with(ordered, "-");
    line.open_text = field::fld_text(order, po::qty_open, m);
    line.marked = !line.open_text.empty() &&
                  static_cast<unsigned char>(line.open_text[0]) >= first_marker_byte;
    // A marked line is not parsed at all. Like a line whose text is no number, it gets open 0 and
    // readable false, and readable is what the other functions test before they use open.
    const std::optional<int64_t> open =
        line.marked ? std::nullopt : sales::quantity_of(line.open_text, 0);
    line.readable = open.has_value();
    line.open = open.value_or(0);
    lines.push_back(std::move(line));
  }
  return lines;
}

void report_unreadable(buf_block* order, const std::vector<order_line>& lines) {
  for (const order_line& line : lines) {
    if (line.readable || line.marked) continue;
    error::msg_show(notice_flags,
                    text::join("Purchase order ", field::fld_text(order, po::number, 1), " line ",
                               line.occurrence, ": the open quantity \"", line.open_text,
                               "\" is no number; the line was passed over"));
    // One message per call is enough, so the first unreadable line is named and any further ones
    // are not.
    return;
  }
}

draw_result draw_from_order(std::vector<order_line>& lines, const received_line& received) {
  draw_result result{};
  // Set when some line carries both the received item and the received serial. The matching below
  // then gets stricter.
  bool exact = false;
  for (const order_line& line : lines) {
    if (line.item == 0) break;
    if (line.item == received.item && line.serial == received.serial) exact = true;
  }
  int64_t left = received.quantity;
  for (order_line& line : lines) {
    if (left == 0) break;
    // An ordinary line must have a positive open quantity to be drawn on; a return line is
    // considered whatever its open quantity is.
    if (!line.readable || !(line.open > 0 || line.return_line)) continue;
    // With an item, a line without a serial accepts any received serial. Once an exact line
    // exists, the line's description must also begin the received one: "Bolt" accepts "Bolt M8",
    // "Nut" does not. Without an item, the descriptions must be equal.
    const bool match =
        received.item != 0
            ? line.item == received.item && (line.serial == 0 || line.serial == received.serial) &&
                  (!exact || begins_with(received.description, line.description))
            : line.description == received.description;
    if (!match) continue;
    // With 50000 received and 30000 open, this gives -20000: the line closes at 0, a draw of 30000
    // is recorded, and 20000 goes on to the next matching line. With 20000 received, 10000 stays
    // open and the loop ends.
    int64_t open = line.open - left;
    bool excess = false;
    if (open < 0) {
      left = -open;
      open = 0;
      excess = true;
    } else {
      left = 0;
    }
    // Stays set even if a later line takes up the rest.
    if (open > 0 || excess) result.left_open_or_excess = true;
    if (open != line.open) {
      result.draws.push_back({line.occurrence, line.open - open});
      line.open = open;
      line.changed = true;
    }
  }
  return result;
}

void give_back(std::vector<order_line>& lines, const std::vector<order_draw>& draws) {
  for (const order_draw& draw : draws) {
    for (order_line& line : lines) {
      // Lines are found by occurrence, not by position in the vector. A draw whose line is missing
      // or no longer readable is skipped.
      if (line.occurrence != draw.occurrence || !line.readable) continue;
      line.open += draw.quantity;
      line.changed = true;
    }
  }
}

bool any_open(const std::vector<order_line>& lines) {
  for (const order_line& line : lines) {
    if (line.readable && line.open > 0) return true;
  }
  return false;
}

void put_open_quantities(buf_block* order, const std::vector<order_line>& lines) {
  for (const order_line& line : lines) {
    // Unreadable lines are never marked as changed, so their original text stays in the order.
    if (!line.changed) continue;
    char buffer[32];
    field::fld_put(order, po::qty_open, line.occurrence, sales::quantity_text(line.open, buffer));
  }
}

std::string draws_text(const std::vector<order_draw>& draws) {
  std::string text;
  for (const order_draw& draw : draws) text += text::join(draw.occurrence, ":", draw.quantity, ";");
  return text;
}

std::vector<order_draw> draws_of(std::string_view text) {
  std::vector<order_draw> draws;
  while (!text.empty()) {
    const size_t end = text.find(';');
    const std::string_view part = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const size_t colon = part.find(':');
    if (colon == std::string_view::npos) continue;
    order_draw draw{};
    const std::string_view a = part.substr(0, colon), b = part.substr(colon + 1);
    const auto [pa, ea] = std::from_chars(a.data(), a.data() + a.size(), draw.occurrence);
    const auto [pb, eb] = std::from_chars(b.data(), b.data() + b.size(), draw.quantity);
    // Both numbers must fill their part completely, and the occurrence must be at least 1.
    // "2:30000;5:x;0:100;" therefore yields only the first draw.
    if (ea != std::errc() || eb != std::errc() || pa != a.data() + a.size() ||
        pb != b.data() + b.size() || draw.occurrence < 1) {
      continue;
    }
    draws.push_back(draw);
  }
  return draws;
}

}  // namespace purchasing
