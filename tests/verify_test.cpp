// `dbtool verify` on a company of a real size, and on damaged files that once kept it busy.
#include <chrono>
#include <random>

#include "record/dictionary.h"
#include "record/file_format.h"
#include "record/index/index_block.h"
#include "record/locks.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"

namespace {

using namespace record;
using std::chrono::steady_clock;

// Under a sanitizer the tool is several times slower, and the address sanitizer's shadow memory
// and quarantine would count as its own.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool memory_is_measured = false;
constexpr double slower = 5;
#else
constexpr bool memory_is_measured = true;
constexpr double slower = 1;
#endif

constexpr long most_kilobytes = 64 << 10;

struct verify_run {
  int status;
  std::string output;
  double seconds;
  long peak_kilobytes;
};

struct Verify : database_test {
  verify_run verify() const {
    const auto started = steady_clock::now();
    program_result run = run_program({"peak_memory", PROGRAM_DIR "/dbtool", "verify", path});
    const double seconds = std::chrono::duration<double>(steady_clock::now() - started).count();
    constexpr std::string_view peak = "peak memory ";
    const size_t told = run.output.rfind(peak);
    EXPECT_NE(told, std::string::npos) << run.output;
    const long kilobytes =
        told == std::string::npos ? 0 : std::stol(run.output.substr(told + peak.size()));
    run.output.resize(std::min(told, run.output.size()));
    return {run.status, run.output, seconds, kilobytes};
  }

  // Writes the records into a file without indexes, under one hold of its keys, and then gives it
  // its indexes, built as `dbtool reindex` builds them: far faster than key by key.
  void fill(int count, const texts& indexes) {
    define_names({});
    ASSERT_GT(rcdlok(db, lock_key::file_indexes(names)), 0);
    ASSERT_GT(rcdlok(db, lock_key::space), 0);
    constexpr const char* towns[] = {"ALDER", "BIRCH", "CEDAR", "DOGWOOD", "ELM", "FIR"};
    for (int i = 0; i < count; ++i) {
      buf_block* const buffer = rcalc(db, names);
      char name[32];
      std::snprintf(name, sizeof name, "CUSTOMER %06d", i);
      field::fld_put(buffer, 1, 1, name);
      field::fld_put(buffer, 2, 1, join(towns[i % std::size(towns)], " LOT", i % 997));
      ASSERT_NE(rcwrtd(db, buffer), 0);
    }
    rcdunlok(db, lock_key::space);
    rcdunlok(db, lock_key::file_indexes(names));

    buf_block* const defined = rcredl(db, locate_file(db, names).address);
    for (size_t i = 0; i < indexes.size(); ++i) {
      field::fld_put(defined, definition::indexes_field, i + 1, indexes[i]);
    }
    ASSERT_NE(rcwrtd(db, defined), 0);
    ASSERT_TRUE(dbselect::rebuild_indexes(db, names));
    EXPECT_THAT(shown(), Each(HasSubstr("Expand database"))) << "the file grows as it must";
  }

