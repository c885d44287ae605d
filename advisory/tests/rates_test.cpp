// Rates and total quantities of a chemical line, each from the other; the label's maximum, whole
// containers, the season limits, the chemical cost per acre, and the recheck of every line.
#include <gtest/gtest.h>

#include <cstring>

#include "advisory/line_values.h"
#include "advisory/tests/chemical_line_fixture.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "platform/advisorlook/advisorlook.h"
#include "platform/dbselect/pick_list.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/records.h"

using namespace advisory;

namespace {

namespace rr = recommendation_records;

// Exit codes a test sets before an exit runs. Several tests expect enter_exit back in
// task.exit_code after Tab or page down, so the routine has consumed the key.
constexpr uint16_t enter_exit = 1, tab_exit = 4, page_down_exit = 9;

// The transcript form of the question, to which a test adds " -> N" or " -> Y". The literal breaks
// after \xFE because the next letter, a, is a hex digit and would otherwise be read as part of the
// escape.
constexpr std::string_view applications_question =
    "ask C20 This application would exceed the maximum\xFE"
    "applications allowed per season for this label.\xFE"
    "Apply anyway ";
constexpr std::string_view material_question =
    "ask C20 This application would exceed the maximum\xFEmaterial allowed per season for this "
    "label.\xFE"
    "Apply anyway ";

// A header_value carries its field number and its byte width together, so a caller cannot store a
// value at the wrong width.
void put_header(buf_block* record, rr::header_value value, int64_t number) {
  field::fld_put_num(record, value.field, value.width, number);
}

// Every test starts with an empty transcript and with the label FX-PLAIN on file. shown() hands
// over the messages and empties the list, so said() and panels() each use up what the last exit
// produced; only one of them can be asked per exit.
struct Rates : chemical_lines {
  void SetUp() override {
    chemical_lines::SetUp();
    // FX-PLAIN lists no plants and relies on the every_plant flag to fit the crop. It has neither
    // rate rows nor a maximum, so a rate typed under it is not limited.
    plain = make_label("FX-PLAIN", "Skelvex 80WP", {}, [](buf_block* label) {
      put_header(label, rr::label::flags, rr::label::every_plant);
    });
    error::take_transcript();
  }
  std::string containers() const {
    // The text is bounded by strnlen, because a list that fills the whole container_text buffer
    // need not end in a zero byte.
    const auto* held = reinterpret_cast<const char*>(block().container_text->data);
    return std::string(held, strnlen(held, container_text_size));
  }
  // The messages but the label panel's.
  std::vector<std::string> said() {
    std::vector<std::string> kept;
    for (std::string& each : shown()) {
      if (each.find("Label Information:") == std::string::npos) kept.push_back(std::move(each));
    }
    return kept;
  }
  size_t panels() {
    size_t count = 0;
    for (const std::string& each : shown()) count += each.find("Label Information:") != each.npos;
    return count;
  }
  dma plain = 0;
};

// Quantities and acres are in thousandths, coverage in hundredths of a percent: 40 acres at a rate
// of 2.000, with a unit factor of 1, give 80.000.
TEST_F(Rates, ARateGivesTheTotalAndTheTotalTheRate) {
  put(na, "40000");
  leave(la, "FX-PLAIN", label);
  leave(ra, "2000", rate);
  EXPECT_EQ(text(ra), "2000");
  EXPECT_EQ(text(tq), "80000");
  EXPECT_EQ(text(cv), "10000");  // an empty coverage is full coverage
  EXPECT_EQ(task.exit_code, enter_exit);
  // Emptied first, so that the 2000 expected below can only come from the total.
  put(ra, "");
  leave(tq, "80000", total_qty);
  EXPECT_EQ(text(ra), "2000");
  // Half coverage and an acres adjustment.
  put(cv, "5000");
  // Acres are adjusted before coverage is applied: (40 + 10) x 0.5 = 25 acres, and 25 x 2.000 =
  // 50.000. Adjusting after coverage would give 30 acres and a total of 60000.
  put(aa, "10000");
  leave(ra, "2000", rate);
  EXPECT_EQ(text(tq), "50000");
  leave(tq, "50000", total_qty);
  EXPECT_EQ(text(ra), "2000");
  leave(tq, "33333", total_qty);
  EXPECT_EQ(text(ra), "1333");  // 1333.32 rounded
  shown();
}

TEST_F(Rates, TheRateIsLimitedToTheLabelsMaximum) {
  // The maximum of 3000 lies above the highest rate row, so the cases can tell which of the two
  // limits the rate. 2500 is kept and 3500 becomes 3000: a maximum in the header goes before the
  // rows.
  const dma capped = make_label("FX-CAPPED", "Skelvex 80WP", {corn}, [](buf_block* label) {
    field::fld_put(label, rr::label::rates, 1, "1000");
    field::fld_put(label, rr::label::rates, 2, "2000");
    put_header(label, rr::label::max_rate, 3000);
  });
  ASSERT_NE(capped, 0);
  struct rate_case {
    const char* label;
    const char* typed;
    const char* kept;
  };
  const rate_case cases[] = {
      {"PD-CORN", "2500", "2000"},  {"PD-CORN", "2000", "2000"},   {"PD-CORN", "1999", "1999"},
      {"FX-PLAIN", "2500", "2500"}, {"FX-CAPPED", "2500", "2500"}, {"FX-CAPPED", "3500", "3000"},
      {"FX-CAPPED", "-5", "3000"},  // below 0 is above every maximum, compared unsigned
  };
  for (const rate_case& each : cases) {
    SCOPED_TRACE(text::join(each.label, " ", each.typed));
    // Entering a label may open the pest list, which is answered here with no choice. The answers
    // are cleared at the end of each case, so an unused one cannot reach the next.
    dbselect::script_pick({dbselect::pick_kind::none});
    leave(la, each.label, label);
    leave(ra, each.typed, rate);
    EXPECT_EQ(text(ra), each.kept);
    dbselect::clear_picks();
    shown();
  }
  // A total whose rate is above the maximum goes through the rate, which limits it.
  leave(la, "PD-CORN", label);
  // The typed total is replaced along with the rate: 80 acres at the permitted 2 quarts are 160
  // quarts, or 40 gallons, hence 40000.
  leave(tq, "160000", total_qty);  // 80 acres at 8 quarts: 4 gallons the acre
  EXPECT_EQ(text(ra), "2000");
  EXPECT_EQ(text(tq), "40000");
  dbselect::take_pick_lists();
  shown();
}

TEST_F(Rates, ContainersRequired) {
  leave(la, "BV-CORN", label);
  unique_buf label_record, chem;
  const uint16_t last = load_line_label(task, block(), label_record, chem);
  // The return value is the index of the last size, not the number of sizes: BV-CORN has two, 2.5
  // and 10 gallons, and a 0 follows them in the block.
  ASSERT_EQ(last, 1);
  EXPECT_EQ(block().container_sizes[0], 250);
  EXPECT_EQ(block().container_sizes[1], 1000);
  EXPECT_EQ(block().container_sizes[2], 0);
  struct container_case {
    std::vector<int64_t> sizes;
    int64_t total, held;
    std::string listed;
  };
  const std::string head = "{{x260}}Containers required:    \xFE";
  // One line of the list, count first and then the size. The sizes are listed from the smallest
  // up, although the counting begins with the largest.
  const auto item = [](int count, std::string_view size) {
    return text::join("{{x260,a0}}{", count, "}{{a=}} - {{r320}}", size, "{{z}} Gallons\xFE");
  };
  // Sizes are in hundredths and totals in thousandths. Each size from the largest down takes as
  // many whole containers as fit, and a rest is dropped: 125 gallons are 2 x 50 and 2 x 10,
  // holding 120. A total too small for a single container still gets one of the smallest, so 5
  // gallons become 10.
  const container_case cases[] = {
      {{1000}, 255000, 250000, head + item(25, "10")},
      {{1000}, 5000, 10000, head + item(1, "10")},
      {{1000, 5000}, 125000, 120000, head + item(2, "10") + item(2, "50")},
      {{250, 3000}, 38000, 37500, head + item(3, "2.5") + item(1, "30")},
      {{125, 250, 500, 1000, 2000, 3000, 4000, 5000, 10000},
       1234567,
       1233750,
       head + item(1, "1.25") + item(1, "2.5") + item(1, "30") + item(12, "100")},
  };
  for (const container_case& each : cases) {
    SCOPED_TRACE(each.total);
    std::vector<int64_t> sizes = each.sizes;
    // The sizes end with a 0 as they do in the block, while the index passed on is that of the
    // last real size, so the added 0 is not counted in it.
    sizes.push_back(0);
    EXPECT_EQ(containers_required(block(), each.total, sizes.data(),
                                  static_cast<uint16_t>(each.sizes.size() - 1), chem.get()),
              each.held);
    EXPECT_EQ(containers(), each.listed);
  }
  // A total of any size is counted at once.
  const int64_t sizes[] = {1, 0};
  // A size of 0.01 is 10 in the scale of the total, so this needs 9 x 10^17 containers. Counting
  // them one at a time would not finish, and scaling the total up first would overflow 64 bits.
  EXPECT_EQ(containers_required(block(), 9'000'000'000'000'000'000, sizes, 0, chem.get()),
            9'000'000'000'000'000'000);
  EXPECT_EQ(container_size_text(250), "{{r320}}2.5{{z}}");
  // Of more than nine sizes the first nine count; a size that is no number ends them.
  change(chemical("Borvane 2EC"), [](buf_block* record) {
    for (int k = 1; k <= 10; ++k)
      field::fld_put(record, rr::chem::container_sizes, k, std::to_string(k * 100));
  });
  // Ten sizes are stored but the last index is 8, which leaves place 9 for the closing 0.
  EXPECT_EQ(load_line_label(task, block(), label_record, chem), 8);
  EXPECT_EQ(block().container_sizes[8], 900);
  EXPECT_EQ(block().container_sizes[9], 0);
  change(chemical("Borvane 2EC"),
         [](buf_block* record) { field::fld_put(record, rr::chem::container_sizes, 3, "-5"); });
  // With -5 in the third place only 100 and 200 are left, so the last index is 1 even though
  // further sizes follow on the record.
  EXPECT_EQ(load_line_label(task, block(), label_record, chem), 1);
  change(chemical("Borvane 2EC"),
         [](buf_block* record) { field::fld_put(record, rr::chem::container_sizes, 1, ""); });
  EXPECT_EQ(load_line_label(task, block(), label_record, chem), 0);
  EXPECT_EQ(block().container_sizes[0], 100);  // none: one size of 1.00
  EXPECT_EQ(container_size_text(123456), "{{r320}}1,234.56{{z}}");
}

TEST_F(Rates, EraseContainersReleasesTheDisplayObjects) {
  struct erase_case {
    uint16_t flags;
    bool first, second;  // released
  };
  // Bit 0x8 releases the first object, and either 0x1 or 0x4 releases the second. With no bit set
  // both stay.
  const erase_case cases[] = {{0x1, false, true}, {0x9, true, true}, {0x4, false, true},
                              {0x8, true, false}, {0xC, true, true}, {0x0, false, false}};
  for (const erase_case& each : cases) {
    SCOPED_TRACE(each.flags);
    for (size_t k = 0; k < 2; ++k) {
      block().display_objects[k] = basecore::object_op(basecore::make_area, nullptr, 1, 1, 10, 10);
      ASSERT_NE(block().display_objects[k], nullptr);
    }
    // The pointers are copied before the call because erase_containers() sets a released entry to
    // null. An object that was not released is removed through its copy, so no case leaves one
    // behind for the next.
    buf_block* const kept[2] = {block().display_objects[0], block().display_objects[1]};
    block().display_flags = each.flags;
    erase_containers();
    EXPECT_EQ(block().display_objects[0] == nullptr, each.first);
    EXPECT_EQ(block().display_objects[1] == nullptr, each.second);
    EXPECT_EQ(block().display_flags, 0);
    for (size_t k = 0; k < 2; ++k) {
      if (block().display_objects[k]) basecore::object_op(basecore::remove_area, kept[k]);
      block().display_objects[k] = nullptr;
    }
  }
}

TEST_F(Rates, WholeContainersOnTab) {
  leave(la, "BV-CORN", label);
  leave(ra, "1500", rate);
  EXPECT_EQ(text(tq), "15000");
  // Cost per acre is total times unit cost over acres: 15000 x 9600 / 80000 = 1800.
  EXPECT_EQ(text(cc), "1800");
  shown();
  dbselect::script_pick({dbselect::pick_kind::none});
  leave(la, "PD-CORN", label, 2);
  // At 1.900 the line needs 38 gallons. Tab cuts this to one 30 and three 2.5 gallon containers,
  // 37.5 in all, and the rate is worked back from that: 37.5 x 4 / 80 = 1.875.
  leave(ra, "1900", rate, 2, tab_exit);
  EXPECT_EQ(text(tq, 2), "37500");
  EXPECT_EQ(text(ra, 2), "1875");
  EXPECT_EQ(text(po), "Y");
  EXPECT_EQ(text(cc), "3323");  // 265,875,000 / 80,000 = 3323.4
  EXPECT_EQ(task.exit_code, enter_exit);
  const std::vector<std::string> messages = shown();
  ASSERT_EQ(messages.size(), 1u);
  // The container list is set beside the label details, one of its lines at the end of each panel
  // line, so the two texts appear interleaved in the message.
  EXPECT_NE(messages[0].find("Chemical: Pradolin 41{{x260}}Containers required:    "
                             "\xFEReentry to field: 4 Days{{x260,a0}}{3}{{a=}} - {{r320}}2.5{{z}} "
                             "Gallons\xFE"
                             "Days to harvest: 45   Days to pasture: 14{{x260,a0}}{1}{{a=}} - "
                             "{{r320}}30{{z}} Gallons\xFE"
                             "Restricted material: NO"),
            std::string::npos)
      << messages[0];
  // The containers of the line go with the next quantity typed.
  leave(tq, "37500", total_qty, 2);
  EXPECT_EQ(containers(), "");
}

TEST_F(Rates, ExitNineTakesTheRateAsTyped) {
  const dma once = make_label("FX-ONCE", "Skelvex 80WP", {corn}, [](buf_block* label) {
    put_header(label, rr::label::season_applications, 1);
    field::fld_put(label, rr::label::rates, 1, "2000");
  });
  // This uses up the single application the label allows, so any further one is over the limit.
  add_recommendation({{once, "1000"}});
  leave(la, "FX-ONCE", label);
  leave(ra, "2503", rate, 1, page_down_exit);
  EXPECT_EQ(said(), std::vector<std::string>{});  // no season question
  EXPECT_EQ(text(ra), "2000");                    // but the maximum holds
  EXPECT_EQ(text(tq), "160000");
  EXPECT_EQ(task.exit_code, enter_exit);
  // The same line left with Enter does ask. No answer was scripted, and the transcript then
  // records N.
  leave(ra, "1000", rate);
  EXPECT_EQ(said(), std::vector<std::string>{std::string(applications_question) + " -> N"});
}

TEST_F(Rates, TheSeasonLimits) {
  const dma ten = make_label("FX-TEN", "Skelvex 80WP", {corn}, [](buf_block* label) {
    put_header(label, rr::label::season_applications, 10);
  });
  const auto lines = [&](int count) {
    return std::vector<std::pair<dma, std::string>>(static_cast<size_t>(count), {ten, "500"});
  };
  // Six and three entries make nine, so the line being typed is the tenth and just reaches the
  // limit. The handle of the six is kept, because they are left out of the totals further down.
  const dma six = add_recommendation(lines(6));
  add_recommendation(lines(3));
  leave(la, "FX-TEN", label);
  leave(ra, "1000", rate);
  EXPECT_EQ(said(), std::vector<std::string>{});  // the tenth application
  EXPECT_EQ(text(tq), "80000");

  // The eleventh asks; no keeps the line as it was and sends the cursor to the label.
  const dma gone = add_recommendation(lines(1));
  // The entry is deleted directly, so whatever leads the count to it still does. It has to be
  // skipped without ending the count, or the entry added next would be missed and no question
  // would come.
  buf_block* const held = record::rcredl(db, gone);
  EXPECT_TRUE(record::rcdel(db, held));  // an entry that does not read is passed over
  basecore::buf_free(held);
  add_recommendation(lines(1));
  error::script_answer("applications", "N");
  leave(ra, "1200", rate);
  EXPECT_EQ(said(), std::vector<std::string>{std::string(applications_question) + " -> N"});
  EXPECT_EQ(text(ra), "1200");  // as typed: nothing written
  EXPECT_EQ(text(tq), "80000");
  EXPECT_EQ(task.cur_prompt, prompt(la));
  EXPECT_TRUE(has_flag(task, goto_prompt));
  EXPECT_TRUE(block().state_flags & state::rate_refused);
  // The next panel says so.
  leave(tq, "90000", total_qty);
  // The total's exit does not repeat the season question: the panel is the single message, and it
  // carries the refusal in place of the usual label details.
  const std::vector<std::string> messages = shown();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "box 100C00 {{a0,c=blue}}Label Information:{{a=,c=}}\xFE"
            "Chemical: Skelvex 80WP\xFEThis application would be over\xFElegal limits for this "
            "chemical.");

