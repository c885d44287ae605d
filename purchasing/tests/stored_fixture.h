// The purchase-invoice screen on the demo company with stored invoices filed through `file`, and
// the ways a test shows one, sets a search key and reads what the books hold.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/purchasing_records.h"
#include "get/inventory_fields.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/pick_list.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "purchasing/filing.h"
#include "purchasing/tests/lines_fixture.h"
#include "record/dictionary.h"
#include "record/multi_list.h"
#include "record/records.h"

struct stored_test : lines_test {
  void SetUp() override {
    lines_test::SetUp();
    dbselect::clear_picks();
    dbselect::take_pick_lists();
  }
  void TearDown() override {
    dbselect::clear_picks();
    lines_test::TearDown();
  }

  // A new invoice of `vendor` on the screen: one line of `received` SOY-220 at 40.0000 on 1300,
  // against the payable 2010; `edit` adds to it before it is filed. The filed invoice's address.
  dma file_invoice(std::string_view number, std::string_view vendor = "V100",
                   const std::function<void()>& edit = nullptr, int received = 20) {
    using namespace purchasing;
    purchasing::clear();
    enter(nm, vendor, purchasing::name);
    shown();
    put(zk, number);
    put(in, "SOY-220");
    put_link(block(), in, find("INVENTORY", "SOY-220"));
    put(ds, "Soybean Seed 220");
    const std::string amount = std::to_string(received * 4000);
    line(1, "", std::to_string(received).c_str(), "400000", "", amount.c_str());
    put_account_links(block(), ac, {find("GL", "1300"), {}, 0}, 1);
    put_account_links(block(), tn, {find("GL", "2010"), {}, 0}, 1);
    put(zw, amount);
    if (edit) edit();
    purchasing::file();
    return find("ZK", number);
  }

  // Shows a stored invoice, viewed or (`change`) under its lock.
  void show_invoice(dma address, bool change = false) {
    block().document.loaded_address = address;
    block().document.change_mode = change ? 1 : 0;
    purchasing::load_purchase(task);
  }

  // A key typed at a prompt and set, as F-key "setkey" does there.
  void key(uint16_t prompt, std::string_view typed, int line = 1) {
    task.cur_prompt = prompt;
    task.cur_line = static_cast<uint16_t>(line);
    field::fld_put(0, prompt, line, typed);
    purchasing::setkey();
  }

  int64_t balance(std::string_view account) const {
    return field::fld_num(unique_buf(record::rcred(db, find("GL", account))).get(), -8, 8);
  }
  int64_t stock_of(std::string_view item) const {
    const unique_buf record(record::rcred(db, find("INVENTORY", item)));
    int64_t total = 0;
    for (int r = 1; r <= 100; ++r) {
      const auto q = field::fld_text_end(record.get(), get::item_field::quantity, r);
      if (!q) break;
      total += text::text_to_long(*q);
    }
    return total;
  }
  int64_t ledger_total() const {
    int64_t total = 0;
    const int ledger = record::dadfil(db, "GL");
    for (dma at = record::mlfirst(db, ledger); at != 0; at = record::mlget(db, at, 1)) {
      total += field::fld_num(unique_buf(record::rcred(db, at)).get(), -8, 8);
    }
    return total;
  }
  uint16_t status(dma address) const {
    const unique_buf record(record::rcred(db, address));
    return record ? static_cast<uint16_t>(field::fld_num(
                        record.get(), purchasing_records::purchase_invoice::status.field,
                        purchasing_records::purchase_invoice::status.width))
                  : 0;
  }
};
