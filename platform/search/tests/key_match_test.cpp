/*
 * Checks how a candidate value is compared with a key set at a prompt, and which answer comes
 * back: `key_matched`, `below_key`, `above_key` or `not_tested`. A table row sets its key, makes
 * the start call, fills the candidate's slots and then asks for a comparison of one kind. The
 * fixtures build on each other: the first sets a key, the next also gives its number parts a
 * record link, and the last adds real records to a database. They share one `search_block` and
 * `task.cur_prompt`, from which `key_set` takes the prompt the key belongs to.
 */
#include <functional>

#include "platform/basecore/object_table.h"
#include "platform/search/search.h"
#include "platform/string/text.h"
#include "tests/support/fixtures.h"

namespace {

using namespace search;

constexpr uint16_t key_prompt = 31;

// The member `state` is zeroed by its own initializer before the constructor body runs, so
// `search_init` meets an empty block although `state` is declared further down.
struct KeyMatch : database_test {
  KeyMatch() { search_init(state); }

  // Sets `key` at the key prompt and starts a record; the key's slots are given back.
  candidate_slots& keyed(std::string_view key) {
    // Clearing first leaves one key in force for a row, so no answer can come from the key of the
    // row before.
    search_clear(state);
    task.cur_prompt = key_prompt;
    // `EXPECT_TRUE` and not `ASSERT_TRUE`, because the fatal form returns without a value and does
    // not compile in a function that returns a reference.
    EXPECT_TRUE(key_set(state, key, 0, 0)) << key;
    // The start call comes before the slots are filled. Callers write only the slots they need and
    // rely on the others holding their defaults.
    key_match_value(state, match_kind::start);
    return candidate(state, 0);
  }

  search_block state{};
};

// The answer tells on which side of the key the value lies, compared as text without regard to
// case. With "b..m", "Adams" sorts before B and is below, "Nolan" sorts after M and is above. A
// longer text sorts after its own beginning, so "C1000" is above "=C100". A bound named by ">" or
// "<" is itself outside the key.
TEST_F(KeyMatch, TextsLieBelowInOrAboveTheKey) {
  const struct {
    const char *key, *value;
    bool per_line;
    int answer;
  } cases[] = {
      {"smith", "Smith", false, key_matched},
      {"smith", "ADAMS", false, below_key},
      {"smith", "SMITHSON", false, above_key},
      {"sm?th", "smyth", false, key_matched},
      {"sm*", "Smyth", false, key_matched},
      {"sm*", "BROWN", false, below_key},
      {"sm*", "TAYLOR", false, above_key},
      {"b..m", "Adams", false, below_key},
      {"b..m", "miller", false, key_matched},
      {"b..m", "Nolan", false, above_key},
      {">m", "n", false, key_matched},
      {">m", "m", false, below_key},
      {"<m", "m", false, above_key},
      {"=C100", "c100", false, key_matched},
      {"=C100", "C1000", false, above_key},
      {"1001,1005..1010", "1007", false, key_matched},
      {"1001,1005..1010", "1000", false, below_key},
      {"1001,1005..1010", "1003", false, above_key},  // above one part, below the other
      // each line of a whole field is tried, empty lines passed over
      {"bolts",
       "NUTS\xFF\xFF"
       "BOLTS",
       true, key_matched},
      {"bolts",
       "NUTS\xFF"
       "WASHERS",
       true, above_key},
      {"*", "", true, key_matched},
      {"a*", "\xFF\xFF", true, below_key},  // a field of empty lines is met as one empty text
      // without the line mode the whole field is one text
      {"bolts",
       "NUTS\xFF"
       "BOLTS",
       false, above_key},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.key, " ", text::shown_value(c.value)));
    // The reference matters: a copy of the slots would be filled while the comparison reads those
    // in `state`.
    candidate_slots& slots = keyed(c.key);
    slots.text = c.value;
    slots.per_line = c.per_line;
    EXPECT_EQ(key_match_value(state, match_kind::text), c.answer);
    // One key counts as one test, whether it matched or not and however many lines of a field were
    // tried.
    EXPECT_EQ(state.tested, 1);
  }
  // The grammar's own match agrees with the comparison.
  EXPECT_TRUE(key_matches(*parse_key("1001,1005..1010"), "1007"));
  // "?" stands for exactly one character, so the sixth letter of "SMYTHE" is one too many.
  EXPECT_FALSE(key_matches(*parse_key("sm?th"), "SMYTHE"));
}