  // Yes applies it; a recommendation left out of the totals does not count.
  error::script_answer("applications", "Y");
  leave(ra, "1200", rate);
  EXPECT_EQ(said(), std::vector<std::string>{std::string(applications_question) + " -> Y"});
  EXPECT_EQ(text(tq), "96000");
  // Leaving out the recommendation with six lines brings the count to four, five with this line,
  // which is well under ten.
  change(six, [](buf_block* record) {
    put_header(record, rr::recommendation::flags, rr::recommendation::left_out_of_totals);
  });
  leave(ra, "1200", rate);
  EXPECT_EQ(said(), std::vector<std::string>{});
}

TEST_F(Rates, TheSeasonMaterial) {
  // Borvane is a liquid without a density: 4.00 over its unit factor of 8, a factor of 0.5.
  const dma material = make_label("FX-MATERIAL", "Borvane 2EC", {corn}, [](buf_block* label) {
    put_header(label, rr::label::season_material, 200);  // 2,000, at the factor 1,000
  });
  ASSERT_NE(material, 0);
  struct material_case {
    const char* trace;
    const char* rate;
    uint32_t flags_1001;  // of recommendation 1001 (BV-CORN at 1,500: 750 used)
    int64_t bv_material;  // BV-CORN's own limit
    bool asked;
  };
  // Material is rate times factor, and the limit of 2.00 is likewise worth 1,000. Rate 500 adds
  // 250 to the 750 used and reaches 1,000 exactly, which is allowed; rate 1000 makes 1,250 and
  // asks. With BV-CORN at 50 the limit drops to 250, so 200 + 750 is over.
  const material_case cases[] = {
      {"500 + 750 within 1,000", "500", 0, 0, false},
      {"1,000: 500 + 750", "1000", 0, 0, true},
      {"1001 left out", "1000", 0x1, 0, false},
      {"2,100 alone", "2100", 0x1, 0, true},
      {"BV-CORN's smaller limit", "400", 0, 50, true},
      {"a larger one does not count", "400", 0, 5000, false},
  };
  const dma recommendation = find("ADVISORY", "1001");
  for (const material_case& each : cases) {
    SCOPED_TRACE(each.trace);
    change(recommendation, [&](buf_block* record) {
      put_header(record, rr::recommendation::flags, each.flags_1001);
    });
    change(label_of("BV-CORN"), [&](buf_block* record) {
      put_header(record, rr::label::season_material, each.bv_material);
    });
    leave(la, "FX-MATERIAL", label);
    error::script_answer("material", "N");
    leave(ra, each.rate, rate);
    EXPECT_EQ(said(), each.asked
                          ? std::vector<std::string>{std::string(material_question) + " -> N"}
                          : std::vector<std::string>{});
    // Cases that do not ask leave their scripted N unused; it must not answer a question in the
    // next case.
    error::clear_script();
  }
  struct factor_case {
    const char* formulation;
    int64_t density, unit, factor;
  };
  // Factors are in ten-thousandths. For EC and LIQ the density, or 4.00 without one, is divided by
  // the unit factor and cut to three decimals: 4 / 3 gives 1.333, stored as 13330. Case and a
  // leading blank do not matter. For WP the density itself is the factor, 2500 for 2500. Without a
  // density, or for a liquid without a unit factor, it is 10000.
  const factor_case factors[] = {
      {"EC", 0, 8'000'000, 5000},    {"LIQ", 100, 8'000'000, 1250},   {" ec", 0, 3'000'000, 13330},
      {"EC", 0, 0, 10000},           {"SL", 10000, 4'000'000, 10000}, {"WP", 0, 1'000'000, 10000},
      {"WP", 2500, 1'000'000, 2500},
  };
  for (const factor_case& each : factors) {
    SCOPED_TRACE(each.formulation);
    const unique_buf chem(record::rcalc(db, record::dadfil(db, "CHEM")));
    field::fld_put(chem.get(), rr::chem::formulation, 1, each.formulation);
    put_header(chem.get(), rr::chem::density, each.density);
    put_header(chem.get(), rr::chem::unit_factor, each.unit);
    EXPECT_EQ(chemical_factor(chem.get()), each.factor);
  }
  EXPECT_EQ(chemical_factor(nullptr), 10000);
}

