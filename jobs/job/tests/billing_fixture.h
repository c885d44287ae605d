// The job screen on J1001 of a copy of the demo company, with records whose lines charge it and a
// billing page put together line by line, as the page's fill leaves it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "jobs/job/billing.h"
#include "jobs/job/tests/job_fixture.h"

struct bill_line_spec {
  std::string_view kind;
  dma source;
  int source_line;
  std::string_view hours;
  std::string_view cost, amount;
  dma cost_account = 0, income_account = 0;
  std::string_view box = jobs::box_empty;
};

struct billing_test : job_test {
  // The rights of ANN: the job screen, sales invoices (add) and un-billing.
  static constexpr std::string_view all_rights =
      "RIGHT 2048,35 = 17\nRIGHT 4,9 = 2\nRIGHT 4,35 = 8000\n";
  static constexpr std::string_view wip_settings = "WIP G/L = 1400\nWIP LABOR G/L = 1410\n";

  billing_test();
  // Shows J1001 on the job screen.
  void show_job();
  // A time ticket with lines for the job: hours (hundredths), job cost and job amount per line.
  struct ticket_line {
    std::string hours, cost, amount;
    dma job = 0;
    dma billed = 0;
  };
  dma make_ticket(const std::vector<ticket_line>& lines);
  // A purchase invoice and a journal entry (of no transaction) with one line each.
  dma make_purchase();
  dma make_journal();
  // Puts the lines on the page, from line 1.
  void page(const std::vector<bill_line_spec>& lines);
  dma account(std::string_view number) const { return find("GL", number); }

  // The entries of a stored transaction: amount, account, job.
  struct entry {
    int64_t amount;
    dma account;
    dma job;
    bool operator==(const entry&) const = default;
  };
  std::vector<entry> entries(dma transaction) const;
  std::string invoice_counter() const;
  dma j1001 = 0;
  dma owner = 0;
};
