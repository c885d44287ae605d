// Filing a recommendation: the rights, the required prompts and ranges, the number, the record as
// the screen had it, the crop's list, the counter, the copy, the hand-back and the next screen.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "advisory/filing.h"
#include "advisory/tests/advice_fixture.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "platform/acctutil/acctutil.h"
#include "platform/docnumber/docnumber.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "platform/string/time_text.h"
#include "record/dictionary.h"
#include "record/records.h"
#include "screen/task/work_space.h"

using namespace advisory;

namespace {

namespace rr = recommendation_records;
namespace rec = rr::recommendation;

// 0x17 is 1 + 2 + 4 + 0x10, in the order named here: TheRightsToAddAndToEdit adds with 3 (1 + 2)
// and edits with 5 (1 + 4).
constexpr std::string_view all_rights = "RIGHT 4,0 = 17\n";  // hexadecimal: open, add, edit, delete

// Runs advisory::file() on a prepared screen and checks what it stored, said and left on the
// screen. fill() prepares a new recommendation and load_changed() an already filed one; file_new()
// fills, files and gives back the address. The readers filed(), header(), crop_list() and
// counter() go to the database each time, so they show what was stored and not what the screen
// holds. Today is fixed at 06/01/2026, which is the entered date the tests expect.
struct Filing : advice_test {
  void SetUp() override {
    gbl().today_date.store(text::text_to_date("06/01/2026"));
    gbl().option_bits.store(0);
    settings("", all_rights);
    without_demo_recommendation();
    start();
    error::take_transcript();
  }
  // The option bits are global and outlive the test, so a refile question switched on by one test
  // would be asked in the next.
  void TearDown() override { gbl().option_bits.store(0); }

  // The tests start from a company without recommendations: the demo's 1001 and its place on
  // its crop go.
  void without_demo_recommendation() {
    const dma demo = filed("1001");
    ASSERT_NE(demo, 0);
    ASSERT_TRUE(record::rcdel(db, record::rcredl(db, demo)));
    // The list is emptied separately from the delete, because the tests compare it whole: a
    // left-over address would show in every expected list. The counter is not touched, so the
    // first number proposed is still 1002.
    change(find("CROP", "MILLER-N80-CORN"),
           [](buf_block* crop) { field::fld_del_num(crop, rr::crop::recommendations, 0); });
  }

