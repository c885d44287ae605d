// A task on a copy of the demo company with the order-processing screen "PROC_ZR" loaded from its
// screen file, ready for the module's handlers; orders of its own written as the tests need them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "order_processing/handlers.h"
#include "screen/tests/screen_fixture.h"

// An order as a test writes it: one line per item of `lines`.
struct fixture_line {
  std::string item;  // an item number; empty for a line without item
  std::string quantity;
  std::string price;  // ten-thousandths; empty to be priced from the item
  std::string description = {};
  std::string tax = {};
};

struct fixture_order {
  std::string number;
  std::string customer;  // a name ID
  std::string date = "02/01/2026";
  std::vector<fixture_line> lines = {};
  std::string cycle = {};
  std::string last_invoiced = {};
  uint16_t status = 0;
  std::string interval = {};
  std::string ship_via = {};
  std::string terms = {};
};

struct processing_test : screen_test {
  processing_test();
  ~processing_test() override;

  void settings(std::string_view ann = "RIGHT 4,28 = 2\n");
  // The screen from its file; `edit` may change its record before the items are built.
  void open_screen(const std::function<void(buf_block*)>& edit = nullptr);
  void start(const std::function<void(buf_block*)>& edit = nullptr);  // and `ini_G_proc_zr`

  order_processing::work_block& wb() const { return *order_processing::block_of(task); }
  uint16_t prompt(order_processing::slot s) const { return order_processing::prompt_of(wb(), s); }
  std::string text(order_processing::slot s, int line = 1) const {
    return order_processing::slot_text(wb(), s, line);
  }
  void put(order_processing::slot s, std::string_view value, int line = 1) const {
    order_processing::put_slot(wb(), s, value, line);
  }

  // The selection typed: end and invoice dates, and the cycle.
  void select(std::string_view date = "03/15/2026", std::string_view cycle = "");
  // The order numbers of the listed rows, in row order.
  std::vector<std::string> listed() const;
  // The row of an order number; 0 when not listed.
  int row_of(std::string_view number) const;

  dma name_of(std::string_view id) const;
  dma item_of(std::string_view number) const;
  dma aux_of(std::string_view number) const;
  dma add_order(const fixture_order& order) const;
  // A new name with this sort text and a customer record.
  dma add_customer(std::string_view id, std::string_view sort_text) const;
  void change(dma address, const std::function<void(buf_block*)>& edit) const;
  // The demo's SO1010 of C300 made void, so that a test's own orders of C300 are listed alone.
  void set_aside_demo_order() const;

  std::string company;
  int db = 0;
};

std::string processing_screen_file();