// `number_form` decides how the key's text is read before two numbers are compared. "01152026" is
// a day under `date` but 1152026 under `whole`, and "150" is refused by `date` while
// `date_or_number` takes it. A key that cannot be read in the form asked for gives `not_tested`,
// not a mismatch.
TEST_F(KeyMatch, DaysAndWholeNumbersCompareAsNumbers) {
  const uint16_t jan15 = text::text_to_date("01152026");
  const struct {
    const char* key;
    uint16_t form;
    int64_t value;
    int answer;
  } cases[] = {
      {"01/15/2026", number_form::date_or_number, jan15, key_matched},
      {"1/15/26", number_form::date, jan15, key_matched},
      {"01152026", number_form::date, jan15, key_matched},
      {"01/16/2026", number_form::date, jan15, below_key},
      {"01/01/2026..01/31/2026", number_form::date, jan15, key_matched},
      {"01/16/2026..01/31/2026", number_form::date, jan15, below_key},
      {">01/14/2026", number_form::date, jan15, key_matched},
      {"<01/15/2026", number_form::date, jan15, above_key},
      {"*", number_form::date, 0, key_matched},
      {"01/1*", number_form::date, jan15, not_tested},  // no prefix of a day
      {"smith", number_form::date, jan15, not_tested},
      {"150", number_form::date, 150, not_tested},  // a date prompt takes no plain number
      {"150", number_form::date_or_number, 150, key_matched},
      {"100..200", number_form::whole, 150, key_matched},
      {"-5", number_form::whole, -5, key_matched},
      {"01152026", number_form::whole, 1152026, key_matched},  // a whole number, not a day
      {"1.5", number_form::whole, 1, not_tested},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    candidate_slots& slots = keyed(c.key);
    slots.number_form = c.form;
    slots.number = c.value;
    EXPECT_EQ(key_match_value(state, match_kind::number), c.answer);
    // Only a key that could be compared is counted. A refused one such as "smith" at a date leaves
    // the count at 0.
    EXPECT_EQ(state.tested, c.answer == not_tested ? 0 : 1);
  }
}

// The typed key is scaled by `places` and then compared as an integer. "12.49" at 2 places is
// 1249, so 1250 lies above it; "13" at 4 places is 130000, so 129950 lies below it. "12.505" at 2
// places would be 1250.5 and is rounded to 1251.
TEST_F(KeyMatch, AmountsTakeTheTypedKeyInTheirOwnUnit) {
  const struct {
    const char* key;
    uint16_t places;
    const char* text;  // null: the amount
    bool decimal_text, per_line;
    int64_t amount;
    int answer;
  } cases[] = {
      {"12.50", 2, nullptr, false, false, 1250, key_matched},
      {"12.5", 2, nullptr, false, false, 1250, key_matched},
      {"12.49", 2, nullptr, false, false, 1250, above_key},
      {"-12.50", 2, nullptr, false, false, -1250, key_matched},
      {"12.505", 2, nullptr, false, false, 1251, key_matched},  // rounded to the unit
      {"10..20", 2, nullptr, false, false, 1250, key_matched},
      {">12.50", 2, nullptr, false, false, 1250, below_key},
      {"<12.51", 2, nullptr, false, false, 1250, key_matched},
      {"*", 2, nullptr, false, false, 0, key_matched},
      {"abc", 2, nullptr, false, false, 1250, not_tested},
      {"1?.50", 2, nullptr, false, false, 1250, not_tested},
      // ten-thousandths held as integer text, the unit price of a line
      {"12.50", 4, "125000", false, false, 0, key_matched},
      {"12.9950", 4, "129950", false, false, 0, key_matched},
      {"13", 4, "129950", false, false, 0, below_key},
      // each line of a whole field; a line that holds no number says nothing
      {"12.50", 4,
       "99000\xFF"
       "125000",
       false, true, 0, key_matched},
      {"12.50", 4,
       "99000\xFF"
       "125000",
       false, false, 0, not_tested},
      {"12.50", 4,
       "\x80\xFF"
       "125000",
       false, true, 0, key_matched},
      {"12.50", 4, "\x80", false, true, 0, not_tested},
      // a quantity as typed, scaled like the key
      {"2.5", 4,
       "10\xFF"
       "2.50",
       true, true, 0, key_matched},
      {"30", 4,
       "10\xFF"
       "20",
       true, true, 0, below_key},
      {"30", 4, "", true, true, 0, not_tested},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.key, " ", text::shown_value(c.text ? c.text : "(amount)")));
    candidate_slots& slots = keyed(c.key);
    slots.places = c.places;
    // A text that is not null takes the place of `amount`: the rows with a text leave the amount
    // at 0 and still match "12.50".
    slots.text = c.text;
    // Tells whether the text still has to be scaled. With it "2.50" at 4 places becomes 25000, the
    // same as the key "2.5"; without it "125000" is taken as units already.
    slots.decimal_text = c.decimal_text;
    slots.per_line = c.per_line;
    slots.amount = c.amount;
    EXPECT_EQ(key_match_value(state, match_kind::amount), c.answer);
  }
  // The unit is hundredths unless the module names another.
  keyed("1.25").amount = 125;
  // The last row of the table left `places` at 4, which would turn "1.25" into 12500. The match
  // with 125 therefore also shows that `keyed` puts the slots back to their defaults.
  EXPECT_EQ(key_match_value(state, match_kind::amount), key_matched);
}

