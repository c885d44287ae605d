// Loading a stored recommendation: what `file` stored comes back onto the screen, with the records
// it links and the label values of its lines; what no longer reads leaves its prompts empty.
#include <gtest/gtest.h>

#include <tuple>

#include "advisory/tests/advice_fixture.h"
#include "common/gbl.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/records.h"

using namespace advisory;

namespace {

namespace rr = recommendation_records;
namespace rec = rr::recommendation;

// Files a full recommendation, starts the screen again and loads the record back. The date of
// today is fixed, so no result depends on the day the tests run.
struct Loading : advice_test {
  void SetUp() override {
    gbl().today_date.store(text::text_to_date("06/01/2026"));
    gbl().option_bits.store(0);
    settings("", "RIGHT 4,0 = 17\n");
    start();
    error::take_transcript();
  }

  // The flags are joined as a decimal number, so 0x800 reads 2048 here. Taking the transcript also
  // empties it: each call returns what was said since the one before.
  std::vector<std::string> shown() {
    std::vector<std::string> texts;
    for (const error::message& each : error::take_transcript()) {
      texts.push_back(text::join(each.flags, " ", each.text));
    }
    return texts;
  }

  // A recommendation with every value the screen files, filed through `file`.
  dma file_full(std::string_view number = "1005") {
    start();
    // The block owns this buffer. Exchanging the pointer for null before the free leaves no
    // dangling pointer behind, and with the address at 0 the values are not tied to a stored
    // record.
    basecore::buf_free(std::exchange(block().current_record, nullptr));
    block().current_address = 0;
    put(in, number);
    put(am, "G");
    put(da, "ADJ 1");
    put(di, "25");
    // Occurrences 1 and 4 are filled and the two between stay empty, so a load that closed the
    // gaps would be noticed.
    put(dn, "05252026", 1);
    put(dn, "05262026", 4);
    put(tn, "10:30", 1);
    put(tn, "11:15", 4);
    put(ma, "M1", 1);
    put(pn, "Pat Kerr", 1);
    put(an, "Spray early");
    put(cn, "Done");
    put(zb, "Rinse tank");
    put(na, "80000");
    put(aa, "150");
    put(ac, "2500");
    put(cc, "1800");
    put(cv, "10000");
    put(ad, "05252026");
    put(cd, "05262026");
    put(fl, "2");
    put(bl, "Y");
    put(po, "Y");
    put(cr, "MILLER-N80-CORN");
    // Text and link are separate values of a prompt. The tests set both by hand, since no prompt
    // handler runs here to look the crop up.
    advisory::put_link(block(), cr, find("CROP", "MILLER-N80-CORN"));
    const std::tuple<slot, const char*> people[] = {
        {fs, "E200"}, {pc, "E200"}, {cs, "V200"}, {ap, "A200"}};
    for (const auto& [s, id] : people) {
      put(s, id);
      advisory::put_link(block(), s, name(id));
    }
    // The totals agree with the 80000 put in na: 1500 * 80000 / 1000 = 120000 and 2500 * 80000 /
    // 1000 = 200000.
    const std::tuple<const char*, const char*, const char*, const char*> lines[] = {
        {"BV-CORN", "1500", "120000", "9600"}, {"PD-CORN", "2500", "200000", "3250"}};
    int line = 1;
    for (const auto& [label, rate, total, cost] : lines) {
      put(la, label, line);
      advisory::put_link(block(), la, find("LABEL", label), line);
      put(ra, rate, line);
      put(tq, total, line);
      put(uc, cost, line);
      ++line;
    }
    // Line 1 has no pest, line 2 Waterhemp: the empty one keeps its place.
    advisory::put_link(block(), pe, 0, 1);
    put(pe, "Waterhemp", 2);
    advisory::put_link(block(), pe, find("PEST", "WATERHEMP"), 2);
    put(dp, "7");
    put(bw, "3");
    put(eq, "EQ TEXT");
    advisory::put_link(block(), dr, find("CROP", "MILLER-HOME-SOY"));
    advisory::file();
    // Filing has to be silent, and the comparison also empties the transcript before the record is
    // loaded.
    EXPECT_EQ(shown(), std::vector<std::string>{});
    return find("ADVISORY", number);
  }

