/*
 * Follows links in prompt texts from the parsing of their marks to what a press on them does. A
 * mark begins with ,DD= or {{DD= and gives a kind, data and a shown text in braces. The fixture
 * builds a small database and paints two prompts in a window; hover works out a mouse position
 * from the text, and the tests read pixels back to find the underline. A press either has a screen
 * opened, which is logged here instead of started, or runs a registered command. The tests then
 * check the log, the messages and the state the task is left in.
 */
#include "screen/mouse/hot_links.h"

#include "common/gbl.h"
#include "common/shared_block.h"
#include "platform/acctutil/link_commands.h"
#include "platform/gfx/gfx.h"
#include "platform/keyentry/paint_text.h"
#include "record/database_files.h"
#include "screen/graphics/colour_scheme.h"
#include "screen/mouse/link_kinds.h"
#include "screen/mouse/link_marks.h"
#include "screen/paint/display.h"
#include "screen/prompt/prompt_api.h"
#include "screen/tests/screen_fixture.h"

namespace {

using namespace screen;

constexpr uint16_t move_event = 510, press_event = 501;
constexpr uint32_t hay_bit = 0x40, seed_bit = edition_lookups_present;
constexpr int status_value = -14;

// The marks of a text, each as "KIND|data|shown".
texts marks_of(std::string_view text) {
  texts out;
  for (const link_mark& mark : link_marks(text))
    out.push_back(join(mark.kind, "|", mark.data, "|", mark.shown));
  return out;
}

TEST(LinkMarks, KindDataAndShownText) {
  struct case_ {
    const char* text;
    texts marks;
  };
  // Without }} the data runs up to the first closing brace and so includes the shown text:
  // 123456,0,4,1{Acme. With }} it ends there, as 77 does. The kind is put into capitals and cut at
  // 19 characters, so the alphabet stops at S; that mark has no comma, and its whole text is the
  // data as well.
  const case_ cases[] = {
      {"Vendor ,DD=AP,123456,0,4,1{Acme}", {"AP|123456,0,4,1{Acme|Acme"}},
      {"{{DD= x ar ,77}}{Bee}", {"AR|77|Bee"}},  // '=', blanks and 'x' skipped
      {"a ,dd=zk,5{One} b {{DD=ZB,6{Two}", {"ZK|5{One|One", "ZB|6{Two|Two"}},
      {",DD=DO,RUN{Go}} on}", {"DO|RUN{Go|Go}} on"}},  // "}}" is passed over
      {",DD=ABCDEFGHIJKLMNOPQRSTUVWXYZ{X}", {"ABCDEFGHIJKLMNOPQRS|ABCDEFGHIJKLMNOPQRSTUVWXYZ{X|X"}},
      {"{{DD=AP,1,0,4,1{Both} ,DD=AR,2{Later}", {"AP|1,0,4,1{Both|Both", "AR|2{Later|Later"}},
      {"no mark {here}", {}},
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(marks_of(c.text), c.marks);
  }
  const std::string long_data = ",DD=AP," + std::string(150, '7') + "{X}";
  // Data is cut at 99 characters, so neither the rest of the 150 digits nor the brace is kept.
  EXPECT_EQ(link_marks(long_data).at(0).data, std::string(99, '7'));
  // Without a closing brace the mark runs to the end of the text, which npos stands for.
  const std::vector<link_mark> open = link_marks("x ,DD=AP,1{Open");
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].end, std::string_view::npos);
  EXPECT_EQ(open[0].shown, "Open");
}