// A character of the key names a bit by its position: "0" is 0x1, "5" is 0x20 and "G" is 0x10000.
// Characters side by side must all be set, so "05" needs 0x21, while a comma asks for either.
// Flags have no order, so `above_key` here means no more than that the key was tested and did not
// match.
TEST_F(KeyMatch, FlagLettersMatchWhenEveryNamedBitIsSet) {
  const struct {
    const char* key;
    int kind;
    uint32_t status;
    int answer;
  } cases[] = {
      {"0", match_kind::status, 0x1, key_matched},
      {"0", match_kind::status, 0x2, above_key},
      {"05", match_kind::status, 0x21, key_matched},
      {"05", match_kind::status, 0x01, above_key},
      {"0,5", match_kind::status, 0x20, key_matched},  // either of two
      {"*", match_kind::status, 0, key_matched},
      {"V", match_kind::status, 0x1, not_tested},  // names no flag
      {"0..5", match_kind::status, 0x1, not_tested},
      {"G", match_kind::status, 0x10000, not_tested},  // beyond the 16-bit word
      {"G", match_kind::status_bits, 0x10000, key_matched},
      {"G", match_kind::status_bits, 0x1, above_key},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.key, " ", c.status));
    keyed(c.key).status = c.status;
    EXPECT_EQ(key_match_value(state, c.kind), c.answer);
  }
}

// The codes may stand side by side or be parted by \xFF, and one code that meets one part of the
// key is enough. "2..3" fails on "14" because neither 1 nor 4 lies in it; "2..4" takes the 4. "*"
// matches even an empty set, and a comparison such as ">1" is not tested.
TEST_F(KeyMatch, LineCodesAreASetOfOneCharacterCodes) {
  const struct {
    const char *key, *codes;
    int answer;
  } cases[] = {
      {"4",
       "1\xFF"
       "4\xFF"
       "4",
       key_matched},
      {"5", "144", above_key},
      {"a,5", "15", key_matched},
      {"2..3", "14", above_key},
      {"2..4", "14", key_matched},
      {"*", "", key_matched},
      {">1", "14", not_tested},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    keyed(c.key).text = c.codes;
    EXPECT_EQ(key_match_value(state, match_kind::line_codes), c.answer);
  }
}

// The setting of a key as a module does it: each number part looked up, its record kept with it.
struct KeyLinks : KeyMatch {
  candidate_slots& linked(std::string_view key, const std::function<int64_t(std::string)>& find) {
    search_clear(state);
    task.cur_prompt = key_prompt;
    EXPECT_TRUE(key_set(state, key, 0, 0));
    std::string work;
    // The third argument is 0 for the first part and 1 for the following ones. `key_part` answers
    // 0 when none is left, which ends the loop.
    for (int next = 0; key_part(state, key_prompt, next, work, 0, 0); next = 1) {
      // The link is written after the call that gave the part, since a later call puts it with
      // that part. Text parts get none.
      if (state.current_kind == id_key) state.link = find(work);
    }
    key_match_value(state, match_kind::start);
    return candidate(state, 0);
  }
  // 0 says that no record has this number; a key such as "=C999" then meets no link.
  static int64_t found(const std::string& number) {
    return number == "C100" ? 500 : number == "C200" ? 600 : 0;
  }
};

