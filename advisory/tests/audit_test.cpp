// The audit records of a changed and of a deleted recommendation, line by line.
#include <gtest/gtest.h>

#include "advisory/audit.h"
#include "advisory/tests/advice_fixture.h"
#include "common/file_tables.h"
#include "common/gbl.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/records.h"

using namespace advisory;

namespace {

namespace rr = recommendation_records;
namespace rec = rr::recommendation;

// Loads a recommendation with three chemical lines, so that each test can compare whole audit
// records. The stored record is edited before the screen loads it, as the audit is expected to
// show these values.
struct Audit : advice_test {
  void SetUp() override {
    gbl().today_date.store(text::text_to_date("06/01/2026"));
    settings("", "RIGHT 4,0 = 17\n");
    // 1001 of the demo with net acres of 100.000, a second line of PD-CORN with Waterhemp and a
    // third of SX-S18 without a pest.
    change(find("ADVISORY", "1001"), [&](buf_block* stored) {
      // Numbers are stored without a decimal point: 100000 is printed as 100.000 in the audit
      // line, and the rate 2000 below as 2.000.
      field::fld_put_num(stored, rec::net_acres.field, rec::net_acres.width, 100000);
      field::fld_put_num(stored, rec::label_links, 2, find("LABEL", "PD-CORN"));
      field::fld_put_num(stored, rec::label_links, 3, find("LABEL", "SX-S18"));
      field::fld_put_num(stored, rec::pest_links, 2, find("PEST", "WATERHEMP"));
      field::fld_put_num(stored, rec::pest_links, 3, 0);
      field::fld_put(stored, rec::rate, 2, "2000");
      field::fld_put(stored, rec::rate, 3, "1000");
      // The audit is expected to print this stored quantity as 160.000. Multiplying the rate 2.000
      // by the net acres 100.000 would give 200.000 instead, so a recomputed total would fail the
      // test.
      field::fld_put(stored, rec::total_qty, 2, "160000");
      field::fld_put(stored, rec::total_qty, 3, "80000");
    });
    start();
    enter(in, "1001", advisory::advisory);
    error::take_transcript();  // the plant's note
  }
  // Occurrences count from 1, and empty ones are kept as empty strings, so each position matches
  // the expected list.
  std::vector<std::string> occurrences(buf_block* record, int field) {
    std::vector<std::string> lines;
    for (int n = 1; n <= field::fld_count(record, field); ++n) {
      lines.push_back(field::fld_text(record, field, n));
    }
    return lines;
  }
};

// The lines after the names, of a deletion (`change` false) or of a change.
std::vector<std::string> tail(bool change) {
  // A deletion has no total, and its pest follows {{x215}}. A change adds the "Total Appl" column
  // at {{r270}}, which moves the pest to {{x285}}. The third line has no pest and ends right after
  // that mark.
  if (!change) {
    return {"Date Notif{{x70}}Time Notif{{x130}}Person Notif",
            "05/25/2026{{x70}}  :  {{x130}}",
            "Label ID{{x60}}Chemical{{r205}}Rate/Ac{{x215}}Pest",
            "{{l55}}BV-CORN{{x60,l120}}Borvane 2EC{{r205}}    1.500{{x215}}European Corn Borer",
            "{{l55}}PD-CORN{{x60,l120}}Pradolin 41{{r205}}    2.000{{x215}}Waterhemp",
            "{{l55}}SX-S18{{x60,l120}}Skelvex 80WP{{r205}}    1.000{{x215}}"};
  }
  return {
      "Date Notif{{x70}}Time Notif{{x130}}Person Notif",
      "05/25/2026{{x70}}  :  {{x130}}",
      "Label ID{{x60}}Chemical{{r205}}Rate/Ac{{r270}}Total Appl{{x285}}Pest",
      "{{l55}}BV-CORN{{x60,l120}}Borvane 2EC{{r205}}    1.500{{r270}}    15.000{{x285}}European "
      "Corn Borer",
      "{{l55}}PD-CORN{{x60,l120}}Pradolin 41{{r205}}    2.000{{r270}}   160.000{{x285}}Waterhemp",
      "{{l55}}SX-S18{{x60,l120}}Skelvex 80WP{{r205}}    1.000{{r270}}    80.000{{x285}}"};
}

// Builds all lines of one side of an audit record: 15 of the recommendation, 3 of the crop, 4
// names and 6 from tail, 28 in all. Only the dilution differs between the old and the new side.
// Without the crop there are 25, with no blank lines in place of the missing ones.
std::vector<std::string> whole(std::string_view dilution, bool change, bool with_crop = true) {
  std::vector<std::string> lines = {"Number: 1001",
                                    "App Method: G",
                                    "Adjustment: ",
                                    text::join("Dilution: ", dilution),
                                    "App Note: ",
                                    "Compl Note: ",
                                    "Spec Instructions: ",
                                    "Net Acres:    100.000",
                                    "Acres Adjust:      0.00",
                                    "App Cost:      0.00",
                                    "Chem Cost:     18.00",
                                    "Pct Coverate: 100.00",
                                    "App Date: 05/25/2026",
                                    "Compl Date: 05/25/2026",
                                    "Flag: "};
  if (with_crop) {
    lines.insert(lines.end(),
                 {"Crop ID: MILLER-N80-CORN", "Grower: Miller Family Farms", "Plant: Field Corn"});
  }
  lines.insert(lines.end(),
               {"Scout: Tom Ortega", "Advisor: Tom Ortega", "Supplier: Valley Crop Supply",
                "Applicator: Prairie Ground Application"});
  const std::vector<std::string> rest = tail(change);
  lines.insert(lines.end(), rest.begin(), rest.end());
  return lines;
}

TEST_F(Audit, AChangeRecordHoldsTheValuesBeforeAndAfter) {
  const size_t before = audit_records();
  // SetUp loaded the record on 06/01, so the date 06/02 expected below can only come from the day
  // of filing.
  gbl().today_date.store(text::text_to_date("06/02/2026"));
  // The change handler has to run before file, because it switches the screen from "Select:" to
  // "Change:". The dilution goes from the stored 20 to 25.
  enter(di, "25", advisory::did_it_change);
  ASSERT_EQ(text(mode_label), "Change:");
  advisory::file();
  EXPECT_EQ(error::take_transcript().size(), 0u);
  // Fatal, because back() on an empty vector would be undefined. The entries come oldest first, so
  // the last one is the new one.
  ASSERT_EQ(audit_records(), before + 1);
  const unique_buf entry = std::move(audit_entries().back());
  buf_block* const e = entry.get();
  // The action is read from the second occurrence: 0 for a change, and 2 for the deletion in the
  // next test.
  EXPECT_EQ(field::fld_num(e, audit::action_header, 2), 0);
  EXPECT_EQ(field::fld_num(e, audit::date_header, 2), text::text_to_date("06/02/2026"));
  EXPECT_EQ(field::fld_text(e, audit::user, 1), gbl().station.user_name);
  EXPECT_EQ(field::fld_text(e, audit::record_type, 1), "RECOMMENDATION");
  EXPECT_EQ(occurrences(e, audit::lines), whole("20", true));
  EXPECT_EQ(occurrences(e, audit::new_lines), whole("25", true));
}

TEST_F(Audit, ADeletionRecordHoldsTheDeletedValues) {
  const size_t before = audit_records();
  // The answer must be waiting before delet asks. Its question stays in the transcript and is
  // taken out afterwards.
  error::script_answer("Delete this record", "Y");
  advisory::delet();
  error::take_transcript();  // the question
  ASSERT_EQ(audit_records(), before + 1);
  const unique_buf entry = std::move(audit_entries().back());
  buf_block* const e = entry.get();
  EXPECT_EQ(field::fld_num(e, audit::action_header, 2), 2);
  EXPECT_EQ(occurrences(e, audit::lines), whole("20", false));
  // Nothing exists after a deletion, so only the old side has lines.
  EXPECT_EQ(field::fld_count(e, audit::new_lines), 0);
}

TEST_F(Audit, RecordsThatDoNotReadLeaveTheirLinesOut) {
  // The crop is gone: its three lines go, and the later lines move up.
  change(find("ADVISORY", "1001"), [&](buf_block* stored) {
    // The link now holds the address of an existing label. Reading it as a crop has to fail
    // because of the file it belongs to, not because the address is empty.
    field::fld_put_num(stored, rec::crop_link, 1, find("LABEL", "PD-CORN"));
  });
  start();
  // SetUp has already loaded 1001 with its crop. Dropping that record and its address makes the
  // number prompt load the edited one.
  basecore::buf_free(std::exchange(block().current_record, nullptr));
  block().current_address = 0;
  enter(in, "1001", advisory::advisory);
  error::take_transcript();
  // Called directly with false, the function gives the deletion layout without deleting anything.
  EXPECT_EQ(audit_lines_of_record(db, block(), block().current_record, false),
            whole("20", false, false));
}

TEST_F(Audit, WithoutAnAuditFileTheDeletionGoesOn) {
  const size_t before = audit_records();
  // A reference into the table shared by the whole process, so the number has to be put back. No
  // check of this test stands between clearing and restoring it that could leave early.
  std::atomic<uint16_t>& audit_file = gbl().file_tables[db].of(file_kind::audit).file_number;
  const uint16_t kept = audit_file;
  audit_file = 0;
  error::script_answer("Delete this record", "Y");
  advisory::delet();
  audit_file = kept;
  error::take_transcript();
  // The record is gone although no audit entry could be written: a missing audit file does not
  // stop the deletion.
  EXPECT_EQ(find("ADVISORY", "1001"), 0);
  EXPECT_EQ(audit_records(), before);
}

}  // namespace
