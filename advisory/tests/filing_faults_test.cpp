// A filing that fails at any of its writes leaves the database, the screen and the work block as
// they were before it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "advisory/filing.h"
#include "advisory/tests/advice_fixture.h"
#include "common/gbl.h"
#include "platform/docnumber/docnumber.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/records.h"
#include "tests/support/faults.h"
#include "tests/support/processes.h"

using namespace advisory;

namespace {

namespace rr = recommendation_records;
namespace rec = rr::recommendation;

// Each test repeats one filing and fails a different database write each time. fail_at_each_write
// drives it: a first, undisturbed run counts the writes and shows the filed state, then each pass
// resets the database, prepares the screen, refuses one write and compares. stored() reads what is
// compared and reset_to() puts it back, so a value that a filing changes is watched in the
// database only if stored_state holds it.
struct FilingFaults : advice_test {
  void SetUp() override {
    gbl().today_date.store(text::text_to_date("06/01/2026"));
    settings("", "RIGHT 4,0 = 17\n");
  }
  void fill(std::string_view app_date) {
    start();
    enter(cr, "MILLER-N80-CORN", advisory::crop);
    put(ad, app_date);
    error::take_transcript();
  }
  std::string counter() const {
    return docnumber::next_doc_number(db, rr::counter_file, rr::counter_code, 0, "");
  }
  std::vector<dma> crop_list(std::string_view crop) const {
    const unique_buf record(record::rcred(db, find("CROP", crop)));
    std::vector<dma> list;
    for (int at = 1; at <= field::fld_count_num(record.get(), rr::crop::recommendations); ++at) {
      list.push_back(field::fld_num(record.get(), rr::crop::recommendations, at));
    }
    return list;
  }
  // What the filing may change, as the database holds it.
  struct stored_state {
    std::vector<dma> list;
    std::string counter;
    dma filed;
    // Stays -1 for a new filing, where no refiled address is given, so it then never makes two
    // states differ.
    int64_t net_acres;
    bool operator==(const stored_state&) const = default;
    friend void PrintTo(const stored_state& state, std::ostream* out) {
      *out << "list";
      for (const dma each : state.list) *out << " " << each;
      *out << ", counter " << state.counter << ", filed " << state.filed << ", acres "
           << state.net_acres;
    }
  };
  // The state of a whole filing: the new one's address differs from filing to filing.
  static bool whole(const stored_state& after, const stored_state& filed) {
    if (after.counter != filed.counter || after.net_acres != filed.net_acres) return false;
    if (!after.filed || after.list.size() != filed.list.size()) return false;
    for (size_t at = 0; at < after.list.size(); ++at) {
      // With filed.list at 50, 10 and the new record at 50, a pass that filed it at 70 is whole
      // with the list 70, 10. The sizes are compared first, which keeps the index inside both
      // lists.
      if (after.list[at] != (filed.list[at] == filed.filed ? after.filed : filed.list[at])) {
        return false;
      }
    }
    return true;
  }
  stored_state stored(std::string_view number, dma refiled) const {
    int64_t acres = -1;
    if (refiled) {
      const unique_buf record(record::rcred(db, refiled));
      acres = field::fld_num(record.get(), rec::net_acres.field, rec::net_acres.width);
    }
    return {crop_list("MILLER-N80-CORN"), counter(), find("ADVISORY", number), acres};
  }
  // The pwrite calls of one filing, from the filing's start.
  int writes_of_filing() {
    int writes = 0;
    {
      // The hook returns 0, which lets the call go on, so this is a real filing that the caller
      // has to undo.
      const fault_scope counting([&](const system_call& call) {
        if (call.what == system_call::write) ++writes;
        return 0;
      });
      advisory::file();
    }
    return writes;
  }
  void fail_at_each_write(const std::function<void()>& prepare, std::string_view number,
                          dma refiled) {
    prepare();
    const stored_state before = stored(number, refiled);
    const int writes = writes_of_filing();
    ASSERT_GT(writes, 0);
    const stored_state filed_state = stored(number, refiled);
    ASSERT_NE(filed_state, before);
    int refused = 0;
    for (int failing = 1; failing <= writes; ++failing) {
      SCOPED_TRACE(failing);
      // The reset comes before prepare(), since the screen takes its number from the counter and a
      // refile loads the stored record. In the first pass it undoes the counting run.
      reset_to(before, number, refiled);
      prepare();
      const unique_buf screen_before(record::rctmp());
      record::rccpy(0, screen_before.get());
      std::vector<uint8_t> block_before(sizeof(work_block));
      // Compared byte by byte, so the block's pointers count too: current_record must still point
      // to the same buffer, not to an equal copy elsewhere.
      std::memcpy(block_before.data(), &block(), sizeof(work_block));
      const int64_t lookup_before = gbl().lookup_code.load();
      int seen = 0;
      {
        const fault_scope one([&](const system_call& call) {
          // Only write calls advance seen, and only one is refused: with failing at 3, writes 1
          // and 2 succeed, the third gets EIO and later ones go through again.
          return call.what == system_call::write && ++seen == failing ? EIO : 0;
        });
        advisory::file();
      }
      const auto messages = error::take_transcript();
      const stored_state after = stored(number, refiled);
      // The database alone decides which outcome is expected; the messages are then held to it.
      if (after == before) {
        ++refused;
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().flags, 0x2000000u);
        EXPECT_TRUE(messages.back().text.starts_with("Recommendation not filed: "));
        EXPECT_TRUE(messages.back().text.ends_with(". Nothing was changed."));
        EXPECT_EQ(record::rccmp(screen_before.get(), field::fld_record(0)), 0);
        EXPECT_EQ(std::memcmp(block_before.data(), &block(), sizeof(work_block)), 0);
        EXPECT_EQ(gbl().lookup_code.load(), lookup_before);
      } else {
        // A write that the engine could do without (the intent of a single write, which the
        // group's images stand in for): the filing is whole, and not reported as failed.
        EXPECT_TRUE(whole(after, filed_state))
            << testing::PrintToString(after) << " / " << testing::PrintToString(filed_state);
        for (const auto& each : messages) {
          EXPECT_FALSE(each.text.starts_with("Recommendation not filed")) << each.text;
        }
      }
    }
    EXPECT_GT(refused, 0);  // the later writes, of the group's end, find the filing made
    reset_to(before, number, refiled);
    EXPECT_EQ(run_program({"dbtool", "verify", company + "/COMPANY.DB"}).status, 0);
  }
  // Puts the database back where a filing left it filed: the tests compare against `before`.
  void reset_to(const stored_state& before, std::string_view number, dma refiled) {
    if (stored(number, refiled) == before) return;
    const dma filed = find("ADVISORY", number);
    if (!refiled && filed) {
      buf_block* const record = record::rcredl(db, filed);
      ASSERT_TRUE(record::rcdel(db, record));
    }
    if (refiled) {
      change(refiled, [&](buf_block* record) {
        // Only the acreage goes back, as stored_state holds no other header value of the refiled
        // record. The refile's date stays, and the next pass still has an acreage to change.
        field::fld_put_num(record, rec::net_acres.field, rec::net_acres.width, before.net_acres);
      });
    }
    change(find("CROP", "MILLER-N80-CORN"), [&](buf_block* crop) {
      // Occurrence 0 empties the whole list. Without that, putting 10 back over 50, 10 would leave
      // 10, 10.
      field::fld_del_num(crop, rr::crop::recommendations, 0);
      for (size_t at = 0; at < before.list.size(); ++at) {
        field::fld_put_num(crop, rr::crop::recommendations, static_cast<int>(at + 1),
                           before.list[at]);
      }
    });
    ASSERT_TRUE(
        docnumber::store_doc_number(db, rr::counter_file, rr::counter_code, 0, "", before.counter));
    ASSERT_EQ(stored(number, refiled), before);
  }
};

