// A database with a ledger chart, a task with a statement block, and forms made field by field.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/statement_block.h"
#include "statements/engine.h"
#include "tests/support/fixtures.h"

struct chart_account {
  std::string number, description;
  uint32_t flags = 0;
  int64_t balance = 0;
  std::string parent = {};   // number field 1
  std::string summary = {};  // number field 2
  std::vector<std::string> units = {}, labels = {};
};

class statement_test : public database_test {
 protected:
  statement_test();
  ~statement_test() override;

  // The ledger file of a database, defined when it is not.
  static int define_ledger(int db);
  // Writes accounts into a database (this one by default), parents and summaries first.
  void add_chart(const std::vector<chart_account>& chart, int into = 0);
  dma address_of(const std::string& number, int in = 0) const;

  // A form whose form lines are given by field: {field, {occurrence 1, 2, ...}}.
  unique_buf make_form(const std::map<int, texts>& fields) const;
  // Runs the engine over this database.
  void run(buf_block* form);
  // The detail level that `line_flag` reads from prompt 6 of the screen.
  void set_detail_level(std::string_view level);

  // The lines as "form line/level/flags byte/company/ACCOUNT[@CENTRE]/group line".
  texts lines() const;
  texts account_keys() const;
  std::string number_of(dma address) const;

  statements::statement_block& block;
  unique_buf data_record;
  std::map<dma, std::string> numbers;  // of every account written, by address
  std::map<std::pair<int, std::string>, dma> addresses;
};

// The same with a second company, BRANCH.DB beside this one, and a company list of the two (and
// of more, as given).
class two_company_test : public statement_test {
 protected:
  two_company_test();
  ~two_company_test() override;
  // A list of (name, path) pairs, which the block takes.
  void use_company_list(const std::vector<std::pair<std::string, std::string>>& companies);

  int branch = 0;
};
