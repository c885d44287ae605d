// A task on a copy of the demo company with the quote screen "QUOTE" loaded from its screen file,
// its items built, ready for the module's handlers.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "quotes/handlers.h"
#include "quotes/lines.h"
#include "quotes/quote.h"
#include "screen/tests/screen_fixture.h"

struct quote_test : screen_test {
  quote_test();
  ~quote_test() override;

  // The settings file of the company: the installation's lines, then ANN's section.
  void settings(std::string_view installation, std::string_view ann = "RIGHT 4,42 = 1F\n");
  // The screen from its file; `edit` may change its record before the items are built.
  void open_screen(const std::function<void(buf_block*)>& edit = nullptr);
  // The screen, and `ini` run on it.
  void start();

  quotes::work_block* block() const { return quotes::block_of(task); }
  quotes::work_block& wb() const { return *block(); }
  uint16_t prompt(quotes::slot s) const { return quotes::prompt_of(*block(), s); }
  std::string text(quotes::slot s, int line = 1) const {
    return quotes::slot_text(*block(), s, line);
  }
  int64_t link(quotes::slot s, int line = 1, int offset = 0) const {
    return field::fld_num(0, prompt(s) + offset, line);
  }
  // The prompt's value typed and the prompt left with `exit` (1 for Enter).
  void enter(quotes::slot s, std::string_view typed, int line = 1, uint16_t exit = 1);
  // A value typed and its prompt's handler run: `quantity` for the line prompts.
  void type(quotes::slot s, std::string_view typed, int line = 1);
  // The customer typed into NM and `name` run.
  void customer(std::string_view id);
  // A line typed: its quantity, then its item, left with Enter as the runtime leaves it.
  void type_line(std::string_view item, std::string_view quantity, int line);
  // The item typed into IN of the line and `inventory` run.
  void type_item(std::string_view item, int line);

  dma name_of(std::string_view id) const;
  dma item_address(std::string_view number) const;
  dma by_number(file_kind kind, std::string_view number) const;
  // A stored record changed in the database.
  void change(dma address, const std::function<void(buf_block*)>& edit);
  void change_customer(std::string_view id, const std::function<void(buf_block*)>& edit);
  dma customer_of(std::string_view id) const;
  std::string setting_path() const { return company + "/SETTINGS.TXT"; }

  // The stored quote or order of that number exactly; 0 none.
  dma quote_at(std::string_view number) const;
  // A stored quote on the screen, as `order` or the browse would load it; with `change_mode` under
  // its lock.
  void show_quote(std::string_view number, bool change_mode = false);
  // The first change of the quote on screen typed at `s`: the edit right and the lock are taken.
  void change_at(quotes::slot s, std::string_view typed, int line = 1);
  std::string stored_text(dma record, int field, int occurrence = 1) const;
  int64_t stored_num(dma record, int field, int occurrence = 1) const;
  std::string record_bytes(dma record) const;
  // The counter's next quote number.
  std::string counter() const;

  std::string company;
  int db = 0;
};

std::string quote_screen_file();
