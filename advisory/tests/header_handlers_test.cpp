// The crop, the people, the pest, the method, bloom, the party dates, the names line and the
// recheck of the chemical lines.
#include <gtest/gtest.h>

#include <tuple>

#include "advisory/tests/advice_fixture.h"
#include "common/gbl.h"
#include "common/module_handlers.h"
#include "common/task_flags.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/records.h"

// Drives the handlers behind the header prompts and checks what each leaves in the prompt texts,
// their record links, the shared block, the task's cursor state and the message transcript. A test
// usually seeds prompts with put or typed_person, then has enter type a value into a slot and run
// its handler. That state outlives a handler call, so loops either call start() between cases or
// build on the previous case on purpose. Entering a crop fills the people, place, plant, dates and
// acres, so tests that depend on the grower's people enter one first. The export table is checked
// separately, by number and name.
extern "C" const module_handler_table module_handlers;

using namespace advisory;

namespace {

// Fixes today's date before start(), so nothing computed from it depends on the day of the run,
// and then drops whatever start() put into the transcript. Messages a test reads afterwards come
// from its own steps.
struct Header : advice_test {
  void SetUp() override {
    gbl().today_date.store(text::text_to_date("06/01/2026"));
    start();
    error::take_transcript();
  }
  // Gives each message as its flags in decimal, a space and the text, such as "2048 Crop NOSUCH
  // not found", so one comparison covers both. Taking the transcript also empties it: a second
  // call returns just what was said since the first.
  std::vector<std::string> shown() {
    std::vector<std::string> texts;
    for (const error::message& each : error::take_transcript()) {
      texts.push_back(text::join(text::text_upper(std::to_string(each.flags)), " ", each.text));
    }
    return texts;
  }
  // The single-name prompts are numbered relative to the names line's prompt, and the enumerator's
  // value is the offset. Renumbering either side without the other would make this read a
  // different prompt.
  std::string single(name_prompt which) const {
    return field::fld_text(0, prompt(names) + static_cast<uint16_t>(which), 1);
  }
  // A person typed into its prompt before, as the name handler leaves it.
  void typed_person(slot s, std::string_view id) {
    put(s, id);
    field::fld_put_num(0, prompt(s), 1, name(id));
  }
};

// One mark for each column of the names line, 115 apart in x. The columns are, in order, grower,
// supplier, applicator, PC advisor and field scout.
constexpr std::string_view band_picture_marks[] = {"{{x5,l105}}", "{{x120,l105}}", "{{x235,l105}}",
                                                   "{{x350,l105}}", "{{x465,l105}}"};
// Builds the expected names line. An empty name still gets its mark, so later names keep their
// columns: {"A", "", "B"} gives "{{x5,l105}}A{{x120,l105}}{{x235,l105}}B". Pass at most five
// names, as the index into the marks is not checked, and pass all five when comparing a whole
// line.
std::string band(std::initializer_list<std::string_view> names) {
  std::string line;
  size_t at = 0;
  for (const std::string_view each : names)
    line += std::string(band_picture_marks[at++]) + std::string(each);
  return line;
}

TEST_F(Header, TheExportsAreAtTheirNumbers) {
  // Position is the contract here: function number n must carry the name at index n - 1, so "crop"
  // is 13. A new export goes at the end, and the upper bound below has to grow with it.
  constexpr const char* all[] = {"ini",
                                 "next",
                                 "previous",
                                 "group",
                                 "setkey",
                                 "clear",
                                 "view",
                                 "delet",
                                 "quit",
                                 "file",
                                 "savefile",
                                 "advisory",
                                 "crop",
                                 "field_scout",
                                 "pc_advisor",
                                 "chemical_supplier",
                                 "applicator",
                                 "label",
                                 "pest",
                                 "ap_method",
                                 "rate",
                                 "total_qty",
                                 "erase_containers",
                                 "bloom",
                                 "person",
                                 "date_notified",
                                 "advisory_mmd",
                                 "did_it_change",
                                 "net_acres",
                                 "get_chem_cost"};
  std::vector<std::string> built;
  for (size_t i = 0; i < module_handlers.count; ++i) {
    const module_handler& each = module_handlers.entries[i];
    // These two are ASSERTs because the number indexes the array two lines further on; a value
    // outside 1 to 30 must stop the test before that read.
    ASSERT_GE(each.function, 1);
    ASSERT_LE(each.function, 30);
    EXPECT_STREQ(each.name, all[each.function - 1]);
    built.push_back(each.name);
  }
  // Comparing the whole list also catches a missing, repeated or out-of-order entry, which the
  // check of each entry's own number would let through.
  EXPECT_EQ(built, std::vector<std::string>(std::begin(all), std::end(all)));  // all thirty
}

TEST_F(Header, ACropFillsThePeoplePlacePlantDatesAndAcres) {
  struct crop_case {
    const char* crop;
    const char* method;    // typed before
    const char* supplier;  // typed before
    const char *scout, *cs, *ap, *location, *plant, *wd, *hd, *na, *owner, *ap_name;
  };
  // The typed method picks between the grower's two applicators: A and H give A100, while G and an
  // empty method give A200. A supplier typed earlier survives the crop, so V100 stays where V200
  // would be filled in. The lower-case crop key finds the same record and is shown in upper case.
  const crop_case cases[] = {
      {"MILLER-N80-CORN", "", "", "E200", "V200", "A200", "North 80, Sec 12 Elm Twp, west half",
       "Field Corn, Hybrid 101", "04252026", "09302026", "80000", "Hansen Grain",
       "Prairie Ground Application"},
      {"MILLER-N80-CORN", "A", "V100", "E200", "V100", "A100",
       "North 80, Sec 12 Elm Twp, west half", "Field Corn, Hybrid 101", "04252026", "09302026",
       "80000", "Hansen Grain", "Skyline Aerial Spraying"},
      {"miller-home-soy", "H", "", "E200", "V200", "A100", "Home Place", "Soybeans", "", "09202026",
       "40000", "Miller Family Farms", "Skyline Aerial Spraying"},
      {"MILLER-HOME-SOY", "G", "", "E200", "V200", "A200", "Home Place", "Soybeans", "", "09202026",
       "40000", "Miller Family Farms", "Prairie Ground Application"},
  };
  for (const crop_case& each : cases) {
    SCOPED_TRACE(text::join(each.crop, " ", each.method, " ", each.supplier));
    start();
    // Method and supplier have to be in place before the crop is entered, because the crop handler
    // takes both into account when it fills the people.
    put(am, each.method);
    if (*each.supplier) typed_person(cs, each.supplier);
    enter(cr, each.crop, advisory::crop);
    const dma crop = find("CROP", each.crop);
    EXPECT_EQ(link(cr), crop);
    EXPECT_EQ(text(cr), text::text_upper(each.crop));
    EXPECT_EQ(text(fs), each.scout);
    EXPECT_EQ(link(fs), name(each.scout));
    EXPECT_EQ(text(pc), each.scout);
    EXPECT_EQ(link(pc), name(each.scout));
    EXPECT_EQ(text(cs), each.cs);
    EXPECT_EQ(link(cs), name(each.cs));
    EXPECT_EQ(text(ap), each.ap);
    EXPECT_EQ(link(ap), name(each.ap));
    EXPECT_EQ(text(lo), each.location);
    EXPECT_EQ(text(pl), each.plant);
    // The plant link is kept twice, at the prompt and in the block, and the two must agree. The
    // next check rules out their agreeing merely because both are zero.
    EXPECT_EQ(link(pl), block().plant_link);
    EXPECT_NE(block().plant_link, 0);
    EXPECT_EQ(text(wd), each.wd);
    EXPECT_EQ(text(hd), each.hd);
    EXPECT_EQ(text(na), each.na);
    EXPECT_EQ(single(name_prompt::land_owner), each.owner);
    EXPECT_EQ(single(name_prompt::scout), "Tom Ortega");
    EXPECT_EQ(single(name_prompt::applicator), each.ap_name);
    // The crop handler writes the single supplier name just for a supplier it filled in itself.
    // For a typed one that prompt stays empty here, since typed_person does not set it, yet the
    // names line below still shows the supplier's name through the link.
    EXPECT_EQ(single(name_prompt::supplier), *each.supplier ? "" : "Valley Crop Supply");
    EXPECT_EQ(text(names), band({"Miller Family Farms",
                                 *each.supplier ? "Prairie Seed Growers" : "Valley Crop Supply",
                                 each.ap_name, "Tom Ortega", "Tom Ortega"}));
    EXPECT_FALSE(has_flag(task, goto_prompt));
    EXPECT_TRUE(shown().empty());
  }
}

TEST_F(Header, AClosedFieldIsRefusedAndKeepsNoLink) {
  // A loaded recommendation's list shows closed fields too; typed whole, one is refused all the
  // same.
  for (const dma loaded : {dma{0}, dma{4242}}) {
    SCOPED_TRACE(loaded);
    start();
    block().current_address = loaded;
    enter(cr, "SMITH-ALF", advisory::crop);
    EXPECT_EQ(shown(), std::vector<std::string>{"3088 That field is closed"});
    EXPECT_TRUE(has_flag(task, goto_prompt));
    EXPECT_STREQ(task.input_text, "");
    EXPECT_EQ(text(cr), "");
    EXPECT_EQ(link(cr), 0);
    EXPECT_EQ(text(fs), "");
    EXPECT_EQ(text(names), "");
    block().current_address = 0;
  }
  // A crop that is not there holds the cursor with its message and clears the plant.
  block().plant_link = 77;
  enter(cr, "NOSUCH", advisory::crop);
  EXPECT_EQ(shown(), std::vector<std::string>{"2048 Crop NOSUCH not found"});
  EXPECT_TRUE(has_flag(task, goto_prompt));
  EXPECT_EQ(link(cr), 0);
  EXPECT_EQ(block().plant_link, 0);
}

TEST_F(Header, AGrowerOrLandThatDoesNotReadFillsNothingOfIts) {
  const dma crop = find("CROP", "MILLER-N80-CORN");
  // Fields 1 and 2 of the crop record link to its grower and its land. Each pass zeroes one of
  // them and leaves the other intact, which shows what depends on which.
  const std::tuple<int, const char*> cases[] = {{1, "grower"}, {2, "land"}};
  for (const auto& [link_field, what] : cases) {
    SCOPED_TRACE(what);
    dma kept = 0;
    change(crop, [&](buf_block* record) {
      kept = field::fld_num(record, link_field, 1);
      field::fld_put_num(record, link_field, 1, 0);
    });
    start();
    enter(cr, "MILLER-N80-CORN", advisory::crop);
    // True when the grower link is still intact, that is, in the pass that breaks the land. The
    // people and their names come through the grower, so without it they are all empty and the
    // names line is five bare marks.
    const bool grower = link_field != 1;
    EXPECT_EQ(text(fs), grower ? "E200" : "");
    EXPECT_EQ(text(cs), grower ? "V200" : "");
    EXPECT_EQ(text(ap), grower ? "A200" : "");
    EXPECT_EQ(text(names),
              band({grower ? "Miller Family Farms" : "", grower ? "Valley Crop Supply" : "",
                    grower ? "Prairie Ground Application" : "", grower ? "Tom Ortega" : "",
                    grower ? "Tom Ortega" : ""}));
    // The location is the land's description followed by the crop's own part. With the land
    // unreadable just that second part remains, leading comma included.
    EXPECT_EQ(text(lo), grower ? ", west half" : "North 80, Sec 12 Elm Twp, west half");
    EXPECT_EQ(single(name_prompt::land_owner), grower ? "" : "Hansen Grain");
    EXPECT_EQ(text(pl), "Field Corn, Hybrid 101");
    EXPECT_EQ(text(na), "80000");
    // Puts the link back in the stored record, or the next pass would run with both links broken.
    // The checks above are EXPECTs, so a failed one does not skip this.
    change(crop, [&](buf_block* record) { field::fld_put_num(record, link_field, 1, kept); });
  }
}

TEST_F(Header, TheFourPeopleTakeTheirNamesAndTheBand) {
  enter(cr, "MILLER-N80-CORN", advisory::crop);
  // The scout and the PC advisor share one single-name prompt, and whichever was entered last
  // shows there: Kari Halvorsen after E300, then Anna Larsen after E100. The names line has a
  // column for each, so it keeps both.
  const std::tuple<slot, void (*)(), const char*, name_prompt, const char*> cases[] = {
      {fs, field_scout, "E300", name_prompt::scout, "Kari Halvorsen"},
      {pc, pc_advisor, "E100", name_prompt::scout, "Anna Larsen"},
      {cs, chemical_supplier, "V100", name_prompt::supplier, "Prairie Seed Growers"},
      {ap, applicator, "A100", name_prompt::applicator, "Skyline Aerial Spraying"},
  };
  // No start() between passes: the people build up on the crop entered above, and the names line
  // checked after the loop needs all four.
  for (const auto& [s, handler, id, shown_at, shown_name] : cases) {
    SCOPED_TRACE(id);
    enter(s, id, handler);
    EXPECT_EQ(link(s), name(id));
    EXPECT_EQ(single(shown_at), shown_name);
    EXPECT_FALSE(has_flag(task, goto_prompt));
    // The name look-up shows its name box, and nothing else is said.
    const std::vector<std::string> said = shown();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].starts_with("11264 ")) << said[0];
    EXPECT_NE(said[0].find(shown_name), std::string::npos);
  }
  EXPECT_EQ(text(names), band({"Miller Family Farms", "Prairie Seed Growers",
                               "Skyline Aerial Spraying", "Anna Larsen", "Kari Halvorsen"}));
  // An empty prompt takes the person away.
  enter(cs, "", chemical_supplier);
  EXPECT_EQ(link(cs), 0);
  EXPECT_EQ(single(name_prompt::supplier), "");
  EXPECT_EQ(text(names), band({"Miller Family Farms", "", "Skyline Aerial Spraying", "Anna Larsen",
                               "Kari Halvorsen"}));
  EXPECT_FALSE(has_flag(task, goto_prompt));
}

