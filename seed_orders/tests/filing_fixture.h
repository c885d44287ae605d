// Filing seed orders in tests: a customer and a line typed as the clerk types them, the stored
// order and its links read back, contract orders made, and a filing thread held after `done`.
#pragma once

#include <atomic>
#include <future>
#include <string>
#include <vector>

#include "platform/error/transcript.h"
#include "record/dictionary.h"
#include "record/multi_list.h"
#include "record/records.h"
#include "seed_orders/filing.h"
#include "seed_orders/link_lists.h"
#include "seed_orders/tests/seed_fixture.h"

namespace seed_orders {

inline constexpr char filing_note[] = "100c00 The record is still filing...";
inline constexpr char previous_note[] = "100c00 The previous record is still filing...";

struct SeedFiling : seed_test {
  ~SeedFiling() override {
    set_after_done_hook(nullptr);
    error::observe_messages(nullptr);
  }

  dma item(std::string_view number) const { return find(file_kind::inventory, number); }
  dma lot(std::string_view number) const {
    const int file = record::dadfil(db, seed_lot::file_name);
    for (dma at = record::mlfirst(db, file); at; at = record::mlget(db, at, 1)) {
      const unique_buf record(record::rcred(db, at));
      if (record && field::fld_text(record.get(), seed_lot::number, 1) == number) return at;
    }
    return 0;
  }

  // A customer and one line, as the clerk types them.
  void type_order(std::string_view customer, std::string_view lot_number, std::string_view quantity,
                  int line = 1) {
    put_slot(wb(), na, customer);
    put_slot_link(wb(), na, find(file_kind::name, customer));
    put_slot(wb(), in, join("SB-2950.", lot_number), line);
    put_slot_link(wb(), in, item("SB-2950"), line);
    put_slot_link(wb(), in, lot(lot_number), line, 1);
    put_slot(wb(), qo, quantity, line);
    put_slot(wb(), de, "SOYBEAN PRAIRIE 2950", line);
    put_slot(wb(), um, "U", line);
    put_slot(wb(), up, "360000", line);
    wb().entry_made = 1;
  }

  unique_buf stored(std::string_view number) const {
    const dma at = order(number);
    return unique_buf(at ? record::rcred(db, at) : nullptr);
  }
  std::string stored_text(std::string_view number, int field, int occurrence = 1) const {
    const unique_buf record = stored(number);
    return record ? field::fld_text(record.get(), field, occurrence) : "(none)";
  }
  // The links of a number field, in order.
  std::vector<dma> links_of(dma address, int field) const {
    const unique_buf record(record::rcred(db, address));
    std::vector<dma> links;
    for (int k = 1; record && k <= field::fld_count_num(record.get(), field); ++k) {
      links.push_back(field::fld_num(record.get(), field, k));
    }
    return links;
  }

  // Waits until the thread's pass has ended.
  void wait_posted() {
    if (wb().events) wb().events->busy.wait(manual_event::forever);
  }

  // A contract order of SB-2950 and L601 with these open quantities, each contracted as much.
  dma contract_order(std::string_view number, const std::vector<std::string>& open,
                     const std::vector<std::string>& contracted = {}) {
    buf_block* const record = record::rcalc(db, order_file(db));
    field::fld_put(record, seed_order::number, 1, number);
    field::fld_put(record, seed_order::status, 1, "3");
    for (size_t j = 0; j < open.size(); ++j) {
      const int line = static_cast<int>(j) + 1;
      field::fld_put_num(record, seed_order::item, line, item("SB-2950"));
      field::fld_put_num(record, seed_order::lot, line, lot("L601"));
      field::fld_put(record, seed_order::quantity, line, open[j]);
      field::fld_put(record, seed_order::contracted_quantity, line,
                     contracted.empty() ? open[j] : contracted[j]);
      field::fld_put(record, seed_order::unit, line, "U");
      field::fld_put(record, seed_order::line_id, line, std::to_string(line));
    }
    return record::rcwrtd(db, record);
  }
  // Order 9000, stored with 10 units of SB-2950 (of lot L601 unless told) drawn from the
  // contract order, as a posting left it; and its give-back, as a refiling or a void runs it.
  dma drawing_order(dma contract, std::string_view origin = "", bool with_lot = true) {
    const unique_buf record(record::rcalc(db, order_file(db)));
    field::fld_put(record.get(), seed_order::number, 1, "9000");
    field::fld_put_num(record.get(), seed_order::item, 1, item("SB-2950"));
    if (with_lot) field::fld_put_num(record.get(), seed_order::lot, 1, lot("L601"));
    field::fld_put(record.get(), seed_order::quantity, 1, "10");
    field::fld_put(record.get(), seed_order::unit, 1, "U");
    if (!origin.empty()) field::fld_put(record.get(), seed_order::origin, 1, origin);
    field::fld_put_num(record.get(), seed_order::contract_orders, 1, contract);
    return record::rcwrt(db, record.get());
  }
  void give_back(dma order_address) {
    const unique_buf stored(record::rcred(db, order_address));
    unpost_order(wb(), db, stored.get(), nullptr, order_address);
  }
  std::vector<std::string> open_of(dma contract) const {
    const unique_buf record(record::rcred(db, contract));
    std::vector<std::string> open;
    for (int j = 1; j <= field::fld_count(record.get(), seed_order::quantity); ++j) {
      open.push_back(field::fld_text(record.get(), seed_order::quantity, j));
    }
    return open;
  }
};

// Holds the filing thread after it let the screen go until the screen shows `release_on`.
struct stall {
  std::promise<void> released;
  std::shared_future<void> gate = released.get_future().share();
  std::atomic<bool> opened{false};

  explicit stall(std::string release_on) {
    set_after_done_hook([gate = gate] { gate.wait(); });
    error::observe_messages([this, release_on](const error::message& m) {
      if (m.text == release_on && !opened.exchange(true)) released.set_value();
    });
  }
  ~stall() {
    if (!opened.exchange(true)) released.set_value();
    set_after_done_hook(nullptr);
    error::observe_messages(nullptr);
  }
};

}  // namespace seed_orders
