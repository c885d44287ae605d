// The programs for people, run as people run them.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <span>

#include "platform/acctutil/acctutil.h"
#include "platform/basecore/int64.h"
#include "platform/index/index.h"
#include "record/dictionary.h"
#include "record/multi_list.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"

namespace {

using namespace record;
using field::fld_num;
using field::fld_put;
using field::fld_text;

// Runs the tool as a process of its own on the file at `path`, which a test may point at another
// file between two runs.
struct Dbtool : database_test {
  program_result dbtool(const char* command) const {
    return run_program({"dbtool", command, path});
  }
  // A damaged file must give status 1 and a report that contains `fault`. Other faults may be
  // reported beside it, so a test can pile one damage on another.
  void expect_damaged(const char* fault) const {
    const program_result result = dbtool("verify");
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.output, HasSubstr(fault));
  }
};

TEST_F(Dbtool, MakesAndShowsADatabaseWithoutChangingIt) {
  EXPECT_EQ(dbtool("new").status, 1) << "it exists";
  define_names({"ID;0;1,8,20"});
  add(names, {"a"});
  add(names, {"b"});
  // The two figures after the name are the two records just added and the one index just defined.
  EXPECT_THAT(dbtool("info").output, testing::ContainsRegex("5  NAME +2 +1 "));

  // From here on the tool works on a file that does not exist yet: `info` must fail on it before
  // `new` makes it.
  path = path_of("made.db");
  EXPECT_EQ(dbtool("info").status, 1);
  ASSERT_EQ(dbtool("new").status, 0);
  // Taken after `new` and before `info` and `verify`, so the comparison at the end shows that
  // neither of them wrote to the file.
  const std::string before = read_whole_file(path);
  const program_result info = dbtool("info");
  EXPECT_EQ(info.status, 0);
  EXPECT_THAT(info.output, AllOf(HasSubstr("1.0(A)"), HasSubstr("High-water mark  4096")));
  EXPECT_EQ(dbtool("verify").status, 0);
  EXPECT_EQ(read_whole_file(path), before);
}

// The damage is done in steps on one file. Only the first is mended, by `reindex`; the later ones
// stay in place while the next is added, so their order matters.
TEST_F(Dbtool, VerifyFindsDamageAndReindexMendsAnIndex) {
  define_names({"ID;0;1,8,20"});
  const dma address = add(names, {"a text long enough for a chain"});
  rewrite(address, 1, "moved");
  EXPECT_EQ(dbtool("verify").status, 0);

  // The first word of an index node is the number of bytes in use. 7 is less than the 8 bytes of a
  // single record address, so no element can fit.
  poke<uint16_t>(descriptor_of(name_index(1)).root, 7);
  expect_damaged("Index 1 of file 5 is damaged");
  EXPECT_EQ(dbtool("reindex").status, 0);
  EXPECT_EQ(dbtool("verify").status, 0);

  poke(address + 8, 0);
  expect_damaged("The chain of file 5 is broken");
  // Offset 24 holds the first of the file's free chain heads. It now leads to an entry in use,
  // which does not carry the marker of a free block.
  poke(24, address);
  expect_damaged("Invalid free record marker");
  os::set_length(get_hdl_number(db), 5000);
  expect_damaged("before its high-water mark");
  write_whole_file(path, std::string(9000, 'x'));
  expect_damaged("is not a usable database");
}

// Makes a demo company and keeps its database open in the test process as well, so that tests can
// compare what the record functions read with what the tools report.
struct DemoCompany : task_test {
  DemoCompany() {
    // mkcompany takes the supervisor's password from the environment, so it must be set before the
    // program runs.
    setenv("OMBRIX_SUPERVISOR_PASSWORD", "harvest moon", 1);
    EXPECT_EQ(run_program({"mkcompany", "--demo", directory}).status, 0);
    // Opened in the body and not in an initializer, because the file exists only after mkcompany
    // has run.
    db = dbselect::open_database("COMPANY.DB");
  }

  // Looks the whole key up in the given index and reads the record at the address found. The
  // caller owns the buffer.
  unique_buf find(file_kind kind, int index, std::string_view text) const {
    index_key key = key_of(text);
    return unique_buf(rcred(db, ixexac(db, gbl().file_tables[db].of(kind).index(index), key)));
  }