TEST_F(Header, TheNamesLineIsCutAtItsSize) {
  const dma miller = name("C100");
  // An 80-character name is longer than a column accepts. The first mark is 11 characters, so with
  // the 59 that are kept the grower's part ends at 70 and the supplier's mark follows directly.
  change(miller, [](buf_block* record) { field::fld_put(record, 2, 1, std::string(80, 'M')); });
  enter(cr, "MILLER-N80-CORN", advisory::crop);
  const std::string line = text(names);
  // Each name at most 59 characters, the line at most 199.
  EXPECT_EQ(line.substr(0, 11 + 59), "{{x5,l105}}" + std::string(59, 'M'));
  EXPECT_EQ(line, band({std::string(59, 'M'), "Valley Crop Supply", "Prairie Ground Application",
                        "Tom Ortega", "Tom Ortega"})
                      .substr(0, 199));
}

TEST_F(Header, APestOnItsLine) {
  enter(pe, "Waterhemp", advisory::pest, 2);
  EXPECT_EQ(text(pe, 2), "Waterhemp");
  EXPECT_EQ(link(pe, 2), find("PEST", "Waterhemp"));
  EXPECT_EQ(link(pe, 1), 0);
  EXPECT_FALSE(has_flag(task, goto_prompt));
  // The look-up ignores case, and the prompt then takes the record's own spelling in place of what
  // was typed.
  enter(pe, "european corn borer", advisory::pest, 3);
  EXPECT_EQ(text(pe, 3), "European Corn Borer");
  enter(pe, "Beetle", advisory::pest, 2);
  EXPECT_EQ(shown(), std::vector<std::string>{"2048 Pest Beetle not found"});
  EXPECT_EQ(link(pe, 2), 0);
  EXPECT_EQ(text(pe, 2), "Beetle");
  EXPECT_FALSE(has_flag(task, goto_prompt));
}

