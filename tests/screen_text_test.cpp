// Screens as text: the file format, its way back from a record, and the screens in a library.
#include <filesystem>
#include <random>

#include "platform/index/index.h"
#include "platform/string/key_compare.h"
#include "record/dictionary.h"
#include "record/file_format.h"
#include "record/multi_list.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"
#include "tools/screen_text/screen_library.h"
#include "tools/screen_text/screen_text.h"

namespace {

using field::fld_num;
using field::fld_text;
using screen_text::screen_file;

// The four numbers after a label or a value are y, x, width and height in that order: the label
// lies at y 40, x 10 and is 80 wide and 20 high. Several words may share a line, and `#` starts a
// comment outside quotes.
constexpr char example[] =
    "screen \"QUOTE\" 7 flags 0 start 1               # name, number, header -8, -10\n"
    "list start 35:1                                 # a screen-list entry (fields 3-7)\n"
    "prompt \"NM\"                                     # next occurrence; field 22\n"
    "  label \"Name\" 40 10 80 20\n"
    "  value \"X(20)\" 40 100 200 20\n"
    "  attr display+required  page \"1,3\"  rows 5  group NM  default \"a\\xFEb\"\n"
    "  list e1+if-changed 35:13 arg -5 \"AB/CD\"\n"
    "  field 54 \"ARIAL\"\n";

// Gives a null record when the text has a fault. The EXPECT reports the fault but does not stop
// the test, so a caller checks the result before it reads fields from it.
unique_buf parsed(std::string_view text) {
  screen_text::parsed_screen screen = screen_text::parse(text, "T.screen");
  EXPECT_EQ(screen.fault, "");
  return std::move(screen.record);
}

// The fault begins with the name given here, as in `T.screen:2: ...`. A refused text must give no
// record, not even a partly built one.
std::string fault_of(std::string_view text) {
  const screen_text::parsed_screen screen = screen_text::parse(text, "T.screen");
  EXPECT_EQ(screen.record, nullptr) << text;
  return screen.fault;
}

// Every text field, whole, and the header values of a screen.
texts every_field(buf_block* record) {
  texts all;
  for (const int value : {-2, -4, -6, -8, -10}) all.push_back(join(fld_num(record, value, 2)));
  for (int field = 1; const auto whole = field::fld_text_end(record, field, 0); ++field) {
    all.emplace_back(*whole);
  }
  return all;
}

using ScreenText = task_test;

TEST_F(ScreenText, GivesTheFieldsOfTheExample) {
  const unique_buf screen = parsed(example);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(fld_num(screen.get(), -2, 2), record::definition::screen_kind);
  EXPECT_EQ(fld_num(screen.get(), -4, 2), 0);
  EXPECT_EQ(fld_num(screen.get(), -6, 2), 7);
  EXPECT_EQ(fld_num(screen.get(), -8, 2), 0);
  EXPECT_EQ(fld_num(screen.get(), -10, 2), 1);
  // Words and codes are stored as numbers in text: `display+required` is 0x42, so field 34 holds
  // 66; `e1+if-changed` is 0x40001, so field 28 holds 262145; `group NM` becomes 1, the occurrence
  // of the prompt with that code. Field 5 is empty because the start entry has no `arg`. The
  // literal for field 32 is cut after \xFE, as C++ would otherwise read the `b` as another hex
  // digit.
  const std::pair<int, std::string> expected[] = {
      {1, "QUOTE"},         {3, "35"},     {4, "1"},    {5, ""},     {7, "4194304"},
      {8, "Name"},          {9, "40"},     {10, "10"},  {48, "80"},  {49, "20"},
      {13, "X(20)"},        {14, "40"},    {15, "100"}, {60, "200"}, {61, "20"},
      {22, "NM"},           {34, "66"},    {39, "1,3"}, {36, "5"},   {33, "1"},
      {32, "a\xFE" + "b"s}, {24, "35"},    {25, "13"},  {26, "-5"},  {27, "AB/CD"},
      {28, "262145"},       {54, "ARIAL"},
  };
  for (const auto& [field, text] : expected) {
    EXPECT_EQ(fld_text(screen.get(), field, 0), text) << field;
  }
}

TEST_F(ScreenText, JoinsTheEntriesOfAList) {
  // Entries of the screen become occurrences of fields 3 to 7, while entries of one prompt become
  // items inside that prompt's occurrence of fields 24 to 28. Whatever an entry leaves out must
  // still take its empty place, or later values would slide to the wrong entry: of three entries
  // with an `arg` on the last, field 26 holds two separators and then 9.
  const unique_buf screen = parsed(
      "screen \"S\" 1\n"
      "list start 35:1\n"
      "list end 35:2 arg 4 \"x\"\n"
      "prompt \"A\"\n"
      "  list e1 1:2\n"
      "  list - 3:4 \"t\"\n"
      "  list key327+if-empty 5:-1 arg 9\n");
  ASSERT_NE(screen, nullptr);
  // '|' stands for the occurrence separator 0xFF, '^' for the item separator 0xFE.
  const std::pair<int, std::string> expected[] = {
      {3, "35|35"},  {4, "1|2"},     {5, "|4"},   {6, "|x"},   {7, "4194304|8388608"},
      {24, "1^3^5"}, {25, "2^4^-1"}, {26, "^^9"}, {27, "^t^"}, {28, "1^^538976256"},
  };
  for (const auto& [field, text] : expected) {
    std::string bytes = text;
    std::ranges::replace(bytes, '|', '\xFF');
    std::ranges::replace(bytes, '^', '\xFE');
    EXPECT_EQ(fld_text(screen.get(), field, 0), bytes) << field;
  }
}

TEST_F(ScreenText, WritesBitsAsWordsAndReadsThemBack) {
  struct bits {
    const char* words;
    const char* stored;
    const char* printed;
  };
  // Printing puts the words in an order of its own, whatever order they were given in, and appends
  // bits that have no word as one hexadecimal number. Attributes need more than 32 bits:
  // `hidden+protected+0x8000` is 0x1000028000. A negative value is kept as a plain number.
  const bits attributes[] = {
      {"display+required", "66", "display+required"},
      {"0x42", "66", "display+required"},
      {"hidden+protected+0x8000", "68719640576", "hidden+protected+0x8000"},
      {"0", "0", "0"},
      {"-5", "-5", "-5"},
      {"scroll+scroll-prompt+h-bar", "10737418272", "h-bar+scroll+scroll-prompt"},
  };
  for (const auto& [words, stored, printed] : attributes) {
    const unique_buf screen = parsed(join("screen \"S\" 1\nprompt \"A\"\nattr ", words, "\n"));
    EXPECT_EQ(fld_text(screen.get(), 34, 1), stored) << words;
    EXPECT_THAT(screen_text::print(screen.get()), HasSubstr(join("  attr ", printed, "\n")));
  }
  // When-codes are signed 32-bit values, unlike attributes, so 0xFFFFFFFF is stored and printed as
  // -1 and `key438+e2`, 0xFE002002, is stored as a negative number. The events are single bits
  // from e1, 0x1, up to e13, 0x1000. The next bit, 0x2000, is set in both of the key rows.
  const bits whens[] = {
      {"e1+if-changed", "262145", "e1+if-changed"},
      {"e13+or-changed+arrive", "16797696", "e13+or-changed+arrive"},
      {"key327", "536879104", "key327"},
      {"key438+e2", "-33546238", "key438+e2"},
      {"-1", "-1", "-1"},
      {"0", "0", "0"},
      {"0xFFFFFFFF", "-1", "-1"},
      {"start+0x8000000", "138412032", "start+0x8000000"},
  };
  for (const auto& [words, stored, printed] : whens) {
    const unique_buf screen = parsed(join("screen \"S\" 1\nprompt \"A\"\nlist ", words, " 1:2\n"));
    EXPECT_EQ(fld_text(screen.get(), 28, 1), stored) << words;
    EXPECT_THAT(screen_text::print(screen.get()), HasSubstr(join("  list ", printed, " 1:2\n")));
  }
}

TEST_F(ScreenText, NamesTheFileAndLineOfAFault) {
  const std::string screen = "screen \"S\" 1\n";
  const std::string prompt = screen + "prompt \"A\"\n";
  const std::pair<std::string, std::string> cases[] = {
      {"", "1: the file has no screen line"},
      {"# nothing\nprompt \"A\"\n", "2: the file must begin with a screen line"},
      {screen + "screen \"T\" 2\n", "2: screen is given twice for the screen"},
      {"screen \"S\" 70000\n", "1: the screen's number takes a number from 0 to 65535"},
      {"screen S 1\n", "1: screen takes a text in double quotes"},
      {"screen \"\" 1\n", "1: the screen needs a name"},
      {"screen \"  \" 1\n", "1: the screen needs a name"},
      {"screen \"" + std::string(31, 'N') + "\" 1\n",
       "1: a screen's name has at most 30 characters"},
      {screen + "flags 0x10000\n", "2: flags takes a number from 0 to 65535"},
      {prompt + "start 2\n", "3: start belongs to the screen, before the first prompt"},
      {screen + "label \"a\"\n", "2: label belongs to a prompt"},
      {screen + "frobnicate\n", "2: unknown word \"frobnicate\""},
      {screen + "\"text\" prompt\n", "2: a word is wanted before \"text\""},
      {prompt + "label \"a\" 1 2\n",
       "3: label takes a text, then y, x, width and height or nothing"},
      {prompt + "value \"a\" 1 2 3 70000\n", "3: value takes numbers from 0 to 65535"},
      {prompt + "rows 5 rows 6\n", "3: rows is given twice in this prompt"},
      {prompt + "attr display+bogus\n", "3: unknown word \"bogus\" in \"display+bogus\""},
      {prompt + "attr \"display\"\n", "3: attr takes attribute words or a number"},
      {prompt + "list e14 1:2\n", "3: unknown word \"e14\" in \"e14\""},
      {prompt + "list key310 1:2\n", "3: unknown word \"key310\" in \"key310\""},
      {prompt + "list 0x1FFFFFFFF 1:2\n",
       "3: the when-code \"0x1FFFFFFFF\" does not fit in 32 bits"},
      {prompt + "list e1\n", "3: list takes a when-code and MODULE:FUNCTION"},
      {prompt + "list e1 12\n", "3: \"12\" is not MODULE:FUNCTION"},
      {prompt + "list e1 1:7x\n", "3: \"7x\" is not a number from -32768 to 65535"},
      {prompt + "list e1 1:2 arg\n", "3: arg takes a number"},
      {prompt + "list e1 1:2 \"a\\xFEb\"\n",
       "3: the text of a list entry cannot hold \\xFE or \\xFF"},
      {prompt + "default \"a\\xFFb\"\n", "3: a text of a prompt cannot hold \\xFF"},
      {prompt + "default \"abc\n", "3: a text has no closing quote"},
      {prompt + "default \"ab\\\n", "3: a text has no closing quote"},
      {prompt + "default \"a\\qb\"\n",
       "3: unknown escape in a text; texts take \\xHH, \\\\ and \\\""},
      {prompt + "default \"a\\x0\"\n",
       "3: unknown escape in a text; texts take \\xHH, \\\\ and \\\""},
      {prompt + "default \"a\\x00\"\n", "3: a text cannot hold \\x00"},
      {prompt + "default \"a"s + '\0' + "\"\n", "3: a text cannot hold \\x00"},
      {prompt + "default \"a\"b\n", "3: a text must be followed by a blank"},
      {prompt + "default a\"b\"\n", "3: a quote inside a word"},
      {prompt + "group ZZ\n", "3: no prompt has the code \"ZZ\""},
      {prompt + "group A\nprompt \"A\"\n", "3: more than one prompt has the code \"A\""},
      {prompt + "field 0 \"x\"\n", "3: field takes a number from 1 to 32767"},
      {prompt + "field 9\n", "3: field takes a text in double quotes"},
  };
  for (const auto& [text, fault] : cases) EXPECT_EQ(fault_of(text), "T.screen:" + fault) << text;
}

TEST_F(ScreenText, PrintsTheExampleInItsOwnWords) {
  // Comments are dropped and the spacing is made regular, but words and values stay as they were
  // given: the group is printed as NM again although its number is stored.
  EXPECT_EQ(screen_text::print(parsed(example).get()),
            "screen \"QUOTE\" 7 flags 0 start 1\n"
            "list start 35:1\n"
            "prompt \"NM\"\n"
            "  label \"Name\" 40 10 80 20\n"
            "  value \"X(20)\" 40 100 200 20\n"
            "  attr display+required  page \"1,3\"  rows 5  group NM  default \"a\\xFEb\"\n"
            "  list e1+if-changed 35:13 arg -5 \"AB/CD\"\n"
            "  field 54 \"ARIAL\"\n");
}

// The occurrences as one field.
std::string whole(const texts& occurrences) {
  std::string field;
  for (size_t i = 0; i < occurrences.size(); ++i) {
    field += (i == 0 ? "" : "\xFF") + occurrences[i];
  }
  return field;
}

// A record that the words can give only in part: odd numbers, texts with every kind of byte,
// lists in other layouts, groups that no code names, and fields the format has no word for.
unique_buf odd_record() {
  unique_buf record(record::rctmp());
  const char* const samples[] = {"",    "12", "007", "-1", "a b", "\"q\\", "\x01\x80\xFE", "66",
                                 "x#y", "-0", "1,3", "0",  "99",  "#",     "70000"};
  constexpr int sample_count = std::size(samples);
  // The index moves on by 7 for each field and by 3 for each occurrence, so neighbours get
  // different samples: field 2 starts at (14 + 3) % 15 = 2, which is "007". Later puts replace
  // some of these fields.
  for (int field = 2; field <= 120; ++field) {
    for (int occurrence = 1; occurrence <= 6; ++occurrence) {
      const char* text = samples[(field * 7 + occurrence * 3) % sample_count];
      EXPECT_TRUE(field::fld_put(record.get(), field, occurrence, text));
    }
  }
  // Occurrence 0 replaces the whole field, so the 0xFF in this text makes two names where a screen
  // file's `screen` line gives one. The 0xFE in field 3 likewise puts items where the words would
  // make occurrences.
  EXPECT_TRUE(field::fld_put(record.get(), 1, 0, "ODD\xFFsecond"));
  EXPECT_TRUE(field::fld_put(record.get(), 3, 0, "35\xFE" + "36"s));
  EXPECT_TRUE(field::fld_put(record.get(), 22, 0, whole({"A", "B", "A", "", "two words", "F"})));
  // Prompts 1, 4 and 5 have groups whose codes are unique: B, "two words" and F. Prompt 2 points
  // to prompt 4, whose code is empty, and prompts 3 and 6 point to the two prompts that share the
  // code A, so `group` cannot express these three.
  EXPECT_TRUE(field::fld_put(record.get(), 33, 0, whole({"2", "4", "1", "5", "6", "3"})));
  EXPECT_TRUE(field::fld_put(record.get(), 300, 2, "far out"));
  for (const auto& [value, number] :
       {std::pair{-2, 1}, {-4, 3}, {-6, 65535}, {-8, 0x12}, {-10, 4}}) {
    EXPECT_TRUE(field::fld_put_num(record.get(), value, 2, number));
  }
  return record;
}

TEST_F(ScreenText, EveryFieldSurvivesTheWayBack) {
  // The fields are compared first, and then the second printing with the first, so that text made
  // by the printer is a fixed point: reading it and printing it again changes nothing.
  for (const unique_buf& original : {parsed(example), odd_record()}) {
    const std::string text = screen_text::print(original.get());
    const unique_buf again = parsed(text);
    ASSERT_NE(again, nullptr) << text;
    EXPECT_EQ(every_field(again.get()), every_field(original.get())) << text;
    EXPECT_EQ(screen_text::print(again.get()), text);
  }
  const std::string odd = screen_text::print(odd_record().get());
  EXPECT_THAT(odd, AllOf(HasSubstr("variant 3\n"), HasSubstr("field 1 \"ODD\\xFFsecond\"\n"),
                         HasSubstr("field 3 \"35\\xFE36\"\n"), HasSubstr("prompt \"two words\"\n"),
                         HasSubstr("group \"two words\""), HasSubstr("  field 300 \"far out\"\n")));
}

// Records of random fields, with every kind of byte that an occurrence may hold.
TEST_F(ScreenText, RandomRecordsSurviveTheWayBack) {
  // A fixed seed gives the same records on every run, so a failure can be repeated. The byte set
  // leaves out 0xFF, which would split an occurrence in two, and zero, which a text cannot hold.
  // About a third of the characters are plain digits, which makes texts that look like numbers
  // common.
  std::mt19937 random(11);
  const std::string bytes = "09-+x #\"\\:,\x01\x7F\x80\xFE";
  const auto some_text = [&](size_t longest) {
    std::string text(random() % (longest + 1), ' ');
    for (char& c : text) c = random() % 3 ? bytes[random() % bytes.size()] : '0' + random() % 10;
    return text;
  };
  for (int round = 0; round < 60; ++round) {
    const unique_buf original(record::rctmp());
    for (int n = 0; n < 30; ++n) {
      const int field = 2 + random() % 120, occurrence = 1 + random() % 5;
      ASSERT_TRUE(field::fld_put(original.get(), field, occurrence, some_text(6)));
    }
    // The name has at most 29 random characters and the closing N, so it stays within the limit of
    // 30 and is never blank; either would make the printed text unreadable to the parser.
    std::string name = some_text(29) + "N";
    ASSERT_TRUE(field::fld_put(original.get(), 1, 1, name));
    for (const int value : {-2, -4, -6, -8, -10}) {
      // The value at -2 is the kind of the record and stays 1, a screen; a random one could not
      // come back from a screen file.
      ASSERT_TRUE(field::fld_put_num(original.get(), value, 2, value == -2 ? 1 : random() % 65536));
    }
    const std::string text = screen_text::print(original.get());
    const unique_buf again = parsed(text);
    ASSERT_NE(again, nullptr) << text;
    ASSERT_EQ(every_field(again.get()), every_field(original.get())) << text;
  }
}

TEST_F(ScreenText, DbtoolShowsAFileAsItsRecordReadsBack) {
  // The example ends with a line break, so the second prompt starts a line of its own. Its value
  // "007" must come back with the zeros, as text and not as a number.
  write_whole_file(path_of("QUOTE.screen"), join(example, "prompt \"X\"  field 54 \"007\"\n"));
  const program_result shown = run_program({"dbtool", "screen", "--text", path_of("QUOTE.screen")});
  EXPECT_EQ(shown.status, 0);
  EXPECT_THAT(shown.output,
              AllOf(StartsWith("screen \"QUOTE\" 7 flags 0 start 1\n"),
                    HasSubstr("prompt \"X\"\n  field 54 \"007\"\n\n# As the runtime builds it:\n"
                              "prompt 1 \"NM\" attr 0x42 page 255 state 0 rows 5 lines 65535 "
                              "leader 1 next 0 top 0\n"
                              "  label x 10 y 40 w 80 h 20 e 0,0,0,0 offset 0,0 font 0 size 16"),
                    EndsWith("prompt_count 3\nh_scale 100\nv_scale 100\nhas_required 1\n")));
  // Scales are percentages of a window of 800 by 600. With 1600 by 600 the horizontal one is 200,
  // so x goes from 10 to 20 and the width from 80 to 160, while y and the height stay as they are.
  const program_result wide = run_program(
      {"dbtool", "screen", "--text", path_of("QUOTE.screen"), "--client", "1600x600"});
  EXPECT_THAT(wide.output, AllOf(HasSubstr("  label x 20 y 40 w 160 h 20 "),
                                 EndsWith("h_scale 200\nv_scale 100\nhas_required 1\n")));

  write_whole_file(path_of("BAD.screen"), "screen \"BAD\" 1\nprompt \"X\"\n  rows many\n");
  const program_result refused = run_program({"dbtool", "screen", "--text", path_of("BAD.screen")});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.output, path_of("BAD.screen:3: rows takes a number from 0 to 65535\n"));
}