TEST_F(FilingFaults, ANewRecommendationIsFiledWholeOrNotAtAll) {
  // 1002 is the number the screen proposes, as the demo company already has 1001. The 0 says that
  // no record is refiled, so reset_to() deletes the one filed.
  fail_at_each_write([&] { fill("05252026"); }, "1002", 0);
}

TEST_F(FilingFaults, ARefiledRecommendationIsFiledWholeOrNotAtAll) {
  fill("05252026");
  advisory::file();
  const dma first = find("ADVISORY", "1002");
  ASSERT_NE(first, 0);
  fail_at_each_write(
      [&] {
        // fill() starts a fresh screen, so it has to come first; the lines after it turn that
        // screen into a loaded and changed 1002.
        fill("05302026");
        put(in, "1002");
        put(na, "70000");
        basecore::buf_free(std::exchange(block().current_record, nullptr));
        block().current_address = first;
        block().current_record = record::rcredlf(db, first, record::dadfil(db, "advisory"));
        block().crop_link = field::fld_num(block().current_record, rec::crop_link, 1);
        // Without the change mark the filing would pass over the record and there would be no
        // refile to fail.
        block().state_flags |= state::record_changed | state::screen_changed;
        error::take_transcript();
      },
      "1002", first);
}

}  // namespace
