/*
 * Runs one statement through the engine's call table and turns what the engine leaves in the
 * task's block into text. The form and the company list are looked up by name, the companies
 * opened, and the heading ranges and prompts put in place; only then is fin_1 called. What comes
 * before that call is the engine's input, and what follows reads its output: the block, the
 * transcript and the status texts. The result is the bare lines, the grid of amounts or the
 * printed statement. After fin_1, get_famt is called until it stops giving 1, here or in
 * deliver_statement, because that makes the engine release the statement.
 */
#include "platform/statex2/printing/statement_lines.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <thread>

#include "common/find_pws.h"
#include "common/index_key.h"
#include "common/statement_block.h"
#include "common/statement_calls.h"
#include "platform/basecore/dispatcher.h"
#include "platform/basecore/object_table.h"
#include "platform/batchwork/batchwork.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/statex2/printing/column_ranges.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"

namespace statex2 {
namespace {

// Prompt numbers of the task's data record, which is where the run's options are written before
// fin_1.
constexpr int detail_level_prompt = 6;
constexpr int exclude_marked_prompt = 37;
constexpr int title_prompt = 3;
constexpr int short_title_prompt = 4;
constexpr int values_prompt = 40;
constexpr int heading_field = 38;  // of a form: the column headings
constexpr int ledger_number = 1;
// A list entry of this name stands for the task's own database: it is not opened, and database_of
// answers with `own`.
constexpr char this_company[] = "(THIS COMPANY)";

// The engine's table is looked up by module and symbol name at run time. A table of another
// version counts as a missing one, since its entries may not have the signatures compiled in here;
// the caller gets null for both.
const statement_calls* engine() {
  const auto* calls = static_cast<const statement_calls*>(
      basecore::module_table("statex1", statement_calls_symbol));
  return calls && calls->version == statement_calls_version ? calls : nullptr;
}

// The block is the task's for good: zeroed on its private heap the first time.
statements::statement_block* block_for(PWS& task) {
  // A reference, so the assignment below stores the block in the task itself. If the allocation
  // fails the slot stays null and the next run tries again.
  void*& slot = task.lib_slots[lib_slot::statements];
  if (!slot) {
    slot = task.private_heap->allocate(sizeof(statements::statement_block));
    if (slot) new (slot) statements::statement_block{};
  }
  return static_cast<statements::statement_block*>(slot);
}

// Only the low byte is shown: 0x1A5 gives "0xA5".
std::string hex_byte(unsigned value) {
  char shown[8];
  std::snprintf(shown, sizeof shown, "0x%02X", value & 0xFF);
  return shown;
}

// The occurrence count of the company list: the most of any of its texts.
uint16_t company_count(buf_block* list) {
  int count = 0;
  // Relies on the field numbers from name to short_title being consecutive. Three names and five
  // paths give five companies, so an entry without a name still holds its place in the numbering.
  for (int field = company_list_record::name; field <= company_list_record::short_title; ++field) {
    count = std::max(count, field::fld_count(list, field));
  }
  // Capped before the cast, since 65536 would wrap to 0 and look like an empty list.
  return static_cast<uint16_t>(std::min(count, 0xFFFF));
}

// Every company of the list must open before anything is run.
std::string unopened_company(buf_block* list, uint16_t count) {
  for (uint16_t c = 1; c <= count; ++c) {
    const std::string name = field::fld_text(list, company_list_record::name, c);
    // Entries with a blank name, a name beginning with '!' or the task's own name are passed over
    // without an attempt to open them.
    if (name.empty() || name.starts_with('!') || name == this_company) continue;
    const std::string path = field::fld_text(list, company_list_record::path, c);
    // A result of 0 is the failure. The first one ends the check, and its text becomes the
    // caller's refusal; an empty text means that no opening failed.
    if (dbselect::open_company_database(name, path) == 0) {
      return text::join("Company ", c, " (", path, ") cannot be opened; no statement made");
    }
  }
  return {};
}

// The database a line's records are read from. Company 0, or a block without a list, means the
// task's own. The list is read from the block, so this works only until the engine releases the
// statement.
int database_of(const statements::statement_block& block, int own, uint16_t company) {
  if (!block.company_list || !block.company_count || company == 0) return own;
  const std::string name = field::fld_text(block.company_list, company_list_record::name, company);
  if (name == this_company) return own;
  return dbselect::open_company_database(
      name, field::fld_text(block.company_list, company_list_record::path, company));
}

// The special values are tested before any read, as they are not record addresses. A record that
// cannot be read gives its address, such as "?5120", so one bad record does not stop the listing.
std::string number_of(int db, dma address) {
  if (address == 0) return "-";
  if (address == statements::total_centre) return "TOTAL";
  const unique_buf record(record::rcred(db, address));
  return record ? field::fld_text(record.get(), ledger_number, 1) : text::join("?", address);
}

std::string line_text(const statements::statement_block& block, int own, uint32_t i) {
  const statements::line_entry& line = block.line_table[i];
  const int db = database_of(block, own, line.company);
  std::string text = text::join("line ", i + 1, " form ", line.form_line, " level ", line.level,
                                " flags ", hex_byte(line.flags_byte), " company ", line.company,
                                " account ", number_of(db, line.account));
  if (line.centre != 0) text += " centre " + number_of(db, line.centre);
  if (line.group_line != 0) text += text::join(" group ", line.group_line + 1);
  return text;
}

// The engine's inputs of each heading, from its text 11 and the run's dates.
bool set_heading_ranges(statements::statement_block& block, buf_block* form,
                        const statement_request& request, std::string& fault) {
  // Headings are numbered from 1, so slot 0 is not touched. A slot is cleared before its heading
  // is looked at because the block outlives the run: a heading since removed from the form would
  // otherwise keep its old range.
  for (int h = 1; h <= statements::max_headings; ++h) {
    block.heading_kind[h] = 0;
    block.heading_start[h] = block.heading_end[h] = 0;
    // A heading without a caption stays at kind 0, and its range text is not looked at.
    if (field::fld_text(form, heading_field, h).empty()) continue;
    column_range range;
    if (!range_of_heading(field::fld_text(form, heading_range_field, h), request.from, request.to,
                          range, fault)) {
      // Headings before the faulty one are already set in the block by now; the caller gives up
      // the run, so they are not used.
      fault = text::join("heading ", h, ": ", fault);
      return false;
    }
    block.heading_kind[h] = range.kind;
    block.heading_start[h] = range.start;
    block.heading_end[h] = range.end;
  }
  return true;
}

// Columns are named by letter from their heading number: heading 3 gives 'C'. copied_from is an
// index into `columns`, not a heading, so the source's own heading is looked up first.
std::string route_text(const statements::statement_block& block,
                       const statements::column_entry& column) {
  using enum statements::balance_route;
  switch (column.route) {
    case copy:
      return text::join("copy of ",
                        static_cast<char>('A' + block.columns[column.copied_from].heading - 1));
    case back_out: return "back out";
    case from_nothing: return "from nothing";
    case day_zero: return "day 0";
    default: return "-";
  }
}

// The order of the tests decides for a column with several flags: scheduled together with balance
// reads "scheduled".
std::string kind_text(uint32_t flags) {
  if (flags & statements::scheduled_column) return "scheduled";
  if (flags & statements::balance_column) return "balance";
  if (flags & statements::period_column) return "period";
  return "stored";
}

// The sign is written apart from the digits because -5 / 100 is 0 and would lose it: -5 gives
// "-0.05". Negating as unsigned also covers the lowest int64_t, whose magnitude does not fit the
// signed type.
std::string amount_text(int64_t hundredths) {
  const bool negative = hundredths < 0;
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(hundredths) : hundredths;
  char shown[32];
  std::snprintf(shown, sizeof shown, "%s%llu.%02llu", negative ? "-" : "",
                static_cast<unsigned long long>(magnitude / 100),
                static_cast<unsigned long long>(magnitude % 100));
  return shown;
}

// One line per data column, then per statement line its cells, and what made the grid
// incomplete.
void list_grid(const statements::statement_block& block, buf_block* form, int own,
               statement_listing& listing) {
  // Without an amount grid neither loop runs, and only the closing remarks can be added.
  for (int d = 0; d < block.data_column_count && block.amount_grid; ++d) {
    const statements::column_entry& column = block.columns[d];
    const int h = column.heading;
    char flags[16];
    std::snprintf(flags, sizeof flags, "0x%08X", column.flags);
    listing.lines.push_back(text::join(
        "column ", static_cast<char>('A' + h - 1), " \"", field::fld_text(form, heading_field, h),
        "\" ", kind_text(column.flags), " ", date_text(block.heading_start[h]), " to ",
        date_text(block.heading_end[h]), " flags ", flags, " route ", route_text(block, column)));
  }
  // The column length is one more than the lines shown: a length of 5 lists four. Adding to `i`
  // instead of subtracting from the length keeps a length of 0 from wrapping.
  for (uint32_t i = 0; block.amount_grid && i + 1 < block.column_length; ++i) {
    std::string text = line_text(block, own, i) + " cells";
    for (int d = 0; d < block.data_column_count; ++d) {
      // Cells are stored column by column, so a statement line is gathered by taking the same
      // index from each column.
      text += " " + amount_text(statements::column_cells(block, d)[i]);
    }
    listing.lines.push_back(text);
  }
  if (block.rebuilds) listing.lines.push_back(text::join("rebuilt ", block.rebuilds));
  // The amounts listed so far stay in the listing; the status is what tells the caller not to take
  // them as complete.
  if (block.interrupted) {
    listing.lines.push_back("Statement interrupted: the amounts are incomplete.");
    listing.status = statement_listing::failed;
  }
  if (block.entries_unread) {
    // The first is named; a column walk that meets it again counts it again, so no total is told.
    listing.lines.push_back(
        text::join("Could not read ", block.first_unread, ": the statement is incomplete."));
    listing.status = statement_listing::failed;
  }
  if (block.turn_refused) listing.status = statement_listing::failed;
}

// What the printed statement reads of the run's data record: the titles (prompts 3 and 4, the
// company's when the request names none) and the values of prompt 40.
void put_print_inputs(PWS& task, const statements::statement_block& block,
                      const statement_request& request) {
  // Used before the run, and once more after it if a title is still blank, when the engine may
  // have put the company's titles into the block. The request's own titles win both times.
  std::string title = request.title, short_title = request.short_title;
  if (title.empty()) title = block.company_title;
  if (short_title.empty()) short_title = block.company_short_title;
  field::fld_put(task.data_record, title_prompt, 1, title);
  field::fld_put(task.data_record, short_title_prompt, 1, short_title);
  for (const auto& [line, value] : request.values) {
    field::fld_put(task.data_record, values_prompt, line, value);
  }
}

void print_statement(const statement_calls& calls, statements::statement_block& block, int own,
                     buf_block* form, const statement_request& request,
                     const std::vector<std::string>& statuses, statement_listing& listing) {
  for (const error::message& each : error::take_transcript()) listing.notes.push_back(each.text);
  // A last_line of 0 counts as not made, since it stands for zero statement lines, as in the count
  // that list_statement_lines gives.
  const bool made = block.last_line != statements::no_entry && block.last_line != 0 &&
                    block.amount_values && !block.turn_refused;
  if (!made) {
    listing.status = statement_listing::failed;
    // Only the last status text goes into the refusal; the transcript's messages are already in
    // the notes.
    listing.refusal =
        text::join("no statement made", statuses.empty() ? std::string() : ": " + statuses.back());
  } else if (block.interrupted) {
    listing.status = statement_listing::failed;
    listing.notes.push_back("Statement interrupted: the amounts are incomplete.");
  } else if (block.entries_unread) {
    listing.status = statement_listing::failed;
    listing.notes.push_back(
        text::join("Could not read ", block.first_unread, ": the statement is incomplete."));
  }
  // The titles the engine found for the company, when the request had none.
  if (field::fld_text(field::screen_data, title_prompt, 1).empty() ||
      field::fld_text(field::screen_data, short_title_prompt, 1).empty()) {
    PWS* const task = find_pws();
    if (task && task->data_record) put_print_inputs(*task, block, request);
  }
  // Done even when nothing was made, because the get_famt loop inside is also what has the engine
  // release the statement.
  listing.printed = deliver_statement(calls, own, form, request.from, request.to);
  // Tested only for a statement that was made, so the refusal set above is not overwritten.
  if (made && listing.printed.delivered == 0) {
    listing.status = statement_listing::failed;
    listing.refusal = "the statement has no lines";
  }
}

}  // namespace

// Steps through an index of the file from a blank key and reads the records in turn. Both names
// are trimmed and put in upper case, so " income " finds "Income"; of several records with one
// name, the first in index order is taken.
buf_block* find_named_record(int db, const char* file, int field, std::string_view name) {
  const int number = record::dadfil(db, file);
  if (number == 0) return nullptr;
  const unique_buf index(indexes::index_open(db, number, 1));
  if (!index) return nullptr;
  const std::string wanted = text::text_upper(text::text_trim(name));
  // The same key and index go into each step and carry the position, so neither may be reset
  // inside the loop.
  index_key key{};
  for (dma address = record::ixstep(db, index.get(), key, 1); address != 0;
       address = record::ixstep(db, index.get(), key, 1)) {
    // An address whose record cannot be read is passed over and the search goes on.
    unique_buf found(record::rcred(db, address));
    if (found &&
        text::text_upper(text::text_trim(field::fld_text(found.get(), field, 1))) == wanted) {
      return found.release();
    }
  }
  return nullptr;
}

statement_listing list_statement_lines(const statement_request& request) {
  statement_listing listing;
  // `refused` answers a request that cannot be met as it stands: no open company, an unknown form
  // or list, a bad range. `failed` is for a run that could not be carried out.
  const auto refuse = [&](statement_listing::status_code status, std::string why) {
    listing.status = status;
    listing.refusal = std::move(why);
    return listing;
  };
  PWS* const task = find_pws();
  if (!task || task->dataset == 0) return refuse(statement_listing::refused, "no company is open");
  const int own = task->dataset;
  const statement_calls* const calls = engine();
  if (!calls)
    return refuse(statement_listing::failed, "the statement engine libstatex1.so is missing");
  // Owned here until the function returns; the engine and the listing functions only borrow it.
  unique_buf form(find_named_record(own, form_file, form_record::name, request.form));
  if (!form)
    return refuse(statement_listing::refused,
                  text::join("no statement form \"", request.form, "\""));
  unique_buf list;
  if (!request.companies.empty()) {
    list.reset(find_named_record(own, company_list_file, company_list_record::list_name,
                                 request.companies));
    if (!list) {
      return refuse(statement_listing::refused,
                    text::join("no company list \"", request.companies, "\""));
    }
  }
  const uint16_t companies = list ? company_count(list.get()) : 0;
  if (list) {
    const std::string unopened = unopened_company(list.get(), companies);
    if (!unopened.empty()) {
      // Companies earlier in the list may already be open, so they are closed. Taking the
      // transcript keeps the messages of this attempt out of the next run's listing.
      dbselect::close_company_databases();
      error::take_transcript();
      return refuse(statement_listing::failed, unopened);
    }
  }
  statements::statement_block* const block = block_for(*task);
  if (!block) return refuse(statement_listing::failed, "no memory for the statement");
  // Ownership passes to the block. Without a list this stores null, which also replaces whatever
  // an earlier run left there.
  block->company_list = list.release();  // the engine frees it with the statement
  block->company_count = companies;
  if (request.grid || request.text) {
    std::string fault;
    if (!set_heading_ranges(*block, form.get(), request, fault)) {
      // fin_1 has not been called, so the engine will not free the list; it is freed here and the
      // pointer cleared for the next run.
      if (block->company_list) basecore::buf_free(block->company_list);
      block->company_list = nullptr;
      block->company_count = 0;
      dbselect::close_company_databases();
      return refuse(statement_listing::refused, fault);
    }
  }
  // Holds a data record only when the task had none. The task then points at it, so that pointer
  // must be cleared before this function returns and the record is freed.
  unique_buf data;
  if (request.level || request.grid || request.text) {
    if (!task->data_record) {
      data.reset(record::rctmp());
      task->data_record = data.get();
    }
    if (request.level) field::fld_put(task->data_record, detail_level_prompt, 1, *request.level);
    // Written even when nothing is to be left out, so that a "Y" already in the task's record does
    // not act on this run.
    field::fld_put(task->data_record, exclude_marked_prompt, 1, request.exclude_marked ? "Y" : "");
    if (request.text) put_print_inputs(*task, *block, request);
  }
  std::vector<std::string> statuses;
  std::mutex statuses_lock;
  const std::thread::id runner = std::this_thread::get_id();
  // The callback refers to local variables, so it has to be taken off again before they go out of
  // scope, which is done right after fin_1.
  batchwork::observe_status([&](std::string_view shown) {
    if (std::this_thread::get_id() != runner) return;  // another task's
    const std::scoped_lock guard(statuses_lock);
    statuses.emplace_back(shown);
  });
  // The block is not an argument: the engine gets the database and the form, and the other inputs
  // wait in the task.
  calls->fin_1(static_cast<int16_t>(own), form.get());
  batchwork::observe_status(nullptr);
  if (request.text) {
    print_statement(*calls, *block, own, form.get(), request, statuses, listing);
    if (data) task->data_record = nullptr;
    return listing;
  }
  for (const error::message& each : error::take_transcript()) {
    char flags[16];
    // Flags are in hexadecimal without a prefix: 26 is shown as "1a".
    std::snprintf(flags, sizeof flags, "%x", each.flags);
    listing.lines.push_back(text::join("message ", flags, " ", each.text));
  }
  if (request.progress) {
    for (const std::string& each : statuses) listing.lines.push_back("status " + each);
  } else if (!statuses.empty()) {
    listing.lines.push_back("status " + statuses.back());
  }
  const uint32_t lines = block->last_line == statements::no_entry ? 0 : block->last_line + 1u;
  if (request.grid) {
    list_grid(*block, form.get(), own, listing);
  } else {
    for (uint32_t i = 0; i + 1 < lines; ++i) listing.lines.push_back(line_text(*block, own, i));
  }
  listing.lines.push_back(text::join("lines ", lines ? lines - 1 : 0));
  // The lines are not wanted here: they are passed until the engine releases the statement.
  buf_block* record = nullptr;
  double amounts[statements::max_data_columns];
  // Must come after the listing above, which still reads the line table and the company list from
  // the block.
  while (calls->get_famt(static_cast<int16_t>(own), amounts, &record, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) == 1) {
  }
  if (data) task->data_record = nullptr;
  return listing;
}

}  // namespace statex2