  const std::string path = path_of("COMPANY.DB");
  int db;
};

TEST_F(DemoCompany, EveryIndexOfEveryFileLeadsToItsRecords) {
  for (const std::string_view name : std::span(standard_file_names).first(first_edition_kind)) {
    const int file = dadfil(db, name);
    // The file's own chain of records is the measure: `all` holds every address on it, against
    // which index 1 is compared below.
    std::set<dma> all;
    for (dma at = mlfirst(db, file); at != 0; at = mlget(db, at, 1)) all.insert(at);
    // Indexes are numbered from 1 without gaps here; the first number that cannot be opened ends
    // the loop.
    for (int number = 1; const unique_buf index{indexes::index_open(db, file, number)}; ++number) {
      SCOPED_TRACE(join(name, " index ", number));
      std::set<dma> found;
      // Starts from an all-zero key and steps forward. Each step leaves the key it reached in
      // `key`, from which the next one goes on, until the address is 0.
      for (index_key key{}; const dma address = ixstep(db, index.get(), key, 1);) {
        EXPECT_NE(unique_buf(rcredf(db, address, file)), nullptr);
        found.insert(address);
      }
      EXPECT_THAT(found, Not(IsEmpty()));
      // Only index 1 has to reach every record. The others may leave records out, but must not be
      // empty.
      EXPECT_TRUE(number > 1 || found == all);
    }
  }
  EXPECT_EQ(fld_text(find(file_kind::name, 3, "BROTHERS").get(), 1, 1), "C200");
  const unique_buf corn = find(file_kind::inventory, 1, "CORN-101");
  // Follows a reference: the number in field 8,2 of the item is itself the address of another
  // record.
  EXPECT_EQ(fld_text(unique_buf(rcred(db, fld_num(corn.get(), 8, 2))).get(), 1, 1), "L2402");
}

TEST_F(DemoCompany, TheLedgerBalancesAndCarriesTheStock) {
  // Amounts are whole cents, so the sum must be exactly 0, with no tolerance for rounding.
  int64_t total = 0;
  for (dma at = mlfirst(db, dadfil(db, "gl")); at != 0; at = mlget(db, at, 1)) {
    total += fld_num(unique_buf(rcred(db, at)).get(), -8, 8);
  }
  EXPECT_EQ(total, 0);
  // The stock, the stock count of the year before, and less the 10 HERB-25 at 61.00 that journal
  // entry 2001 allocated to J1001 (posted on the ledger; the item's count is left as it was).
  EXPECT_EQ(fld_num(find(file_kind::ledger, 1, "1300").get(), -8, 8),
            100 * (120 * 180 + 80 * 185 + 300 * 44 + 40 * 61 + 3150 + 500 * 30 + 100 * 8) +
                250'00 - 10 * 61'00);
}

