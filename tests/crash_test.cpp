// Stations that die in the middle of a write, and the stations that mend what they left.
#include <atomic>
#include <chrono>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include "record/cache_writer.h"
#include "record/locks.h"
#include "record/multi_list.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"

namespace {

using namespace record;

// What `dbtool verify` finds: 0 for a sound file.
int faults_in(const std::string& path) {
  const program_result result = run_program({"dbtool", "verify", path});
  std::smatch found;
  if (std::regex_search(result.output, found, std::regex("Faults found: (\\d+)"))) {
    return std::stoi(found[1]);
  }
  return result.status == 0 ? 0 : -1;
}

constexpr size_t intent_slot = 128, intents_in_slot = 16, intent_slots = 64;

// Whether the intents file holds an intent: the slots' bytes after their first 16. With `owner`,
// only in the slot of that process.
bool intents_are_left(const std::string& path, pid_t owner = 0) {
  const std::string bytes = read_whole_file(path + ".intents");
  const size_t end =
      std::min(bytes.size(), intent_slot * intent_slots);  // a journal's name follows
  for (size_t slot = 0; slot + intent_slot <= end; slot += intent_slot) {
    const auto pid = load_le<uint32_t>(reinterpret_cast<const uint8_t*>(&bytes[slot]));
    if (owner != 0 && pid != static_cast<uint32_t>(owner)) continue;
    for (size_t at = slot + intents_in_slot; at < slot + intent_slot; ++at) {
      if (bytes[at] != '\0') return true;
    }
  }
  return false;
}

struct Crash : database_test {
  Crash() {
    define_names({"ID;0;1,8,200", "Each;0;2,8,8,OE;0,12,2", "Words;0;3,8,8,K"});
    for (int n = 0; n < 19; ++n) kept.push_back(add_named(join("N", n)));  // the next one splits
    counter = add(7, {"counter"});
  }

  // As the other station adds them.
  dma add_named(const std::string& text) const {
    return add(names, {text, join(text, "-a"), join("word ", text)});
  }

  std::vector<dma> kept;
  dma counter = 0;
};

// A group of writes that all belong together: a station dies at a step of it. The next writer of
// another station puts every record back as it was before the group, and the file is sound.
struct group_cut {
  const char* what;
  const char* step;
  int pass;
};

void PrintTo(const group_cut& cut, std::ostream* out) { *out << cut.what; }

struct GroupCutShort : Crash, testing::WithParamInterface<group_cut> {
  // The group rewrites a twice, adds a record, rewrites b longer and deletes c.
  dma a = kept[3], b = kept[5], c = kept[8];
  texts before = keys_in(name_index(1));