TEST_F(Rates, AChemicalWithoutAnIdentityCountsAsItself) {
  // Both links are cleared so that the two chemicals hold the same 0. Comparing the links alone
  // would count them as one chemical.
  for (const char* name : {"Borvane 2EC", "Skelvex 80WP"}) {
    change(chemical(name),
           [](buf_block* record) { field::fld_put_num(record, rr::chem::identity_link, 1, 0); });
  }
  // Recommendation 1001 has a Borvane line, which would use up the one application before the test
  // begins.
  change(find("ADVISORY", "1001"), [](buf_block* record) {
    put_header(record, rr::recommendation::flags, rr::recommendation::left_out_of_totals);
  });
  make_label("FX-ONCE", "Borvane 2EC", {corn},
             [](buf_block* label) { put_header(label, rr::label::season_applications, 1); });
  add_recommendation({{label_of("SX-S18"), "1000"}});
  leave(la, "FX-ONCE", label);
  leave(ra, "1000", rate);
  EXPECT_EQ(said(), std::vector<std::string>{});  // Skelvex is not Borvane
  add_recommendation({{label_of("BV-CORN"), "1000"}});
  leave(ra, "1000", rate);
  EXPECT_EQ(said(), std::vector<std::string>{std::string(applications_question) + " -> N"});
}