// The journal's index 1 is the entry's number, then its kind word: the demo's repair of June
// (1025, marked 0x8) and stock count of September (1038, 0x10) are found by their numbers alone.
TEST_F(DemoCompany, AJournalEntryIsFoundByItsNumberWhateverItsKind) {
  const index_handle numbers = gbl().file_tables[db].of(file_kind::journal_entry).index(1);
  ASSERT_NE(numbers, nullptr);
  // 20 bytes of number and 2 of kind word. The 20 passed to ixlead below has to agree with this
  // layout.
  EXPECT_EQ(index_sig(numbers), 22);
  const std::pair<const char*, int> entries[] = {{"1025", 0x8}, {"1038", 0x10}, {"1001", 0x0}};
  for (const auto& [number, kind] : entries) {
    SCOPED_TRACE(number);
    index_key key = key_of(number);
    // Only the first 20 bytes take part in the search, so the kind need not be known. The call
    // fills `key` with the complete key of the element it found, which the exact search then
    // accepts.
    const dma found = ixlead(db, numbers, key, 20);
    ASSERT_NE(found, 0);
    EXPECT_EQ(ixexac(db, numbers, key), found);  // the key left is the element's own
    const unique_buf entry(rcred(db, found));
    EXPECT_EQ(fld_text(entry.get(), 1, 1), number);
    index_key expected{};
    // All numbers in the table have four digits, hence the 4. For 1025 the expected key is those
    // four characters, sixteen zero bytes, then 0x08 and 0x00.
    std::memcpy(expected.data(), number, 4);
    expected[20] = static_cast<uint8_t>(kind);  // the kind word as stored, low byte first
    expected[21] = 0;
    // An index_key has room for more than this index uses, so just its 22 bytes are compared.
    EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + 22, key.begin()));
  }
  const program_result repair = run_program({"dbtool", "books", path, "GJ", "1025"});
  EXPECT_EQ(repair.status, 0) << repair.output;
  EXPECT_EQ(repair.output, "sum 0.00\n");  // found: the demo's entries of 2025 name no transaction
  const program_result count = run_program({"dbtool", "show", path, "GJ", "1038"});
  EXPECT_EQ(count.status, 0) << count.output;
  EXPECT_THAT(count.output, HasSubstr("GJ 1038 at "));
  // A number that was never given must be told apart from an entry without a transaction: status 1
  // here, 0 for 1025 above.
  const program_result missing = run_program({"dbtool", "books", path, "GJ", "1051"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_THAT(missing.output, HasSubstr("There is no such document: GJ 1051"));
}

TEST_F(DemoCompany, ThePasswordIsStoredOnlyAsASaltedHash) {
  const std::string stored = fld_text(unique_buf(rcone(db, 10)).get(), 2, 44);
  EXPECT_TRUE(acctutil::password_matches("harvest moon", stored));
  EXPECT_FALSE(acctutil::password_matches("harvest", stored));
  // Hashing the same password again must give another text, because each hash has its own salt.
  // This is why the check goes through password_matches and not through a comparison.
  EXPECT_NE(acctutil::hash_password("harvest moon"), stored);
  // Searches the bytes of the whole file, so a plain copy of the password in any other record
  // would be noticed too.
  EXPECT_EQ(read_whole_file(path).find("harvest"), std::string::npos);
}

TEST_F(DemoCompany, IsNeverReplaced) {
  const std::string before = read_whole_file(path);
  EXPECT_EQ(run_program({"mkcompany", directory}).status, 1);
  EXPECT_EQ(read_whole_file(path), before);
  // Without --demo a new company has its files and indexes but no names: 0 records and 3 indexes
  // in NAME.
  EXPECT_EQ(run_program({"mkcompany", path_of("plain")}).status, 0);
  EXPECT_THAT(run_program({"dbtool", "info", path_of("plain/COMPANY.DB")}).output,
              AllOf(testing::ContainsRegex("One-of-a-kind +10 11\n"),
                    testing::ContainsRegex("NAME +0 +3")));
}

// The company's databases are made under a working name and take their own names when complete;
// nothing of the working copies is left, the working copy's file of intents neither.
TEST_F(DemoCompany, LeavesNoWorkingFilesBehind) {
  // Unlike the plain command, which refuses a directory that already has a company, --screens
  // works on the existing one and adds the library to it.
  ASSERT_EQ(run_program({"mkcompany", "--screens", directory}).status, 0);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("unfinished")) left.push_back(name);
  }
  EXPECT_THAT(left, IsEmpty());
  EXPECT_TRUE(std::filesystem::exists(path_of("CORVANTA.LIB")));
}

}  // namespace

#include "common/prompt_item.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/screen_mods.h"
#include "tools/screen_text/screen_library.h"