TEST(LinkMarks, RecordLinkItems) {
  struct case_ {
    const char* data;
    int64_t address;
    uint16_t dataset;
    int32_t prompt, line;
    const char* rest;
  };
  // The items are address, data set, prompt, line and a rest. A missing item is 0, and a number
  // ends at its first other character, so 9x is 9 and 1{Acme is 1. The rest loses its leading
  // blanks but keeps its commas.
  const case_ cases[] = {
      {"123456,0,4,1{Acme", 123456, 0, 4, 1, ""},
      {"5", 5, 0, 0, 0, ""},
      {"9x,3", 9, 3, 0, 0, ""},
      {"7,2,3,4,   more, and more", 7, 2, 3, 4, "more, and more"},
      {"0,1,2,3", 0, 1, 2, 3, ""},
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(c.data);
    const record_link link = parse_record_link(c.data);
    EXPECT_EQ(link.address, c.address);
    EXPECT_EQ(link.dataset, c.dataset);
    EXPECT_EQ(link.prompt, c.prompt);
    EXPECT_EQ(link.line, c.line);
    EXPECT_EQ(link.rest, c.rest);
  }
  EXPECT_EQ(link_id_of("NOTE x,linkid=77,y"), 77);
  EXPECT_EQ(link_id_of("NOTE"), 0);
}

// A small company: names, a vendor, purchase and sales invoices and purchase orders; a screen
// of two prompts whose texts carry links, painted in a window.
struct HotLinks : screen_test {
  HotLinks() {
    record::create_database(path_of("company.db"));
    db = dbselect::open_database(path_of("company.db"));
    const std::vector<std::string> by_number{"Number;0;1,8,20,U"};
    names = dbselect::define_file(db, "NAME", 2, by_number);
    vendors = dbselect::define_file(db, "VENDOR", 4, by_number);
    purchase_orders = dbselect::define_file(db, "PO", 14, by_number);
    purchase_invoices = dbselect::define_file(db, purchase_invoice_file, 15, by_number);
    sales_invoices = dbselect::define_file(db, sales_invoice_file, 16, by_number);
    // The 1 in field 2 is what makes this name a vendor. BARE lacks it, so a link to that one
    // opens another screen.
    acme = add(names, {"ACME"}, {{2, 1}});  // a vendor
    bare = add(names, {"BARE"}, {});        // a name and nothing more
    vendor = add(vendors, {"V1"}, {{1, acme}});
    use_screen_text(R"S(screen "TEST" 1 flags 0x10
prompt "LINK"  label "L" 40 10 50 24   value "X(200)" 40 70 700 24
prompt "MORE"  label "M" 80 10 50 24   value "X(200)" 80 70 700 24
)S");
    color_scheme();
    build();
    task.cur_page = 1;
    task.cur_prompt = 2;
    task.cur_line = 1;
    window(800, 600);
    scrndspl(display_flag::whole);
    take_display_log(task);
    // With false, opened screens are logged instead of started; the destructor switches this back.
    start_link_screens(false);
    take_link_screen_calls();
    // The install options are shared by the process and TheKindTable overwrites them, so they are
    // kept here for the destructor.
    kept_options = gbl().install_options2.bits();
  }
  ~HotLinks() override {
    gbl().install_options2.store(kept_options);
    start_link_screens(true);
    acctutil::unregister_link_command("NOTE");
  }

  // Texts fill the fields from 1 up and the numbers are written after them, so a number can
  // replace a text: the vendor record ends up with the address of ACME in field 1. A status or
  // kind word below 0 is left unwritten. The result is the address that links refer to.
  dma add(int file, const texts& text_fields, const std::vector<std::pair<int, int64_t>>& numbers,
          int64_t status = -1, int64_t kind_word = -1) const {
    buf_block* const buffer = record::rcalc(db, file);
    for (size_t i = 0; i < text_fields.size(); ++i)
      field::fld_put(buffer, i + 1, 0, text_fields[i]);
    for (const auto& [number, value] : numbers) field::fld_put_num(buffer, number, 0, value);
    if (status >= 0) field::fld_put_num(buffer, status_value, 2, status);
    if (kind_word >= 0) field::fld_put_num(buffer, -2, 2, kind_word);
    return record::rcwrtd(db, buffer);
  }