// The screens of a database, through the dictionary's indexes.
struct ScreenLibrary : database_test {
  // The fault is kept between calls, so it is cleared first; otherwise a test that writes several
  // times could read the fault of an earlier write.
  bool write(const std::vector<screen_file>& files) {
    fault.clear();
    return screen_text::write_screens(db, files, fault);
  }
  // Address 0 is what a failed search gives, and it becomes an empty name, so a screen that is not
  // found shows up as a mismatch and no record is read.
  std::string name_at(dma address) const {
    return address == 0 ? "" : fld_text(unique_buf(record::rcred(db, address)).get(), 1, 1);
  }

  std::string fault;
};

const screen_file quote_screen{"QUOTE.screen", example};
// The name is in mixed case with a blank in it, and is stored in capitals as "MAIN MENU". Prompt B
// has a value and no label, yet it counts among the three prompts.
const screen_file menu_screen{"Main Menu.screen",
                              "screen \"Main Menu\" 3 flags 0x12\nprompt \"A\"\nlabel \"Quotes\"\n"
                              "prompt \"B\"\nvalue \"X\"\nprompt \"C\"\nlabel \"Sales\"\n"};

TEST_F(ScreenLibrary, FindsScreensByNameAndNumber) {
  ASSERT_TRUE(write({quote_screen, menu_screen})) << fault;
  // Searches ignore case and blanks, so "MAINMENU" finds "MAIN MENU". Beyond that the name must be
  // equal: "QUOTES" and "QUOT" are neighbours of QUOTE in the index, and neither may return it.
  EXPECT_EQ(name_at(screen_text::find_screen(db, "quote")), "QUOTE");
  EXPECT_EQ(name_at(screen_text::find_screen(db, "MAINMENU")), "MAIN MENU");
  EXPECT_EQ(name_at(screen_text::find_screen(db, 7)), "QUOTE");
  EXPECT_EQ(screen_text::find_screen(db, "QUOTES"), 0);
  EXPECT_EQ(screen_text::find_screen(db, "QUOT"), 0);
  EXPECT_EQ(screen_text::find_screen(db, 4), 0);

  const auto screens = screen_text::list_screens(db);
  ASSERT_THAT(screens, SizeIs(2));
  // QUOTE was written first, yet the list begins with MAIN MENU, so it does not follow the order
  // of writing.
  EXPECT_EQ(screens[0].name, "MAIN MENU");
  EXPECT_EQ(screens[0].number, 3);
  EXPECT_EQ(screens[0].prompts, 3);
  EXPECT_EQ(screens[1].name, "QUOTE");
  EXPECT_EQ(screens[1].prompts, 1);
}

