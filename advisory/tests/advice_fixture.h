// A task on a copy of the demo company with the recommendation screen loaded from its screen
// file, ready for the module's handlers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "advisory/advisory.h"
#include "platform/error/transcript.h"
#include "screen/tests/screen_fixture.h"

struct advice_test : screen_test {
  advice_test();
  ~advice_test() override;

  // The settings file of the company: the installation's lines, then ANN's section.
  void settings(std::string_view installation, std::string_view ann = "RIGHT 4,0 = 17\n");
  void open_screen(const std::function<void(buf_block*)>& edit = nullptr);
  void start();

  advisory::work_block& block() const { return *advisory::block_of(task); }
  uint16_t prompt(advisory::slot s) const { return advisory::prompt_of(block(), s); }
  std::string text(advisory::slot s, int line = 1) const {
    return advisory::text_at(block(), s, line);
  }
  dma link(advisory::slot s, int line = 1) const { return advisory::link_at(block(), s, line); }
  void put(advisory::slot s, std::string_view value, int line = 1) const {
    advisory::put_text(block(), s, value, line);
  }
  // Types into a prompt at a line and runs its handler, as the prompt loop does on leaving it.
  void enter(advisory::slot s, std::string_view typed, void (*handler)(), int line = 1,
             uint16_t key = 13);

  // The address of a record by its key in index 1 of a file, and a record by a name's ID.
  dma find(std::string_view file, std::string_view key) const;
  dma name(std::string_view id) const;
  // Changes a stored record in place.
  void change(dma address, const std::function<void(buf_block*)>& edit) const;

  // The records of the audit file, oldest first.
  std::vector<unique_buf> audit_entries() const;
  size_t audit_records() const { return audit_entries().size(); }

  std::string company;
  int db = 0;
};
