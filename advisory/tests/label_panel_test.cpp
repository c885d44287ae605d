// The label information panel of a line: the reentry interval over the lines, harvest and pasture
// days by the rate row, the danger lines, posting, the notes in paragraphs and the containers
// beside it.
#include <gtest/gtest.h>

#include "advisory/line_values.h"
#include "advisory/tests/chemical_line_fixture.h"
#include "common/task_flags.h"
#include "platform/dbselect/pick_list.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"

using namespace advisory;

namespace {

namespace rr = recommendation_records;

// A header value carries its own field and width, so a caller cannot pair the field of one value
// with the width of another.
void put_header(buf_block* record, rr::header_value value, int64_t number) {
  field::fld_put_num(record, value.field, value.width, number);
}

struct Panel : chemical_lines {
  // A label of the chemical for every plant, with a reentry text of its own.
  dma reentry_label(std::string_view id, std::string_view chemical, std::string_view reentry) {
    // The plant list is empty, so the label needs the every_plant flag; without it the label check
    // would refuse the line before a panel could be shown.
    return make_label(id, chemical, {}, [&](buf_block* label) {
      put_header(label, rr::label::flags, rr::label::every_plant);
      field::fld_put(label, rr::label::reentry, 1, reentry);
    });
  }
  // The panel shown for the rate typed at the line: its one message.
  error::message panel_for(std::string_view label_id, std::string_view rate, int line = 1) {
    // The label has to be accepted first, since the rate handler works on the label of the line.
    // Its messages are dropped, so that what remains comes from the rate alone.
    leave(la, label_id, label, line);
    error::take_transcript();
    leave(ra, rate, advisory::rate, line);
    std::vector<error::message> messages = error::take_transcript();
    EXPECT_EQ(messages.size(), 1u);
    // An empty message is returned when none was shown, so the test reports the wrong count and
    // goes on without reading past the end of the vector.
    return messages.empty() ? error::message{} : messages[0];
  }
  // The row runs up to the next \xFE. If the row is the last one, find() gives npos and substr()
  // takes the rest of the text; if there is no such row, the result is empty.
  static std::string reentry_line(const error::message& panel) {
    const size_t at = panel.text.find("Reentry to field: ");
    if (at == std::string::npos) return {};
    return panel.text.substr(at, panel.text.find('\xFE', at) - at);
  }
};

TEST_F(Panel, TheWholePanelOfALine) {
  const error::message panel = panel_for("BV-CORN", "1500");
  EXPECT_EQ(panel.kind, error::message_kind::box);
  EXPECT_EQ(panel.flags, 0x100C00u);
  EXPECT_EQ(panel.row, 4);
  EXPECT_EQ(panel.column, 4);
  EXPECT_EQ(panel.text,
            "{{a0,c=blue}}Label Information:{{a=,c=}}"
            "\xFE"
            "Chemical: Borvane 2EC - Valley Crop Supply"
            "\xFE"
            "Reentry to field: 12 Hours"
            "\xFE"
            "Days to harvest: 60   Days to pasture: 30"
            "\xFE"
            "Restricted material: YES   Organophosphate: YES"
            "\xFE"
            "Do not feed or graze livestock on crop waste."
            "\xFE"
            "Do not apply when wind speed exceeds 10 mph."
            "\xFE"
            "Do not apply within 100 feet of open water."
            "\xFE"
            "Toxic to bees.");
  EXPECT_FALSE(has_flag(task, goto_prompt));
  EXPECT_EQ(text(po), "");
  EXPECT_EQ(block().harvest_days[1], 60);
  EXPECT_EQ(block().pasture_days[1], 30);
  // Intervals are kept in hundredths of a day: 50 is half a day, which the panel shows as 12
  // Hours.
  EXPECT_EQ(block().reentry[1], 50);
  EXPECT_EQ(block().organophosphate[1], 1);
  // 60 days before 09/30 is 08/01, and from 06/15 to 08/01 there are 47 days left.
  EXPECT_EQ(block().harvest_slack[1], 47);  // 09/30 - 60 days - 06/15
}

// Short intervals are shown in hours and longer ones in days: 300 gives 300 * 24 / 100 = 72 Hours,
// but 350 gives 3.5 Days. Exactly 700 needs no posting and 720 does; 0 has a wording of its own.
TEST_F(Panel, TheReentryInterval) {
  struct reentry_case {
    const char* reentry;
    const char* shown;
    bool posting;
  };
  const reentry_case cases[] = {
      {"50", "12 Hours", false},
      {"300", "72 Hours", false},
      {"350", "3.5 Days", false},
      {"700", "7 Days", false},
      {"720", "7.2 Days", true},
      {"1000", "10 Days", true},
      {"0", "After drift and vapor", false},
  };
  for (const reentry_case& each : cases) {
    SCOPED_TRACE(each.reentry);
    // Posting writes Y into po and that stays on the screen. Without this line the Y of the 1000
    // case would still be there when 0 is checked.
    put(po, "");
    const std::string id = text::join("FX-R", each.reentry);
    reentry_label(id, "Skelvex 80WP", each.reentry);
    const error::message panel = panel_for(id, "500");
    EXPECT_EQ(reentry_line(panel), text::join("Reentry to field: ", each.shown));
    EXPECT_EQ(text(po), each.posting ? "Y" : "");
    EXPECT_EQ(panel.text.find("*** NOTE: Posting is required ***") != std::string::npos,
              each.posting);
  }
}

// The interval belongs to the whole recommendation, not to the line whose rate was typed. The 500
// in the first sum is 200 + 300, the intervals added up, and not the rate of 500.
TEST_F(Panel, OrganophosphatesOverTheLines) {
  reentry_label("FX-OP200", "Borvane 2EC", "200");
  reentry_label("FX-OP300", "Borvane 2EC", "300");
  reentry_label("FX-PLAIN300", "Skelvex 80WP", "300");
  // Two organophosphates: (500 + 300 + 1) / 2 = 400.
  panel_for("FX-OP200", "500", 1);
  EXPECT_EQ(reentry_line(panel_for("FX-OP300", "500", 2)), "Reentry to field: 4 Days");
  // One of 200 beside a plain 300: (200 + 200 + 1) / 2 = 200, so the plain line's 300.
  panel_for("FX-PLAIN300", "500", 2);
  EXPECT_EQ(reentry_line(panel_for("FX-OP200", "500", 1)), "Reentry to field: 72 Hours");
  // A line without a rate does not count.
  put(ra, "", 2);
  EXPECT_EQ(reentry_line(panel_for("FX-OP200", "500", 1)), "Reentry to field: 48 Hours");
}

TEST_F(Panel, HarvestTooSoonAndTheRateRows) {
  make_label("FX-ROWS", "Skelvex 80WP", {corn}, [](buf_block* label) {
    // A row holds up to and including its rate: 1000 takes the 10 days of row 1 and 1001 the 14
    // days of row 2. The 3000 case is above both rows and stays with row 2.
    for (const auto& [row, rate, harvest, pasture] :
         {std::tuple{1, "1000", "10", "5"}, std::tuple{2, "2000", "14", "6"}}) {
      field::fld_put(label, rr::label::rates, row, rate);
      field::fld_put(label, rr::label::harvest_days, row, harvest);
      field::fld_put(label, rr::label::pasture_days, row, pasture);
    }
    put_header(label, rr::label::max_rate, 5000);
  });
  // The slack is harvest minus the days of the row minus the application date. For 1500 on
  // 09/20/2026, 14 days before 09/30 is 09/16, which is 4 days too early, so -4. Without an
  // application date it is 1000, beyond every limit tested.
  struct row_case {
    const char* rate;
    const char* applied;
    const char* days;
    int slack;
  };
  const row_case cases[] = {
      {"500", "06/15/2026", "Days to harvest: 10   Days to pasture: 5", 97},
      {"1000", "06/15/2026", "Days to harvest: 10   Days to pasture: 5", 97},
      {"1001", "06/15/2026", "Days to harvest: 14   Days to pasture: 6", 93},
      {"3000", "06/15/2026", "Days to harvest: 14   Days to pasture: 6", 93},  // above every row
      {"1500", "09/20/2026", "Days to harvest: 14   Days to pasture: 6", -4},
      {"1500", "09/15/2026", "Days to harvest: 14   Days to pasture: 6", 1},
      {"1500", "09/14/2026", "Days to harvest: 14   Days to pasture: 6", 2},
      {"1500", "09/02/2026", "Days to harvest: 14   Days to pasture: 6", 14},
      {"1500", "", "Days to harvest: 14   Days to pasture: 6", 1000},
  };
  const std::string danger =
      "\xFE\xFE{DANGER DANGER DANGER DANGER DANGER DANGER}\xFE!!! Harvest is too soon for this "
      "chemical !!!\xFE\xFE";
  for (const row_case& each : cases) {
    SCOPED_TRACE(text::join(each.rate, " ", each.applied));
    put(ad, text::date_to_digits8(text::text_to_date(each.applied)));
    const error::message panel = panel_for("FX-ROWS", each.rate);
    EXPECT_NE(panel.text.find(each.days), std::string::npos) << panel.text;
    // The slack is stored without a sign in 16 bits, so -4 is held as 65532; the cast brings the
    // negative value back.
    EXPECT_EQ(static_cast<int16_t>(block().harvest_slack[1]), each.slack);
    // Three limits apply: the danger lines appear below 1, the cursor goes back below 2 and the
    // flags change below 15. A slack of 1 therefore returns the cursor without the danger text,
    // and 14 changes the flags alone.
    EXPECT_EQ(panel.text.find(danger) != std::string::npos, each.slack < 1);
    EXPECT_EQ(panel.flags, each.slack >= 15 ? 0x100C00u : 0x100C20u);
    EXPECT_EQ(has_flag(task, goto_prompt), each.slack < 2);
  }
}

TEST_F(Panel, NotesInParagraphs) {
  // A line counts only with a leading "!", which is cut off, so the second note is left out.
  // Marked lines run on in one paragraph until a text ends in "..", which closes it with a single
  // full stop.
  make_label("FX-NOTES", "Skelvex 80WP", {corn}, [](buf_block* label) {
    const char* notes[] = {"!A first text", "a line without the mark", "!a second text..",
                           "!A third text"};
    for (int n = 0; n < 4; ++n) field::fld_put(label, rr::label::notes, n + 1, notes[n]);
  });
  // The notes of the chemical come before those of the label. Its two lines join into one
  // paragraph that is wrapped at words: a row of 44 characters fits, while one more word would
  // have made it 47.
  change(chemical("Skelvex 80WP"), [](buf_block* chem) {
    const char* notes[] = {"!Wear gloves and goggles while mixing; rinse the tank three times ",
                           "!before the next product is mixed in it."};
    for (int n = 0; n < 2; ++n) field::fld_put(chem, rr::chem::notes, n + 1, notes[n]);
  });
  const error::message panel = panel_for("FX-NOTES", "500");
  const size_t at = panel.text.find("Organophosphate: NO");
  // The test has to stop here if the text is missing, because substr() throws for a position of
  // npos.
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(panel.text.substr(at),
            "Organophosphate: NO"
            "\xFE"
            "Wear gloves and goggles while mixing; rinse"
            "\xFE"
            "the tank three times before the next product"
            "\xFE"
            "is mixed in it."
            "\xFE"
            "A first text a second text."
            "\xFE"
            "A third text");
}

TEST_F(Panel, TheContainersBesideThePanel) {
  dbselect::script_pick({dbselect::pick_kind::none});
  leave(la, "PD-CORN", label);
  error::take_transcript();
  // The rate is left with exit 4, which panel_for() does not pass on, so the steps of that helper
  // are written out here.
  leave(ra, "1900", rate, 1, 4);
  const std::vector<error::message> messages = error::take_transcript();
  ASSERT_EQ(messages.size(), 1u);
  // The containers share the rows of the panel, one size to a row under the heading beside the
  // chemical: 3 of 2.5 and 1 of 30 make 37.5 gallons. Posting is required at 4 Days, although 700
  // alone does not ask for it, so the interval is not the only cause.
  EXPECT_EQ(
      messages[0].text,
      "{{a0,c=blue}}Label Information:{{a=,c=}}"
      "\xFE"
      "Chemical: Pradolin 41{{x260}}Containers required:    "
      "\xFE"
      "Reentry to field: 4 Days{{x260,a0}}{3}{{a=}} - {{r320}}2.5{{z}} Gallons"
      "\xFE"
      "Days to harvest: 45   Days to pasture: 14{{x260,a0}}{1}{{a=}} - {{r320}}30{{z}} Gallons"
      "\xFE"
      "Restricted material: NO   Organophosphate: NO"
      "\xFE"
      "*** NOTE: Posting is required ***");
}

}  // namespace
