// The label of a chemical line: each check with its message, the cursor and the line it leaves,
// the line filled from a label that passes, the label look-ups, and the lines that filing refuses.
#include <gtest/gtest.h>

#include "advisory/line_values.h"
#include "advisory/tests/chemical_line_fixture.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "platform/advisorlook/advisorlook.h"
#include "platform/dbselect/pick_list.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/records.h"

using namespace advisory;

namespace {

namespace rr = recommendation_records;

// The base SetUp runs first, because the labels made here join the records it prepares. Each of
// the three differs from an ordinary label by one value that its callback writes. The transcript
// is emptied last, so nothing said during set-up turns up in the first comparison of a test.
struct LabelCheck : chemical_lines {
  void SetUp() override {
    chemical_lines::SetUp();
    // With 0x4 in its flags the label refuses method G and still accepts A; the cases table holds
    // it to both.
    no_ground = make_label("FX-NOGROUND", "Borvane 2EC", {corn}, [](buf_block* label) {
      field::fld_put_num(label, rr::label::flags.field, rr::label::flags.width, 0x4);
    });
    // 0x10 refuses method C. An empty method passes the same label, so the check needs a method
    // before it can refuse one.
    no_chemigation = make_label("FX-NOCHEM", "Borvane 2EC", {corn}, [](buf_block* label) {
      field::fld_put_num(label, rr::label::flags.field, rr::label::flags.width, 0x10);
    });
    // A start without an end closes no window: 08/15/2026 passes this label without a question,
    // while SX-S18, which has both dates, asks for the same day.
    opens = make_label("FX-OPENS", "Skelvex 80WP", {corn}, [](buf_block* label) {
      field::fld_put_num(label, rr::label::s18_start.field, rr::label::s18_start.width,
                         text::text_to_date("05/01/2026"));
    });
    error::take_transcript();
  }
  // Line 1 as a fresh line: nothing in it.
  void fresh_line(int line = 1) {
    // Text and number are both emptied for each prompt. A chemical left in ch by a passing case
    // would break the next refusal, which expects ch to be empty. The prompts am, di and ad are
    // not in the list because the loop over the cases writes them anew each time.
    for (const slot s : {la, ch, pe, ra, au, tq, cu, uc}) {
      put(s, "", line);
      field::fld_put_num(0, prompt(s), line, 0);
    }
  }
  dma no_ground = 0, no_chemigation = 0, opens = 0;
};

// Expected messages are written as the kind, the flags in hexadecimal and the text, with \xFE
// between the rows of a box. A question also carries the scripted answer at its end, as " -> Y" or
// " -> N".
constexpr std::string_view expired = "box 1000C20 This label has expired\xFEIt can't be used.";
std::string not_allowed(std::string_view label) {
  return text::join(
      "box 1000C30 Application method is not allowed\xFE"
      "for label ",
      label);
}
constexpr std::string_view dilution_low =
    "box 1000C30 {{a0}}{WARNING:}{{a=}}\xFELabel PD-CORN requires dilution at a\xFErate of 15.00 "
    "gallons per acre.";
// The date offered is the day after the interval has run out: 05/25/2026 plus 14 days is
// 06/08/2026, so the text says 06/09/2026. An application on 06/09/2026 itself passes without a
// question.
constexpr std::string_view applied_question =
    "ask 1000C00 This label was applied to this crop on 05/25/2026. The\xFEminimum interval for "
    "this label is 14 days. This\xFErecommendation should not be applied until 06/09/2026.\xFE"
    "Apply anyway";
// Asked when the earlier use has an application date but no completion date. The arithmetic is the
// same as for a completed use, so both questions end on 06/09/2026 and differ in their opening
// words.
constexpr std::string_view dated_question =
    "ask 1000C00 A recommendation dated 05/25/2026 uses this label. It\xFE"
    "doesn't show a 'date completed'. The minimum interval\xFE"
    "for this label is 14 days. This recommendation should\xFEnot be applied until 06/09/2026. "
    "Apply anyway";
constexpr std::string_view window_question =
    "ask 1000C00 This label has a section 18 restriction\xFE"
    "beginning on 05/01/2026 and ending on 07/31/2026.\xFEUse it anyway ";

// Each case sets the line up, leaves the label prompt and compares the messages, the cursor, the
// refusal mark and the quantities. A question answered N counts as a refusal, and one answered Y
// lets the label pass although the message was shown.
TEST_F(LabelCheck, EachCheckRefusesWithItsMessageAndTheCursorStays) {
  struct label_case {
    const char* trace;
    const char* label;
    const char* method;
    const char* dilution;
    const char* applied;
    // A null pointer means that no question is expected, and then no answer is scripted.
    const char* answer;  // to the question, if one comes
    std::vector<std::string> messages;
    bool refused;
  };
  const std::string yes = " -> Y", no = " -> N";
  const std::vector<label_case> cases{
      {"expired", "BV-CORN-OLD", "G", "20", "06/15/2026", nullptr, {std::string(expired)}, true},
      {"0x8 refuses A",
       "PD-CORN",
       "A",
       "20",
       "06/15/2026",
       nullptr,
       {not_allowed("PD-CORN")},
       true},
      {"0x8 refuses H",
       "PD-CORN",
       "h",
       "20",
       "06/15/2026",
       nullptr,
       {not_allowed("PD-CORN")},
       true},
      {"0x8 passes G", "PD-CORN", "G", "20", "06/15/2026", nullptr, {}, false},
      {"0x8 passes C", "PD-CORN", "C", "", "06/15/2026", nullptr, {}, false},
      {"0x4 refuses G",
       "FX-NOGROUND",
       "G",
       "20",
       "06/15/2026",
       nullptr,
       {not_allowed("FX-NOGROUND")},
       true},
      {"0x4 passes A", "FX-NOGROUND", "A", "20", "06/15/2026", nullptr, {}, false},
      {"0x10 refuses C",
       "FX-NOCHEM",
       "C",
       "20",
       "06/15/2026",
       nullptr,
       {not_allowed("FX-NOCHEM")},
       true},
      {"an empty method passes", "FX-NOCHEM", "", "20", "06/15/2026", nullptr, {}, false},
      {"0x20 any plant", "SX-S18", "G", "20", "06/15/2026", nullptr, {}, false},
      {"plant not listed",
       "PD-SOY",
       "G",
       "20",
       "06/15/2026",
       nullptr,
       {"box 1000C00 Label PD-SOY is not listed for Field Corn, Hybrid 101"},
       true},
      {"dilution 12 below 15.00",
       "PD-CORN",
       "G",
       "  12",
       "06/15/2026",
       nullptr,
       {std::string(dilution_low)},
       true},
      {"dilution 15 passes", "PD-CORN", "G", "15", "06/15/2026", nullptr, {}, false},
      {"C skips the dilution", "PD-CORN", "C", "12", "06/15/2026", nullptr, {}, false},
      {"interval, no",
       "BV-CORN",
       "G",
       "20",
       "06/01/2026",
       "N",
       {std::string(applied_question) + no},
       true},
      {"interval, yes",
       "BV-CORN",
       "G",
       "20",
       "06/01/2026",
       "Y",
       {std::string(applied_question) + yes},
       false},
      {"the walk ends at the cut-off", "BV-CORN", "G", "20", "06/09/2026", nullptr, {}, false},
      {"section 18 after the window, no",
       "SX-S18",
       "G",
       "20",
       "08/15/2026",
       "N",
       {std::string(window_question) + no},
       true},
      {"section 18 before the window, yes",
       "SX-S18",
       "G",
       "20",
       "04/30/2026",
       "Y",
       {std::string(window_question) + yes},
       false},
      {"only a start, after it", "FX-OPENS", "G", "20", "08/15/2026", nullptr, {}, false},
  };
  // The cases share one screen and one task, so each pass has to begin with fresh_line() and end
  // by dropping the scripts and lists it did not use up.
  for (const label_case& each : cases) {
    SCOPED_TRACE(each.trace);
    fresh_line();
    put(ra, "1500");
    put(tq, "15000");
    put(am, each.method);
    put(di, each.dilution);
    put(ad, text::date_to_digits8(text::text_to_date(each.applied)));
    // The answer has to be scripted before leave(), since the question comes up while the label
    // handler runs.
    if (each.answer) error::script_answer("", each.answer);
    // PD-CORN has no pest of its own and opens the pest list when it passes. The pick is scripted
    // for every case, also where no list opens, and clear_picks() below removes one that was not
    // used.
    dbselect::script_pick({dbselect::pick_kind::none});  // the pest list of a label without one
    leave(la, each.label, label);
    EXPECT_EQ(shown(), each.messages);
    // The link is set even when the label is refused. A linked line can therefore still be a bad
    // one, and label_refused is what tells the two apart.
    EXPECT_EQ(link(la), label_of(each.label));
    EXPECT_EQ(has_flag(task, goto_prompt), each.refused);
    EXPECT_EQ(block().label_refused[1], each.refused ? 1 : 0);
    // A refusal of the method or the plant empties the quantities; the others leave them.
    const bool emptied = each.refused && (each.messages[0].find("method") != std::string::npos ||
                                          each.messages[0].find("listed") != std::string::npos);
    // Testing each.refused first matters: a passing case may have no messages, and messages[0]
    // must not be read then. An expired label, a low dilution or a question answered N keeps 1500
    // and 15000 on the line.
    EXPECT_EQ(text(ra), emptied ? "" : "1500");
    EXPECT_EQ(text(tq), emptied ? "" : "15000");
    EXPECT_EQ(text(ch).empty(), each.refused);
    dbselect::clear_picks();
    dbselect::take_pick_lists();
    error::clear_script();
  }
}

// With an application on 06/01/2026 the 14 days are not over for a use on 05/25/2026. The three
// runs change which earlier use counts and then which date of this recommendation is measured.
TEST_F(LabelCheck, TheIntervalWalk) {
  const dma bv_corn = label_of("BV-CORN");
  put(ad, "06012026");
  // An entry that does not read is passed over; an older use of the label without a completion
  // date asks the second question, naming its application date.
  const dma undated = add_recommendation({{bv_corn, "1000"}}, 0, "05/25/2026");
  const dma gone = add_recommendation({{bv_corn, "1000"}}, 0, "05/30/2026");
  // The record is read, deleted and then freed here, as the buffer still belongs to the test after
  // rcdel(). Had the deleted use counted, the question would name 05/30/2026 instead of
  // 05/25/2026.
  buf_block* const held = record::rcredl(db, gone);
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(record::rcdel(db, held));
  basecore::buf_free(held);
  error::script_answer("", "N");
  leave(la, "BV-CORN", label);
  EXPECT_EQ(shown(), std::vector<std::string>{std::string(dated_question) + " -> N"});
  EXPECT_TRUE(has_flag(task, goto_prompt));

  // The recommendation on the screen is not its own earlier use; a completion date counts first.
  block().current_address = undated;
  // The undated use is now the recommendation on the screen and is passed over, so the walk
  // reaches the completed use of 05/25/2026 and asks the first question.
  error::script_answer("", "N");
  leave(la, "BV-CORN", label);
  EXPECT_EQ(shown(), std::vector<std::string>{std::string(applied_question) + " -> N"});
  // Back to no current recommendation, so both earlier uses count again and the silence of the
  // last run comes from the date alone.
  block().current_address = 0;

  // The completion date wins over the application date as the recommendation's own date.
  put(cd, "06202026");
  // Measured from 06/20/2026 the interval is over, since it ended on 06/08/2026. The application
  // date of 06/01/2026 is still on the screen and would have brought a question.
  leave(la, "BV-CORN", label);
  EXPECT_EQ(shown(), std::vector<std::string>{});
  EXPECT_FALSE(has_flag(task, goto_prompt));
}

TEST_F(LabelCheck, APassingLabelFillsTheLine) {
  put(pe, "Waterhemp", 2);
  // Waterhemp is already on the line, and the pest named by the label replaces both its text and
  // its link.
  leave(la, "BV-CORN", label, 2);
  EXPECT_EQ(shown(), std::vector<std::string>{});
  EXPECT_TRUE(dbselect::take_pick_lists().empty());  // the label names its pest
  EXPECT_EQ(text(pe, 2), "European Corn Borer");
  EXPECT_EQ(link(pe, 2), find("PEST", "European Corn Borer"));
  EXPECT_EQ(text(ch, 2), "Borvane 2EC");
  EXPECT_EQ(link(ch, 2), chemical("Borvane 2EC"));
  EXPECT_EQ(text(au, 2), "Pints");
  EXPECT_EQ(text(cu, 2), "Gallons");
  EXPECT_EQ(text(uc, 2), "9600");
  EXPECT_EQ(text(cc), "0");  // the cost is kept: nothing has a quantity yet
  EXPECT_FALSE(has_flag(task, goto_prompt));

  // Without a pest of its own the label asks for one from the pest list.
  dbselect::script_pick({dbselect::pick_kind::text, 0, "Waterhemp"});
  leave(la, "PD-CORN", label, 3);
  const auto lists = dbselect::take_pick_lists();
  // An assertion that ends the test, because the lines after it read lists[0].
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].titles, std::vector<std::string>{"Pest"});
  EXPECT_EQ(lists[0].rows.size(), 3u);
  EXPECT_EQ(text(pe, 3), "Waterhemp");
  EXPECT_EQ(link(pe, 3), find("PEST", "Waterhemp"));
  EXPECT_EQ(text(au, 3), "Quarts");
  EXPECT_EQ(text(uc, 3), "3250");

  // The list closed without a pick leaves the line without a pest.
  dbselect::script_pick({dbselect::pick_kind::none});
  leave(la, "PD-CORN", label, 3);
  EXPECT_EQ(link(pe, 3), 0);
}