TEST_F(ScreenLibrary, ReplacesAScreenByNameAndLeavesTheRestAlone) {
  // A file and a record that have nothing to do with screens are put beside them, to be checked
  // once a screen has been replaced.
  define_names({"ID;0;1,8,20"});
  const dma person = add(names, {"C100"});
  ASSERT_TRUE(write({quote_screen, menu_screen})) << fault;
  const dma quote = screen_text::find_screen(db, "QUOTE");
  const unique_buf menu_before(record::rcred(db, screen_text::find_screen(db, 3)));

  const screen_file changed{"quote.screen", "screen \"Quote\" 8\nprompt \"NEW\"\nlabel \"New\"\n"};
  ASSERT_TRUE(write({changed})) << fault;
  // The replaced screen keeps its address while its index entries follow the new content: number 8
  // leads to it and number 7 leads nowhere. The new record takes over nothing from the old one, so
  // the start value goes from 1 to 0 and the list entry is gone.
  EXPECT_EQ(screen_text::find_screen(db, "QUOTE"), quote);
  EXPECT_EQ(screen_text::find_screen(db, 8), quote);
  EXPECT_EQ(screen_text::find_screen(db, 7), 0);
  EXPECT_EQ(screen_text::print(unique_buf(record::rcred(db, quote)).get()),
            "screen \"QUOTE\" 8 flags 0 start 0\nprompt \"NEW\"\n  label \"New\"\n");
  EXPECT_EQ(record::rccmp(unique_buf(record::rcred(db, screen_text::find_screen(db, 3))).get(),
                          menu_before.get()),
            0);
  EXPECT_EQ(text_of(person), "C100");
  EXPECT_EQ(record::locate_file(db, "NAME").file_number, names);
  EXPECT_THAT(screen_text::list_screens(db), SizeIs(2));
}