  // Takes the second element out of a leaf of the index, which stays a sound tree. Gives the
  // address of the record whose key that was.
  dma drop_a_key(index_handle index, size_t which_leaf) const {
    const auto summary = ixcheck(db, index);
    EXPECT_TRUE(summary);
    std::vector<dma> leaves;
    for (const dma block : summary->blocks) {
      if ((peek<uint16_t>(block + 2) & index_block::internal_bit) == 0) leaves.push_back(block);
    }
    const dma leaf = leaves.at(which_leaf);
    std::string bytes = peek_bytes(leaf, index_block::size);
    const size_t size = descriptor_of(index).element_size();
    const size_t used = load_le<uint16_t>(reinterpret_cast<const uint8_t*>(bytes.data()));
    EXPECT_GT(used, index_block::first + 2 * size);
    const dma dropped = load_le<dma>(
        reinterpret_cast<const uint8_t*>(&bytes[index_block::first + size + size - sizeof(dma)]));
    bytes.erase(index_block::first + size, size);
    bytes.insert(used - size, size, '\0');
    store_le(reinterpret_cast<uint8_t*>(bytes.data()), static_cast<uint16_t>(used - size));
    poke_bytes(leaf, bytes.substr(0, used));
    return dropped;
  }
};

TEST_F(Verify, AHundredThousandRecordsInBoundedMemory) {
  constexpr int count = 100'000;
  fill(count, {"Name;0;1,8,20,U", "Words;0;2,8,10,UK"});
  const index_handle by_name = name_index(1);
  const size_t leaves = ixcheck(db, by_name).value().blocks.size() - 1;

  const verify_run sound = verify();
  EXPECT_EQ(sound.status, 0) << sound.output;
  // The definition is a record too, with a key in each of the dictionary's two indexes; and the
  // lock registry is, if the long holds of the writes lasted until the station refreshed it.
  const int registry = peek(file_header::one_of_a_kind(lock_registry_record).offset) != 0;
  EXPECT_EQ(sound.output,
            join(count + 1 + registry, " records and ", 3 * count + 2, " index keys are sound.\n"));
  std::printf("verify of %d records: %.2f s, at most %ld KB\n", count, sound.seconds,
              sound.peak_kilobytes);
  if (memory_is_measured) {
    EXPECT_LT(sound.peak_kilobytes, most_kilobytes);
  }

  const dma lost = drop_a_key(by_name, leaves / 2);
  const verify_run damaged = verify();
  EXPECT_EQ(damaged.status, 1);
  EXPECT_THAT(
      damaged.output,
      AllOf(StartsWith(join("Index 1 of file ", names, " lacks a key of record ", lost, "\n")),
            HasSubstr("Faults found: 1\n")));
  if (memory_is_measured) {
    EXPECT_LT(damaged.peak_kilobytes, most_kilobytes);
  }
}

// Random bytes in the segments of the header's descriptors of the dictionary. Keys built by such a
// descriptor mostly never come to its keyword segment, and a record had no end of them.
TEST_F(Verify, ADictionaryWhoseDescriptorsHoldRandomBytes) {
  define_names({"ID;0;1,8,20", "Words;0;2,8,12,UK"});
  for (const char* name : {"ASH", "BEECH", "CHESTNUT"}) add(names, {name, "seed corn, barley"});
  obxclose(db);
  std::mt19937 random(7);
  for (const int number : {1, 2}) {
    std::string segments(
        stored_descriptor::segment(max_key_segments) - stored_descriptor::segment(0), '\0');
    for (char& byte : segments) byte = static_cast<char>(random());
    poke_bytes(file_header::dictionary_index(number) + stored_descriptor::segment(0), segments);
  }

  const verify_run damaged = verify();
  EXPECT_EQ(damaged.status, 1);
  EXPECT_EQ(damaged.output,
            "Dictionary index 1 has a damaged descriptor\n"
            "Dictionary index 2 has a damaged descriptor\n"
            "Faults found: 2\n" +
                path + " is damaged.\n");
  EXPECT_LT(damaged.seconds, 1.0 * slower);
  // The engine takes only the roots from there, and finds its files as before.
  EXPECT_THAT(run_program({"dbtool", "info", path}).output,
              testing::ContainsRegex(join(names, "  NAME +3 +2 ")));

  EXPECT_EQ(run_program({"dbtool", "reindex", path}).status, 0);
  EXPECT_EQ(verify().status, 0);
}

// Each took seconds: every file's definition was looked up through the damaged index, each look-up
// tried again and again; and the keys of a record's occurrences were found from the field's start.
TEST_F(Verify, DamageThatOnceKeptItWaitingIsNamedAtOnce) {
  define_names({"ID;0;1,8,20", "Each;0;2,8,8,O;0,12,2"});
  std::string lots = "1";
  for (int i = 2; i <= 30'000; ++i) lots += join("\xFF", i);
  add(names, {"ASH", lots});
  obxclose(db);
  const dma far = 43'980'465'119'232;
  poke(file_header::dictionary_index(2) + stored_descriptor::root.offset, far);

  const verify_run damaged = verify();
  EXPECT_EQ(damaged.status, 1);
  EXPECT_THAT(damaged.output,
              StartsWith(join("Dictionary index 2 has its root at ", far,
                              ", past the high-water mark ", peek(8), "\nFaults found: 1\n")));
  EXPECT_LT(damaged.seconds, 1.0 * slower);
}

}  // namespace