  // Puts a text at prompt n, line 1, and paints it.
  void line_text(uint16_t n, std::string text) {
    // The text must be in the screen data before prompt paints it, as hover and the pixel checks
    // rely on the two agreeing.
    field::fld_put(field::screen_data, n, 1, text);
    prompt(prompt_flag::not_current, n);
  }
  // The window x of the character `at` of prompt n's text.
  int16_t x_of(uint16_t n, size_t at) const {
    // Adds up the area's left edge, its offset and left margin and the width of the first `at`
    // characters, less the text's scroll offset. With at = 0 it is where the text begins.
    const std::string text = value(n, 1);
    const display_area& area = item(n).value_area;
    return static_cast<int16_t>(area.x + area.offset_x - task.text_offset_x + area.e3 +
                                keyentry::text_width(std::string_view(text).substr(0, at), &area));
  }
  // Moves the mouse to the middle of the shown text after `brace`.
  void hover(uint16_t n, std::string_view shown, uint16_t event = move_event) {
    // Searching with the brace keeps the same word elsewhere in the line from matching; the shown
    // text then begins at at + 1. ASSERT_NE leaves this helper only, and the calling test goes on.
    const size_t at = value(n, 1).find(join("{", shown));
    ASSERT_NE(at, std::string::npos);
    task.mouse_x = static_cast<int16_t>((x_of(n, at + 1) + x_of(n, at + 1 + shown.size())) / 2);
    hot_link_mouse(n, 1, event);
  }
  // The patch of a plain prompt's value, as the painter keeps it between paints.
  COLORREF value_patch() const { return task.style_value[14]; }
  // Pixels of the window in a row band of prompt n that are not its patch colour.
  int ink_in(uint16_t n, int left, int right) const {
    const display_area& area = item(n).value_area;
    // Whatever differs from the patch colour counts as ink, letters and underline alike, so two
    // counts are of use only in comparison.
    const COLORREF patch = value_patch();
    int count = 0;
    for (int y = area.y; y < area.y + area.height; ++y) {
      for (int x = left; x < right; ++x) count += gfx::GetPixel(task.window_dc, x, y) != patch;
    }
    return count;
  }
  // The underline's row: the lowest row of ink under a span.
  bool underlined(uint16_t n, std::string_view shown) const {
    const size_t at = value(n, 1).find(join("{", shown));
    const int left = x_of(n, at + 1), right = x_of(n, at + 1 + shown.size());
    const display_area& area = item(n).value_area;
    for (int y = area.y + area.height - 1; y >= area.y; --y) {
      int inked = 0;
      for (int x = left; x < right; ++x)
        inked += gfx::GetPixel(task.window_dc, x, y) != value_patch();
      // Going up from the bottom, the first row with ink decides. An underline fills it from end
      // to end, with one pixel of tolerance, while the feet of letters leave gaps.
      if (inked > 0) return inked >= right - left - 1;
    }
    return false;
  }
  // The window's pixels over prompt n's value area.
  std::vector<COLORREF> window_pixels(uint16_t n) const {
    const display_area& area = item(n).value_area;
    std::vector<COLORREF> pixels;
    for (int y = area.y; y < area.y + area.height; ++y) {
      for (int x = area.x; x < area.x + area.width; ++x) {
        pixels.push_back(gfx::GetPixel(task.window_dc, x, y));
      }
    }
    return pixels;
  }
  shared_block& visited() const {
    return *static_cast<shared_block*>(task.lib_slots[lib_slot::shared_block]);
  }

  int db = 0, names = 0, vendors = 0, purchase_orders = 0, purchase_invoices = 0,
      sales_invoices = 0;
  dma acme = 0, bare = 0, vendor = 0;
  uint32_t kept_options = 0;
};