// A number part is met by either of the candidate's two links, a text part by its text. A key with
// only text parts and no text offered cannot be compared and gives `not_tested`, while a number
// key that finds no equal link was tested and gives `above_key`.
TEST_F(KeyLinks, NumberKeysMeetTheRecordsTheyName) {
  const struct {
    const char* key;
    int64_t link, link2;
    const char* text;
    int answer;
  } cases[] = {
      {"=C100", 500, 0, nullptr, key_matched},
      {"=C100", 600, 0, nullptr, above_key},
      {"=C100", 700, 500, nullptr, key_matched},  // the second link
      {"=C100,=C200", 600, 0, nullptr, key_matched},
      {"=C999", 500, 0, nullptr, above_key},   // a number without a record names none
      {"=C999", 500, 0, "C999", key_matched},  // unless the module offers the text too
      {"SM*", 500, 0, nullptr, not_tested},    // a text key wants a text
      {"SM*", 500, 0, "SMITH", key_matched},
      {"=C100,SM*", 900, 0, "SMITH", key_matched},  // a list of both
      {"=C100,SM*", 900, 0, "JONES", above_key},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.key, " ", c.link));
    candidate_slots& slots = linked(c.key, found);
    slots.link = c.link;
    slots.link2 = c.link2;
    slots.text = c.text;
    EXPECT_EQ(key_match_value(state, match_kind::record), c.answer);
  }
  linked("=C100", found);
  // One number part is enough for a key to want links, also inside a list. The list keeps
  // `list_key` as its kind, so `key_kind` alone does not tell whether a link is wanted.
  EXPECT_TRUE(key_wants_link(state));
  EXPECT_EQ(state.candidate.key_kind, id_key);
  linked("=C100,SM*", found);
  EXPECT_TRUE(key_wants_link(state));
  EXPECT_EQ(state.candidate.key_kind, list_key);
  linked("SM*,JO*", found);
  EXPECT_FALSE(key_wants_link(state));
}

TEST_F(KeyLinks, ALinkSetLastIsKeptAndAKeySetAgainForgetsIt) {
  search_clear(state);
  task.cur_prompt = key_prompt;
  ASSERT_TRUE(key_set(state, "=C100,=C200", 0, 0));
  std::string work;
  ASSERT_EQ(key_part(state, key_prompt, 0, work, 0, 0), 1);
  // The first part gets its link directly, the second through `state.link`, so both ways of
  // handing one over are covered.
  set_part_link(state, 500);
  ASSERT_EQ(key_part(state, key_prompt, 1, work, 0, 0), 1);
  state.link = 600;  // no further `key_part`: the record test keeps it
  key_match_value(state, match_kind::start);
  candidate(state, 0).link = 600;
  EXPECT_EQ(key_match_value(state, match_kind::record), key_matched);
  EXPECT_EQ(key_of_prompt(state, key_prompt)->parts[0].link, 500);
  EXPECT_EQ(key_of_prompt(state, key_prompt)->parts[1].link, 600);

  // The same prompt's key is replaced, and no link is given this time. The 500 kept for "=C100"
  // before must not be found again.
  ASSERT_TRUE(key_set(state, "=C100", 0, 0));
  key_match_value(state, match_kind::start);
  candidate(state, 0).link = 500;
  EXPECT_EQ(key_match_value(state, match_kind::record), above_key);  // found no more
}

struct KeyRecords : KeyLinks {
  KeyRecords() {
    define_names({"ID;0;1,8,20"});
    sales = add(names, {"4010", "Sales"});
    east = add(names, {".20", "East"});
    sub = add(names, {".5", "Fertilizer"});
    cash = add(names, {"1010", "Cash"});
    corn = add(names, {"CORN-101", "Corn"});
    soy = add(names, {"SOY-220", "Soybeans"});
  }
  int64_t by_number(const std::string& number) const {
    // `sub` is left out, so the number ".5" finds no record here.
    for (const dma address : {sales, east, cash, corn, soy}) {
      if (text_of(address) == number) return address;
    }
    return 0;
  }
  dma sales, east, sub, cash, corn, soy;
};

