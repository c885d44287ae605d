// A task on a copy of the demo company with the time-ticket screen loaded from its screen file,
// ready for the module's handlers.
#pragma once

#include <string>
#include <vector>

#include "jobs/time_tickets/handlers.h"
#include "jobs/time_tickets/ticket.h"
#include "platform/error/transcript.h"
#include "screen/tests/screen_fixture.h"

struct ticket_test : screen_test {
  ticket_test();
  ~ticket_test() override;

  // The settings file of the company: the installation's lines, then ANN's section.
  void settings(std::string_view installation, std::string_view ann = "RIGHT 16,14 = 17\n");
  void open_screen(const std::function<void(buf_block*)>& edit = nullptr);
  void start();

  time_tickets::work_block& block() const { return *time_tickets::block_of(task); }
  uint16_t prompt(time_tickets::slot s) const { return time_tickets::prompt_of(block(), s); }
  std::string text(time_tickets::slot s, int line = 1) const {
    return time_tickets::text_at(block(), s, line);
  }
  void put(time_tickets::slot s, std::string_view value, int line = 1) const {
    time_tickets::put_text(block(), s, value, line);
  }
  // Types into a prompt at a line and runs its handler, as the prompt loop does on leaving it.
  void enter(time_tickets::slot s, std::string_view typed, void (*handler)(), int line = 1,
             uint16_t key = 13);

  // Records of the demo company by their number (the first index of their file), the stored
  // tickets in key order, a record's links in a number field and an account's balance.
  dma found(file_kind kind, std::string_view key_text) const;
  dma ledger(std::string_view number) const { return found(file_kind::ledger, number); }
  dma job(std::string_view number) const { return found(file_kind::job, number); }
  std::vector<dma> stored_tickets() const;
  std::vector<int64_t> links(dma record, int field) const;
  int64_t balance(dma account) const;
  // A stored record's bytes; empty when it cannot be read.
  std::string bytes(dma address) const;

  // The time-ticket screen on the calling thread's own task (another task of this station), and
  // its end.
  time_tickets::work_block& start_own_screen() const;
  void stop_own_screen() const;

  std::string company;
  int db = 0;
};