TEST_F(ScreenLibrary, WritesNothingWhenAFileIsRefused) {
  ASSERT_TRUE(write({quote_screen}));
  const std::string before = read_whole_file(path);
  const screen_file other_number{"OTHER.screen", "screen \"OTHER\" 7\n"};
  // In four of the five cases a good file comes before the bad one or beside it. Since not even
  // that one may be written, all files have to be checked before the first write. Names are
  // compared as searches compare them, so "Main Menu" and "MAINMENU" collide. The last case is a
  // clash with the database, not between files, and so its fault names no file.
  const std::pair<std::vector<screen_file>, std::string> cases[] = {
      {{menu_screen, {"MAINMENU.screen", "screen \"MAINMENU\" 4\n"}},
       "MAINMENU.screen: Main Menu.screen has the screen \"MAINMENU\" too"},
      {{menu_screen, {"X.screen", "screen \"X\" 3\n"}},
       "X.screen: Main Menu.screen has screen number 3 too"},
      {{menu_screen, {"X.screen", "screen \"X\" 3 frobnicate\n"}},
       "X.screen:1: unknown word \"frobnicate\""},
      {{{"Y.screen", "screen \"X\" 5\n"}}, "Y.screen: screen \"X\" belongs in X.screen"},
      {{menu_screen, other_number},
       "screen \"OTHER\" has number 7, which screen \"QUOTE\" has in the database"},
  };
  for (const auto& [files, expected] : cases) {
    EXPECT_FALSE(write(files));
    EXPECT_EQ(fault, expected);
    // The contents are compared inside EXPECT_TRUE, so a difference prints the short message and
    // not the bytes of both files.
    EXPECT_TRUE(read_whole_file(path) == before) << "the database was changed";
  }
  EXPECT_THAT(screen_text::list_screens(db), SizeIs(1));
}

