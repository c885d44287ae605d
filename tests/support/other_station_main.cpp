// other_station DATABASE JOURNAL: a station that obeys commands on its input and answers each with
// one line. A message of the system takes the place of the answer. An empty JOURNAL: no page cache.
// "together FILE COMMAND..." runs a command at the release of a barrier (tests/support/barrier.h).
#include <algorithm>
#include <array>
#include <chrono>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "get/invmod.h"
#include "platform/basecore/int64.h"
#include "platform/dbselect/dbselect.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/messages.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "platform/os/clock.h"
#include "platform/string/text.h"
#include "record/cache_writer.h"
#include "record/database_files.h"
#include "record/library.h"
#include "record/locks.h"
#include "record/page_cache.h"
#include "record/records.h"
#include "record/stop_points.h"
#include "sales/cash_customer.h"
#include "tests/support/barrier.h"

namespace {

using namespace record;
using text::join;

bool put(int db, dma address, const std::string& value) {
  const unique_buf buffer(rcredl(db, address));
  return buffer && field::fld_put(buffer.get(), 1, 1, value) && rcwrt(db, buffer.get()) != 0;
}

// A record of `file` with text field 1, two occurrences of field 2 and two words in field 3: it
// has several keys in each index of the crash tests.
dma add(int db, int file, const std::string& text) {
  buf_block* const added = rcalc(db, file);
  field::fld_put(added, 1, 1, text);
  field::fld_put(added, 2, 1, join(text, "-a"));
  field::fld_put(added, 2, 2, join(text, "-b"));
  field::fld_put(added, 3, 1, join("word ", text));
  return rcwrtd(db, added);
}

bool move(int db, dma address, int file) {
  const unique_buf buffer(rcredl(db, address));
  if (!buffer) return false;
  record_header::file_number.store(buffer->record(), file);
  return rcwrt(db, buffer.get()) != 0;
}

// Adds records "<prefix><i>" to a file, and for each raises the count in number field 1 of a
// record.
bool add_and_count(int db, int file, const std::string& prefix, int count, dma counter) {
  for (int i = 0; i < count; ++i) {
    buf_block* const added = rcalc(db, file);
    field::fld_put(added, 1, 1, join(prefix, i * 7919 % count));
    const unique_buf total(rcwrtd(db, added) != 0 ? rcredl(db, counter) : nullptr);
    if (!total) return false;
    field::fld_put_num(total.get(), 1, 1, field::fld_num(total.get(), 1, 1) + 1);
    field::fld_put(total.get(), 2, 1, std::string(i % 50, 'x'));  // so that it keeps moving
    if (rcwrt(db, total.get()) == 0) return false;
  }
  return true;
}

// "group FILE A B C": in one group of writes, rewrites A, adds a record, rewrites B longer, deletes
// C and rewrites A once more; answers whether the group's end made them stand.
std::string write_group(int db, std::istringstream& words) {
  int file = 0;
  dma a = 0, b = 0, c = 0;
  words >> file >> a >> b >> c;
  start_delayed_write();
  const bool written = put(db, a, "A-1") && add(db, file, "NEW") != 0 &&
                       put(db, b, "B-with-a-much-longer-text") && rcdel(db, rcredl(db, c)) &&
                       put(db, a, "A-2");
  return join(end_delayed_write() && written);
}

// "post_groups COUNT ORDER FIRST SECOND NAME DEBIT CREDIT": COUNT postings, each a group of writes:
// one off the order's remainder (text field 14), one of FIRST and then of SECOND out of stock, and
// a transaction of 1.00 from CREDIT to DEBIT for NAME. Answers how many stood.
std::string post_groups(int db, std::istringstream& words) {
  int count = 0;
  dma order = 0, first = 0, second = 0, name = 0, debit = 0, credit = 0;
  words >> count >> order >> first >> second >> name >> debit >> credit;
  const int transactions = gbl().file_tables[db].of(file_kind::transaction).file_number;
  const std::array<journal::transaction_entry, 3> entries{
      {{100, debit, {}, 0}, {-100, credit, {}, 0}, {0, journal::end_of_entries, {}, 0}}};
  int made = 0;
  for (int i = 0; i < count; ++i) {
    start_delayed_write();
    bool ok = false;
    if (const unique_buf held{rcredl(db, order)}) {
      const int64_t left = basecore::text_to_int64(field::fld_text(held.get(), 14, 1));
      field::fld_put(held.get(), 14, 1, join(left - 1));
      ok = rcwrt(db, held.get()) != 0;
    }
    for (const dma item : {first, second}) {
      int64_t link = item, quantity = -10'000, cost = 0;
      ok = ok && get::invmod(0, &link, nullptr, nullptr, nullptr, &quantity, nullptr, nullptr,
                             &cost, nullptr, nullptr, 0, 0) != 0;
    }
    ok = ok && journal::post_transaction(db, transactions,
                                         {name, order, 0x8, 0, 6, entries.data(), nullptr}) != 0;
    made += end_delayed_write() && ok ? 1 : 0;
  }
  return join(made);
}

// "post_journal COUNT DAY DEBIT CREDIT": COUNT journal transactions of 1.00 from CREDIT to DEBIT
// dated DAY, each in a group of writes of its own. Answers how many stood.
std::string post_journal(int db, std::istringstream& words) {
  int count = 0;
  uint16_t day = 0;
  dma debit = 0, credit = 0;
  words >> count >> day >> debit >> credit;
  const int transactions = gbl().file_tables[db].of(file_kind::transaction).file_number;
  const std::array<journal::transaction_entry, 3> entries{
      {{100, debit, {}, 0}, {-100, credit, {}, 0}, {0, journal::end_of_entries, {}, 0}}};
  int made = 0;
  for (int i = 0; i < count; ++i) {
    start_delayed_write();
    const bool ok =
        journal::post_transaction(db, transactions, {0, 0, 0x8, day, 6, entries.data(), nullptr});
    made += end_delayed_write() && ok ? 1 : 0;
  }
  return join(made);
}

// "invmod FLAGS ITEM SERIAL LOT LOCATION QUANTITY COST": posts to inventory; answers the result
// and the cost used.
std::string post_stock(std::istringstream& words) {
  uint32_t flags = 0;
  int64_t item = 0, serial = 0, lot = 0, location = 0, quantity = 0, cost = 0;
  words >> flags >> item >> serial >> lot >> location >> quantity >> cost;
  const int64_t result = get::invmod(flags, &item, &serial, &lot, &location, &quantity, nullptr,
                                     nullptr, &cost, nullptr, nullptr, 0, 0);
  return join(result, " ", cost);
}

// "invmod_times N FLAGS ITEM SERIAL LOT LOCATION QUANTITY COST": the same posting N times; answers
// how many were made.
std::string post_stock_times(std::istringstream& words) {
  int times = 0;
  words >> times;
  std::string rest;
  std::getline(words >> std::ws, rest);
  int made = 0;
  for (int i = 0; i < times; ++i) {
    std::istringstream posting(rest);
    const std::string answer = post_stock(posting);
    if (!answer.empty() && answer[0] != '0') ++made;
  }
  return join(made);
}

std::string padded(int64_t number) {
  std::string digits = join(number);
  return join("K", std::string(digits.size() < 6 ? 6 - digits.size() : 0, '0'), digits);
}

// Adds the records "K<2i+1>" of a file, six digits, and meanwhile rewrites each a few steps after
// it was added, to a new length so that it moves, and deletes each a few steps later. Number field
// 1 of the counter is the number of records whose deletion is complete.
bool churn(int db, int file, int count, dma counter) {
  constexpr int rewritten_after = 3, deleted_after = 8;
  std::vector<dma> added;
  for (int i = 0; i < count + deleted_after; ++i) {
    if (i < count) {
      buf_block* const record = rcalc(db, file);
      field::fld_put(record, 1, 1, padded(2 * i + 1));
      const dma address = rcwrtd(db, record);
      if (address == 0) return false;
      added.push_back(address);
    }
    if (const int n = i - rewritten_after; n >= 0 && n < count) {
      const unique_buf record(rcredl(db, added[n]));
      if (!record || !field::fld_put(record.get(), 2, 1, std::string(20 + i % 40, 'r')) ||
          rcwrt(db, record.get()) == 0) {
        return false;
      }
    }
    if (const int n = i - deleted_after; n >= 0) {
      if (!rcdel(db, rcredl(db, added[n]))) return false;
      const unique_buf total(rcredl(db, counter));
      if (!total || !field::fld_put_num(total.get(), 1, 1, n + 1) || rcwrt(db, total.get()) == 0)
        return false;
    }
  }
  return true;
}

// Adds records "<prefix><i>" with a text of `size` bytes in field 2.
bool add_many(int db, int file, const std::string& prefix, int count, int size) {
  for (int i = 0; i < count; ++i) {
    buf_block* const record = rcalc(db, file);
    field::fld_put(record, 1, 1, join(prefix, i));
    field::fld_put(record, 2, 1, std::string(size, 'g'));
    if (rcwrtd(db, record) == 0) return false;
  }
  return true;
}

// The text of version `n` of a record whose field 2 is `size` bytes long: "VERSION 000007;" over
// and over, so that a read which mixes two versions shows two numbers.
std::string version_text(int n, size_t size) {
  const std::string stamp = join("VERSION ", std::string(n < 100'000 ? 6 - join(n).size() : 0, '0'),
                                 n, ";");
  std::string text;
  while (text.size() < size) text += stamp;
  text.resize(size);
  return text;
}

// "rewrite_versions ADDRESS COUNT": rewrites the record COUNT times, each time with the next
// version of its field 2 at the same length, so that it stays where it lies. Answers how many
// versions were written.
int rewrite_versions(int db, dma address, int count) {
  int written = 0;
  for (int n = 1; n <= count; ++n) {
    const unique_buf record(rcredl(db, address));
    if (!record) break;
    const size_t size = field::fld_text(record.get(), 2, 1).size();
    if (!field::fld_put(record.get(), 2, 1, version_text(n, size)) || rcwrt(db, record.get()) == 0)
      break;
    ++written;
  }
  return written;
}

// Stores the numbers START, START + STEP, ... of the invoices' counter, COUNT of them; answers how
// many were stored.
std::string store_numbers(int db, std::istringstream& words) {
  int64_t start = 0, count = 0, step = 1;
  words >> start >> count >> step;
  int stored = 0;
  for (int64_t i = 0; i < count; ++i) {
    stored += docnumber::store_doc_number(db, "zb", "zb", 0, "", join(start + i * step)) ? 1 : 0;
  }
  return join(stored);
}

std::string obey(int db, std::istringstream words);

// "together FILE COMMAND...": waits for the barrier's file, then runs the command, and answers
// when it began and ended and what it answered.
std::string together(int db, std::istringstream& words) {
  std::string path, rest;
  words >> path;
  std::getline(words >> std::ws, rest);
  if (!wait_for_release(path)) return "no release";
  const int64_t began = monotonic_us();
  const std::string answer = obey(db, std::istringstream(rest));
  return join(began, " ", monotonic_us(), " ", answer);
}

std::string obey(int db, std::istringstream words) {
  std::string command, word;
  int64_t number = 0;
  words >> command;
  if (command == "invmod") return post_stock(words);
  if (command == "invmod_times") return post_stock_times(words);
  if (command == "together") return together(db, words);
  if (command == "group") return write_group(db, words);
  if (command == "post_groups") return post_groups(db, words);
  if (command == "post_journal") return post_journal(db, words);
  if (command == "store_numbers") return store_numbers(db, words);
  if (command == "next_number") return docnumber::next_doc_number(db, "zb", "zb", 0, "");
  if (command == "cash_customer") {  // the address of CASH, and 1 when this station made it
    const sales::cash_name cash = sales::find_or_add_cash_name(db);
    return join(cash.address, " ", cash.made ? 1 : 0);
  }
  words >> number >> word;

  if (command == "lock") {
    const flag_scope no_wait(*find_pws(), lock_no_wait);
    return join(rcdlok(db, number));
  }
  if (command == "unlock") return join(rcdunlok(db, number));
  if (command == "is_locked") return join(TestLock(db, number, 0));
  if (command == "lock_database") return join(lock_database(db, word));
  if (command == "put") return join(put(db, number, word));
  if (command == "get") return field::fld_text(unique_buf(rcred(db, number)).get(), 1, 1);
  if (command == "delete") return join(rcdel(db, rcredl(db, number)));
  if (command == "add") return join(add(db, number, word));
  if (command == "move") return join(move(db, number, std::stoi(word)));
  if (command == "stop_at") {  // PASS STEP, with underscores for the blanks of its name
    std::ranges::replace(word, '_', ' ');
    return stop_at(word, static_cast<int>(number)), "1";
  }
  if (command == "add_and_count") {
    int count = 0;
    dma counter = 0;
    words >> count >> counter;
    return join(add_and_count(db, number, word, count, counter));
  }
  if (command == "churn") {  // FILE - COUNT COUNTER
    int count = 0;
    dma counter = 0;
    words >> count >> counter;
    return join(churn(db, number, count, counter));
  }
  if (command == "rewrite_versions") return join(rewrite_versions(db, number, std::stoi(word)));
  if (command == "add_many") {  // FILE PREFIX COUNT SIZE
    int count = 0, size = 0;
    words >> count >> size;
    return join(add_many(db, number, word, count, size));
  }
  if (command == "announce") {  // without the seconds that the keep-alive thread would take
    const std::scoped_lock guard(gbl().lock_table.rec_lock_serial);
    for (lock_entry& entry : gbl().lock_table.entries) entry.created = os::ticks_ms() - 5000;
  }
  if (command == "announce") return refresh_lock_registry(), "1";
  if (command == "pause") {  // MS: the station is busy elsewhere for a while, holding what it holds
    words >> number;
    std::this_thread::sleep_for(std::chrono::milliseconds(number));
    return "1";
  }
  if (command == "start_batch") return start_cache_batch(), "1";
  if (command == "end_batch") return end_cache_batch(), "1";
  return "unknown command";
}

}  // namespace

int main(int, char** argv) {
  gbl().station.user_name = "BOB";
  std::optional<record::cache_writer> cache;
  if (*argv[2]) cache.emplace(argv[2]);
  const int db = dbselect::open_database(argv[1]);
  std::cout << (db != 0 ? "ready" : "not open") << std::endl;

  for (std::string line; std::getline(std::cin, line);) {
    std::string answer = obey(db, std::istringstream(line));
    for (const error::message& shown : error::take_transcript()) {
      if (shown.kind == error::message_kind::show && shown.flags != msg_flags::growth_notice) {
        answer = shown.text;
      }
    }
    std::cout << answer << std::endl;
  }
  obxclose(db);
}