  void kill_group_at(const char* step_name, int pass) {
    std::string step = step_name;
    std::ranges::replace(step, ' ', '_');
    other_station station(path);
    ASSERT_EQ(station.ask("stop_at", pass, step), "1");
    station.start("group", names, a, b, c);
    EXPECT_EQ(station.finish(), -1) << "the station did not reach the step";
  }
  void expect_as_before() {
    EXPECT_EQ(keys_in(name_index(1)), before);
    EXPECT_EQ(std::tuple(text_of(a), text_of(b), text_of(c)), std::tuple("N3", "N5", "N8"));
    EXPECT_EQ(faults_in(path), 0);
    EXPECT_FALSE(intents_are_left(path));
  }
};

TEST_P(GroupCutShort, TheNextWriterUndoesTheWholeGroup) {
  kill_group_at(GetParam().step, GetParam().pass);
  rewrite(counter, 1, "after");  // in another file: the look of every write finds the dead group
  EXPECT_THAT(shown(),
              Contains(AllOf(HasSubstr("Interrupted filing of "), EndsWith("rolled back"))));
  expect_as_before();
  EXPECT_EQ(text_of(counter), "after");
}

INSTANTIATE_TEST_SUITE_P(
    , GroupCutShort,
    testing::Values(group_cut{"before the first write", "image kept", 1},
                    group_cut{"inside the first write", "data placed", 1},
                    group_cut{"before the add", "image kept", 2},
                    group_cut{"inside the add", "entry pointed", 1},
                    group_cut{"before the longer rewrite", "image kept", 3},
                    group_cut{"inside the longer rewrite", "entry pointed", 2},
                    group_cut{"before the delete", "image kept", 4},
                    group_cut{"inside the delete", "keys removed", 1},
                    group_cut{"between two writes of one record", "later write kept", 1},
                    group_cut{"inside the second write of one record", "data placed", 4},
                    group_cut{"with the data synced at the end", "group synced", 1}),
    [](const auto& info) {
      std::string name = info.param.what;
      std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
      return name;
    });

// The station that undoes a dead group dies at its first write back; the next one undoes it all.
TEST_F(GroupCutShort, AStationKilledWhileUndoingIsUndoneInTurn) {
  kill_group_at("later write kept", 1);
  {
    // It undoes the group as it opens the database, before it could be told anything.
    ::setenv("OMBRIX_STOP_AT", "data placed:1", 1);
    const program_result undoer = run_program({"other_station", path, ""});
    ::unsetenv("OMBRIX_STOP_AT");
    EXPECT_NE(undoer.status, 0) << undoer.output;
  }
  EXPECT_TRUE(intents_are_left(path));
  rewrite(counter, 1, "after");
  EXPECT_THAT(shown(), Contains(EndsWith("rolled back")));
  expect_as_before();
}

// The tool undoes a dead group as the next writer would, and the books agree.
TEST_F(GroupCutShort, TheToolRecoversTheFile) {
  kill_group_at("later write kept", 1);
  const program_result recovered = run_program({"dbtool", "recover", path});
  EXPECT_EQ(recovered.status, 0) << recovered.output;
  EXPECT_THAT(recovered.output, HasSubstr("rolled back"));
  expect_as_before();
  const program_result books = run_program({"dbtool", "books", path});
  EXPECT_EQ(books.status, 0) << books.output;
  EXPECT_THAT(books.output, HasSubstr("faults: 0"));
}

// A record that another station changed after the group died, while the turn was held elsewhere,
// is kept as it was changed, and named; the rest of the group is undone.
TEST_F(GroupCutShort, ARecordChangedSinceIsKeptAndNamed) {
  other_station holder(path);  // open before the group dies: the opening undoes dead groups
  kill_group_at("later write kept", 1);
  ASSERT_EQ(holder.ask("lock", lock_key::posting_turn), "1");
  rewrite(b, 1, "changed");
  EXPECT_THAT(shown(), IsEmpty()) << "nobody could undo the group yet";
  ASSERT_EQ(holder.ask("unlock", lock_key::posting_turn), "1");
  rewrite(counter, 1, "after");
  EXPECT_THAT(shown(),
              ElementsAre(join("800 Record ", b, " was changed after the filing of ",
                               gbl().workstation_name, " was interrupted; it is kept as it is"),
                          EndsWith("rolled back")));
  EXPECT_EQ(std::tuple(text_of(a), text_of(b), text_of(c)), std::tuple("N3", "changed", "N8"));
  EXPECT_EQ(faults_in(path), 0);
}

struct cut_write {
  const char* what;
  const char* step;
  int pass;
  std::string command;  // with $ for the record that it works on, # for the counter
};

std::string with_records(std::string command, dma address, dma counter) {
  if (const size_t at = command.find('$'); at != command.npos)
    command.replace(at, 1, join(address));
  if (const size_t at = command.find('#'); at != command.npos)
    command.replace(at, 1, join(counter));
  return command;
}

void PrintTo(const cut_write& cut, std::ostream* out) { *out << cut.what; }

struct CutShort : Crash, testing::WithParamInterface<cut_write> {};

// The station dies between two steps of its write. Another station's next write in the file mends
// it from the record as it is stored: the record is as it was or as it was to be, and the file as
// sound as before.
TEST_P(CutShort, TheNextWriterMendsTheWrite) {
  const cut_write& cut = GetParam();
  const dma target = kept[7];
  const std::string before = text_of(target);
  std::string step = cut.step;
  std::ranges::replace(step, ' ', '_');
  {
    other_station station(path);
    ASSERT_EQ(station.ask("stop_at", cut.pass, step), "1");
    station.start(with_records(cut.command, target, counter));
    EXPECT_EQ(station.finish(), -1) << "the station did not reach the step";
  }
  const int faults_before = faults_in(path);
  RecordProperty("faults_before", faults_before);
  EXPECT_GT(faults_before, 0) << "verify names at least the unfinished write";
  EXPECT_TRUE(intents_are_left(path));

  add_named("after");  // which mends the write first
  EXPECT_FALSE(intents_are_left(path));
  EXPECT_EQ(faults_in(path), 0);
  const unique_buf record(rcred(db, target));
  if (record) {
    EXPECT_THAT(text_of(target), testing::AnyOf(before, "N7_with_a_longer_text", "M7"));
  }
  EXPECT_TRUE(record || std::string(cut.command).starts_with("delete"));
  for (const dma other : kept) {
    if (other != target) {
      EXPECT_EQ(text_of(other).substr(0, 1), "N");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    , CutShort,
    testing::Values(
        cut_write{"an add before its entry", "intent written", 1, "add 5 NEW"},
        cut_write{"an add while its entry is linked", "entry linking", 1, "add 5 NEW"},
        cut_write{"an add with its entry made", "entry made", 1, "add 5 NEW"},
        cut_write{"an add with its data placed", "data placed", 1, "add 5 NEW"},
        cut_write{"an add with its entry pointed", "entry pointed", 1, "add 5 NEW"},
        cut_write{"an add with one key in", "key added", 1, "add 5 NEW"},
        cut_write{"an add with all but one key in", "key added", 4, "add 5 NEW"},
        cut_write{"an index block split", "index block written", 1, "add_and_count 5 P 300 #"},
        cut_write{"a rewrite in place", "data placed", 1, "put $ M7"},
        cut_write{"a rewrite in place, new key in", "keys added", 1, "put $ M7"},
        cut_write{"a rewrite elsewhere", "data placed", 1, "put $ N7_with_a_longer_text"},
        cut_write{"a rewrite pointed elsewhere", "entry pointed", 1, "put $ N7_with_a_longer_text"},
        cut_write{"a move, unlinked", "entry unlinking", 1, "move $ 7"},
        cut_write{"a move, half linked", "entry linking", 1, "move $ 7"},
        cut_write{"a move with its keys still in", "file changed", 1, "move $ 7"},
        cut_write{"a delete with its keys out", "keys removed", 1, "delete $"},
        cut_write{"a delete, half unlinked", "entry unlinking", 1, "delete $"},
        cut_write{"a delete with its entry freed", "entry retired", 1, "delete $"}),
    [](const auto& info) {
      std::string name = info.param.what;
      std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
      return name;
    });

// What one station's driver knows of the records it made: those whose last write was answered,
// and those whose last write was cut short by the station's death, with what they may hold now.
struct known_records {
  std::map<dma, std::string> certain;
  std::map<dma, std::set<std::string>> uncertain;  // "" for a record that may be gone
  std::set<std::string> uncertain_adds;
};

struct KilledAtRandom : Crash, testing::WithParamInterface<bool> {
  static constexpr int stations = 4;
  static constexpr auto run_time = std::chrono::seconds(5);
  static constexpr auto longest_run = std::chrono::seconds(30);

  // Adds, rewrites and deletes records of its own, and now and then kills its station in the
  // middle of one of them and starts another.
  void drive(int number, const std::string& journal, known_records& known) {
    std::mt19937 random(number + 1);
    auto station = std::make_unique<other_station>(path, journal);
    // A loaded machine runs few operations in the set time, and then no kill may land inside a
    // write: the stations go on until one has, for at most `longest_run`.
    const auto start = std::chrono::steady_clock::now();
    const auto go_on = [&] {
      const auto now = std::chrono::steady_clock::now();
      return now < start + run_time || (cut_short == 0 && now < start + longest_run);
    };
    for (int n = 0; go_on() && !HasFailure(); ++n) {
      const std::string text = join("S", number, "x", n, std::string(random() % 40, 'p'));
      dma target = 0;
      std::string command = join("add ", names, " ", text);
      if (known.certain.size() > 4 && random() % 3 != 0) {
        auto chosen = known.certain.begin();
        std::advance(chosen, random() % known.certain.size());
        target = chosen->first;
        command = random() % 4 == 0 ? join("delete ", target) : join("put ", target, " ", text);
      }
      station->start(command);
      if (random() % 16 == 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 600));
        const pid_t killed = station->pid();
        station->kill();
        ++kills;
        cut_short += intents_are_left(path, killed);
        if (target == 0) {
          known.uncertain_adds.insert(text);
        } else {
          const std::string old = known.certain[target];
          known.certain.erase(target);
          known.uncertain[target] = {old, command.starts_with("delete") ? "" : text};
        }
        station = std::make_unique<other_station>(path, journal);
        continue;
      }
      const std::string answer = station->receive();
      ++operations;
      if (target == 0) {
        ASSERT_GT(std::stoll(answer), 0) << answer;
        known.certain[std::stoll(answer)] = text;
      } else {
        ASSERT_EQ(answer, "1") << command;
        if (command.starts_with("delete")) {
          known.certain.erase(target);
        } else {
          known.certain[target] = text;
        }
      }
    }
    EXPECT_EQ(station->finish(), 0);
  }

  std::atomic<int> kills = 0, operations = 0, cut_short = 0;
};

// Several stations write records with several indexes, a keyword index among them, under their
// locks, and are killed at random points again and again. Their writes are mended as they go,
// and what is left at the end by the next station that opens the file.
TEST_P(KilledAtRandom, NoCompletedWriteIsLostAndNoFaultIsLeft) {
  const std::string journal = GetParam() ? path_of("journal") : "";
  std::optional<record::cache_writer> cache;
  if (GetParam()) {
    cache.emplace(journal);
    reopen();
    setenv("OMBRIX_CACHE_JOURNAL", journal.c_str(), 1);  // for dbtool, which must agree
  }
  std::vector<known_records> known(stations);
  {
    std::vector<std::jthread> drivers;
    for (int number = 0; number < stations; ++number) {
      drivers.emplace_back([&, number] { drive(number, journal, known[number]); });
    }
  }
  const bool left_to_mend = intents_are_left(path);
  const int faults_before = faults_in(path);
  obxclose(db);
  db = dbselect::open_database(path);  // which mends what the last deaths left
  const int faults_after = faults_in(path);
  std::printf(
      "%d stations, %d kills, %d of them inside a write, %d operations answered; "
      "faults %d before the last mending (%s), %d after\n",
      stations, kills.load(), cut_short.load(), operations.load(), faults_before,
      left_to_mend ? "intents left" : "none left", faults_after);
  EXPECT_EQ(faults_after, 0) << run_program({"dbtool", "verify", path}).output;
  EXPECT_FALSE(intents_are_left(path));
  EXPECT_GT(cut_short, 0) << "no kill landed inside a write";

  std::set<std::string> chained;
  for (dma at = mlfirst(db, names); at != 0; at = mlget(db, at, 1)) chained.insert(text_of(at));
  for (const known_records& records : known) {
    for (const auto& [address, text] : records.certain) {
      EXPECT_EQ(text_of(address), text) << "a completed write was lost";
      chained.erase(text);
    }
    for (const auto& [address, texts] : records.uncertain) {
      const unique_buf record(rcred(db, address));
      const std::string now = record ? text_of(address) : "";
      EXPECT_TRUE(texts.contains(now)) << now;
      chained.erase(now);
    }
    for (const std::string& text : records.uncertain_adds) chained.erase(text);
  }
  for (int n = 0; n < 19; ++n) chained.erase(join("N", n));
  EXPECT_THAT(chained, IsEmpty()) << "records that no station made";
  unsetenv("OMBRIX_CACHE_JOURNAL");
}

INSTANTIATE_TEST_SUITE_P(, KilledAtRandom, testing::Bool(), [](const auto& info) {
  return info.param ? "WithCache" : "WithoutCache";
});

}  // namespace