TEST_F(Header, TheMethodChoosesTheApplicatorAndTheCoverage) {
  struct method_case {
    const char* method;
    const char* ap_before;
    uint64_t lookup;
    const char *ap, *cv;
  };
  // The third column goes into lookup_result, where 1 means the method was just changed. With A, a
  // typed A200 therefore stays at 0 but becomes A100 at 1. Coverage follows the method alone:
  // empty for G and 10000 for the others, even for no method.
  const method_case cases[] = {
      {"A", "", 1, "A100", "10000"},
      {"H", "", 1, "A100", "10000"},
      {"a", "", 1, "A100", "10000"},
      {"G", "", 1, "A200", ""},
      {"C", "", 1, "A200", "10000"},
      {"", "", 1, "A200", "10000"},
      // A typed applicator stays unless the method was just changed.
      {"A", "A200", 0, "A200", "10000"},
      {"A", "A200", 1, "A100", "10000"},
      {"G", "A100", 1, "A200", ""},
  };
  for (const method_case& each : cases) {
    SCOPED_TRACE(text::join(each.method, "/", each.ap_before, "/", each.lookup));
    start();
    enter(cr, "MILLER-N80-CORN", advisory::crop);
    // The crop has already filled an applicator. It is blanked along with the coverage so that
    // what is read afterwards was put there by the method handler, or by typed_person where the
    // case asks for it.
    put(ap, "");
    put(cv, "");
    if (*each.ap_before) typed_person(ap, each.ap_before);
    task.cur_prompt = prompt(am);
    text::copy_text(task.input_text, sizeof task.input_text, each.method);
    put(am, each.method);
    // The handler is called directly here instead of through enter, so that lookup_result holds
    // the case's value at the moment it runs.
    gbl().lookup_result.store(each.lookup);
    ap_method();
    EXPECT_EQ(text(ap), each.ap);
    EXPECT_EQ(link(ap), name(each.ap));
    EXPECT_EQ(text(cv), each.cv);
  }
  // Without a crop the applicator is left alone, the coverage not.
  start();
  // The applicators to choose from belong to the crop's grower, so with no crop there is nothing
  // to pick from, while the coverage needs just the method.
  enter(am, "A", ap_method);
  EXPECT_EQ(text(ap), "");
  EXPECT_EQ(text(cv), "10000");
}