// The chemical in the message is the one in ch, left there by the label before: PD-SOY is a
// Pradolin 41 label, yet Borvane 2EC is named after BV-CORN has passed.
TEST_F(LabelCheck, TheMessagesNameTheChemicalOnTheLine) {
  leave(la, "BV-CORN", label);
  shown();
  leave(la, "PD-SOY", label);
  EXPECT_EQ(shown(),
            std::vector<std::string>{
                "box 1000C00 Label PD-SOY - Borvane 2EC is not listed for Field Corn, Hybrid 101"});
  // A label typed over a line without its text in LA yet names the text typed.
  put(la, "", 2);
  // The handler is called directly with la empty, so the typed text exists in task.input_text
  // alone.
  task.cur_line = 2;
  text::copy_text(task.input_text, sizeof task.input_text, "PD-SOY");
  task.cur_prompt = prompt(la);
  advisory::label();
  EXPECT_EQ(shown(), std::vector<std::string>{
                         "box 1000C00 Label PD-SOY is not listed for Field Corn, Hybrid 101"});
}

TEST_F(LabelCheck, SkippedExitsAndLinesBeyondTheLimit) {
  // The label is an expired one on purpose. If an exit were not skipped, the check would set the
  // link and show its box, and both expectations would fail.
  for (const auto& [exit, key] :
       {std::pair<uint16_t, uint16_t>{3, 13}, {6, 27}, {9, 0}, {17, 0}, {14, 312}, {14, 314}}) {
    SCOPED_TRACE(exit);
    leave(la, "BV-CORN-OLD", label, 1, exit, key);
    EXPECT_EQ(link(la), 0);
    EXPECT_EQ(shown(), std::vector<std::string>{});
  }
  task.cur_line = 22;
  task.exit_code = 1;
  text::copy_text(task.input_text, sizeof task.input_text, "BV-CORN");
  advisory::label();
  EXPECT_EQ(shown(),
            std::vector<std::string>{"box 800 A recommendation holds at most 21 chemical lines"});
  EXPECT_TRUE(has_flag(task, goto_prompt));
  EXPECT_EQ(text(ch, 22), "");
}

