// A statement over a ledger written through the journal, with headings whose ranges the test
// sets, and the cells of the grid by line.
#pragma once

#include "platform/string/text.h"
#include "statements/grid.h"
#include "statements/tests/statement_fixture.h"
#include "tests/support/ledger_model.h"

inline constexpr uint32_t balance_kind = 0x2;
inline constexpr uint32_t period_kind = 0x4;

class grid_test : public statement_test {
 protected:
  grid_test() { ledger_model::define_files(db); }

  uint16_t day(std::string_view date) const { return text::text_to_date(date); }

  // Heading h: its kind and range; the form's field 38 must name it.
  void heading(int h, uint32_t kind, uint16_t start, uint16_t end) {
    block.heading_kind[h] = kind;
    block.heading_start[h] = start;
    block.heading_end[h] = end;
  }
  void period(int h, std::string_view from, std::string_view to) {
    heading(h, period_kind, day(from), day(to));
  }
  void balance(int h, std::string_view to) { heading(h, balance_kind, 0, day(to)); }

  // The cell of data column d on the n-th line (0-based) of the account's number.
  int64_t cell(int d, const std::string& number, int n = 0, int in = 0) const {
    const dma address = address_of(number, in);
    for (uint32_t i = 0; i + 1 < block.column_length; ++i) {
      if (block.line_table[i].account == address && n-- == 0) {
        return statements::column_cells(block, d)[i];
      }
    }
    ADD_FAILURE() << "no line of " << number;
    return 0;
  }
  int64_t cell_at(int d, uint32_t line) const { return statements::column_cells(block, d)[line]; }

  // Posts entries {account, amount, centre} dated `date` through the journal.
  dma post(std::string_view date,
           const std::vector<std::tuple<std::string, int64_t, std::string>>& entries,
           uint16_t source = 6, uint16_t journal_kind = 0, dma document = 0) {
    std::vector<journal::transaction_entry> filed;
    for (const auto& [number, amount, centre] : entries) {
      journal::transaction_entry each{amount, address_of(number), {}, 0};
      if (!centre.empty()) each.levels[0] = address_of(centre);
      filed.push_back(each);
    }
    filed.push_back({0, journal::end_of_entries, {}, 0});
    if (source == 6 && document == 0) {
      const unique_buf record(record::rcalc(db, record::dadfil(db, "GJ")));
      field::fld_put(record.get(), 1, 1, join(++journal_number));
      field::fld_put_num(record.get(), -2, 2, journal_kind);
      document = record::rcwrt(db, record.get());
    }
    const int file = gbl().file_tables[db].of(file_kind::transaction).file_number;
    return journal::post_transaction(db, file,
                                     {0, document, 0x8, day(date), source, filed.data(), nullptr});
  }

  int journal_number = 1000;
};
