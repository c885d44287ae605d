// The open orders that order processing looks over on 03/15/2026: SO1005 and SO1006 of C100 and
// C200, invoiced every 30 days and last on 02/13 and 02/14 (only the first is due then); SO1007
// of C300, invoiced by a code that is no number; SO1008, which stays open, and the void SO1009,
// never listed; and SO1010 of C300 with a line of CORN-101 that names no lot yet, whose lines now
// must name one. The demo's counter of order numbers is past them already.
#include "tools/mkcompany/processing_demo.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/index_key.h"
#include "common/sales_order_record.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"
#include "tools/mkcompany/record_editor.h"

namespace mkcompany {
namespace {

namespace so = sales_order;

constexpr uint16_t stays_open = 0x80, voided = 0x1;
constexpr uint16_t lots_required = 0x400;  // of an item's flags: its lines name their lot
constexpr int item_flags = -2, item_order_links = 12;

struct processing_order {
  const char *number, *customer, *date, *cycle, *last_invoiced;
  uint16_t status;
  const char *item, *quantity, *description, *price;
};

constexpr processing_order orders[] = {
    {"SO1005", "C100", "02/02/2026", "30", "02/13/2026", 0, "SOY-220", "4", "Soybean Seed 220",
     "620000"},
    {"SO1006", "C200", "02/02/2026", "30", "02/14/2026", 0, "HERB-25", "2", "Broadleaf Herbicide",
     "129950"},
    {"SO1007", "C300", "02/05/2026", "M", "", 0, "HERB-25", "1", "Broadleaf Herbicide", "129950"},
    {"SO1008", "C200", "02/06/2026", "", "", stays_open, "SOY-220", "3", "Soybean Seed 220",
     "620000"},
    {"SO1009", "C300", "02/07/2026", "", "", voided, "SOY-220", "6", "Soybean Seed 220", "620000"},
    {"SO1010", "C300", "02/09/2026", "", "", 0, "CORN-101", "5", "Hybrid Seed Corn 101",
     "2450000"},
};

// The record of a file whose first index holds this text (an ID or a number).
dma find(int db, std::string_view file_name, std::string_view text) {
  const int file = record::dadfil(db, file_name);
  const unique_buf index(file ? indexes::index_open(db, file, 1) : nullptr);
  if (!index) throw std::runtime_error(std::string(file_name) + " has no index.");
  index_key key{};
  std::ranges::copy(text, key.begin());
  const dma found = record::ixexac(db, index.get(), key);
  if (found == 0) throw std::runtime_error(std::string(text) + " is not in " + std::string(file_name) + ".");
  return found;
}

}  // namespace

void fill_processing_demo(int db) {
  const dma employee = find(db, "NAME", "E100");
  for (const processing_order& each : orders) {
    const dma item = find(db, "INVENTORY", each.item);
    record_editor order = record_editor::create(db, so::file_name);
    order.text(so::number, each.number)
        .header(so::date, so::header_width, text::text_to_date(each.date))
        .link(so::name_link, find(db, "NAME", each.customer))
        .link(so::salesman_link, employee)
        .text(so::qty_ordered, each.quantity)
        .text(so::description, each.description)
        .text(so::unit_price, each.price)
        .text(so::cycles_left, "-1")
        .text(so::terms, "NET 30")
        .link(so::item_links, item)
        .text(so::qty_remaining, each.quantity);
    if (*each.cycle) order.text(so::cycle_code, each.cycle);
    if (*each.last_invoiced) {
      order.header(so::last_invoiced, so::header_width, text::text_to_date(each.last_invoiced));
    }
    if (each.status) order.header(so::status, so::header_width, each.status);
    const dma address = order.write();
    if (each.status & voided) continue;  // a void order is off its item's list
    record_editor listed = record_editor::change(db, item);
    listed.link(item_order_links, address, field::fld_count_num(listed.buffer(), item_order_links) + 1)
        .write();
  }
  {
    record_editor corn = record_editor::change(db, find(db, "INVENTORY", "CORN-101"));
    const auto flags = static_cast<uint16_t>(field::fld_num(corn.buffer(), item_flags, 2));
    corn.header(item_flags, 2, flags | lots_required).write();
  }
}

}  // namespace mkcompany
