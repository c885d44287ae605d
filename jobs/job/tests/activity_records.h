// Records that charge a job, written straight into a test company's files: time tickets, purchase
// invoices and journal entries with their transactions, purchase orders and sales invoices.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/database.h"

namespace activity_fixture {

struct ticket_line {
  dma job;
  std::string hours;
  std::string rate;
  std::string cost;
  std::string amount;
  dma billed = 0;
  std::string date = "030226";
};

// One entry of a transaction: its amount text and its job.
struct entry {
  std::string amount;
  dma job = 0;
};

// A line of a purchase invoice or journal entry: its entry number text, billing amount, billing.
struct entry_line {
  std::string entry;
  std::string amount;
  dma billed = 0;
};

struct order_line {
  dma job;
};

struct invoice_line {
  std::string quantity;
  std::string price;
};

dma name(int db, std::string_view id, std::string_view text);
dma job(int db, std::string_view number, std::string_view title = "",
        std::string_view description = "", dma master = 0);
dma ticket(int db, dma employee, std::string_view description,
           const std::vector<ticket_line>& lines, uint16_t flags = 0);
dma transaction(int db, dma name_link, const std::vector<entry>& entries);
dma purchase(int db, std::string_view number, std::string_view description, dma transaction,
             const std::vector<entry_line>& lines, uint16_t status = 0);
dma allocation(int db, std::string_view number, std::string_view description, dma transaction,
               const std::vector<entry_line>& lines);
dma purchase_order(int db, std::string_view number, dma vendor, uint16_t status,
                   const std::vector<order_line>& lines);
dma sales_invoice(int db, std::string_view number, const std::vector<invoice_line>& lines);

// Appends links to a list field of a stored record.
void list(int db, dma record, int field, const std::vector<dma>& links);

}  // namespace activity_fixture