// The screens of a company's system library, as the programs make and show them.
struct CompanyScreens : task_test {
  CompanyScreens() { EXPECT_EQ(run_program({"mkcompany", directory}).status, 0); }

  // Gives a handle, or 0 on failure. Tests that run a program which writes the library close their
  // handle first and open the library again afterwards, so that they read the new state.
  int open_library() const { return record::obxopen(library, record::access::read_only); }

  // The dictionary records that are not screens, in the order of the file's chain.
  std::vector<std::string> other_records(int db) const {
    std::vector<std::string> records;
    for (dma at = record::mlfirst(db, dictionary_file); at != 0; at = record::mlget(db, at, 1)) {
      const unique_buf definition(record::rcred(db, at));
      if (fld_num(definition.get(), -2, 2) == record::definition::screen_kind) continue;
      const auto bytes = bytes_of(definition.get());
      records.emplace_back(bytes.begin(), bytes.end());
    }
    return records;
  }

  // The directory is emptied first, since the command takes the screens it finds there and files
  // of an earlier case would otherwise join the next one.
  program_result rewrite(const std::vector<screen_file>& files) const {
    const std::string screens = path_of("screens");
    std::filesystem::remove_all(screens);
    std::filesystem::create_directory(screens);
    for (const auto& [name, text] : files) write_whole_file(join(screens, "/", name), text);
    return run_program({"mkcompany", "--screens", directory, screens});
  }