TEST_F(HotLinks, TheVendorExampleIsUnderlinedAndOpensTheVendorsScreen) {
  line_text(1, "Vendor ,DD=AP,123456,0,4,1{Acme}");
  hover(1, "Acme");
  EXPECT_STREQ(task.link_kind, "AP");
  EXPECT_STREQ(task.link_text, "123456,0,4,1{Acme");
  EXPECT_STREQ(task.underline_text, "Acme");
  EXPECT_EQ(task.underline_prompt, 1);
  EXPECT_TRUE(underlined(1, "Acme"));

  // The position is taken from the task, so the press falls where hover left the mouse. Of the
  // items 123456,0,4,1 the first is handed over, and the last two become the opener's prompt and
  // line.
  hot_link_mouse(1, 1, press_event);
  const std::vector<link_screen_call> calls = take_link_screen_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].name, "AP") << "a record that cannot be read leaves the kind";
  EXPECT_EQ(calls[0].handover_record, 123456);
  EXPECT_EQ(calls[0].opener.prompt, 4);
  EXPECT_EQ(calls[0].opener.line, 1);
  EXPECT_EQ(task.handover_record, 123456);
  EXPECT_STREQ(task.link_text, "123456,0,4,1{Acme") << "the scan after the click finds it again";
}

TEST_F(HotLinks, NamesVendorsAndTheirScreens) {
  struct case_ {
    dma address;
    const char* screen;
    dma handed_over;
  };
  // The links all say AP, and the record at the address decides what opens. The vendor record
  // leads to its name through field 1, so acme is handed over instead of the vendor's own address.
  const case_ cases[] = {
      {acme, "AP", acme},    // a name that is a vendor
      {bare, "NAME", bare},  // a name without the vendor part
      {vendor, "AP", acme},  // a vendor record hands over its name
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(c.screen);
    line_text(1, join("Vendor ,DD=AP,", c.address, ",0,4,1{Acme}"));
    hover(1, "Acme");
    hover(1, "Acme", press_event);
    const std::vector<link_screen_call> calls = take_link_screen_calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, c.screen);
    EXPECT_EQ(calls[0].handover_record, c.handed_over);
  }
}

TEST_F(HotLinks, TheKindTable) {
  const int journal =
      dbselect::define_file(db, "GJ", 17, std::vector<std::string>{"Number;0;1,8,20,U"});
  const int process =
      dbselect::define_file(db, process_file, 18, std::vector<std::string>{"Number;0;1,8,20,U"});
  const dma plain_entry = add(journal, {"J1"}, {});
  const dma item_entry = add(journal, {"J2"}, {}, -1, 0x10);
  const dma corn = add(journal, {"CORN"}, {});
  const dma wheat = add(journal, {"WHEAT"}, {});
  // Only the first and last of the 69 fields are filled. Field 1 must equal that of the journal
  // entry for the process record to be found, and field 69 picks the screen: AB gives BLEND, A
  // gives PROCESS.
  texts blend_codes(69), plain_codes(69);
  blend_codes.front() = "CORN";
  blend_codes.back() = "AB";
  plain_codes.front() = "WHEAT";
  plain_codes.back() = "A";
  const dma corn_process = add(process, blend_codes, {});
  const dma wheat_process = add(process, plain_codes, {});
  // The fifth argument is the status. 0x100 turns ZK into APMEMO, 0x20 turns ZB into ARMEMO, and
  // 0x8000 gives HAYZK only while hay_bit is among the options.
  const dma memo = add(purchase_invoices, {"1"}, {}, 0x100);
  const dma hay = add(purchase_invoices, {"2"}, {}, 0x8000);
  const dma credit = add(sales_invoices, {"3"}, {}, 0x20);
  const dma sale = add(sales_invoices, {"4"}, {}, 0);
  // Fields 1 and 78 hold the same number. Such an order opens GROWER CONTRACT with seed_bit set
  // and plain PO without it.
  texts order(78);
  order.front() = order.back() = "5";
  const dma grower = add(purchase_orders, order, {});
  struct case_ {
    const char* kind;
    dma address;
    uint32_t options;
    const char* screen;
    dma handed_over = 0;  // 0: the address itself
  };
  const case_ cases[] = {
      {"GJ", plain_entry, 0, "GJ"},
      {"GJ", item_entry, 0, "IC"},  // its kind word marks an item entry
      {"GJ", corn, seed_bit, "BLEND", corn_process},
      {"IC", wheat, seed_bit, "PROCESS", wheat_process},
      {"GJ", corn_process, seed_bit, "BLEND"},
      {"GJ", plain_entry, seed_bit, "GJ"},  // no process record of that number
      {"GJ", corn, 0, "GJ"},
      {"ZK", memo, 0, "APMEMO"},
      {"ZK", hay, hay_bit, "HAYZK"},
      {"ZK", hay, 0, "ZK"},
      {"ZB", credit, 0, "ARMEMO"},
      {"ZB", sale, 0, "ZB"},
      {"PO", grower, seed_bit, "GROWER CONTRACT"},
      {"PO", grower, 0, "PO"},
      {"INVOICES", acme, 0, "INVOICES"},
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(join(c.kind, " ", c.screen));
    gbl().install_options2.store(c.options);
    // link_screen_name may replace the address it is given, hence the copy. The journal entry CORN
    // goes in, and the process record with the same field 1 comes out.
    dma address = c.address;
    EXPECT_EQ(link_screen_name(c.kind, db, address), c.screen);
    EXPECT_EQ(address, c.handed_over ? c.handed_over : c.address);
  }
}