  // Gives each message as its flags in hexadecimal, a blank and the text, such as "400 ?Acreage is
  // required". Reading takes the messages away, so a second call shows only what came since; an
  // empty result means that nothing was said.
  std::vector<std::string> shown() {
    std::vector<std::string> texts;
    for (const error::message& each : error::take_transcript()) {
      char flags[16];
      std::snprintf(flags, sizeof flags, "%X", each.flags);
      texts.push_back(text::join(flags, " ", each.text));
    }
    return texts;
  }
  // A recommendation on the crop, with the people its grower gives, dated as asked.
  void fill(std::string_view crop = "MILLER-N80-CORN", std::string_view app_date = "05252026",
            std::string_view completed = "") {
    // The crop goes through its prompt's own handler, which brings the people and the acreage
    // (80000 for the default crop). The dates are only put as text, so a test can give values that
    // a prompt might have refused. What was said on the way is dropped, leaving the filing's
    // messages alone.
    start();
    enter(cr, crop, advisory::crop);
    put(ad, app_date);
    put(cd, completed);
    error::take_transcript();
  }
  void run_file() { advisory::file(); }
  std::string counter() const {
    return docnumber::next_doc_number(db, rr::counter_file, rr::counter_code, 0, "");
  }
  void set_counter(std::string_view number) const {
    ASSERT_TRUE(docnumber::store_doc_number(db, rr::counter_file, rr::counter_code, 0, "", number));
  }
  dma filed(std::string_view number) const { return find("ADVISORY", number); }
  unique_buf read(dma address) const {
    return unique_buf(record::rcredf(db, address, record::dadfil(db, "advisory")));
  }
  // Gives -1 when the record does not read, so that a missing record is not taken for a stored 0.
  int64_t header(dma address, rr::header_value value) const {
    const unique_buf record = read(address);
    return record ? field::fld_num(record.get(), value.field, value.width) : -1;
  }
  std::vector<dma> crop_list(std::string_view crop) const {
    const unique_buf record(record::rcred(db, find("CROP", crop)));
    std::vector<dma> list;
    for (int at = 1; at <= field::fld_count_num(record.get(), rr::crop::recommendations); ++at) {
      list.push_back(field::fld_num(record.get(), rr::crop::recommendations, at));
    }
    return list;
  }
  // Files a new recommendation under `number`; its address.
  dma file_new(std::string_view number, std::string_view app_date,
               std::string_view crop = "MILLER-N80-CORN", std::string_view completed = "") {
    // fill() comes first because the fresh screen proposes a number of its own, which the given
    // one then replaces. A refused filing shows up as an unexpected message here and as address 0
    // for the caller.
    fill(crop, app_date, completed);
    put(in, number);
    run_file();
    EXPECT_EQ(shown(), std::vector<std::string>{});
    return filed(number);
  }
  // The recommendation at `address` on the screen, as loading and a first change leave it.
  void load_changed(dma address, std::string_view crop, std::string_view app_date) {
    // Apart from the number, the screen's values come from fill() and not from the stored record:
    // the crop and date given here are the change that a refile will store.
    fill(crop, app_date);
    const unique_buf stored = read(address);
    put(in, field::fld_text(stored.get(), rec::number, 0));
    block().current_address = address;
    block().current_record = record::rcredlf(db, address, record::dadfil(db, "advisory"));
    // The link is taken from the stored record, not from the screen, so when the screen names
    // another crop the block still knows the one the recommendation is listed on.
    block().crop_link = field::fld_num(block().current_record, rec::crop_link, 1);
    block().state_flags |= state::record_changed | state::screen_changed;
  }
  // The address of a recommendation that was filed and deleted: nothing reads there.
  dma deleted_recommendation() {
    const dma at = file_new("0990", "01012026");
    // Only the record is deleted. Its filing also put it on the default crop's list and could move
    // the counter, so callers set the list entry they need and read the number from the screen.
    buf_block* const record = record::rcredl(db, at);
    EXPECT_TRUE(record::rcdel(db, record));
    start();
    return at;
  }
  int recommendations() const {
    const int file = record::dadfil(db, "advisory");
    int count = 0;
    // Looks up just these numbers and does not scan the file: a test that files under another
    // number has to add it here to have it counted.
    for (const char* number : {"0990", "0991", "1001", "1002", "1003", "1004", "1005"}) {
      if (const dma at = filed(number); at && read(at) && file) ++count;
    }
    return count;
  }
};

TEST_F(Filing, TheRightsToAddAndToEdit) {
  const dma first = file_new("1002", "05252026");
  ASSERT_NE(first, 0);
  // Each row gives the rights, whether a filed recommendation is loaded, and whether the filing
  // goes through. The row that edits has to stay last, since the refused ones expect the first
  // record to keep its date of 05/25.
  const std::tuple<const char*, bool, bool> cases[] = {
      {"RIGHT 4,0 = 1\n", false, false},  // no right to add
      {"RIGHT 4,0 = 3\n", false, true},   // add
      {"RIGHT 4,0 = 3\n", true, false},   // no right to edit
      {"RIGHT 4,0 = 5\n", true, true},    // edit
  };
  for (const auto& [rights, loaded, files] : cases) {
    SCOPED_TRACE(text::join(rights, loaded ? " loaded" : " new"));
    settings("", rights);
    start();
    const std::string counter_before = counter();
    if (loaded) {
      load_changed(first, "MILLER-N80-CORN", "05262026");
    } else {
      fill();
    }
    // Read after the screen is prepared, as the label differs between a new and a loaded
    // recommendation. A refusal for want of rights says nothing, so the unchanged label, counter
    // and date are its only signs.
    const std::string mode = text(mode_label);
    run_file();
    EXPECT_EQ(shown(), std::vector<std::string>{});
    if (files) {
      EXPECT_EQ(text(mode_label), "Add:");
      EXPECT_EQ(block().current_address, 0);
    } else {
      EXPECT_EQ(text(mode_label), mode);
      EXPECT_EQ(counter(), counter_before);
      EXPECT_EQ(header(first, rec::app_date), text::text_to_date("05252026"));
      // A refused filing keeps the loaded record in the block. It is freed and the address cleared
      // by hand so that the next row starts with nothing loaded.
      basecore::buf_free(std::exchange(block().current_record, nullptr));
      block().current_address = 0;
    }
  }
  // The last row's edit took the new date, and the second row's add was filed under 1003, the
  // number after the first.
  EXPECT_EQ(header(first, rec::app_date), text::text_to_date("05262026"));
  EXPECT_NE(filed("1003"), 0);
}

TEST_F(Filing, TheRequiredPromptsAreRefusedInTheirOrder) {
  fill();
  put(in, "");
  put(na, "");
  // Clears the links with 0 as the value for none: a crop, scout or advisor counts as given by its
  // link.
  for (const slot emptied : {cr, fs, pc}) put_link(block(), emptied, 0);
  struct refusal {
    slot prompt;
    const char* text;
    std::function<void()> mend;
  };
  // The row order is the order of the checks. Everything is missing at the start and each pass
  // mends one prompt, so the next pass must stop at the following row; a check moved ahead of
  // another would give the wrong message.
  const refusal refusals[] = {
      {cr, "?A crop must be specified",
       [&] { put_link(block(), cr, find("CROP", "MILLER-N80-CORN")); }},
      {fs, "?A field scout must be specified", [&] { put_link(block(), fs, name("E200")); }},
      {pc, "?A pc advisor must be specified", [&] { put_link(block(), pc, name("E200")); }},
      {in, "?Recommendation number is required", [&] { put(in, "1002"); }},
      {na, "?Acreage is required", [&] { put(na, "80000"); }},
  };
  for (const refusal& each : refusals) {
    SCOPED_TRACE(each.text);
    task.cur_prompt = prompt(dn);
    task.cur_line = 3;
    run_file();
    EXPECT_EQ(shown(), std::vector<std::string>{text::join("400 ", each.text)});
    EXPECT_EQ(task.cur_prompt, prompt(each.prompt));
    EXPECT_EQ(task.cur_line, 1);
    EXPECT_EQ(text(mode_label), "Add:");
    EXPECT_EQ(filed("1002"), 0);
    each.mend();
  }
  run_file();
  EXPECT_EQ(shown(), std::vector<std::string>{});
  EXPECT_NE(filed("1002"), 0);
}

TEST_F(Filing, AValueThatDoesNotFitItsPlaceIsRefused) {
  // Most numbers lie just outside a range: 2147483648 is one above the largest signed 32-bit
  // value, -2147483649 one below the smallest, and 32768 one above the largest signed 16-bit
  // value. 4294967296 is 2 to the 32nd, which cut to 32 bits would pass as 0, and the 23 digits do
  // not fit 64 bits either. 13452026 has the form of a date but names month 13 and day 45.
  const std::tuple<slot, const char*, const char*> cases[] = {
      {na, "99999999999", "?NA is out of range"},
      {na, "2147483648", "?NA is out of range"},
      {aa, "-2147483649", "?AA is out of range"},
      {ac, "99999999999999999999999", "?AC is out of range"},
      {cc, "4294967296", "?CC is out of range"},
      {cv, "32768", "?CV is out of range"},
      {ad, "13452026", "?AD is not a date"},
      {cd, "soon", "?CD is not a date"},
  };
  for (const auto& [where, typed, message] : cases) {
    SCOPED_TRACE(message);
    fill();
    put(where, typed);
    run_file();
    EXPECT_EQ(shown(), std::vector<std::string>{text::join("400 ", message)});
    EXPECT_EQ(task.cur_prompt, prompt(where));
    EXPECT_EQ(task.cur_line, 1);
    EXPECT_TRUE(has_flag(task, goto_prompt));
    EXPECT_EQ(filed("1002"), 0);
    EXPECT_EQ(counter(), "1002");
  }
  // The ends of the ranges are taken.
  fill();
  // Each is the last value inside its range, one step from a refused one above, so a limit that is
  // off by one fails on one side or the other.
  put(na, "2147483647");
  put(aa, "-2147483648");
  put(cv, "32767");
  run_file();
  EXPECT_EQ(shown(), std::vector<std::string>{});
  const dma at = filed("1002");
  EXPECT_EQ(header(at, rec::net_acres), 2147483647);
  EXPECT_EQ(header(at, rec::acres_adjust), -2147483648LL);
  EXPECT_EQ(header(at, rec::coverage), 32767);
}

TEST_F(Filing, AUsedNumberIsRefusedAlsoWithATrailingBlank) {
  const dma first = file_new("1002", "05252026");
  ASSERT_NE(first, 0);
  // The blanks must not make a new number of a used one: all three spellings have to find the
  // stored 1002.
  for (const char* typed : {"1002", "1002 ", " 1002"}) {
    SCOPED_TRACE(typed);
    fill();
    put(in, typed);
    run_file();
    EXPECT_EQ(shown(), std::vector<std::string>{"400 ?Recommendation number has been used"});
    // This refusal comes later than those for missing or unfit values: the label has already
    // changed and is left so. The counter and the list still stand as the first filing left them.
    EXPECT_EQ(text(mode_label), "Filing...");
    EXPECT_EQ(counter(), "1003");
    EXPECT_EQ(crop_list("MILLER-N80-CORN"), std::vector<dma>{first});
    EXPECT_EQ(recommendations(), 1);
  }
}

TEST_F(Filing, ANewRecommendationIsStoredAsTheScreenHadIt) {
  fill("MILLER-N80-CORN", "05202026", "05252026");
  // Made-up addresses with no record behind them; the filing stores these links as they are given.
  const dma label1 = 1000, label2 = 2000, pest1 = 3000, pest3 = 5000, dr_link = 6000;
  const std::tuple<slot, int, const char*> texts[] = {
      {am, 1, "G"},         {da, 1, "half rate"}, {di, 1, "20"},       {dn, 1, "05252026"},
      {dn, 4, "05262026"},  {tn, 1, "08:15"},     {ma, 2, "MA2"},      {pn, 3, "Jo"},
      {an, 1, "windy"},     {cn, 1, "done"},      {zb, 1, "no drift"}, {ra, 1, "1500"},
      {ra, 2, "750"},       {tq, 1, "120000"},    {uc, 2, "1299"},     {aa, 1, "-500"},
      {ac, 1, "2500"},      {cc, 1, "1875"},      {cv, 1, "10000"},    {fl, 1, "3A"},
      {bl, 1, "N"},         {po, 1, "Y"},         {dp, 1, "77"},       {bw, 1, "12"},
      {eq, 1, "sprayer 2"},
  };
  for (const auto& [where, line, value] : texts) put(where, value, line);
  put_link(block(), la, label1, 1);
  put_link(block(), la, label2, 2);
  put_link(block(), pe, pest1, 1);
  put_link(block(), pe, 0, 2);
  put_link(block(), pe, pest3, 3);
  put_link(block(), dr, dr_link);
  // Kept to compare with the title after the filing, when the next screen has replaced the data.
  const std::string title_text = text(title, 0);
  run_file();
  EXPECT_EQ(shown(), std::vector<std::string>{});

  const dma at = filed("1002");
  ASSERT_NE(at, 0);
  const unique_buf stored = read(at);
  buf_block* const r = stored.get();
  const std::tuple<int, int, const char*> stored_texts[] = {
      {rec::number, 1, "1002"},
      {rec::app_method, 1, "G"},
      {rec::adjustment, 1, "half rate"},
      {rec::dilution, 1, "20"},
      {rec::date_notified, 1, "05252026"},
      {rec::date_notified, 4, "05262026"},
      {rec::time_notified, 1, "08:15"},
      {rec::notify_ma, 2, "MA2"},
      {rec::person_notified, 3, "Jo"},
      {rec::app_note, 1, "windy"},
      {rec::completion_note, 1, "done"},
      {rec::instructions, 1, "no drift"},
      {rec::rate, 1, "1500"},
      {rec::rate, 2, "750"},
      {rec::total_qty, 1, "120000"},
      {rec::unit_cost, 2, "1299"},
      {rec::eq, 1, "sprayer 2"},
  };
  for (const auto& [f, occurrence, value] : stored_texts) {
    SCOPED_TRACE(text::join(std::to_string(f), ".", std::to_string(occurrence)));
    EXPECT_EQ(field::fld_text(r, f, occurrence), value);
  }
  const std::tuple<rr::header_value, int64_t> headers[] = {
      {rec::net_acres, 80000},
      {rec::acres_adjust, -500},
      {rec::app_cost, 2500},
      {rec::chem_cost, 1875},
      {rec::coverage, 10000},
      {rec::app_date, text::text_to_date("05202026")},
      {rec::completion_date, text::text_to_date("05252026")},
      {rec::flags, 0x8 | 0x400 | rec::posting_required},  // "3A": bits 3 and 10; bloom "N" clears 3
      {rec::entered_date, text::text_to_date("06012026")},
      {rec::dp_value, 77},
      {rec::bw_value, 12},
  };
  for (const auto& [value, expected] : headers) {
    SCOPED_TRACE(value.field);
    const int64_t got = field::fld_num(r, value.field, value.width);
    // The table's flags add up to 0x418: 0x8 and 0x400 from "3A" and 0x10 for posting. The bloom
    // answer "N" takes 0x8 away again, which leaves 0x410.
    EXPECT_EQ(got, value.field == rec::flags.field ? (expected & ~int64_t{rec::bloom}) : expected);
  }
  EXPECT_EQ(field::fld_num(r, rec::crop_link, 1), find("CROP", "MILLER-N80-CORN"));
  EXPECT_EQ(field::fld_num(r, rec::scout_link, 1), name("E200"));
  EXPECT_EQ(field::fld_num(r, rec::advisor_link, 1), name("E200"));
  EXPECT_EQ(field::fld_num(r, rec::supplier_link, 1), name("V200"));
  EXPECT_EQ(field::fld_num(r, rec::applicator_link, 1), name("A200"));
  EXPECT_EQ(field::fld_count_num(r, rec::label_links), 2);
  // The second link is read by its own occurrence, to show that the labels keep the order of their
  // lines.
  EXPECT_EQ(field::fld_num(r, rec::label_links, 2), label2);
  EXPECT_EQ(field::fld_count_num(r, rec::pest_links), 3);
  EXPECT_EQ(field::fld_num(r, rec::pest_links, 1), pest1);
  EXPECT_EQ(field::fld_num(r, rec::pest_links, 2), 0);  // the empty line keeps its place
  EXPECT_EQ(field::fld_num(r, rec::pest_links, 3), pest3);
  EXPECT_EQ(field::fld_num(r, rec::dr_link, 1), dr_link);
  EXPECT_EQ(crop_list("MILLER-N80-CORN"), std::vector<dma>{at});
  EXPECT_EQ(counter(), "1003");
  EXPECT_STREQ(task.handover_text, "1002");
  EXPECT_STREQ(task.handover_text2, "1002");

  // The next screen: a new recommendation with the remembered dates.
  EXPECT_EQ(text(title, 0), title_text);
  EXPECT_EQ(text(in), "1003");
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(text(ad), "05202026");
  for (int party = 1; party <= rr::party_count; ++party) EXPECT_EQ(text(dn, party), "05252026");
  EXPECT_EQ(text(na), "");
  EXPECT_EQ(link(cr), 0);
  EXPECT_EQ(block().current_address, 0);
  EXPECT_EQ(block().current_record, nullptr);
  EXPECT_EQ(block().state_flags & (state::record_changed | state::screen_changed), 0);
  EXPECT_EQ(gbl().lookup_code.load(), 0);
  EXPECT_TRUE(has_flag(task, goto_prompt));
  EXPECT_EQ(task.cur_prompt, prompt(cr));
  EXPECT_EQ(task.cur_line, 1);
}

TEST_F(Filing, TheFlagsOfFlBloomAndPosting) {
  // Each character of the first text is a hexadecimal digit that names a bit: "3" gives 0x8 and
  // "A" gives 0x400. The bloom and posting answers are applied after it and decide bits 0x8 and
  // 0x10 themselves, so "3" with bloom "N" ends as 0, while "A" is left alone by both.
  const std::tuple<const char*, const char*, const char*, int64_t> cases[] = {
      {"", "N", "N", 0},  {"", "Y", "N", 0x8},   {"", "N", "Y", 0x10},
      {"3", "N", "N", 0}, {"3", "Y", "Y", 0x18}, {"A", "N", "N", 0x400},
  };
  int number = 1002;
  for (const auto& [flags, bloom, posting, expected] : cases) {
    SCOPED_TRACE(text::join(flags, "/", bloom, "/", posting));
    fill();
    put(in, std::to_string(number));
    put(fl, flags);
    put(bl, bloom);
    put(po, posting);
    run_file();
    // The number moves on only after the lookup, so each row files under its own number and none
    // is refused as used.
    EXPECT_EQ(header(filed(std::to_string(number++)), rec::flags), expected);
  }
}

TEST_F(Filing, ALoadedRecommendationThatWasNotChangedWritesNothing) {
  const dma first = file_new("1002", "05252026");
  const unique_buf before = read(first);
  fill();
  put(in, "1002");
  block().current_address = first;
  // The address and record are set as by a load, but no state flag is. That is the difference from
  // load_changed() and the reason nothing is written.
  block().current_record = record::rcredf(db, first, record::dadfil(db, "advisory"));
  put(na, "1");  // shown, but no change was marked
  run_file();
  EXPECT_EQ(shown(), std::vector<std::string>{});
  const unique_buf after = read(first);
  EXPECT_EQ(record::rccmp(before.get(), after.get()), 0);
  // The counter still stands where the first filing put it, yet the screen goes on to the next new
  // recommendation just as after a real filing.
  EXPECT_EQ(counter(), "1003");
  EXPECT_EQ(block().current_address, 0);
  EXPECT_EQ(block().current_record, nullptr);
  EXPECT_EQ(text(in), "1003");
  EXPECT_EQ(text(mode_label), "Add:");
}

TEST_F(Filing, AChangedOneIsAskedForAndRefiledWithItsEnteredDate) {
  const dma first = file_new("1002", "05252026");
  // Moved on from the day of the first filing, so that an entered date still at 06/01 shows it was
  // kept from the stored record and not set again.
  gbl().today_date.store(text::text_to_date("06/20/2026"));
  gbl().option_bits.store(refile_question);
  const size_t audits = audit_records();
  // "N" has to come first: it must leave 80000 stored, and "Y" then changes the same record to
  // 70000.
  for (const char* answer : {"N", "Y"}) {
    SCOPED_TRACE(answer);
    load_changed(first, "MILLER-N80-CORN", "05262026");
    put(na, "70000");
    error::script_answer("You've altered this record - refile anyway", answer);
    run_file();
    const auto messages = error::take_transcript();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].flags, 0xC20u);
    if (*answer == 'N') {
      EXPECT_EQ(text(mode_label), "Change:");
      EXPECT_TRUE(has_flag(task, goto_prompt));
      EXPECT_EQ(header(first, rec::net_acres), 80000);
      EXPECT_EQ(block().current_address, first);
      EXPECT_EQ(audit_records(), audits);
      // load_changed() assigns current_record without freeing what it held, so the record kept by
      // the refusal is let go before the next pass.
      basecore::buf_free(std::exchange(block().current_record, nullptr));
      block().current_address = 0;
    } else {
      EXPECT_EQ(audit_records(), audits + 1);  // the change record
      EXPECT_EQ(header(first, rec::net_acres), 70000);
      EXPECT_EQ(header(first, rec::app_date), text::text_to_date("05262026"));
      EXPECT_EQ(header(first, rec::entered_date), text::text_to_date("06012026"));
      EXPECT_EQ(crop_list("MILLER-N80-CORN"), std::vector<dma>{first});
      EXPECT_EQ(counter(), "1003");
      EXPECT_EQ(text(mode_label), "Add:");
    }
  }
}

