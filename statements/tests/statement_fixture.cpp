/*
 * Sets up and takes down the ledger, task and statement block that the statement tests share, and
 * turns the results into short texts to compare. The constructors put the block and a data record
 * into the task before a run can look for them. add_chart then writes accounts and remembers their
 * addresses, so that later accounts can link to earlier ones and number_of can name an address
 * again. After a run, lines and account_keys read the block. The two-company fixture adds a second
 * open database and a company list owned by the block.
 */
#include "statements/tests/statement_fixture.h"

#include "common/find_pws.h"
#include "record/records.h"

namespace {

// The block is put into the task's own slot, where the engine finds it, so the fixture and the run
// work on the same one. The braces start it with every field at its default.
statements::statement_block& make_block(PWS& task) {
  void*& slot = task.lib_slots[lib_slot::statements];
  slot = task.private_heap->allocate(sizeof(statements::statement_block));
  return *new (slot) statements::statement_block{};
}

}  // namespace

statement_test::statement_test() : block(make_block(task)), data_record(record::rctmp()) {
  define_ledger(db);
  // The task only borrows the record; the fixture owns it. The destructor clears this pointer
  // before the members are destroyed, so the task is not left pointing at a freed buffer.
  task.data_record = data_record.get();
}

statement_test::~statement_test() {
  statements::release_run(block);
  task.data_record = nullptr;
}

int statement_test::define_ledger(int db) {
  return dbselect::define_file(db, "GL", 6, texts{"Number;0;1,8,20,U", "Description;0;2,8,20,U"});
}

void statement_test::add_chart(const std::vector<chart_account>& chart, int into) {
  // 0 stands for the fixture's own database, here and in address_of.
  const int target = into ? into : db;
  const int file = gbl().file_tables[target].of(file_kind::ledger).file_number;
  for (const chart_account& each : chart) {
    const unique_buf record(record::rcalc(target, file));
    field::fld_put(record.get(), 1, 1, each.number);
    field::fld_put(record.get(), 2, 1, each.description);
    field::fld_put_num(record.get(), -20, 4, each.flags);
    field::fld_put_num(record.get(), -8, 8, each.balance);
    // The link is looked up among the accounts already written. A parent that comes later in the
    // chart would give address 0, the same as no link, without any failure, so order matters.
    if (!each.parent.empty())
      field::fld_put_num(record.get(), 1, 1, address_of(each.parent, target));
    if (!each.summary.empty()) {
      field::fld_put_num(record.get(), 2, 1, address_of(each.summary, target));
    }
    for (size_t u = 0; u < each.units.size(); ++u) {
      field::fld_put(record.get(), 24, static_cast<int>(u + 1), each.units[u]);
    }
    for (size_t u = 0; u < each.labels.size(); ++u) {
      field::fld_put(record.get(), 25, static_cast<int>(u + 1), each.labels[u]);
    }
    const dma address = record::rcwrt(target, record.get());
    // A failed write ends this function at once; the accounts before it stay written and the rest
    // are left out.
    ASSERT_NE(address, 0) << each.number;
    // An account of another database carries that database's number, as in 1010#2, so a comparison
    // shows where it came from. The map below has the database in its key, so both may hold 1010.
    numbers[address] = each.number + (target == db ? "" : join("#", target));
    addresses[{target, each.number}] = address;
  }
}

// An unknown number gives 0 instead of a failure, so a misspelt one looks like an account without
// an address.
dma statement_test::address_of(const std::string& number, int in) const {
  const auto found = addresses.find({in ? in : db, number});
  return found == addresses.end() ? 0 : found->second;
}

unique_buf statement_test::make_form(const std::map<int, texts>& fields) const {
  unique_buf form(record::rctmp());
  for (const auto& [number, occurrences] : fields) {
    for (size_t i = 0; i < occurrences.size(); ++i) {
      // Occurrences count from 1, the vector from 0.
      field::fld_put(form.get(), number, static_cast<int>(i + 1), occurrences[i]);
    }
  }
  return form;
}

void statement_test::run(buf_block* form) { statements::fin_1(static_cast<int16_t>(db), form); }

void statement_test::set_detail_level(std::string_view level) {
  field::fld_put(data_record.get(), 6, 1, level);
}

// The total centre is a marker and not a written account, so it is tested before the lookup. An
// address that no chart wrote shows as ? and the address, which makes a stray link visible in a
// failed comparison.
std::string statement_test::number_of(dma address) const {
  if (address == 0) return "-";
  if (address == statements::total_centre) return "TOTAL";
  const auto found = numbers.find(address);
  return found == numbers.end() ? join("?", address) : found->second;
}

texts statement_test::lines() const {
  texts shown_lines;
  for (uint32_t i = 0; i < statements::line_count(block); ++i) {
    const statements::line_entry& line = block.line_table[i];
    if (i + 1 == statements::line_count(block) && line.form_line == 0) {
      shown_lines.push_back("end");
      continue;
    }
    std::string text = join(line.form_line, "/", line.level, "/", line.flags_byte, "/",
                            line.company, "/", number_of(line.account));
    if (line.centre != 0) text += "@" + number_of(line.centre);
    if (line.group_line != 0) text += join("/g", line.group_line);
    shown_lines.push_back(text);
  }
  return shown_lines;
}

texts statement_test::account_keys() const {
  texts keys;
  for (uint32_t i = 0; i < statements::account_count(block); ++i) {
    keys.push_back(join(block.account_table[i].key, "#", block.account_table[i].company));
  }
  return keys;
}

two_company_test::two_company_test() {
  const std::string branch_path = path_of("BRANCH.DB");
  record::create_database(branch_path);
  branch = dbselect::open_database(branch_path);
  define_ledger(branch);
  // Whatever database opening the branch left selected, the tests begin in their own.
  dbselect::select_database(db);
}

two_company_test::~two_company_test() {
  // This runs before the base destructor, which releases the run a second time, so release_run has
  // to accept a block already released. Here it comes before the list is freed and the company
  // databases are closed.
  statements::release_run(block);
  if (block.company_list) basecore::buf_free(block.company_list);
  block.company_list = nullptr;
  dbselect::close_company_databases();
}

void two_company_test::use_company_list(
    const std::vector<std::pair<std::string, std::string>>& companies) {
  // The block owns the list, so a list from an earlier call is freed before the new one takes its
  // place.
  if (block.company_list) basecore::buf_free(block.company_list);
  block.company_list = record::rctmp();
  for (size_t c = 0; c < companies.size(); ++c) {
    // Names go into field 1 and paths into field 2 under the same occurrence, which becomes the
    // company's number.
    field::fld_put(block.company_list, 1, static_cast<int>(c + 1), companies[c].first);
    field::fld_put(block.company_list, 2, static_cast<int>(c + 1), companies[c].second);
  }
  block.company_count = static_cast<uint16_t>(companies.size());
}
