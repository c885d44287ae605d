// A task on a copy of the demo company with the invoice screen "ZB" (or "POS") loaded from its
// screen file, its items built, ready for the module's handlers.
#pragma once

#include <string>

#include "invoicing/handlers.h"
#include "invoicing/invoice.h"
#include "invoicing/recorded_calls.h"
#include "screen/tests/screen_fixture.h"

struct invoice_test : screen_test {
  invoice_test();
  ~invoice_test() override;

  // The settings file of the company: the installation's lines, then ANN's section.
  void settings(std::string_view installation,
                std::string_view ann = "RIGHT 4,9 = 5\nRIGHT 4,22 = 1\n");
  // The screen from its file; `edit` may change its record before the items are built.
  void open_screen(std::string_view name = "ZB",
                   const std::function<void(buf_block*)>& edit = nullptr);
  // The screen, and `ini` run on it.
  void start(std::string_view name = "ZB");

  invoicing::work_block* block() const { return invoicing::block_of(task); }
  uint16_t prompt(invoicing::slot s) const { return invoicing::prompt_of(*block(), s); }
  std::string text(invoicing::slot s, int line = 1) const {
    return invoicing::slot_text(*block(), s, line);
  }
  int64_t link(invoicing::slot s, int line = 1) const { return field::fld_num(0, prompt(s), line); }
  // The records of the change log.
  int change_log_entries() const;
  // The first record at or after `number` in index 1 of a file of the company.
  dma best(file_kind kind, std::string_view number) const;
  // A stored invoice by number, and putting it on the screen.
  dma invoice(std::string_view number) const;
  void show_invoice(std::string_view number);
  // A work space that opened this task's screen; the task stays the thread's current one.
  PWS& make_opener();
  std::string setting_path() const { return company + "/SETTINGS.TXT"; }

  std::string company;
  int db = 0;
};

// A message as `shown` gives it, with the flag word that the running build makes of the customer
// build's word.
std::string build_message(uint32_t customer_flags, std::string_view text);

// The text of a screen file of the company maker.
std::string screen_file(std::string_view name);