TEST_F(Filing, TheCropListStaysInDateOrderOnceEach) {
  // The list runs from the newest date to the oldest, whatever the order of filing: 03/10, then
  // 03/01, and 03/05 goes between them.
  const dma a = file_new("1002", "03102026");
  const dma b = file_new("1003", "03012026");
  EXPECT_EQ(crop_list("MILLER-N80-CORN"), (std::vector<dma>{a, b}));
  const dma c = file_new("1004", "03052026");
  EXPECT_EQ(crop_list("MILLER-N80-CORN"), (std::vector<dma>{a, c, b}));
  // An equal date goes first.
  load_changed(c, "MILLER-N80-CORN", "03102026");
  run_file();
  EXPECT_EQ(shown(), std::vector<std::string>{});
  // C now has the same 03/10 as A and stands before it. Its old place between A and B is gone, so
  // a refile takes the entry out before putting it in again.
  EXPECT_EQ(crop_list("MILLER-N80-CORN"), (std::vector<dma>{c, a, b}));
  // The completion date counts before the application date.
  load_changed(b, "MILLER-N80-CORN", "03012026");
  put(cd, "03202026");
  run_file();
  // B was applied on 03/01, the oldest date, but its completion on 03/20 is later than the 03/10
  // of the others and puts it first.
  EXPECT_EQ(crop_list("MILLER-N80-CORN"), (std::vector<dma>{b, c, a}));
  // Moved to another crop, it leaves the old one's list.
  load_changed(c, "MILLER-HOME-SOY", "03102026");
  run_file();
  EXPECT_EQ(shown(), std::vector<std::string>{});
  // The old crop is known from the link that load_changed() took from the stored record, as the
  // screen already names the new one.
  EXPECT_EQ(crop_list("MILLER-N80-CORN"), (std::vector<dma>{b, a}));
  EXPECT_EQ(crop_list("MILLER-HOME-SOY"), std::vector<dma>{c});
  EXPECT_EQ(header(c, rec::app_date), text::text_to_date("03102026"));
}