TEST_F(LabelCheck, ALabelWithoutItsChemicalLeavesTheLineAsTyped) {
  // The callback sets the chemical link to 0 after the label was given Borvane 2EC. The line keeps
  // its rate of 1500 but is marked as refused.
  make_label("FX-GONE", "Borvane 2EC", {corn},
             [](buf_block* label) { field::fld_put_num(label, rr::label::chem_link, 1, 0); });
  put(ra, "1500");
  leave(la, "FX-GONE", label);
  EXPECT_EQ(shown(),
            std::vector<std::string>{"box 800 Label FX-GONE names a chemical that is not on file"});
  EXPECT_EQ(text(ch), "");
  EXPECT_EQ(text(ra), "1500");
  EXPECT_EQ(block().label_refused[1], 1);
}

TEST_F(LabelCheck, FilingRefusesAMarkedLineAndALineWithoutItsLabel) {
  leave(la, "BV-CORN", label, 1);
  leave(la, "BV-CORN-OLD", label, 2);
  shown();
  auto refusal = first_unfiled_line(block());
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(refusal->line, 2);
  EXPECT_EQ(refusal->flags, 0x400u);
  EXPECT_EQ(refusal->text, "?Line 2: label BV-CORN-OLD was refused");

  // The label put right passes; a label that is not on file leaves text without a link.
  leave(la, "PD-CORN", label, 2);
  // PD-CORN names no pest and opens the pest list; the list is taken away here because this test
  // does not look at it.
  dbselect::take_pick_lists();
  EXPECT_FALSE(first_unfiled_line(block()).has_value());
  leave(la, "NO-SUCH", label, 3);
  refusal = first_unfiled_line(block());
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(refusal->line, 3);
  EXPECT_EQ(refusal->text, "?Line 3 has no label on file");
  shown();

  // An emptied line is free again; a line that passed stays passed.
  leave(la, "BV-CORN-OLD", label, 3);
  shown();
  EXPECT_TRUE(first_unfiled_line(block()).has_value());
  // Leaving the prompt empty has to clear the mark as well as the text, or a blank line would go
  // on blocking the filing.
  leave(la, "", label, 3);
  EXPECT_FALSE(first_unfiled_line(block()).has_value());
  EXPECT_EQ(block().label_refused[1], 0);
  EXPECT_EQ(block().label_refused[2], 0);

  // A new recommendation forgets the marks.
  leave(la, "BV-CORN-OLD", label, 4);
  shown();
  new_recommendation(task);
  EXPECT_EQ(block().label_refused[4], 0);
}