TEST_F(Rates, ThePanelComesOnlyOnAChange) {
  leave(la, "BV-CORN", label);
  leave(ra, "1500", rate);
  EXPECT_EQ(panels(), 1u);
  // 15000 is the total the rate has just produced, so nothing changes and no panel is due.
  leave(tq, "15000", total_qty);
  EXPECT_EQ(panels(), 0u);
  leave(tq, "16000", total_qty);
  EXPECT_EQ(text(ra), "1600");
  EXPECT_EQ(panels(), 1u);
  // The cost follows the new total: 16000 x 9600 / 80000 = 1920.
  EXPECT_EQ(text(cc), "1920");
  leave(tq, "16000", total_qty);
  EXPECT_EQ(panels(), 0u);
  leave(tq, "16000", total_qty, 2);  // another line without a label: nothing
  EXPECT_EQ(panels(), 0u);
  // Tab in the total runs the rate, which shows it again.
  leave(tq, "16000", total_qty, 1, tab_exit);
  EXPECT_EQ(panels(), 1u);
  EXPECT_EQ(task.exit_code, enter_exit);
}

TEST_F(Rates, TheChemicalCostPerAcre) {
  struct cost_case {
    std::vector<std::pair<std::string, std::string>> lines;  // TQ, UC
    const char* acres;
    const char* cost;
  };
  const cost_case cases[] = {
      {{{"15000", "9600"}}, "80000", "1800"},
      {{{"15000", "9600"}, {"37500", "3250"}}, "80000", "3323"},
      {{{"15000", "9600"}, {"", "3250"}, {"1000", "100"}}, "80000", "1800"},  // ends at empty
      {{{"15000", "9600"}}, "", ""},
      {{{"15000", "9600"}}, "0", ""},
  };
  for (const cost_case& each : cases) {
    SCOPED_TRACE(each.cost);
    // All three lines are written each time, the unused ones as empty, so no quantity of an
    // earlier case is added in.
    for (int n = 1; n <= 3; ++n) {
      const bool has = n <= static_cast<int>(each.lines.size());
      put(tq, has ? each.lines[n - 1].first : "", n);
      put(uc, has ? each.lines[n - 1].second : "", n);
    }
    // Empty and zero acres both give an empty cost instead of a division by zero.
    put(na, each.acres);
    get_chem_cost();
    EXPECT_EQ(text(cc), each.cost);
  }
}