TEST_F(Filing, AnEntryThatDoesNotReadCountsWithTheDateTakenLast) {
  const dma gone = deleted_recommendation();
  const dma a = file_new("1002", "03102026");
  change(find("CROP", "MILLER-N80-CORN"),
         [&](buf_block* crop) { field::fld_put_num(crop, rr::crop::recommendations, 2, gone); });
  // Before A's date, which the entry that does not read is taken with: it goes after that entry.
  const dma c = file_new("1003", "03052026");
  // Going down the list, A has 03/10, later than 03/05, so C passes it. The unreadable entry is
  // taken with the same 03/10 and is passed too. Had it counted with no date, the list would be A,
  // C, gone.
  EXPECT_EQ(crop_list("MILLER-N80-CORN"), (std::vector<dma>{a, gone, c}));
  // At the start of the list such an entry counts with no date: anything goes before it.
  change(find("CROP", "MILLER-N80-CORN"), [&](buf_block* crop) {
    field::fld_del_num(crop, rr::crop::recommendations, 0);
    field::fld_put_num(crop, rr::crop::recommendations, 1, gone);
  });
  // With only the unreadable entry in the list there is no earlier date to take over, so even
  // 01/05 goes before it.
  const dma d = file_new("1004", "01052026");
  EXPECT_EQ(crop_list("MILLER-N80-CORN"), (std::vector<dma>{d, gone}));
}

