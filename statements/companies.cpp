// The companies of a run: which database each is, and the account index the run walks in it.
#include <algorithm>
#include <cstdlib>

#include "common/find_pws.h"
#include "common/index_key.h"
#include "platform/dbselect/dbselect.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "statements/engine.h"

namespace statements {
namespace {

constexpr size_t name_size = 79;
constexpr size_t compared_description = 10;

}  // namespace

statement_block* block_of(PWS& task) {
  return static_cast<statement_block*>(task.lib_slots[lib_slot::statements]);
}

std::string text_of(buf_block* record, int field, int occurrence, size_t size) {
  std::string text = field::fld_text(record, field, occurrence);
  if (size && text.size() > size) text.resize(size);
  return text;
}

uint16_t companies_of_run(const statement_block& block) {
  return block.company_list && block.company_count ? block.company_count : 1;
}

bool is_skipped(const statement_block& block, uint16_t company) {
  return block.company_list && block.company_count &&
         text_of(block.company_list, company_field::name, company).starts_with('!');
}

// The run's own database stands for "(THIS COMPANY)"; the task's `dataset` is never changed.
int company_database(statement_block& block, uint16_t company) {
  if (!block.company_list || !block.company_count) return block.run_database;
  if (company < 1 || company > block.company_count) return 0;
  const std::string name = text_of(block.company_list, company_field::name, company, name_size);
  if (name == this_company) return block.run_database;
  if (name.empty() || name.starts_with('!')) return 0;
  // Asked once a run, so that a company that cannot be opened is told of once.
  if (!block.company_databases) {
    block.company_databases =
        static_cast<int*>(std::malloc((size_t{block.company_count} + 1) * sizeof(int)));
    if (block.company_databases) {
      std::fill_n(block.company_databases, block.company_count + 1, -1);
    }
  }
  if (block.company_databases && block.company_databases[company] >= 0) {
    return block.company_databases[company];
  }
  // The whole path: a cut one could name another file.
  const std::string path = text_of(block.company_list, company_field::path, company);
  const int db = dbselect::open_company_database(name, path);
  if (block.company_databases) block.company_databases[company] = db;
  return db;
}

int select_company(statement_block& block, uint16_t company) {
  const int db = company_database(block, company);
  if (!is_slot(db) || !gbl().slots[db].is_open()) return 0;  // a number from outside, checked
  block.current_company = company;
  if (db != block.account_database || !block.account_index) {
    block.account_index = gbl().file_tables[db].of(file_kind::ledger).index(block.account_index_no);
    block.account_database = block.account_index ? db : 0;
  }
  return block.account_index ? db : 0;
}

int ledger_file(int db) { return gbl().file_tables[db].of(file_kind::ledger).file_number; }

std::string key_text(const uint8_t* key) {
  const auto* text = reinterpret_cast<const char*>(key);
  return std::string(text, strnlen(text, account_key_size - 1));
}

bool description_key_is(int db, dma address, std::string_view key, bool centre) {
  const unique_buf record(record::rcredf(db, address, ledger_file(db)));
  if (!record) return false;
  const bool is_centre = field::fld_text(record.get(), gl_field::number, 1).starts_with('.');
  if (is_centre != centre) return false;
  // As the index lays a text out: upper case, without blanks.
  std::string description =
      text::text_upper(field::fld_text(record.get(), gl_field::description, 1));
  std::erase(description, ' ');
  return description.substr(0, compared_description) == key.substr(0, compared_description);
}

}  // namespace statements