TEST_F(LabelCheck, TheLabelLookups) {
  const auto rows_of = [](const dbselect::shown_list& list) {
    std::vector<std::string> printed;
    for (const dbselect::pick_row& row : list.rows) {
      std::string line;
      // An empty text still gets its separator, so a row without a status ends in " | ", as in
      // "BV-CORN | Borvane 2EC | ".
      for (const std::string& text : row.texts) line += (line.empty() ? "" : " | ") + text;
      printed.push_back(line);
    }
    return printed;
  };
  const auto type = [&](std::string_view typed) {
    text::copy_text(task.input_text, sizeof task.input_text, typed);
    task.last_key = 13;
    task.exit_code = 0;
  };
  type("*");
  // Rows are counted from 1: this picks BV-CORN, the first row of the list.
  dbselect::script_pick({dbselect::pick_kind::row, 1});
  EXPECT_EQ(advisorlook::pick_label(0x2000, corn), label_of("BV-CORN"));
  auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].titles, (std::vector<std::string>{"Label", "Chemical", "Status"}));
  // PD-SOY is absent because the list is limited to labels for corn, while SX-S18 is there through
  // its flag for any plant. An expired label stays in the list with its status.
  EXPECT_EQ(
      rows_of(lists[0]),
      (std::vector<std::string>{"BV-CORN | Borvane 2EC | ", "BV-CORN-OLD | Borvane 2EC | expired",
                                "FX-NOCHEM | Borvane 2EC | ", "FX-NOGROUND | Borvane 2EC | ",
                                "FX-OPENS | Skelvex 80WP | ", "PD-CORN | Pradolin 41 | ",
                                "SX-S18 | Skelvex 80WP | "}));
  // The ? stands for one character and the * for any run of them. Plant 0 lifts the limit to one
  // plant, which brings PD-SOY in beside PD-CORN.
  type("P?-*");
  dbselect::script_pick({dbselect::pick_kind::none});
  EXPECT_EQ(advisorlook::pick_label(0x2000, 0), 0);
  lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(rows_of(lists[0]),
            (std::vector<std::string>{"PD-CORN | Pradolin 41 | ", "PD-SOY | Pradolin 41 | "}));
  EXPECT_TRUE(has_flag(task, goto_prompt));

  // Typed whole, a label of another plant is found: the handler refuses it.
  type("pd-soy");
  // Case does not matter for a typed label, and the plant limits the list but not this direct
  // look-up.
  EXPECT_EQ(advisorlook::pick_label(0x2000, corn), label_of("PD-SOY"));
  type("NOPE");
  EXPECT_EQ(advisorlook::pick_label(0x2000, corn), 0);
  EXPECT_EQ(shown(), std::vector<std::string>{"show 800 Label NOPE not found"});

  // While a line is checked again nothing opens and nothing is said.
  const flag_scope quiet(task, advisorlook::quiet_pick);
  for (const char* typed : {"*", "NOPE"}) {
    type(typed);
    EXPECT_EQ(advisorlook::pick_label(0x2000, corn), 0);
  }
  type("BV-CORN");
  EXPECT_EQ(advisorlook::pick_label(0x2000, corn), label_of("BV-CORN"));
  EXPECT_TRUE(dbselect::take_pick_lists().empty());
  EXPECT_EQ(shown(), std::vector<std::string>{});
}

}  // namespace
