// The invoice screen started on the demo company, with what the header tests need: entering a
// prompt as the prompt loop leaves it, the demo's names and their customer records.
#pragma once

#include <functional>
#include <string_view>

#include "invoicing/tests/invoice_fixture.h"

struct header_test : invoice_test {
  // The prompt's value typed and the prompt left with `exit` (1 for Enter).
  void enter(invoicing::slot s, std::string_view typed, int line = 1, uint16_t exit = 1);
  // The name record of an ID, and its customer record changed in the database.
  dma name_of(std::string_view id) const;
  void change_customer(std::string_view id, const std::function<void(buf_block*)>& edit);
  // The supervisor's password of the System Defaults; empty removes it.
  void supervisor_password(const std::string& password);
  invoicing::work_block& wb() const { return *block(); }
};