TEST_F(Filing, ACropThatIsGoneIsPassedOver) {
  const dma gone = deleted_recommendation();
  fill();
  // The link is not 0, so the check for a required crop passes; the crop record itself no longer
  // reads, and the filing has to go on without a list to enter.
  put_link(block(), cr, gone);
  // Read from the screen rather than taken as 1002, because filing 0990 in
  // deleted_recommendation() can itself move the counter.
  const std::string number = text(in);
  run_file();
  EXPECT_EQ(shown(), std::vector<std::string>{});
  EXPECT_EQ(header(filed(number), rec::net_acres), 80000);
  EXPECT_EQ(header(filed(number), rec::entered_date), text::text_to_date("06012026"));
}

TEST_F(Filing, TheCounterMovesOnlyPastANewNumberItHasNotPassed) {
  // Each row starts with the counter at 1001. Filing 1001 leaves it at 1002, filing 0990 leaves it
  // at 0991, and filing 1005, above the counter, leaves it at 1001. The numbers differ because all
  // the rows file into the same database.
  const std::tuple<const char*, const char*> cases[] = {
      {"1001", "1002"}, {"0990", "0991"}, {"1005", "1001"}};
  for (const auto& [number, after] : cases) {
    SCOPED_TRACE(number);
    set_counter("1001");
    fill();
    put(in, number);
    run_file();
    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_NE(filed(number), 0);
    EXPECT_EQ(counter(), after);
  }
  // A refile leaves it: changing 1001 while the counter says 1003 stores nothing.
  set_counter("1003");
  // Uses the 1001 that the first row filed, so the rows above have to run before this part.
  load_changed(filed("1001"), "MILLER-N80-CORN", "05302026");
  run_file();
  EXPECT_EQ(shown(), std::vector<std::string>{});
  EXPECT_EQ(header(filed("1001"), rec::app_date), text::text_to_date("05302026"));
  EXPECT_EQ(counter(), "1003");
}

