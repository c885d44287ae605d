// A read without a lock of a record that another station rewrites meanwhile: it must give one whole
// version of the record, never the first pages of one and the last of another.
#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>

#include "record/database_files.h"
#include "record/records.h"
#include "record/store/intents.h"
#include "tests/support/faults.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"

namespace {

using namespace record;
using field::fld_text;

constexpr size_t stamp_bytes = 15;  // "VERSION 000007;", as the other station writes it
constexpr size_t text_bytes = 400 * stamp_bytes * 40;  // a record of about 60 pages
constexpr int rewrites = 400;

// The version numbers that a text of stamps shows, in order and each once.
std::vector<std::string> versions_in(std::string_view text) {
  std::vector<std::string> seen;
  for (size_t at = 0; at + stamp_bytes <= text.size(); at += stamp_bytes) {
    const std::string_view stamp = text.substr(at, stamp_bytes);
    if (seen.empty() || seen.back() != stamp) seen.emplace_back(stamp);
  }
  return seen;
}

struct WholeReads : database_test, testing::WithParamInterface<bool> {
  ~WholeReads() override { use_mappings(true); }
};

// The other station rewrites the record in its place again and again, each version stamped all
// through; this station reads it without a lock as long as that goes on.
TEST_P(WholeReads, ARecordAnotherStationRewritesIsReadAsOneWholeVersion) {
  use_mappings(GetParam());
  std::string first;
  while (first.size() < text_bytes) first += "VERSION 000000;";
  const dma address = add(5, {"large", first});
  ASSERT_NE(address, 0);

  other_station writer(path);
  writer.start("rewrite_versions", address, rewrites);
  std::atomic<bool> finished = false;
  std::string answer;
  std::thread waiting([&] {
    answer = writer.receive();
    finished = true;
  });
  int reads = 0, missing = 0, mixed = 0;
  std::vector<std::string> a_mixture;
  while (!finished) {
    const unique_buf read(rcred(db, address));
    ++reads;
    if (!read) {
      ++missing;
      continue;
    }
    const std::string text = fld_text(read.get(), 2, 1);
    const std::vector<std::string> versions = versions_in(text);
    if (versions.size() != 1 || text.size() != text_bytes) {
      ++mixed;
      a_mixture = versions;
    }
  }
  waiting.join();
  EXPECT_EQ(answer, join(rewrites));
  EXPECT_GT(reads, 0);
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(mixed, 0) << "of " << reads << " reads; one held " << testing::PrintToString(a_mixture);
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(versions_in(text_of(address, 2)),
            std::vector<std::string>{join("VERSION 000", rewrites, ";")});
}

// What the other station's write looks like to a reader, made by hand: its count and the bytes of
// the record as they stand at each step.
struct OverlappedReads : database_test {
  OverlappedReads() {
    const dma address_added = add(5, {std::string(6'000, 'A')});
    address = address_added;
    place = data_of(address);
    size = peek<int32_t>(place);
    old_bytes = peek_bytes(place, size);
    new_bytes = old_bytes;
    std::ranges::replace(new_bytes, 'A', 'B');
  }

  // The slot whose owner is `pid`, and the count of a slot, in the intents file.
  int slot_of(pid_t pid) const {
    const std::string slots = read_whole_file(intents());
    for (size_t at = 0; at + stored_intent::slot_bytes <= stored_intent::journal_name;
         at += stored_intent::slot_bytes) {
      if (load_le<uint32_t>(reinterpret_cast<const uint8_t*>(&slots[at])) == uint32_t(pid)) {
        return static_cast<int>(at / stored_intent::slot_bytes);
      }
    }
    return -1;
  }
  uint64_t count_of(int slot) const {
    const std::string bytes = read_whole_file(intents());
    const size_t at = stored_intent::write_counts + slot * stored_intent::count_bytes;
    return bytes.size() >= at + 8 ? load_le<uint64_t>(reinterpret_cast<const uint8_t*>(&bytes[at]))
                                  : 0;  // never written
  }
  void set_count(int slot, uint64_t count) const {
    std::array<uint8_t, 8> bytes{};
    store_le(bytes.data(), count);
    std::fstream file(intents(), std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(stored_intent::write_counts + slot * stored_intent::count_bytes)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  std::string intents() const { return path + ".intents"; }
  bool is_data_read(const system_call& call) const {
    return call.what == system_call::read && call.position == place && call.size == size;
  }

  dma address = 0, place = 0;
  int64_t size = 0;
  std::string old_bytes, new_bytes;
};

// The other station is halfway through its write as the record is read: the read sees the first
// half of the new version and the second half of the old, which every check of the record passes.
// It is made again until the write is done, and gives the new version whole.
TEST_F(OverlappedReads, AReadThatAWriteOverlapsIsMadeAgain) {
  other_station writer(path);
  const int slot = slot_of(writer.pid());
  ASSERT_GE(slot, 0);
  const uint64_t count = count_of(slot);
  ASSERT_EQ(count % 2, 0u);
  const std::string torn = new_bytes.substr(0, size / 2) + old_bytes.substr(size / 2);
  int data_reads = 0;
  const fault_scope writing([&](const system_call& call) {
    if (!is_data_read(call)) return 0;
    if (++data_reads == 1) {  // the write begins, and has got halfway
      set_count(slot, count + 1);
      poke_bytes(place, torn);
    } else if (data_reads == 2) {  // and ends
      poke_bytes(place, new_bytes);
      set_count(slot, count + 2);
    }
    return 0;
  });
  const unique_buf read(rcred(db, address));
  ASSERT_NE(read, nullptr);
  const std::string text = fld_text(read.get(), 1, 1);
  EXPECT_EQ(std::tuple(text.size(), std::ranges::count(text, 'B')), std::tuple(6'000u, 6'000))
      << "the new version, whole";
  EXPECT_EQ(data_reads, 3) << "one torn, one begun while the write was under way, one whole";
  EXPECT_THAT(shown(), IsEmpty());
}

// A station that died in the middle of a write leaves its count odd. Nobody holds its slot, so the
// count is not waited for: every read is made once.
TEST_F(OverlappedReads, TheCountOfAStationThatDiedInAWriteIsNotWaitedFor) {
  const int dead_slot = stored_intent::slot_count - 1;
  set_count(dead_slot, 7);
  int data_reads = 0;
  const fault_scope counting([&](const system_call& call) {
    data_reads += is_data_read(call) ? 1 : 0;
    return 0;
  });
  for (int n = 0; n < 3; ++n) EXPECT_EQ(text_of(address), std::string(6'000, 'A'));
  EXPECT_EQ(data_reads, 3);
  EXPECT_THAT(shown(), IsEmpty());
}

// The own count is odd while the record's bytes go into the file, and even before and after.
TEST_F(OverlappedReads, AWriteCountsItselfAroundTheRecordsBytes) {
  const int own = own_intent_slot(db);
  ASSERT_GE(own, 0);
  const uint64_t before = count_of(own);
  std::vector<uint64_t> while_written;
  {
    const fault_scope watching([&](const system_call& call) {
      if (call.what == system_call::write && call.position == place && call.size == size) {
        while_written.push_back(count_of(own));
      }
      return 0;
    });
    EXPECT_EQ(rewrite(address, 1, std::string(6'000, 'C')), address);
  }
  EXPECT_EQ(before % 2, 0u);
  EXPECT_THAT(while_written, ElementsAre(before + 1));
  EXPECT_EQ(count_of(own), before + 2);
  EXPECT_EQ(data_of(address), place) << "written over itself";
}

INSTANTIATE_TEST_SUITE_P(Reads, WholeReads, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Mapped" : "ByPread";
                         });

}  // namespace