  const std::string library = path_of("CORVANTA.LIB");
};

TEST_F(CompanyScreens, TheLibraryHoldsTheMainMenuUnderItsKeys) {
  const int db = open_library();
  ASSERT_NE(db, 0);
  // Both keys are built by hand, field by field, to show that the stored indexes have the layout
  // that the descriptors give. Each starts zeroed, so parts that are not set have a known value.
  // The name goes through its key segment, and the kind 1 marks a screen in both keys.
  index_key by_name{};
  text::put_key_text(by_name.data(), record::dictionary_descriptor(1).segments[0],
                     "ACCOUNTINGMENU");
  record::definition::by_name_kind.store(by_name.data(), 1);
  index_key by_number{};
  record::definition::by_number_kind.store(by_number.data(), 1);
  record::definition::by_number_number.store(by_number.data(), 1);
  for (auto [number, key] : {std::pair{1, by_name}, {2, by_number}}) {
    const unique_buf index(indexes::make_handle(*record::stored_dictionary_index(db, number)));
    const unique_buf menu(record::rcred(db, record::ixbest(db, index.get(), key)));
    ASSERT_NE(menu, nullptr);
    // The search may return a record for a key that is not there exactly, so the name and number
    // of the record are what show that the key led to the main menu.
    EXPECT_EQ(fld_text(menu.get(), 1, 1), "ACCOUNTINGMENU");
    EXPECT_EQ(fld_num(menu.get(), -6, 2), 1);
    EXPECT_EQ(fld_num(menu.get(), -8, 2), 0x12);
    EXPECT_EQ(fld_text(menu.get(), 8, 2), "Sales Invoices");
    EXPECT_EQ(fld_text(menu.get(), 13, 0), "") << "labels only";
  }
  EXPECT_THAT(run_program({"dbtool", "screens", library}).output,
              testing::ContainsRegex("\n +1  ACCOUNTINGMENU +14\n"));
  const program_result shown = run_program({"dbtool", "screen", library, "accountingmenu"});
  EXPECT_EQ(shown.status, 0);
  EXPECT_THAT(shown.output, AllOf(StartsWith("screen \"ACCOUNTINGMENU\" 1 flags 0x12 start 0\n"),
                                  HasSubstr("prompt \"SEED\"\n  label \"Seed Orders\" ")));
  EXPECT_EQ(run_program({"dbtool", "screen", library, "NOSUCH"}).status, 1);
}