TEST_F(Filing, ACopyKeepsTheCropAndDatesOrStartsThemToday) {
  // Differs from every date put on the screen below, so a date that was started today cannot be
  // mistaken for one that was kept.
  gbl().today_date.store(text::text_to_date("06/02/2026"));
  for (const char* answer : {"Y", "N"}) {
    SCOPED_TRACE(answer);
    fill("MILLER-N80-CORN", "05252026", "05282026");
    const std::string number = text(in);
    put(cn, "done");
    put(bl, "Y");
    put(am, "G");
    put(dn, "05242026", 1);
    put(dn, "", 2);
    put(tn, "07:00", 1);
    put(tn, "", 2);
    // Both texts are read before the filing, since afterwards the screen holds only what the
    // answer let through.
    const std::string wd_text = text(wd), hd_text = text(hd);
    // This flag makes the filing ask its question and keep the rest of the screen. It is used up
    // by one filing: the check below finds it cleared.
    block().state_flags |= state::copy_request;
    error::script_answer("Keep same crop and dates", answer);
    run_file();
    const auto messages = error::take_transcript();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].flags, 0x100420u);
    EXPECT_EQ(messages[0].row, 10);
    EXPECT_EQ(messages[0].column, 20);
    EXPECT_NE(filed(number), 0);
    const bool keep = *answer == 'Y';
    EXPECT_EQ(text(cr), keep ? "MILLER-N80-CORN" : "");
    EXPECT_EQ(link(cr), keep ? find("CROP", "MILLER-N80-CORN") : 0);
    EXPECT_EQ(text(bl), keep ? "Y" : "N");
    EXPECT_EQ(text(wd), keep ? wd_text : "");
    EXPECT_EQ(text(hd), keep ? hd_text : "");
    EXPECT_EQ(text(cd), keep ? "05282026" : "");
    EXPECT_EQ(text(cn), keep ? "done" : "");
    EXPECT_EQ(text(ad), keep ? "05252026" : "06022026");
    EXPECT_EQ(text(dn, 1), keep ? "05242026" : "06022026");
    EXPECT_EQ(text(dn, 2), "");
    EXPECT_EQ(text(tn, 1), keep ? "07:00" : text::time_to_text(acctutil::now_time()));
    EXPECT_EQ(text(tn, 2), "");
    EXPECT_EQ(text(dn, 4), keep ? text(dn, 4) : "06022026");
    // The rest stays: an unfiled copy under the next number.
    EXPECT_EQ(text(am), "G");
    EXPECT_EQ(text(na), "80000");
    EXPECT_EQ(text(fs), "E200");
    EXPECT_EQ(text(mode_label), "Add:");
    // The copy shows the counter's next number but is not filed yet, so the counter and the screen
    // agree.
    EXPECT_EQ(text(in), counter());
    EXPECT_NE(text(in), number);
    EXPECT_EQ(block().state_flags & state::copy_request, 0);
    EXPECT_EQ(block().current_address, 0);
    EXPECT_EQ(gbl().lookup_code.load(), 0);
    EXPECT_EQ(task.cur_prompt, prompt(cr));
  }
}