TEST_F(Rates, WhatCannotBeWorkedOutLeavesTheLineAlone) {
  // No unit factor.
  change(chemical("Skelvex 80WP"),
         [](buf_block* record) { put_header(record, rr::chem::unit_factor, 0); });
  leave(la, "FX-PLAIN", label);
  // A marker value: if it is still there after the exit, the total was not written.
  put(tq, "123");
  leave(ra, "2000", rate);
  EXPECT_EQ(said(), std::vector<std::string>{"box 800 Chemical Skelvex 80WP has no unit factor"});
  EXPECT_EQ(text(tq), "123");
  leave(tq, "5000", total_qty);
  EXPECT_EQ(text(ra), "0");  // the rate has no divisor of the factor
  shown();

  // No acres.
  leave(la, "BV-CORN", label, 2);
  put(na, "");
  put(ra, "1500", 2);
  // The typed total stays and the earlier rate is kept, since without acres there is nothing to
  // divide by.
  leave(tq, "9000", total_qty, 2);
  EXPECT_EQ(said(), std::vector<std::string>{"box 800 Net acres are needed for this line"});
  EXPECT_EQ(text(ra, 2), "1500");
  leave(ra, "1500", rate, 2, tab_exit);
  EXPECT_EQ(said(), std::vector<std::string>{"box 800 Net acres are needed for this line"});
  EXPECT_EQ(text(tq, 2), "9000");

  // Out of range.
  put(na, "9000000000000000000");
  leave(ra, "2000", rate, 2);
  EXPECT_EQ(said(), std::vector<std::string>{"box 4 Quantity is out of range"});
  EXPECT_EQ(text(tq, 2), "9000");
  put(na, "1");
  leave(tq, "9000000000000000000", total_qty, 2);
  EXPECT_EQ(said(), std::vector<std::string>{"box 4 Quantity is out of range"});
  EXPECT_EQ(text(ra, 2), "2000");
}

