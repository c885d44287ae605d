// Groups of writes that are all or nothing, as an invoice's posting makes them: 10,000 postings of
// three lines each (an order's remainder, three items out of stock, a transaction of five
// entries) with the images synced and without; the biggest transaction an invoice can make
// (4,007 entries) in one group; the undoing of a group whose station died; and the look at the
// intents that every write makes. Run by hand: make bench-post.
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/find_pws.h"
#include "get/frame.h"
#include "get/invmod.h"
#include "platform/basecore/int64.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "platform/os/directory.h"
#include "platform/string/text.h"
#include "record/database_files.h"
#include "record/library.h"
#include "record/records.h"
#include "record/store/bracket.h"

namespace {

using clock_type = std::chrono::steady_clock;
// Measures groups of record writes on one small database that `make_books` creates, with every
// step of `main` using the same `books`. The writes between `start_delayed_write` and
// `end_delayed_write` form a group, and the value of the end call decides whether it counts as
// stood. For the dead station the program runs itself a second time with `--die`, on the same
// database path. The order of steps matters: `recovery` clears the dead group before
// `look_per_write` times the call with that group gone.
constexpr int64_t unit = 10'000;

// What the steps share: the open database, its path for the second process, the file number of the
// transactions, and the addresses of the records that postings refer to.
struct books {
  std::string path;
  int db = 0;
  int transactions = 0;
  dma name = 0, receivable = 0, sales = 0, order = 0;
  std::array<dma, 3> items{};
};

dma add(int db, int file, const char* text) {
  buf_block* const record = record::rcalc(db, file);
  field::fld_put(record, 1, 1, text);
  return record::rcwrtd(db, record);
}

books make_books() {
  books made;
  int error = 0;
  made.path = os::make_private_directory(os::temp_directory(), error) + "/post_bench.db";
  record::create_database(made.path);
  const int db = made.db = dbselect::open_database(made.path);
  const auto define = [&](const char* name, int number, const char* index) {
    return dbselect::define_file(db, name, number, std::vector<std::string>{index});
  };
  const int names = define("NAME", 2, "ID;0;1,8,20,U");
  // The number of this file is not kept, since no record is added to it here.
  define("CUSTOMER", 3, "Name;0;1,11,8");
  const int ledger = define("GL", 6, "Number;0;1,8,20,U");
  const int items = define("INVENTORY", 8, "Item number;0;1,8,20,U");
  made.transactions = define("TRANSACTION", 11, "Document;0;1,11,8");
  const int orders = define("ZR", 13, "Number;0;1,8,20,U");
  made.name = add(db, names, "C100");
  made.receivable = add(db, ledger, "1200");
  made.sales = add(db, ledger, "4010");
  made.order = add(db, orders, "SO1");
  for (int k = 0; k < 3; ++k) {
    buf_block* const item = record::rcalc(db, items);
    field::fld_put(item, 1, 1, text::join("ITEM", k));
    field::fld_put_num(item, -10, 8, unit);
    field::fld_put(item, 7, 1, "10000");
    // One million units in stored form, 10,000,000,000. Two runs of 10,000 postings ask for one
    // unit of each item at a time, 20,000 units in all, far below that. The product is 64-bit
    // because `unit` is.
    field::fld_put(item, 8, 1, std::to_string(1'000'000 * unit));
    made.items[k] = record::rcwrtd(db, item);
  }
  // Run once here, ahead of the first `invmod` in `post_once`.
  get::ini_G_get();
  return made;
}

// Makes one posting as a single group and tells whether it stood. Once a step fails, `ok` keeps
// the later ones from running, but the group is still ended.
bool post_once(const books& at) {
  using journal::transaction_entry;
  // The amounts balance: 100 - 40 - 30 - 20 - 10 = 0. The sixth element is no entry but the mark
  // that closes the list.
  const std::array<transaction_entry, 6> entries{{{100, at.receivable, {}, 0},
                                                  {-40, at.sales, {}, 0},
                                                  {-30, at.sales, {}, 0},
                                                  {-20, at.sales, {}, 0},
                                                  {-10, at.sales, {}, 0},
                                                  {0, journal::end_of_entries, {}, 0}}};
  record::start_delayed_write();
  bool ok = false;
  // When the order cannot be read, `ok` stays false and neither the items nor the transaction are
  // touched.
  if (const unique_buf held{record::rcredl(at.db, at.order)}) {
    field::fld_put(held.get(), 14, 1,
                   std::to_string(basecore::text_to_int64(field::fld_text(held.get(), 14, 1)) - 1));
    ok = record::rcwrt(at.db, held.get()) != 0;
  }
  for (const dma item : at.items) {
    // Fresh variables for each item, because `invmod` gets their addresses and a value changed
    // through them must not reach the next item.
    int64_t link = item, quantity = -unit, cost = 0;
    ok = ok && get::invmod(0, &link, nullptr, nullptr, nullptr, &quantity, nullptr, nullptr, &cost,
                           nullptr, nullptr, 0, 0) != 0;
  }
  ok =
      ok && journal::post_transaction(at.db, at.transactions,
                                      {at.name, at.order, 0x8, 0, 6, entries.data(), nullptr}) != 0;
  // The end call stands first, so it runs even when `ok` is false. The other way round, a failed
  // step would leave the group open and the next posting would start inside it.
  return record::end_delayed_write() && ok;
}

double seconds_since(clock_type::time_point began) {
  return std::chrono::duration<double>(clock_type::now() - began).count();
}

void postings(const books& at, bool synced) {
  constexpr int count = 10'000;
  // The setting outlasts this call, which is why `biggest_transaction` sets it again after the run
  // without syncs.
  record::set_group_syncs(synced);
  const auto began = clock_type::now();
  int made = 0;
  for (int i = 0; i < count; ++i) made += post_once(at) ? 1 : 0;
  const double taken = seconds_since(began);
  std::printf("%d postings of three lines, images %s: %.2f s, %.0f per second (%d stood)\n", count,
              synced ? "synced" : "not synced", taken, count / taken, made);
}

void biggest_transaction(const books& at) {
  std::vector<journal::transaction_entry> entries;
  constexpr int count = 4'007;
  // 4,006 entries alternate -1 and 1, so 2,003 pairs cancel out. The zero entry for the receivable
  // makes 4,007; the closing mark is not counted.
  for (int e = 0; e < count - 1; ++e) entries.push_back({e % 2 ? 1 : -1, at.sales, {}, 0});
  entries.push_back({0, at.receivable, {}, 0});
  entries.push_back({0, journal::end_of_entries, {}, 0});
  record::set_group_syncs(true);
  const auto began = clock_type::now();
  record::start_delayed_write();
  const bool filed =
      journal::post_transaction(at.db, at.transactions,
                                {at.name, 0, 0x8, 0, 4, entries.data(), nullptr}) != 0;
  const bool stood = record::end_delayed_write() && filed;
  std::printf("a transaction of %d entries in one group: %.3f s (%s)\n", count,
              seconds_since(began), stood ? "stood" : "refused");
}

// A station that writes 100 postings' worth in one group and dies: `post_bench --die PATH ORDER
// FILE`.
int die_in_a_group(const char* path, dma order, int file) {
  const int db = dbselect::open_database(path);
  record::start_delayed_write();
  // The same order is rewritten 100 times and 100 new records are added, so the group touches 101
  // different records. The last value given to the order's field is 99.
  for (int i = 0; i < 100; ++i) {
    if (const unique_buf held{record::rcredl(db, order)}) {
      field::fld_put(held.get(), 14, 1, std::to_string(i));
      record::rcwrt(db, held.get());
    }
    add(db, file, "lost");
  }
  ::_exit(0);  // without the end: as a station that died
}

// The next write after that station died undoes its group.
void recovery(const books& at, const char* program) {
  const auto remainder = [&] {
    return field::fld_text(unique_buf(record::rcred(at.db, at.order)).get(), 14, 1);
  };
  const std::string before = remainder();
  const std::string command =
      text::join(program, " --die ", at.path, " ", at.order, " ", at.transactions);
  // `system` waits for the child to end, so its group is already abandoned when the next line
  // reads the order.
  if (std::system(command.c_str()) != 0) std::printf("the dying station failed\n");
  // Read before the undoing, to show that the dead station's write did reach the order. Were it
  // equal to `before`, finding the old value afterwards would prove nothing.
  const std::string left = remainder();
  const auto began = clock_type::now();
  record::recover_interrupted_writes(at.db);
  std::printf("undoing a dead group of 101 records: %.3f s (the order's remainder %s)\n",
              seconds_since(began),
              left != before && remainder() == before ? "back as before" : "NOT as before");
}

// Averages over a million calls, as a single one is too short to time.
void look_per_write(const books& at) {
  constexpr int count = 1'000'000;
  const auto began = clock_type::now();
  for (int i = 0; i < count; ++i) record::recover_interrupted_writes(at.db);
  std::printf("the look at the intents of every write: %.0f ns\n",
              seconds_since(began) * 1e9 / count);
}

}  // namespace

int main(int argc, char** argv) {
  find_pws();
  // Five arguments with the program's name: the flag, the path, the order's address and the file
  // number, in the order `recovery` joins them.
  if (argc == 5 && std::string_view(argv[1]) == "--die") {
    return die_in_a_group(argv[2], std::stoll(argv[3]), std::stoi(argv[4]));
  }
  const books at = make_books();
  postings(at, true);
  postings(at, false);
  biggest_transaction(at);
  recovery(at, argv[0]);
  look_per_write(at);
  // Shows what the steps had to say, leaving out growth notices, so the reason for a refused group
  // can be seen.
  for (const error::message& shown : error::take_transcript()) {
    if (shown.kind == error::message_kind::show && shown.flags != msg_flags::growth_notice) {
      std::printf("message: %s\n", shown.text.c_str());
    }
  }
}