// Adds a second work space that stands for the screen from which this one was opened. The filing
// reaches it through pws_parent, and the tests look at what was put into its data, its flags and
// its handover fields.
struct HandBack : Filing {
  PWS& make_opener(int prompt, int line) {
    PWS* const current = find_pws();
    PWS& opener = *screen::CreatePWS(nullptr);
    // The test's own work space is made the current one again after the new one is created, as the
    // filing has to run on it and not on the opener.
    screen::PutPWS(current);
    opener.data_record = record::rctmp();
    // opener_prompt is the place the opener was on when it opened this screen, cur_prompt and
    // cur_line where it is now. They start out equal; a test moves the second to make them differ.
    opener.opener_prompt = {prompt, line};
    opener.cur_prompt = static_cast<uint16_t>(prompt);
    opener.cur_line = static_cast<uint16_t>(line);
    task.pws_parent = &opener;
    return opener;
  }
  void let_go(PWS& opener) {
    // The parent link goes first, so that the task never points to a released work space. The data
    // record is freed here before its owner is released.
    task.pws_parent = nullptr;
    basecore::buf_free(std::exchange(opener.data_record, nullptr));
    screen::release_pws(&opener);
  }
};

TEST_F(HandBack, TheFiledRecommendationGoesIntoTheOpenersEmptyPrompt) {
  PWS& opener = make_opener(5, 2);
  fill();
  run_file();
  const dma at = filed("1002");
  ASSERT_NE(at, 0);
  EXPECT_EQ(field::fld_text(opener.data_record, 5, 2), "1002");
  // The same prompt and line hold both the number as text and the record's address as link.
  EXPECT_EQ(field::fld_num(opener.data_record, 5, 2), at);
  EXPECT_STREQ(opener.input_text, "1002");
  EXPECT_EQ(opener.handover_record, at);
  EXPECT_TRUE(has_flag(opener, data_changed));
  EXPECT_TRUE(has_flag(task, close_screen));
  EXPECT_TRUE(has_flag(task, goto_prompt));
  // The address stays here when the screen closes, whereas a filing that goes on to the next
  // screen leaves 0.
  EXPECT_EQ(gbl().lookup_code.load(), at);
  EXPECT_EQ(text(in), "");  // the screen's data is cleared
  EXPECT_EQ(find_pws(), &task);
  let_go(opener);
}

