// A task on a copy of the demo company with the purchase-invoice screen loaded from its screen
// file, ready for the module's handlers.
#pragma once

#include <functional>
#include <string>

#include "platform/error/transcript.h"
#include "purchasing/purchasing.h"
#include "screen/tests/screen_fixture.h"

struct purchase_test : screen_test {
  purchase_test();
  ~purchase_test() override;

  // The settings file of the company: the installation's lines, then ANN's section.
  void settings(std::string_view installation, std::string_view ann = "RIGHT 2,20 = CF\n");
  // The screen "ZK" (or the receiving screen) from its file, with an edit of its record.
  void open_screen(std::string_view name = "ZK",
                   const std::function<void(buf_block*)>& edit = nullptr);
  void start(std::string_view name = "ZK");

  purchasing::work_block& block() const { return *purchasing::block_of(task); }
  uint16_t prompt(purchasing::slot s) const { return purchasing::prompt_of(block(), s); }
  std::string text(purchasing::slot s, int line = 1) const {
    return purchasing::text_at(block(), s, line);
  }
  dma link(purchasing::slot s, int line = 1) const { return purchasing::link_at(block(), s, line); }
  void put(purchasing::slot s, std::string_view value, int line = 1) const {
    purchasing::put_text(block(), s, value, line);
  }
  // Types into a prompt at a line and runs its handler, as the prompt loop does on leaving it.
  void enter(purchasing::slot s, std::string_view typed, void (*handler)(), int line = 1,
             uint16_t key = 13, uint16_t exit_code = 0);

  // The address of a record by its key in index 1 of a file, and a name record by its ID.
  dma find(std::string_view file, std::string_view key) const;
  dma name(std::string_view id) const;
  dma vendor_of(std::string_view id) const;
  // Changes a stored record in place.
  void change(dma address, const std::function<void(buf_block*)>& edit) const;
  void change_defaults(const std::function<void(buf_block*)>& edit) const;

  std::string company;
  int db = 0;
};