// One file replaces a screen that the library has and the other adds a new one, so both ways of
// writing are covered by a single run.
TEST_F(CompanyScreens, RewritingReplacesByNameAndTouchesNothingElse) {
  int db = open_library();
  const dma menu = screen_text::find_screen(db, "ACCOUNTINGMENU");
  const std::vector<std::string> others = other_records(db);
  record::obxclose(db);

  const program_result result = rewrite({{"ACCOUNTINGMENU.screen",
                                          "screen \"ACCOUNTINGMENU\" 1 flags 0x12\nprompt \"A\"\n"
                                          "label \"Sales\"\n"},
                                         {"LOGIN.screen", "screen \"LOGIN\" 2\n"}});
  EXPECT_EQ(result.status, 0) << result.output;
  db = open_library();
  EXPECT_EQ(screen_text::find_screen(db, "ACCOUNTINGMENU"), menu);
  EXPECT_EQ(fld_text(unique_buf(record::rcred(db, menu)).get(), 8, 0), "Sales");
  EXPECT_EQ(fld_text(unique_buf(record::rcred(db, screen_text::find_screen(db, 2))).get(), 1, 1),
            "LOGIN");
  EXPECT_EQ(other_records(db), others);
  record::obxclose(db);
  // This check follows the indexes and chains from outside the test, after the handle is closed.
  EXPECT_EQ(run_program({"dbtool", "verify", library}).status, 0);
}