TEST_F(HotLinks, ADoLinkRunsOnlyARegisteredCommandAndRecordsItsIdOnce) {
  std::vector<texts> ran;
  // The command refers to ran, a local of this test, so it must not stay registered; the fixture's
  // destructor removes it. The name is matched without regard to case.
  acctutil::register_link_command("note",
                                  [&](const texts& arguments) { ran.push_back(arguments); });
  line_text(1, "See ,DD=DO,NOTE LINKID=77, second{Notes}");
  for (int click = 0; click < 3; ++click) {
    hover(1, "Notes");
    hover(1, "Notes", press_event);
  }
  // What follows the command word is split at the comma and freed of leading blanks; the last
  // argument keeps the brace and shown text, as link data does. The command runs on each of the
  // three presses, but id 77 is noted once.
  EXPECT_EQ(ran, std::vector<texts>(3, texts{"LINKID=77", "second{Notes"}));
  EXPECT_EQ(visited().visited_count, 1);
  EXPECT_EQ(visited().visited[0], 77);
  EXPECT_THAT(take_link_screen_calls(), IsEmpty());

  // No command of this name is registered, so the press ends in a message with the word in
  // capitals, and ran keeps its three entries.
  line_text(1, "See ,DD=DO,/bin/sh -c reboot{Run}");
  hover(1, "Run");
  hover(1, "Run", press_event);
  EXPECT_EQ(::shown(), texts{"0 ?Unknown link command /BIN/SH"});
  EXPECT_EQ(ran.size(), 3u);
}

TEST_F(HotLinks, TwoMarksOnALine) {
  line_text(1, "A ,DD=AR,11{One} and ,DD=ZB,22{Two}");
  // Taken before the first underline, so that the comparison at the end covers both the drawing
  // and the erasing of the value area.
  const std::vector<COLORREF> plain = window_pixels(1);
  hover(1, "One");
  EXPECT_STREQ(task.link_kind, "AR");
  EXPECT_STREQ(task.underline_text, "One");
  EXPECT_TRUE(underlined(1, "One"));
  EXPECT_FALSE(underlined(1, "Two"));

  hover(1, "Two");
  EXPECT_STREQ(task.link_kind, "ZB");
  EXPECT_STREQ(task.link_text, "22{Two");
  EXPECT_STREQ(task.underline_text, "Two");
  EXPECT_FALSE(underlined(1, "One")) << "moving to the second erases the first";
  EXPECT_TRUE(underlined(1, "Two"));

  task.mouse_x = x_of(1, 1);  // over "A", before both
  hot_link_mouse(1, 1, move_event);
  EXPECT_FALSE(underlined(1, "Two"));
  EXPECT_EQ(window_pixels(1), plain) << "the erase leaves the line as it was painted";
  // 0 in underline_x and underline_prompt stands for no underline.
  EXPECT_EQ(task.underline_x, 0);
  EXPECT_EQ(task.underline_prompt, 0);
  clear_link_text();
  EXPECT_STREQ(task.link_text, "");
}

