/*
 * Checks how an account value, made of a main account link, four level links and a job link, is
 * parsed from text, printed, and stored in records. Printing also corrects the value it is given,
 * so several tests print first and then look at the links that remain. `shown()` hands over the
 * messages raised since it was last asked, so checking it also clears the way for the next case.
 * The later tests cover three record layouts: transaction entries, one field per link, and six
 * occurrences of a single field.
 */
#include "get/account_value.h"

#include "get/tests/ledger_fixture.h"

namespace {

using namespace get;

using AccountValues = ledger_test;

// Takes the value by reference because printing may change it, and callers go on to compare the
// corrected links.
std::string printed(account_value& value) {
  char text[100];
  return dspaccount(&value, text, sizeof text);
}

TEST_F(AccountValues, TextsAreParsedIntoLinksAndPrintedBack) {
  struct parse_case {
    const char* text;
    std::vector<std::string> links;  // main, levels, job: numbers, "" for none
    const char* printed;
  };
  // Centre numbers carry their own dot, so links are looked up as ".20", not "20". Unknown parts
  // such as .99 and NOJOB leave a 0 link, and a fifth level, the last .20 of the longest text, is
  // dropped.
  for (const parse_case& each : {
           parse_case{"4010.20.5+J1001", {"4010", ".20", ".5", "", "", "J1001"}, "4010.20.5+J1001"},
           parse_case{".20", {"", ".20", "", "", "", ""}, ".20"},
           parse_case{"4010+", {"4010", "", "", "", "", ""}, "4010"},
           parse_case{"4010.99+NOJOB", {"4010", "", "", "", "", ""}, "4010"},
           parse_case{"+J1", {"", "", "", "", "", "J1"}, "+J1"},
           parse_case{
               "4010.10.20.5.10.20", {"4010", ".10", ".20", ".5", ".10", ""}, "4010.10.20.5.10"},
       }) {
    SCOPED_TRACE(each.text);
    account_value value{};
    const dma main = defaccount(each.text, &value);
    // Walks the value as six adjacent links, so main, the four levels and job must stand in that
    // order with nothing between them. Place 0 is main and place 5 the job.
    const dma* links = &value.main;
    for (size_t place = 0; place < account_links; ++place) {
      const std::string& number = each.links[place];
      const dma expected = number.empty()               ? 0
                           : place == account_links - 1 ? job.at(number)
                                                        : accounts.at(number);
      EXPECT_EQ(links[place], expected) << place;
    }
    EXPECT_EQ(main, value.main);
    EXPECT_EQ(printed(value), each.printed);
    EXPECT_THAT(shown(), IsEmpty());
  }
}

// The text after the plus sign is empty and a job with an empty number exists, so a plain look-up
// could match it. The job link must stay 0 all the same.
TEST_F(AccountValues, AJobWithAnEmptyNumberIsNotLookedUp) {
  job_spec blank{"", "No number"};
  add_job(blank);
  account_value value{};
  EXPECT_EQ(defaccount("4010+", &value), accounts.at("4010"));
  EXPECT_EQ(value.job, 0);
}

TEST_F(AccountValues, AMainAccountThatIsACentreMovesDown) {
  // With .20 in the main place and .5 as level 1, printing shifts both one place down and leaves
  // main 0.
  account_value value = value_of({accounts.at(".20"), accounts.at(".5")});
  EXPECT_EQ(printed(value), ".20.5");
  EXPECT_EQ(value.main, 0);
  EXPECT_EQ(value.levels[0], accounts.at(".20"));
  EXPECT_EQ(value.levels[1], accounts.at(".5"));
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(AccountValues, BadLevelsAreReported) {
  // Level 1 in another file: all levels go, with one message.
  account_value value =
      value_of({accounts.at("4010"), job.at("J1001"), accounts.at(".5"), accounts.at(".10")});
  // The levels after the bad one are good centres, yet they are cleared too, so only 4010 is left
  // to print.
  EXPECT_EQ(printed(value), "4010");
  EXPECT_EQ(value.levels, (std::array<dma, 4>{}));
  EXPECT_THAT(shown(),
              ElementsAre("44 A GL account in this record references an invalid profit center."));

  // A later level that does not read goes with those after it, silently.
  value = value_of({accounts.at("4010"), accounts.at(".10"), job.at("J1001"), accounts.at(".5")});
  EXPECT_EQ(printed(value), "4010.10");
  EXPECT_EQ(value.levels, (std::array<dma, 4>{accounts.at(".10"), 0, 0, 0}));
  EXPECT_THAT(shown(), IsEmpty());

  // An ordinary account as a level is printed, kept and reported.
  value = value_of({accounts.at("4010"), accounts.at("4020")});
  // Numbers are joined as they stand: 4020 has no dot of its own, so it runs straight on from
  // 4010.
  EXPECT_EQ(printed(value), "40104020");
  EXPECT_EQ(value.levels[0], accounts.at("4020"));
  EXPECT_THAT(shown(), ElementsAre("2000000 GL can't be used as a profit center."));

  // Levels after a 0 are cleared; a main link of another file prints nothing.
  value = value_of({job.at("J1"), 0, accounts.at(".5"), 0, 0, job.at("J1")});
  // The main link is a job record and adds no text. The .5 behind the 0 level goes, while the job
  // link is not one of the levels and survives.
  EXPECT_EQ(printed(value), "+J1");
  EXPECT_EQ(value.levels[1], 0);
  EXPECT_EQ(value.job, job.at("J1"));
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(AccountValues, PrintingIsCutToTheSize) {
  account_value value =
      value_of({accounts.at("4010"), accounts.at(".20"), 0, 0, 0, job.at("J1001")});
  // Eight bytes hold seven characters and the end, so 4010.20+J1001 stops just before the plus
  // sign.
  char text[8];
  EXPECT_STREQ(dspaccount(&value, text, sizeof text), "4010.20");
  EXPECT_STREQ(straccount(&value, text, 4), "401");
}

TEST_F(AccountValues, TransactionEntries) {
  unique_buf entry(record::rctmp());
  // Entry 1: main, .10, then a job record as level 2, which ends the levels; entry 2: a job alone.
  field::fld_put(entry.get(), 1, 1, "125000");
  field::fld_put_num(entry.get(), 3, 1, accounts.at("4010"));
  field::fld_put_num(entry.get(), 4, 1, accounts.at(".10"));
  field::fld_put_num(entry.get(), 5, 1, job.at("J1"));
  field::fld_put_num(entry.get(), 6, 1, accounts.at(".5"));
  field::fld_put_num(entry.get(), 8, 1, job.at("J1001"));
  field::fld_put_num(entry.get(), 8, 2, job.at("J1001"));
  account_value value{};
  char text[40], amount[5];
  EXPECT_STREQ(trnaccount(entry.get(), 1, &value, text, sizeof text, amount, sizeof amount),
               "4010.10+J1001");
  EXPECT_STREQ(amount, "1250");
  EXPECT_EQ(value.levels, (std::array<dma, 4>{accounts.at(".10"), 0, 0, 0}));
  // The value still holds entry 1, so its main link must be replaced by 0. A null buffer of size 0
  // asks for no amount.
  EXPECT_STREQ(trnaccount(entry.get(), 2, &value, text, sizeof text, nullptr, 0), "+J1001");
  EXPECT_EQ(value.main, 0);
  EXPECT_EQ(value.job, job.at("J1001"));
}

TEST_F(AccountValues, TheRelLayoutByMode) {
  constexpr int first = 10;
  unique_buf record(record::rctmp());
  // Six links in fields 10 to 15, all at occurrence 2. Mode 0 reads all six, mode 1 leaves out the
  // job, and mode 2 stops after level 1.
  const std::vector<dma> links{accounts.at("4010"), accounts.at(".20"), accounts.at(".5"), 0, 0,
                               job.at("J1001")};
  for (int place = 0; place < 6; ++place)
    field::fld_put_num(record.get(), first + place, 2, links[place]);
  struct mode_case {
    int mode;
    const char* text;
  };
  for (const mode_case& each :
       {mode_case{0, "4010.20.5+J1001"}, mode_case{1, "4010.20.5"}, mode_case{2, "4010.20"}}) {
    SCOPED_TRACE(each.mode);
    account_value value{};
    char text[account_text_size];
    EXPECT_STREQ(GetRelGL(each.mode, record.get(), first, 2, &value, text), each.text);
    EXPECT_EQ(value.main, links[0]);
    EXPECT_EQ(value.levels[1], each.mode == 2 ? 0 : links[2]);
    EXPECT_EQ(value.job, each.mode == 0 ? links[5] : 0);
  }

  // Mode 2 writes only the main account and level 1.
  unique_buf written(record::rctmp());
  const account_value value = value_of({links[0], links[1], links[2], 0, 0, links[5]});
  PutRelGL(2, written.get(), first, 1, &value);
  EXPECT_EQ(field::fld_num(written.get(), first, 1), links[0]);
  EXPECT_EQ(field::fld_num(written.get(), first + 1, 1), links[1]);
  // Field 11 is the highest in use, so level 2 and the job were not written. Mode 1 below reaches
  // field 14, since levels that are 0 are written as well.
  EXPECT_EQ(field::fld_num_fields(written.get()), first + 1);
  PutRelGL(1, written.get(), first, 1, &value);
  EXPECT_EQ(field::fld_num_fields(written.get()), first + 4);
}

TEST_F(AccountValues, TheSubrelLayoutPutsTheNthValueAtItsSixOccurrences) {
  constexpr int list_field = 7;
  unique_buf record(record::rctmp());
  const account_value value =
      value_of({accounts.at("4010"), accounts.at(".20"), 0, 0, 0, job.at("J1")});
  // Value n takes occurrences 6(n - 1) + 1 to 6n, so the third fills 13 to 18 and the twelve
  // before it read as 0.
  PutSubrelGL(0, record.get(), list_field, 3, &value);
  EXPECT_EQ(field::fld_count_num(record.get(), list_field), 18);
  for (int occurrence = 1; occurrence <= 12; ++occurrence)
    EXPECT_EQ(field::fld_num(record.get(), list_field, occurrence), 0) << occurrence;
  EXPECT_EQ(field::fld_num(record.get(), list_field, 13), value.main);
  EXPECT_EQ(field::fld_num(record.get(), list_field, 14), value.levels[0]);
  EXPECT_EQ(field::fld_num(record.get(), list_field, 18), value.job);

  account_value read{};
  char text[account_text_size];
  EXPECT_STREQ(GetSubrelGL(0, record.get(), list_field, 3, &read, text), "4010.20+J1");
  EXPECT_EQ(read.job, value.job);
  EXPECT_STREQ(GetSubrelGL(1, record.get(), list_field, 3, &read, text), "4010.20");
  // Nothing was stored as the first value, so reading it replaces the earlier links with 0. A null
  // text buffer is accepted and comes back as null.
  EXPECT_STREQ(GetSubrelGL(0, record.get(), list_field, 1, &read, nullptr), nullptr);
  EXPECT_EQ(read.main, 0);
}

TEST_F(AccountValues, LayoutsPastTheLastFieldOrOccurrenceAreRefused) {
  const account_value value = value_of({accounts.at("4010"), accounts.at(".20")});
  unique_buf record(record::rctmp());
  // Mode 0 needs six fields, and from `max_field` - 4 the last would be `max_field` + 1. Each of
  // the five refused writes raises one message and leaves the record empty.
  PutRelGL(0, record.get(), field::max_field - 4, 1, &value);
  PutRelGL(0, record.get(), 0, 1, &value);
  PutRelGL(0, record.get(), -20, 4, &value);       // would write header values
  PutSubrelGL(0, record.get(), 5, 10923, &value);  // occurrences 65533 to 65538
  PutSubrelGL(0, record.get(), 5, 0, &value);
  EXPECT_EQ(field::fld_num_fields(record.get()), 0);
  EXPECT_EQ(field::fld_num(record.get(), -20, 4), 0);
  EXPECT_THAT(shown(), SizeIs(5));

  // Starts from a filled value and old text, so that the checks show a refused read clearing both.
  account_value read = value;
  char text[account_text_size] = "old";
  GetRelGL(0, record.get(), field::max_field - 1, 1, &read, text);
  EXPECT_EQ(read.main, 0);
  EXPECT_STREQ(text, "");
  EXPECT_THAT(shown(), ElementsAre("4 The account links do not fit in the record."));
}

}  // namespace