namespace {

// A rectangle that an area must lie in: the window of its screen.
bool inside(const display_area& area, extent window) {
  // An area without width or height shows nothing, so its position does not matter. Otherwise the
  // far edges may touch the window's: x 90 with width 10 fits a width of 100, x 91 does not.
  if (area.width == 0 || area.height == 0) return true;
  return area.x + area.width <= window.width && area.y + area.height <= window.height;
}

// Every screen of the demo company, in the company and in its library, as a task of the company
// loads it (the site's changes applied): each prompt that shows lies inside the screen's window.
// A popup's window is what its prompt 2 spans, the others' the design size; the main menu has
// no window of its own.
TEST_F(DemoCompany, EveryScreenShowsAllItsPromptsInItsWindow) {
  const int library = dbselect::open_database("CORVANTA.LIB");
  ASSERT_NE(library, 0);
  constexpr uint16_t popup = 0x2, main_menu = 0x10;
  std::vector<std::string> outside;
  int screens = 0;
  for (const int in : {db, library}) {
    for (const screen_text::stored_screen& stored : screen_text::list_screens(in)) {
      unique_buf record(rcred(in, stored.address));
      ASSERT_TRUE(record) << stored.name;
      const auto flags = static_cast<uint16_t>(fld_num(record.get(), -8, 2));
      // A screen with both flags is the main menu; it is passed over and not counted.
      if ((flags & popup) && (flags & main_menu)) continue;
      ++screens;
      // The task takes the new record over from `record`, and the one it held before is freed.
      // This comes before the changes are loaded and the prompts built, since both work on the
      // task's current screen.
      basecore::buf_free(std::exchange(task.screen_record, record.release()));
      screen::load_screen_mods(stored.name);
      extent window = gbl().design_size;
      if (flags & popup) {
        const auto number = [&](int field) {
          return static_cast<int>(basecore::text_to_int64(fld_text(task.screen_record, field, 2)));
        };
        // The popup's window is the smallest rectangle around two areas, with corners in fields
        // 10,9 and 15,14 and sizes in 48,49 and 60,61. Say one runs from x 5 for 30 and the other
        // from 0 for 50: left is 0, the right edge is max(35, 50), and the width is 50.
        const int left = std::min(number(10), number(15)), top = std::min(number(9), number(14));
        window = {
            static_cast<uint32_t>(std::max(number(10) + number(48), number(15) + number(60)) -
                                  left),
            static_cast<uint32_t>(std::max(number(9) + number(49), number(14) + number(61)) - top)};
      }
      // The count of the previous screen must not carry over: after the call below it bounds the
      // loop over this screen's prompts, which are numbered from 1.
      task.prompt_count = 0;
      screen::nullscreenarrays(task.screen_record);
      for (uint16_t n = 1; n <= task.prompt_count; ++n) {
        const prompt_item& item = *task.prompt_items[n];
        if (item.attribute_word & attribute::hidden) continue;
        if (!inside(item.label_area, window) || !inside(item.value_area, window)) {
          // Collected rather than asserted at once, so that a single run names every prompt that
          // lies outside.
          outside.push_back(
              join(stored.name, " prompt ", n, " outside ", window.width, "x", window.height));
        }
      }
    }
  }
  // Guards against a pass on an empty list: with no screens found, nothing could lie outside
  // either.
  EXPECT_GT(screens, 10);
  EXPECT_THAT(outside, IsEmpty());
  // Frees the last screen and leaves null in the task, so no pointer to freed memory stays behind.
  basecore::buf_free(std::exchange(task.screen_record, nullptr));
}

// One edit of a sound file: `bytes` written at `position`, and the fault that `verify` must name.
struct damage {
  std::string what;
  int64_t position;
  std::string bytes;
  std::string fault;
};

template <typename T>
std::string le_bytes(T value) {
  // The type decides how many bytes an edit overwrites. le_bytes<uint16_t>(8) gives two bytes, 8
  // and 0; a value of the wrong width would also damage the field beside it.
  std::string bytes(sizeof value, '\0');
  store_le(reinterpret_cast<uint8_t*>(bytes.data()), value);
  return bytes;
}

TEST_F(DemoCompany, VerifyNamesEachFaultThatOneEditMakes) {
  // Of two records written last, the first is deleted again: the file has a free block below a
  // live one, whatever the demo holds.
  {
    // Both buffers are held at the same time and both records written before the first is deleted;
    // otherwise the second could take the freed space and leave no free block.
    const unique_buf freed(rcalc(db, dadfil(db, "job"))), kept(rcalc(db, dadfil(db, "job")));
    ASSERT_TRUE(freed && kept);
    fld_put(freed.get(), 1, 1, "SCRATCH1");
    fld_put(kept.get(), 1, 1, "SCRATCH2");
    fld_put(kept.get(), 2, 1, std::string(200, 'K'));
    ASSERT_NE(rcwrt(db, freed.get()), 0);
    ASSERT_NE(rcwrt(db, kept.get()), 0);
    ASSERT_TRUE(rcdel(db, freed.get()));
  }
  const std::string sound = read_whole_file(path);
  // Reads a number from the snapshot, not from the open database. The second argument serves only
  // to choose the type; without it 8 bytes are read.
  const auto word = [&]<typename T = int64_t>(int64_t position, T = {}) {
    return load_le<T>(reinterpret_cast<const uint8_t*>(sound.data()) + position);
  };
  const dma mark = word(8);
  dma free_block = 0;
  // Takes the first free block of whichever of the 15 chains has one. The heads lie 8 bytes apart
  // from offset 24, and 0 means an empty chain.
  for (int chain = 0; free_block == 0 && chain < 15; ++chain) free_block = word(24 + 8 * chain);
  ASSERT_NE(free_block, 0);
  const auto free_size = word(free_block + 16, uint32_t{});

  const int customers = dadfil(db, "customer");
  const unique_buf index{indexes::index_open(db, customers, 1)};
  const index_descriptor& descriptor = descriptor_of(index.get());
  const dma leaf = descriptor.root;
  // The edits below treat the root as a node with keys and record addresses, which holds only
  // while the index is small enough to be a single leaf.
  ASSERT_EQ(word(leaf + 2, uint16_t{}), descriptor.key_length) << "the root is a leaf";
  const uint16_t used = word(leaf, uint16_t{});
  index_key first{};
  // From a zero key the first step gives the lowest key of the index and the customer it leads to.
  // The entry holds the address of the data at offset 16, and the data begins with its own size.
  const dma customer = ixstep(db, index.get(), first, 1);
  const dma customer_data = word(customer + 16);
  const auto customer_size = word(customer_data, int32_t{});
  const std::string key_text = text_in(first).substr(0, 3);
  // Finds where the start of the key stands in the record's text, past its 24 bytes of header. If
  // it is not found, npos less the address is still a huge number, and the assertion below stops
  // the test.
  const size_t in_record = sound.find(key_text, customer_data + 24) - size_t(customer_data);
  ASSERT_LT(in_record, size_t(customer_size)) << key_text;
  const std::string customer_record =
      join("Record ", customer, " of file ", customers, " at ", customer_data);

  const dma dictionary_leaf = word(144 + 8);
  ASSERT_EQ(word(dictionary_leaf + 2, uint16_t{}) & 0x8000, 0) << "the root is a leaf";
  // The used length counts from the start of the node, and an element ends with its 8-byte
  // address, so the last address lies 8 bytes before the used end.
  const dma last_address_at = dictionary_leaf + word(dictionary_leaf, uint16_t{}) - 8;
  // The one-of-a-kind records have a table of 8-byte addresses from offset 2048, so number 10
  // stands at 2128.
  const dma defaults = word(2048 + 8 * 10);

  // Positions and expected texts are computed from the snapshot, so the table still holds when the
  // demo data changes. Each row replaces one value and names the fault that this alone must cause.
  const std::vector<damage> table = {
      {"a free block grown over a record", free_block + 16, le_bytes(free_size + 64),
       join("Free block ", free_block, " overlaps ")},  // a record or an entry, as they lie
      {"the mark set back below live blocks", 8, le_bytes(mark - 64),
       join("past the high-water mark ", mark - 64)},
      {"a key dropped", leaf, le_bytes<uint16_t>(used - descriptor.element_size()),
       join("Index 1 of file ", customers, " lacks a key of record ")},
      {"a record changed behind its index", customer_data + int64_t(in_record), "#",
       join("Index 1 of file ", customers, " has a key that record ", customer, " does not build")},
      {"a live count one too high", 3064 + 8 * customers, le_bytes(word(3064 + 8 * customers) + 1),
       join("File ", customers, " counts ", word(3064 + 8 * customers) + 1, " records, but its chain has ",
            word(3064 + 8 * customers))},
      {"an entry that leads nowhere", customer + 16, le_bytes<int64_t>(0),
       join("Entry ", customer, " of file ", customers, " leads to no record")},
      {"a dictionary element naming no record", last_address_at,
       le_bytes(word(last_address_at) + 2), "Dictionary index 1 names record "},
      {"a dictionary root past the mark", 144 + 8, le_bytes(mark),
       join("Dictionary index 1 has its root at ", mark, ", past the high-water mark")},
      {"a one-of-a-kind record past the mark", 2048 + 8 * 10, le_bytes(mark + 2),
       join("One-of-a-kind record 10 at ", mark + 2, " lies past the high-water mark")},
      {"a one-of-a-kind record of another file", defaults + 16, le_bytes<uint16_t>(1011),
       "One-of-a-kind record 10 has the file number 1011"},
      {"a one-of-a-kind record that points back elsewhere", defaults + 8, le_bytes<int64_t>(11),
       join("One-of-a-kind record 10 at ", defaults, " points back to 11")},
      {"a one-of-a-kind record of an invalid size", defaults, le_bytes<int32_t>(8),
       join("One-of-a-kind record 10 at ", defaults, " has an invalid size, 8")},
      {"an entry that gives another size", customer + 24, le_bytes<int32_t>(0),
       join("Entry ", customer, " of file ", customers, " gives its record the size 0, but the ",
            "record at ", customer_data, " has ", customer_size, " bytes")},
      {"a record that points back at another entry", customer_data + 8, le_bytes(customer + 32),
       join(customer_record, " points back to ", customer + 32)},
      {"a record of another file in the chain", customer_data + 16,
       le_bytes<uint16_t>(customers + 1),
       join(customer_record, " belongs to file ", customers + 1)},
      {"a record without its terminator", customer_data + customer_size - 1, "x",
       join(customer_record, " does not end in a NUL")},
      {"a record of an invalid size", customer_data, le_bytes<int32_t>(max_record_size + 2),
       join(customer_record, " has an invalid size")},
      {"a keyword flag in a dictionary descriptor", 144 + 18 + 2,
       le_bytes<uint16_t>(8 | key_segment::upper_case | key_segment::keyword),
       "Dictionary index 1 has a damaged descriptor"},
  };
  // The unedited file has to pass first; only then can a fault reported below be put down to the
  // edit.
  EXPECT_EQ(run_program({"dbtool", "verify", path}).status, 0);
  for (const damage& damaged : table) {
    SCOPED_TRACE(damaged.what);
    // Every row starts again from the sound bytes, so faults do not add up. As many bytes are put
    // in as are taken out, which keeps all later positions in place.
    std::string bytes = sound;
    bytes.replace(damaged.position, damaged.bytes.size(), damaged.bytes);
    // An edit that happened to write what was already there would test nothing.
    ASSERT_NE(bytes, sound);
    write_whole_file(path_of("damaged.db"), bytes);
    const program_result result = run_program({"dbtool", "verify", path_of("damaged.db")});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.output, AllOf(HasSubstr(damaged.fault), HasSubstr("Faults found: ")));
    EXPECT_EQ(read_whole_file(path_of("damaged.db")), bytes) << "verify writes nothing";
  }
}