TEST_F(HotLinks, TheUnderlineEndsAtTheTextOffsetPlus602) {
  for (const uint16_t offset : {0, 40}) {
    SCOPED_TRACE(offset);
    task.text_offset_x = offset;
    line_text(1, "x ,DD=AP,5{Far}");
    hover(1, "Far");
    // The stored width is what remains from underline_x to a fixed end, 602 with offset 0 and 642
    // with offset 40. It does not measure the word Far.
    EXPECT_EQ(task.underline_x + task.underline_width, offset + 602);
    task.mouse_x = 1;
    hot_link_mouse(1, 1, move_event);
  }
  task.text_offset_x = 0;
}

TEST_F(HotLinks, LinkDataZeroDrawsNothingAndOpensNothing) {
  line_text(1, "Inert {{DD=AP,0}}{Zero}");
  // Columns 70 to 770 are the full width of the value area. The mark is still recognised and its
  // texts are stored, so only the unchanged ink shows that nothing was drawn.
  const int before = ink_in(1, 70, 770);
  hover(1, "Zero");
  EXPECT_STREQ(task.link_text, "0");
  EXPECT_STREQ(task.underline_text, "Zero");
  EXPECT_EQ(ink_in(1, 70, 770), before);
  hover(1, "Zero", press_event);
  EXPECT_THAT(take_link_screen_calls(), IsEmpty());
}

TEST_F(HotLinks, WithoutTheRightToGoOnNoScreenOpens) {
  line_text(1, join("Vendor ,DD=AP,", acme, ",0,4,1{Acme}"));
  // Set to 0 so that the last check shows that a refused link does not hand over its record.
  task.handover_record = 0;
  set_flag(task, no_restart);
  hover(1, "Acme");
  hover(1, "Acme", press_event);
  clear_flag(task, no_restart);
  EXPECT_EQ(::shown(), texts{"410 !Restart is not allowed."});
  EXPECT_THAT(take_link_screen_calls(), IsEmpty());
  EXPECT_EQ(task.handover_record, 0);
}

TEST_F(HotLinks, ADataSetThatNamesNoDatabaseOpensNothing) {
  line_text(1, join("Vendor ,DD=AP,", acme, ",60,4,1{Acme}"));
  // Both the task's data set and the current database are compared with this value, as a link that
  // fails must leave the two where they were.
  const uint16_t own = task.dataset;
  hover(1, "Acme");
  hover(1, "Acme", press_event);
  EXPECT_EQ(::shown(), texts{"0 ?Data set 60 of the link is not open"});
  EXPECT_THAT(take_link_screen_calls(), IsEmpty());
  EXPECT_EQ(task.dataset, own);
  EXPECT_EQ(dbselect::current_database(), own);
}

TEST_F(HotLinks, TheTaskIsAsBeforeOnceTheLinkedScreenCloses) {
  record::create_database(path_of("other.db"));
  const int other = dbselect::open_database(path_of("other.db"));
  // db is selected again after the second database is opened, and the task's data set is made to
  // match, so the checks after the link have a known state to compare with.
  dbselect::select_database(db);
  task.dataset = static_cast<uint16_t>(db);
  line_text(1, join("Vendor ,DD=ORDERS,", 4242, ",", other, ",2,1{Elsewhere}"));
  // The attribute word is kept twice, as text in the record and as a number in the item. The
  // prompt is hidden while the linked screen is open, so both have to be put back.
  const std::string attribute = field::fld_text(record(), screen_field::attribute_word, 1);
  const uint64_t item_attribute = item(1).attribute_word;
  std::snprintf(task.input_text, sizeof task.input_text, "typed so far");
  // The cursor stands on prompt 1 while the link names prompt 2 as opener, so finding it on 1
  // afterwards shows that it was restored.
  task.cur_prompt = 1;
  task.cur_line = 1;
  hover(1, "Elsewhere");
  hover(1, "Elsewhere", press_event);

  const std::vector<link_screen_call> calls = take_link_screen_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].name, "ORDERS");
  EXPECT_EQ(calls[0].dataset, other) << "the linked screen works in the link's data set";
  EXPECT_EQ(calls[0].attribute & attribute::hidden, attribute::hidden);
  EXPECT_EQ(calls[0].opener.prompt, 2);

  EXPECT_EQ(task.cur_prompt, 1);
  EXPECT_EQ(task.cur_line, 1);
  // An attribute that was empty before comes back as 0.
  EXPECT_EQ(field::fld_text(record(), screen_field::attribute_word, 1),
            attribute.empty() ? "0" : attribute);
  EXPECT_EQ(item(1).attribute_word, item_attribute);
  EXPECT_EQ(task.dataset, db);
  EXPECT_EQ(dbselect::current_database(), db);
  EXPECT_STREQ(task.input_text, "typed so far");
  EXPECT_EQ(gbl().lookup_code, 4);
  record::obxclose(other);
  dbselect::select_database(db);
}