TEST_F(HandBack, APromptThatHoldsALinkIsLeftAlone) {
  PWS& opener = make_opener(5, 1);
  field::fld_put(opener.data_record, 5, 1, "OTHER");
  // The link is what makes the prompt count as taken; any value other than 0 would do.
  field::fld_put_num(opener.data_record, 5, 1, 4242);
  fill();
  run_file();
  const dma at = filed("1002");
  ASSERT_NE(at, 0);
  EXPECT_EQ(field::fld_text(opener.data_record, 5, 1), "OTHER");
  EXPECT_EQ(field::fld_num(opener.data_record, 5, 1), 4242);
  EXPECT_EQ(opener.handover_record, 0);
  EXPECT_FALSE(has_flag(opener, data_changed));
  // The filing still succeeds and the screen still closes with the address in lookup_code; only
  // the opener's own data, flag and handover record are left alone.
  EXPECT_TRUE(has_flag(task, close_screen));
  EXPECT_EQ(gbl().lookup_code.load(), at);
  let_go(opener);
}

TEST_F(HandBack, AnOpenerOnAnotherPromptGetsNothingAndTheNextScreenComes) {
  PWS& opener = make_opener(5, 1);
  // The opener now stands on prompt 6 while opener_prompt still says 5, so the place that asked
  // for a recommendation is no longer the current one.
  opener.cur_prompt = 6;
  fill();
  run_file();
  EXPECT_NE(filed("1002"), 0);
  EXPECT_EQ(field::fld_num(opener.data_record, 5, 1), 0);
  // With nothing to hand back the screen stays open and proposes 1003, as it does without an
  // opener.
  EXPECT_FALSE(has_flag(task, close_screen));
  EXPECT_EQ(text(in), "1003");
  let_go(opener);
}

}  // namespace
