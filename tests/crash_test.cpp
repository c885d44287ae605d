// Stations that die in the middle of a write, and the stations that mend what they left.
#include <atomic>
#include <chrono>
#include <map>
#include <random>
#include <regex>

#include "platform/host/cache_writer.h"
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

// Whether the intents file holds an intent: the slots' bytes after their first 16.
bool intents_are_left(const std::string& path) {
  const std::string bytes = read_whole_file(path + ".intents");
  for (size_t at = 0; at < bytes.size(); ++at) {
    if (at % 128 >= 16 && bytes[at] != '\0') return true;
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
  RecordProperty("faults_before", faults_in(path));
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

}  // namespace