TEST_F(Header, BloomPutsTheNightIntoTheNote) {
  // Each case is the bloom answer, the note before and the note after. "spray at night" already
  // contains the word in another case, so it is left as it is. An answer of N or an empty one
  // leaves the note untouched.
  const std::tuple<const char*, std::vector<const char*>, std::vector<const char*>> cases[] = {
      {"Y", {}, {"NIGHT "}},
      {"y", {}, {"NIGHT "}},
      {"Y", {"spray at night"}, {"spray at night"}},
      {"Y", {"Windy", "after NIGHTfall"}, {"NIGHT "}},  // only line 1 counts; the whole note goes
      {"Y", {"Windy", "calm"}, {"NIGHT "}},
      {"N", {}, {}},
      {"", {"Windy"}, {"Windy"}},
  };
  for (const auto& [bloom_text, before, after] : cases) {
    SCOPED_TRACE(bloom_text);
    start();
    for (size_t line = 0; line < before.size(); ++line) put(an, before[line], int(line + 1));
    enter(bl, bloom_text, bloom);
    std::vector<std::string> note;
    for (int line = 1; !text(an, line).empty(); ++line) note.push_back(text(an, line));
    EXPECT_EQ(note, std::vector<std::string>(after.begin(), after.end()));
  }
}

TEST_F(Header, AnEmptyPartyDateGoesOnToTheFirstLabel) {
  put(dn, "", 2);
  put(dn, "", 3);
  const std::tuple<int, bool> cases[] = {{1, false}, {2, true}, {4, false}, {3, true}};
  for (const auto& [line, moved] : cases) {
    SCOPED_TRACE(line);
    clear_flag(task, goto_prompt);
    task.cur_prompt = prompt(dn);
    task.cur_line = static_cast<uint16_t>(line);
    date_notified();
    EXPECT_EQ(task.cur_prompt, moved ? prompt(la) : prompt(dn));
    EXPECT_EQ(task.cur_line, moved ? 1 : line);
    EXPECT_EQ(has_flag(task, goto_prompt), moved);
  }
  task.cur_prompt = prompt(dn);
  person();  // does nothing
  EXPECT_EQ(task.cur_prompt, prompt(dn));
}

