// The account table of a run: every account of every company, in key order.
#include <algorithm>

#include "common/index_key.h"
#include "platform/batchwork/batchwork.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "record/indexes.h"
#include "record/records.h"
#include "statements/buffers.h"
#include "statements/engine.h"

namespace statements {
namespace {

constexpr uint32_t first_accounts = 100;
constexpr uint32_t more_accounts = 50;
constexpr char past_centres[] = ".ZZZZZZ";  // centres' keys begin with '.'

int compare_keys(std::string_view a, std::string_view b) {
  return text::text_compare_n(a, b, account_key_size - 1);
}

bool append_account(statement_block& block, int db, dma address, std::string_view key) {
  const unique_buf account(record::rcredf(db, address, ledger_file(db)));
  if (!account) return true;  // a record that cannot be read is passed over
  const uint32_t count = account_count(block);
  if (!make_room(block.account_table, block.account_capacity, count + 1, first_accounts,
                 more_accounts)) {
    return false;
  }
  account_entry& entry = block.account_table[count];
  entry = {};
  text::copy_text(entry.key, sizeof entry.key, key);
  entry.address = address;
  entry.group_link = field::fld_num(account.get(), gl_field::summary, 1);
  if (entry.group_link == 0) entry.group_link = field::fld_num(account.get(), gl_field::parent, 1);
  entry.flags = static_cast<uint32_t>(field::fld_num(account.get(), gl_field::flags, 4));
  entry.balance = field::fld_num(account.get(), gl_field::balance, 8);
  entry.company = block.current_company;
  block.last_account = static_cast<uint16_t>(count);
  batchwork::show_status(key);
  return true;
}

}  // namespace

bool build_account_table(statement_block& block) {
  free_buffer(block.account_table, block.account_capacity);
  block.last_account = no_entry;
  if (!make_room(block.account_table, block.account_capacity, first_accounts, first_accounts,
                 more_accounts)) {
    return false;
  }
  for (uint16_t company = 1; company <= companies_of_run(block); ++company) {
    if (is_skipped(block, company)) continue;
    const int db = select_company(block, company);
    if (db == 0) continue;
    index_key cursor{};
    std::copy(std::begin(past_centres), std::end(past_centres) - 1, cursor.begin());
    for (dma address = record::ixstep(db, block.account_index, cursor, 0); address != 0;
         address = record::ixstep(db, block.account_index, cursor, 1)) {
      const std::string key = key_text(cursor.data());
      const bool taken = block.account_index_no == 1 ? !key.starts_with('.')
                                                     : description_key_is(db, address, key, false);
      if (!taken) continue;
      if (account_count(block) + 1 >= no_entry) return false;  // the 16-bit index is full
      if (!append_account(block, db, address, key)) return false;
    }
  }
  if (block.company_count > 1) {  // equal keys keep their company order
    std::stable_sort(block.account_table, block.account_table + account_count(block),
                     [](const account_entry& a, const account_entry& b) {
                       return compare_keys(a.key, b.key) < 0;
                     });
  }
  return true;
}

// The first entry whose key is at or after the given one (an empty key: the first entry); with a
// company list, the first such entry of the current company. A key before the first entry finds
// the first entry.
uint32_t find_account(const statement_block& block, std::string_view key, bool any_company) {
  const uint32_t count = account_count(block);
  const account_entry* const first = block.account_table;
  const account_entry* found = std::partition_point(
      first, first + count,
      [&](const account_entry& entry) { return compare_keys(entry.key, key) < 0; });
  if (block.company_count != 0 && !any_company) {
    found = std::find_if(found, first + count, [&](const account_entry& entry) {
      return entry.company == block.current_company;
    });
  }
  return found == first + count ? no_find : static_cast<uint32_t>(found - first);
}

}  // namespace statements
