// A task on a copy of the seed-edition demo company with the seed order screen "ZR" loaded from
// its screen file, its items built, ready for the module's handlers.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/tests/screen_fixture.h"
#include "seed_orders/handlers.h"
#include "seed_orders/seed_order.h"

struct seed_test : screen_test {
  seed_test();
  // The company made with further options of mkcompany ("--copy-sources").
  explicit seed_test(const std::vector<std::string>& company_options);
  ~seed_test() override;

  // The settings file of the company: the installation's lines, then ANN's section.
  void settings(std::string_view installation, std::string_view ann = "RIGHT 4,27 = 1FF\n");
  // The screen from its file; `edit` may change its record before the items are built.
  void open_screen(const std::function<void(buf_block*)>& edit = nullptr);
  // The screen, and `ini` run on it.
  void start();

  seed_orders::work_block* block() const { return seed_orders::block_of(task); }
  seed_orders::work_block& wb() const { return *block(); }
  uint16_t prompt(seed_orders::slot s) const { return seed_orders::prompt_of(*block(), s); }
  std::string text(seed_orders::slot s, int line = 1) const {
    return seed_orders::slot_text(*block(), s, line);
  }
  int64_t link(seed_orders::slot s, int line = 1, int offset = 0) const {
    return field::fld_num(0, prompt(s) + offset, line);
  }
  // The prompt's value typed at the line, as the prompt loop leaves it for an exit handler.
  void enter(seed_orders::slot s, std::string_view typed, int line = 1);
  // A stored order by its number, a record by the first index of its file.
  dma order(std::string_view number) const;
  dma find(file_kind kind, std::string_view key) const;
  // A stored record changed in the database.
  void change(dma address, const std::function<void(buf_block*)>& edit);
  // The stored order on the screen.
  void show_order(std::string_view number, bool change_mode = false);
  // A work space that opened this task's screen; the task stays the thread's current one.
  PWS& make_opener();
  std::string setting_path() const { return company + "/SETTINGS.TXT"; }

  std::string company;
  int db = 0;
};

std::string seed_screen_file();