TEST_F(Header, TheRecheckRunsLabelAndRateOfEveryLine) {
  // None of these texts names a label, so a look-up that really ran must reset the link of its
  // line to 0.
  for (const int line : {1, 2, 3}) put(la, text::join("L", line), line);
  put(la, "L5", 5);  // after an empty line 4: not reached
  const std::tuple<slot, void (*)()> handlers[] = {
      {na, net_acres}, {am, ap_method}, {cr, advisory::crop}};
  for (const auto& [s, handler] : handlers) {
    SCOPED_TRACE(prompt(s));
    for (const int line : {1, 2, 3, 5}) field::fld_put_num(0, prompt(la), line, 1);
    enter(s, s == cr ? "MILLER-N80-CORN" : "", handler, 3);
    // Each line's label was looked up again, quietly: none of these texts is a label.
    for (const int line : {1, 2, 3}) EXPECT_EQ(link(la, line), 0) << line;
    EXPECT_EQ(link(la, 5), 1);
    EXPECT_TRUE(error::take_transcript().empty());
    EXPECT_EQ(task.cur_prompt, prompt(s));
    EXPECT_EQ(task.cur_line, 1);
    EXPECT_STREQ(task.input_text, "L3");
    EXPECT_EQ(task.exit_code, 1);
    // The recheck mark must be off again when the handler returns, so that the next ordinary entry
    // is not taken for part of a recheck.
    EXPECT_EQ(block().state_flags & state::line_recheck, 0);
  }
}

}  // namespace