// An account's number is put together from its ledger record and its centres: "4010", ".20" and
// ".5" give "4010.20.5". This is why "4010.20" alone does not match while "4010.20*" does. A key
// that begins with "." is held against the centre instead.
TEST_F(KeyRecords, AccountsMeetAKeyByNumberCentreDescriptionOrRecord) {
  const account_value sales_east{sales, {east, sub, 0, 0}, 0};
  const account_value cash_only{cash, {}, 0};
  const std::function<int64_t(std::string)> find = [&](const std::string& n) {
    return by_number(n);
  };
  const struct {
    const char* key;
    std::vector<account_value> accounts;
    int answer;
  } cases[] = {
      {"4010", {sales_east}, key_matched},
      {"4010.20", {sales_east}, above_key},  // the whole number is 4010.20.5
      {"4010.20*", {sales_east}, key_matched},
      {"4010.20.5", {sales_east}, key_matched},
      {"sal*", {sales_east}, key_matched},
      {".20", {sales_east}, key_matched},
      {".2*", {sales_east}, key_matched},
      {"eas*", {sales_east}, above_key},             // a description of a centre needs the "."
      {".20", {cash_only}, below_key},               // no centre: the empty text
      {"4*", {cash_only, sales_east}, key_matched},  // any line's account
      {"4*", {cash_only}, above_key},                // "CASH" lies above
      {"=1010", {cash_only}, key_matched},           // by its record
      {"=.20", {sales_east}, key_matched},
      {"=1010", {sales_east}, above_key},
      {"4*", {}, below_key},  // no account at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    linked(c.key, find);
    EXPECT_EQ(key_match_link(state, db, c.accounts), c.answer);
    // Even an empty list of accounts counts as a test, so "4*" refuses it rather than passing it
    // over.
    EXPECT_EQ(state.tested, 1);
  }
}

TEST_F(KeyRecords, LinkedRecordsMeetAKeyByTheirNumber) {
  const unique_buf document(record::rcalc(db, names));
  field::fld_put_num(document.get(), 2, 1, corn);
  // An empty link between two filled ones: "SOY*" must still reach the third occurrence.
  field::fld_put_num(document.get(), 2, 2, 0);
  field::fld_put_num(document.get(), 2, 3, soy);
  const unique_buf empty(record::rcalc(db, names));
  const std::function<int64_t(std::string)> find = [&](const std::string& n) {
    return by_number(n);
  };
  const struct {
    const char* key;
    buf_block* record;
    int answer;
  } cases[] = {
      {"SOY*", document.get(), key_matched},
      {"corn-101", document.get(), key_matched},
      {"WHEAT*", document.get(), below_key},
      {"A*", document.get(), above_key},
      {"=SOY-220", document.get(), key_matched},
      {"=SOY-220", empty.get(), above_key},
      {"*", empty.get(), key_matched},  // a field without links is the empty text
      {"C*", empty.get(), below_key},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    linked(c.key, find);
    EXPECT_EQ(key_match_field(state, db, c.record, 2), c.answer);
  }
  // Another text of the linked records.
  linked("soybeans", find);
  // The last argument chooses the field read from the linked record. Field 2 is the description,
  // so "SOYBEANS" is met where the number would be "SOY-220".
  EXPECT_EQ(key_match_field(state, db, document.get(), 2, 2), key_matched);
}

TEST_F(KeyMatch, ARecordPassesWhenNoKeyRefusesItAndOneWasTested) {
  // A failed `ASSERT_TRUE` leaves only this lambda, and the test goes on after it.
  const auto set = [&](uint16_t prompt, std::string_view key) {
    task.cur_prompt = prompt;
    ASSERT_TRUE(key_set(state, key, 0, 0));
  };
  search_clear(state);
  EXPECT_TRUE(record_passes(state, [](uint16_t) { return unknown_prompt; }));  // no key
  set(9, "10*");
  set(12, "12.50");
  // `unknown` names a prompt the callback claims not to know. Its default 0 is no prompt with a
  // key here, so it changes nothing.
  const auto test = [&](const char* number, int64_t amount, uint16_t unknown = 0) {
    return record_passes(state, [&](uint16_t prompt) {
      if (prompt == unknown) return unknown_prompt;
      if (prompt == 9) {
        state.candidate.text = number;
        return key_match_value(state, match_kind::text);
      }
      state.candidate.amount = amount;
      return key_match_value(state, match_kind::amount);
    });
  };
  EXPECT_TRUE(test("1001", 1250));
  EXPECT_FALSE(test("2001", 1250));
  EXPECT_FALSE(test("1001", 1249));
  // Both values would match, but a key whose prompt is not known refuses the record.
  EXPECT_FALSE(test("1001", 1250, 12));
  // Drops the key of prompt 9 too, so the untestable "abc" stands alone and nothing has been
  // tested.
  search_clear(state);
  set(12, "abc");  // a key that tests nothing passes nothing
  EXPECT_FALSE(test("1001", 1250));
  set(9, "10*");
  // The key "abc" is still set. Being untested it does not refuse the record, and the match at
  // prompt 9 supplies the one test needed.
  EXPECT_TRUE(test("1001", 1250));
}

}  // namespace