TEST_F(Rates, WholeContainersAboveTheMaximumKeepTheTypedRate) {
  change(chemical("Skelvex 80WP"),
         [](buf_block* record) { field::fld_put(record, rr::chem::container_sizes, 1, "1000"); });
  make_label("FX-LOW", "Skelvex 80WP", {corn},
             [](buf_block* label) { put_header(label, rr::label::max_rate, 100); });
  put(na, "40000");
  leave(la, "FX-LOW", label);
  // 40 acres at 0.100 need 4, and the smallest container holds 10. Taking it would raise the rate
  // to 10 / 40 = 0.250, above the maximum of 0.100, so the exact total stays and no containers are
  // listed.
  leave(ra, "100", rate, 1, tab_exit);
  EXPECT_EQ(said(), std::vector<std::string>{
                        "box 800 Whole containers would exceed the label's maximum rate"});
  EXPECT_EQ(text(ra), "100");
  EXPECT_EQ(text(tq), "4000");
  EXPECT_EQ(containers(), "");
  // Within the maximum they are taken.
  change(label_of("FX-LOW"), [](buf_block* label) { put_header(label, rr::label::max_rate, 250); });
  leave(ra, "100", rate, 1, tab_exit);
  EXPECT_EQ(said(), std::vector<std::string>{});
  EXPECT_EQ(text(tq), "10000");
  EXPECT_EQ(text(ra), "250");
}