TEST_F(HotLinks, InHoverModeTheFollowedRecordIsVisitedAndTheRowsComeBackBlackOnWhite) {
  constexpr uint32_t hover_mode = 0x400000;
  // Entry 1 of the named colours is black, entry 5 white: 0x000000 and 0xFFFFFF.
  const COLORREF black = 0x000000;
  const COLORREF white = 0xFFFFFF;
  line_text(1, join("Vendor ,DD=AP,", acme, ",0,4,1{Acme}"));
  visited().visited_count = 0;
  // Six different colour numbers show which positions the styles take: the fifth for the two white
  // entries, the first for the black one.
  task.value_colours = {1, 2, 3, 4, 5, 6};
  task.flag_word_2.set(hover_mode);
  hover(1, "Acme");
  hover(1, "Acme", press_event);
  task.flag_word_2.clear(hover_mode | 0x2400200);
  EXPECT_THAT(take_link_screen_calls(), SizeIs(1));
  EXPECT_EQ(visited().visited_count, 1);
  // This link has no LINKID, and in this mode the address of the followed record is what gets
  // noted.
  EXPECT_EQ(visited().visited[0], acme);
  for (const display_style* style : {&task.style_value, &task.style_value_hot}) {
    EXPECT_EQ((*style)[1], white);
    EXPECT_EQ((*style)[2], white);
    EXPECT_EQ((*style)[3], black);
  }
  // Here the attribute word does not simply return to its old value: 0x20000000 and 0x4000 are
  // set, the hidden bit is off, and the task's current attribute agrees with the record.
  const uint64_t word = std::stoull(field::fld_text(record(), screen_field::attribute_word, 1));
  EXPECT_EQ(word & 0x20004000, 0x20004000u);
  EXPECT_EQ(word & attribute::hidden, 0u);
  EXPECT_EQ(task.cur_attribute, word);
  visited().visited_count = 0;
}

TEST_F(HotLinks, NothingRunsWhileLinksAreOff) {
  line_text(1, "Vendor ,DD=AP,5{Acme}");
  // The bit has the same value as the hover mode bit but sits in another flag word. With it set,
  // moving over a link stores no text and draws no underline.
  task.flag_word_8.set(0x400000);
  hover(1, "Acme");
  task.flag_word_8.clear(0x400000);
  EXPECT_STREQ(task.link_text, "");
  EXPECT_EQ(task.underline_x, 0);
}

TEST_F(HotLinks, ARootTaskHasItsVisitedLinks) {
  ASSERT_NE(task.lib_slots[lib_slot::shared_block], nullptr);
  shared_block& block = visited();
  block.visited_count = 0;
  // The list holds 2000 ids, so 2001 is dropped and the last slot keeps 2000. Noting 5 again
  // leaves the count as it is.
  for (int64_t id = 1; id <= 2001; ++id) note_visited_link(block, id);
  note_visited_link(block, 5);
  EXPECT_EQ(block.visited_count, 2000) << "a full list stops recording";
  EXPECT_EQ(block.visited[1999], 2000);
  block.visited_count = 0;
}

}  // namespace