TEST_F(CompanyScreens, RewritingRefusesDuplicatesAndBadFilesWithoutAChange) {
  const std::string before = read_whole_file(library);
  // The cases fail at different stages: between two files, for want of a file ending in .screen,
  // while parsing, against a number the library already holds, and on a reference. `screen:NAME`
  // may stand in place of MODULE:FUNCTION, but the screen must exist.
  const std::pair<std::vector<screen_file>, std::string> cases[] = {
      {{{"A.screen", "screen \"A\" 5\n"}, {"B.screen", "screen \"B\" 5\n"}},
       "B.screen: A.screen has screen number 5 too"},
      {{{"notes.txt", "screen \"A\" 5\n"}}, "has no .screen files."},
      {{{"A.screen", "screen \"A\" 5\nprompt \"X\"\nlabel \"x\" 1\n"}},
       "A.screen:3: label takes a text, then y, x, width and height or nothing"},
      {{{"A.screen", "screen \"A\" 1\n"}},
       "screen \"A\" has number 1, which screen \"ACCOUNTINGMENU\" has in the database"},
      {{{"A.screen", "screen \"A\" 5\nlist start screen:NOSUCH\n"}},
       "A.screen:2: no screen is named \"NOSUCH\""},
  };
  for (const auto& [files, fault] : cases) {
    const program_result result = rewrite(files);
    EXPECT_EQ(result.status, 1);
    // Just the end of the output is compared, as text such as a path may come before the fault.
    EXPECT_THAT(result.output, EndsWith(fault + "\n"));
    EXPECT_TRUE(read_whole_file(library) == before) << "the library was changed";
  }
  // Checked after all the refusals: none of them may leave a half-made database behind in the
  // company's directory.
  EXPECT_FALSE(std::filesystem::exists(path_of("unfinished.db")));
}

}  // namespace