TEST_F(Rates, ALabelWhoseRateRowIsNoNumber) {
  make_label("FX-BADROW", "Skelvex 80WP", {corn}, [](buf_block* label) {
    field::fld_put(label, rr::label::rates, 1, "1000");
    field::fld_put(label, rr::label::rates, 2, "1,5");
  });
  leave(la, "FX-BADROW", label);
  put(tq, "77");
  leave(ra, "1500", rate);
  // A bad row stops the calculation even though the row before it is good. The message names the
  // row, and both rate and total stay as they were.
  EXPECT_EQ(said(),
            std::vector<std::string>{"box 800 Label FX-BADROW: rate row 2 is not a number"});
  EXPECT_EQ(text(ra), "1500");
  EXPECT_EQ(text(tq), "77");
}

TEST_F(Rates, TheRecheckMovesEveryLine) {
  leave(la, "BV-CORN", label);
  leave(ra, "1500", rate);
  dbselect::script_pick({dbselect::pick_kind::text, 0, "Waterhemp"});
  leave(la, "PD-CORN", label, 2);
  leave(ra, "1900", rate, 2);
  EXPECT_EQ(text(tq, 2), "38000");
  shown();
  dbselect::take_pick_lists();

  // Leaving the net acres works out each line again from its rate: 40 x 1.5 / 8 = 7.5 and 40 x 1.9
  // / 4 = 19.
  enter(na, "40000", net_acres, 1);
  EXPECT_EQ(text(tq, 1), "7500");
  EXPECT_EQ(text(tq, 2), "19000");
  EXPECT_EQ(text(pe, 2), "Waterhemp");  // kept: no pest list while checking again
  EXPECT_EQ(link(pe, 2), find("PEST", "Waterhemp"));
  // (7500 x 9600 + 19000 x 3250) / 40000 = 3343.75, and the fraction is cut off, not rounded.
  EXPECT_EQ(text(cc), "3343");
  EXPECT_EQ(shown(), std::vector<std::string>{});  // no panels
  EXPECT_TRUE(dbselect::take_pick_lists().empty());
  // The recheck goes through other prompts and lines, so it must put the cursor back where it
  // began and clear its own flags; left set, they would keep later pest lists and panels away.
  EXPECT_EQ(task.cur_prompt, prompt(na));
  EXPECT_EQ(task.cur_line, 1);
  EXPECT_EQ(block().state_flags & state::line_recheck, 0);
  EXPECT_FALSE(has_flag(task, advisorlook::quiet_pick));

  // A method that the second label refuses marks it.
  enter(am, "A", ap_method, 1);
  EXPECT_EQ(shown(), std::vector<std::string>{"box 1000C30 Application method is not allowed\xFE"
                                              "for label PD-CORN - Pradolin 41"});
  // label_refused is indexed by line number, so entry 2 belongs to the second line. The first
  // line, whose label accepts the method, keeps its total.
  EXPECT_EQ(block().label_refused[2], 1);
  EXPECT_EQ(text(ra, 2), "");  // emptied by the refusal; its rate is not worked out again
  EXPECT_EQ(text(tq, 2), "");
  EXPECT_EQ(text(tq, 1), "7500");
}

}  // namespace
