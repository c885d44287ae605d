// A task on a copy of the demo company with the sales-order screen "ZR" loaded from its screen
// file, its items built, ready for the module's handlers.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "orders/handlers.h"
#include "orders/order.h"
#include "screen/tests/screen_fixture.h"

struct order_test : screen_test {
  order_test();
  ~order_test() override;

  // The settings file of the company: the installation's lines, then ANN's section.
  void settings(std::string_view installation, std::string_view ann = "RIGHT 4,27 = 1F\n");
  // The screen from its file; `edit` may change its record before the items are built.
  void open_screen(const std::function<void(buf_block*)>& edit = nullptr);
  // The screen, and `ini` run on it.
  void start();

  orders::work_block* block() const { return orders::block_of(task); }
  orders::work_block& wb() const { return *block(); }
  uint16_t prompt(orders::slot s) const { return orders::prompt_of(*block(), s); }
  std::string text(orders::slot s, int line = 1) const {
    return orders::slot_text(*block(), s, line);
  }
  int64_t link(orders::slot s, int line = 1, int offset = 0) const {
    return field::fld_num(0, prompt(s) + offset, line);
  }
  // The prompt's value typed and the prompt left with `exit` (1 for Enter).
  void enter(orders::slot s, std::string_view typed, int line = 1, uint16_t exit = 1);
  // A line typed: its quantity ordered, then its item, left with Enter as the runtime leaves it.
  void type_line(std::string_view item, std::string_view quantity, int line);
  // A stored order by its number (the first entry of that number), a name by its ID.
  dma order(std::string_view number) const;
  dma name_of(std::string_view id) const;
  // A demo record by its number: an item, a ledger account, a serial, lot or location.
  dma item_address(std::string_view number) const {
    return by_number(file_kind::inventory, number);
  }
  dma ledger(std::string_view number) const { return by_number(file_kind::ledger, number); }
  dma aux(std::string_view number) const;  // the first whose key begins with the number
  dma by_number(file_kind kind, std::string_view number) const;
  // A stored record changed in the database.
  void change(dma address, const std::function<void(buf_block*)>& edit);
  void change_customer(std::string_view id, const std::function<void(buf_block*)>& edit);
  // The stored order on the screen.
  void show_order(std::string_view number, bool change_mode = false);
  // A work space that opened this task's screen; the task stays the thread's current one.
  PWS& make_opener();
  std::string setting_path() const { return company + "/SETTINGS.TXT"; }

  std::string company;
  int db = 0;
};

std::string order_screen_file();