  void load(dma address) {
    // Starting again clears what file_full() typed, so a value found later came from the record.
    // The address is set after that, because load_recommendation() takes it from the block.
    start();
    error::take_transcript();
    block().current_address = address;
    EXPECT_EQ(load_recommendation(task), load_outcome::shown);
  }
};

TEST_F(Loading, WhatWasFiledComesBack) {
  const dma filed = file_full();
  ASSERT_NE(filed, 0);
  load(filed);
  EXPECT_EQ(shown(), std::vector<std::string>{"0 Scout weekly for corn borer egg masses."});

  // More comes back than was typed: lo, pl, wd and hd follow from the crop, and ch, au and cu from
  // the label of each line. The 2 typed in fl returns as 234.
  const std::tuple<slot, int, std::string> expected[] = {
      {in, 1, "1005"},
      {am, 1, "G"},
      {da, 1, "ADJ 1"},
      {di, 1, "25"},
      {dn, 1, "05252026"},
      {dn, 4, "05262026"},
      {tn, 1, "10:30"},
      {tn, 4, "11:15"},
      {ma, 1, "M1"},
      {pn, 1, "Pat Kerr"},
      {an, 1, "Spray early"},
      {cn, 1, "Done"},
      {zb, 1, "Rinse tank"},
      {na, 1, "80000"},
      {aa, 1, "150"},
      {ac, 1, "2500"},
      {cc, 1, "1800"},
      {cv, 1, "10000"},
      {ad, 1, "05252026"},
      {cd, 1, "05262026"},
      {fl, 1, "234"},  // the status letter 2, bloom (3) and posting (4)
      {bl, 1, "Y"},
      {po, 1, "Y"},
      {cr, 1, "MILLER-N80-CORN"},
      {lo, 1, "North 80, Sec 12 Elm Twp, west half"},
      {pl, 1, "Field Corn, Hybrid 101"},
      {wd, 1, "04252026"},
      {hd, 1, "09302026"},
      {fs, 1, "E200"},
      {pc, 1, "E200"},
      {cs, 1, "V200"},
      {ap, 1, "A200"},
      {la, 1, "BV-CORN"},
      {la, 2, "PD-CORN"},
      {ch, 1, "Borvane 2EC"},
      {ch, 2, "Pradolin 41"},
      {au, 1, "Pints"},
      {au, 2, "Quarts"},
      {cu, 1, "Gallons"},
      {cu, 2, "Gallons"},
      {ra, 1, "1500"},
      {ra, 2, "2500"},
      {tq, 1, "120000"},
      {tq, 2, "200000"},
      {uc, 1, "9600"},
      {uc, 2, "3250"},
      {pe, 1, ""},
      {pe, 2, "Waterhemp"},
      {dp, 1, "7"},
      {bw, 1, "3"},
      {eq, 1, "EQ TEXT"},
      {no, 4, "Commissioner"},
      {mode_label, 1, "Select:"},
  };
  for (const auto& [s, line, value] : expected) {
    SCOPED_TRACE(text::join(prompt_codes[s], " line ", line));
    EXPECT_EQ(text(s, line), value);
  }
  EXPECT_EQ(link(cr), find("CROP", "MILLER-N80-CORN"));
  EXPECT_EQ(link(pl), block().plant_link);
  EXPECT_EQ(link(fs), name("E200"));
  EXPECT_EQ(link(ap), name("A200"));
  EXPECT_EQ(link(la, 2), find("LABEL", "PD-CORN"));
  EXPECT_EQ(link(pe, 1), 0);
  EXPECT_EQ(link(pe, 2), find("PEST", "WATERHEMP"));
  EXPECT_EQ(link(dr), find("CROP", "MILLER-HOME-SOY"));
  EXPECT_EQ(block().crop_link, find("CROP", "MILLER-N80-CORN"));

  // The names band and the single names after it.
  const auto single = [&](name_prompt which) {
    // The single names stand in consecutive prompts after the band, so the enumerator is the
    // offset from its first prompt. A buffer of 0 means the screen.
    return field::fld_text(0, prompt(names) + static_cast<uint16_t>(which), 1);
  };
  const auto name_text = [&](std::string_view id) {
    const unique_buf record(record::rcred(db, name(id)));
    return field::fld_text(record.get(), rr::name::name, 1);
  };
  // C400 here and the grower C100 below were not typed by file_full(); the load has to find them
  // through the linked records.
  EXPECT_EQ(single(name_prompt::land_owner), name_text("C400"));
  EXPECT_EQ(single(name_prompt::supplier), name_text("V200"));
  EXPECT_EQ(single(name_prompt::applicator), name_text("A200"));
  EXPECT_EQ(single(name_prompt::scout), name_text("E200"));
  EXPECT_NE(text(names).find(name_text("C100")), std::string::npos);  // the grower
  EXPECT_STREQ(block().shown_names[grower_name].data(), name_text("C100").c_str());
  EXPECT_STREQ(task.handover_text, "1005");
  EXPECT_STREQ(task.handover_text2, "1005");
}

TEST_F(Loading, EachLineGetsTheValuesOfItsLabelRow) {
  const dma filed = file_full();
  load(filed);
  error::take_transcript();  // the plant's note
  // Dates are day numbers, so a difference is a count of days.
  const int harvest = text::text_to_date("09302026"), applied = text::text_to_date("05252026");
  // Line 1: BV-CORN at 1500, its second row (60 and 30 days); the reentry of Borvane 2EC, which is
  // an organophosphate. Line 2: PD-CORN at 2500, above every row: the empty row after them.
  EXPECT_EQ(block().harvest_days[1], 60);
  EXPECT_EQ(block().pasture_days[1], 30);
  // 60 days before 09/30 is 08/01, which is 68 days after 05/25. The cast matches the unsigned
  // 16-bit element the slack is kept in.
  EXPECT_EQ(block().harvest_slack[1], static_cast<uint16_t>(harvest - 60 - applied));
  EXPECT_EQ(block().reentry[1], 50);
  EXPECT_EQ(block().organophosphate[1], 1);
  EXPECT_EQ(block().harvest_days[2], 0);
  EXPECT_EQ(block().pasture_days[2], 0);
  // With 0 harvest days the slack is the whole span from 05/25 to 09/30, 128 days.
  EXPECT_EQ(block().harvest_slack[2], static_cast<uint16_t>(harvest - applied));
  EXPECT_EQ(block().reentry[2], 400);
  EXPECT_EQ(block().organophosphate[2], 0);

  // A reentry on the label goes before the chemical's.
  change(find("LABEL", "BV-CORN"),
         [](buf_block* label) { field::fld_put(label, rr::label::reentry, 1, "75"); });
  // The same record is loaded again after the label has changed. 75 in place of 50 shows that the
  // interval is read from the label at each load and not kept in the recommendation.
  load(filed);
  error::take_transcript();
  EXPECT_EQ(block().reentry[1], 75);
}

TEST_F(Loading, WhatNoLongerReadsLeavesItsPromptsEmpty) {
  const dma crop = find("CROP", "MILLER-N80-CORN");
  const std::string note = "0 Scout weekly for corn borer egg masses.";
  // Each case files under its own number, so find() cannot return a recommendation damaged by an
  // earlier case.
  struct damage {
    const char* what;
    const char* number;
    int field, occurrence;
    std::vector<slot> emptied;
    std::vector<std::string> message;
  };
  // Each link is pointed at a record of another file: it reads as none. A crop that does not read
  // is told of, once.
  const damage cases[] = {
      {"the first label", "1005", rec::label_links, 1, {la, ch, au, cu}, {note}},
      {"the scout", "1006", rec::scout_link, 1, {fs}, {note}},
      {"the crop",
       "1007",
       rec::crop_link,
       1,
       {cr, lo, pl, wd, hd},
       {"2048 The crop of recommendation 1007 cannot be read; its crop is left empty"}},
  };
  for (const damage& each : cases) {
    SCOPED_TRACE(each.what);
    const dma again = file_full(each.number);
    change(again, [&](buf_block* stored) {
      // The wrong link has to lead to a record of another file: a crop serves for the label and
      // the scout, but the crop link needs a name instead.
      field::fld_put_num(stored, each.field, each.occurrence,
                         each.field == rec::crop_link ? name("E200") : crop);
    });
    load(again);
    // The record engine names the record of the wrong file, once.
    const std::vector<std::string> messages = shown();
    // Without its crop the plant is not reached either, so the plant's note is missing from the
    // third case and the message about the crop stands alone.
    EXPECT_EQ(messages, each.message);
    for (const slot s : each.emptied) {
      SCOPED_TRACE(prompt_codes[s]);
      EXPECT_EQ(text(s, 1), "");
      EXPECT_EQ(text(s, 2), "");
    }
    // The number and the mode text still appear, so a link that cannot be read does not stop the
    // rest of the recommendation from loading.
    EXPECT_EQ(text(in), each.number);
    EXPECT_EQ(text(mode_label), "Select:");
  }
}

}  // namespace