TEST_F(DemoCompany, RandomDamageNeverCrashesTheTool) {
  const std::string sound = read_whole_file(path).substr(0, 140'000);
  // Much of the file is zero bytes. Aiming at the others, or up to three bytes past them, makes it
  // likelier that the damage hits structures in use.
  std::vector<size_t> significant;
  for (size_t at = 0; at < sound.size(); ++at) {
    if (sound[at] != '\0') significant.push_back(at);
  }
  // The fixed seed gives the same damage on every run, so a failing round can be repeated.
  std::mt19937 random(3);
  for (int round = 0; round < 40; ++round) {
    std::string damaged = sound;
    // The damage grows with the rounds, from one changed byte in the first to as many as 40 in the
    // last.
    for (int i = 0; i < 1 + round; ++i) {
      damaged[significant[random() % significant.size()] + random() % 4] = random();
    }
    write_whole_file(path_of("damaged.db"), damaged);
    // All three commands get the same file in turn; `reindex` comes last because it is the one
    // that writes.
    for (const char* command : {"info", "verify", "reindex"}) {
      const program_result result = run_program({"dbtool", command, path_of("damaged.db")});
      // Both success and a reported fault are accepted, as the damage may or may not matter. Any
      // other status means that the program did not end in an orderly way.
      ASSERT_THAT(result.status, testing::AnyOf(0, 1)) << command << " in round " << round;
      ASSERT_THAT(result.output, Not(testing::ContainsRegex("Sanitizer|runtime error")));
    }
  }
}

}  // namespace
