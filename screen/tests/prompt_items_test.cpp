#include "platform/os/heap.h"
#include "screen/graphics/font_names.h"
#include "screen/tests/screen_fixture.h"

namespace {

using namespace screen;
namespace f = screen_field;

using PromptItems = screen_test;

TEST_F(PromptItems, CountComesFromLabelsAndMasksWithTwoScrollBars) {
  struct case_ {
    int labels, masks;
    int16_t header;
    uint16_t count;
  };
  for (const case_ c : {case_{600, 0, 0, 512}, {600, 0, 0x10, 510}, {3, 7, 0x10, 7},
                        {4, 2, 0, 6}, {0, 0, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.labels << " labels, " << c.masks << " masks");
    basecore::buf_free(task.screen_record);
    task.screen_record = record::rctmp();
    header(c.header).prompts(c.labels);
    for (int n = 1; n <= c.masks; ++n) put(f::mask, n, "X(10)");
    build();
    EXPECT_EQ(task.prompt_count, c.count);
  }
  // The last build had none; the one before, four prompts and the two bars.
  header(0).prompts(510);
  build();
  EXPECT_EQ(task.prompt_count, 512);
  EXPECT_EQ(item(511).attribute_word, 0x2'8002'0020u);
  EXPECT_EQ(item(512).attribute_word, 0x2'8002'4000u);
  EXPECT_EQ(item(511).rows, 1);
  EXPECT_EQ(item(512).rows, 1);
  EXPECT_TRUE(item(511).attribute_word & attribute::hidden);
  EXPECT_EQ(task.prompt1_label_area, &item(1).label_area);
}

TEST_F(PromptItems, FeatureBitsAreTakenOutWhenBuilt) {
  struct case_ {
    uint64_t stored, built;
    uint16_t has_required;
  };
  const uint64_t low = 0x40;
  const case_ cases[] = {
      {attribute::high(0x40000 | 0x100) | low, low, 0},
      {attribute::high(0x40000 | 0x400 | 0x800) | low, attribute::high(0x800) | low, 0},
      {attribute::high(0x40000 | 0x80) | 0x2, attribute::high(0x80) | 0x2, 0},
      {attribute::high(0x20000 | 0x100) | low, attribute::high(0x100) | low, 0},
      {attribute::high(0x20000), 0, 0},
      {low, low, 1},
      {attribute::high(0x10) | low, attribute::high(0x10) | low, 1},
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(c.stored);
    prompts(1).put(f::attribute_word, 1, std::to_string(c.stored));
    build();
    EXPECT_EQ(item(1).attribute_word, c.built);
    EXPECT_EQ(task.has_required, c.has_required);
  }
}

TEST_F(PromptItems, AreaFieldsTakeTheFirstOccurrenceAsTheScreenDefault) {
  prompts(4);
  // Prompt 2's occurrences are empty, prompt 3's begin with a byte of 0x80 or more (taken as
  // signed, as the separator 0xFF is), prompt 4 has 0.
  for (int field : {f::label_width, f::value_width + 3, f::label_offsets, f::value_offsets + 1,
                    f::label_style_values, f::value_style_words}) {
    put(field, 1, "7").put(field, 3, "\x90").put(field, 4, "0");
  }
  build();
  const auto column = [&](auto member) {
    return std::vector<uint64_t>{member(item(1)), member(item(2)), member(item(3)),
                                member(item(4))};
  };
  EXPECT_THAT(column([](auto& i) { return i.label_area.width; }), ElementsAre(7, 7, 7, 0));
  EXPECT_THAT(column([](auto& i) { return i.value_area.e2; }), ElementsAre(7, 7, 7, 0));
  // Offsets have no default.
  EXPECT_THAT(column([](auto& i) { return i.label_area.offset_x; }), ElementsAre(7, 0, 0, 0));
  EXPECT_THAT(column([](auto& i) { return i.value_area.offset_y; }), ElementsAre(7, 0, 0, 0));
  // Style values and words: a value of 0 takes the first.
  EXPECT_THAT(column([](auto& i) { return i.label_area.style_values[0]; }),
              ElementsAre(7, 7, 7, 7));
  EXPECT_THAT(column([](auto& i) { return i.value_area.style_words[0]; }),
              ElementsAre(7, 7, 7, 7));
}

TEST_F(PromptItems, RecordNumbersAreCutToTheirMembers) {
  prompts(2)
      .put(f::label_x, 1, "70000")
      .put(f::rows, 1, "0")
      .put(f::max_lines, 1, "0")
      .put(f::max_lines, 2, "12")
      .put(f::fill_char, 1, "42")
      .put(f::fill_char, 2, "_");
  build();
  EXPECT_EQ(item(1).label_area.x, 70000 - 65536);
  EXPECT_EQ(item(1).rows, 1);
  EXPECT_EQ(item(2).rows, 1);
  EXPECT_EQ(item(1).max_lines, no_line_limit);
  EXPECT_EQ(item(2).max_lines, 12);
  EXPECT_EQ(item(1).fill_char, '*');
  EXPECT_EQ(item(2).fill_char, '_');
}

TEST_F(PromptItems, LinksOutsideTheScreenBecomeNoneWithOneMessage) {
  prompts(3).put(f::link_leader, 1, "3").put(f::link_leader, 2, "900").put(f::next_prompt, 3, "4");
  build();
  EXPECT_EQ(item(1).link_leader, 3);
  EXPECT_EQ(item(2).link_leader, 0);
  EXPECT_EQ(item(3).next_prompt, 0);
  EXPECT_THAT(shown(), ElementsAre("4 Screen TEST, prompt 2: there is no prompt 900"));
}

TEST_F(PromptItems, FacesAreNumberedAndSizesScaledByTheDefaultSize) {
  gbl().default_font_size = {20, 32};  // values, labels
  prompts(4)
      .put(f::label_face, 2, "courier new")
      .put(f::label_face, 3, "COURIER NEW")
      .put(f::value_face, 4, "Times New Roman")
      .put(f::label_size, 1, "8")
      .put(f::label_size, 2, "24")
      .put(f::value_size, 3, "16");
  build();
  gbl().default_font_size = {16, 16};
  EXPECT_EQ(std::string_view(task.font_names[0]), "ARIAL");
  EXPECT_EQ(std::string_view(task.font_names[1]), "COURIER NEW");
  EXPECT_EQ(std::string_view(task.font_names[2]), "TIMES NEW ROMAN");
  EXPECT_EQ(field::fld_text(record(), f::label_face, 1), "ARIAL");
  EXPECT_EQ(item(1).label_area.font_index, 0);
  EXPECT_EQ(item(2).label_area.font_index, 1);
  EXPECT_EQ(item(3).label_area.font_index, 1);
  EXPECT_EQ(item(4).value_area.font_index, 2);
  EXPECT_EQ(item(4).label_area.font_index, 0);  // an empty face is the default
  EXPECT_EQ(item(1).label_area.font_size, 8 * 32 / 16);
  EXPECT_EQ(item(2).label_area.font_size, 24 * 32 / 16);
  EXPECT_EQ(item(3).label_area.font_size, 8 * 32 / 16);  // empty: occurrence 1
  EXPECT_EQ(item(3).value_area.font_size, 16 * 20 / 16);
  EXPECT_EQ(item(1).value_area.font_size, 20);  // occurrence 1 empty too: the default
}

TEST_F(PromptItems, TheFontTableHoldsSixtyFourFaces) {
  EXPECT_EQ(add_font(""), 0);
  EXPECT_EQ(add_font("arial"), 0);
  for (int n = 1; n < max_fonts; ++n) EXPECT_EQ(add_font(join("FACE", n)), n);
  EXPECT_EQ(add_font("face7"), 7);
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(add_font("ONE TOO MANY"), 0);
  EXPECT_THAT(shown(), ElementsAre("0 Only 64 fonts may be used at once."));
}

TEST_F(PromptItems, ALongFaceIsFoundAgainAsTheTableKeepsIt) {
  const std::string face(40, 'W');
  const uint8_t first = add_font(face);
  EXPECT_EQ(add_font(face), first);
  EXPECT_EQ(std::string_view(task.font_names[first]), std::string(face_length, 'W'));
}

TEST_F(PromptItems, PagesAndPageStates) {
  const std::pair<const char*, int> pages[] = {{"3", 3}, {"1,3", 255}, {"12,5", 255},
                                               {"10", 10}, {"", 0}};
  const std::pair<const char*, int> states[] = {{"1", 1}, {"-", 255}, {"0", 0}, {"", 0}, {"x", 0}};
  prompts(5);
  for (int n = 1; n <= 5; ++n) {
    put(f::page_number, n, pages[n - 1].first).put(f::page_state, n, states[n - 1].first);
  }
  build();
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(item(n).page_number, pages[n - 1].second) << pages[n - 1].first;
    EXPECT_EQ(item(n).page_state, states[n - 1].second) << states[n - 1].first;
  }
}

TEST_F(PromptItems, AWindowTwiceTheDesignDoublesTheItems) {
  prompts(2)
      .put(f::label_x, 1, "10")
      .put(f::label_width, 1, "5")
      .put(f::label_width + 4, 1, "1")  // e3
      .put(f::label_width + 2, 1, "3")  // e1
      .put(f::label_y, 1, "7")
      .put(f::label_width + 1, 1, "4")
      .put(f::value_width, 1, "50")
      .put(f::area_width2, 1, "33");
  window(1600, 1200);
  build();
  EXPECT_EQ(task.h_scale, 200);
  EXPECT_EQ(task.v_scale, 200);
  const display_area& label = item(1).label_area;
  EXPECT_EQ(label.x, 20);
  EXPECT_EQ(label.width, 10);
  EXPECT_EQ(label.e3, 1);
  EXPECT_EQ(label.e1, 6);
  EXPECT_EQ(label.y, 14);
  EXPECT_EQ(label.height, (7 + 4 - 1) * 2 - 14 + 1);
  EXPECT_EQ(item(1).area_width2, 66);
  EXPECT_EQ(item(2).value_area.width, 100);  // the default width, scaled
}

TEST_F(PromptItems, ScalesFollowTheWindowButNotOnTheLoginScreen) {
  struct case_ {
    const char* name;
    extent client, design;
    uint16_t h, v;
  };
  const case_ cases[] = {{"TEST", {800, 600}, {800, 600}, 100, 100},
                         {"TEST", {400, 900}, {800, 600}, 50, 150},
                         {"login", {1600, 1200}, {800, 600}, 100, 100},
                         {"TEST", {1600, 1200}, {0, 0}, 100, 100}};
  const extent design = gbl().design_size;
  for (const case_& c : cases) {
    SCOPED_TRACE(c.name);
    task.h_scale = task.v_scale = 100;
    gbl().design_size = c.design;
    name(c.name).prompts(1);
    window(c.client.width, c.client.height);
    build();
    EXPECT_EQ(task.h_scale, c.h);
    EXPECT_EQ(task.v_scale, c.v);
  }
  gbl().design_size = design;
}

TEST_F(PromptItems, AValueUnderItsLabelStaysUnderIt) {
  // Prompt 1: value right under the label. Prompt 2: two rows between them. Prompt 3: side by
  // side, where nothing is adjusted.
  const struct {
    const char *label_y, *label_height, *value_y;
  } design[] = {{"10", "5", "15"}, {"10", "5", "17"}, {"10", "5", "10"}};
  prompts(3);
  for (int n = 1; n <= 3; ++n) {
    put(f::label_y, n, design[n - 1].label_y)
        .put(f::label_width + 1, n, design[n - 1].label_height)
        .put(f::value_y, n, design[n - 1].value_y)
        .put(f::value_width + 1, n, "6");
  }
  window(800, 900);  // 150 %
  build();
  // Label 10..14 becomes 15..21 (height 7); the value would start at 22 anyway: no change.
  EXPECT_EQ(item(1).label_area.y, 15);
  EXPECT_EQ(item(1).label_area.height, 7);
  EXPECT_EQ(item(1).value_area.y, 22);
  // The gap of 2 rows became 25 - 22 = 3: the label grows by one row.
  EXPECT_EQ(item(2).value_area.y, 25);
  EXPECT_EQ(item(2).label_area.height, 8);
  EXPECT_EQ(item(3).label_area.height, 7);
  EXPECT_EQ(item(3).value_area.y, 15);

  // Scaling opens a row between a value and the label right above it: the value moves up a row
  // and grows by one.
  put(f::label_y, 1, "3").put(f::label_width + 1, 1, "1").put(f::value_y, 1, "4");
  build();
  // Label 3 (1 row) becomes 4..4, and the value at 4 would begin at 6.
  EXPECT_EQ(item(1).label_area.y, 4);
  EXPECT_EQ(item(1).label_area.height, 1);
  EXPECT_EQ(item(1).value_area.y, 5);
  EXPECT_EQ(item(1).value_area.height, (4 + 6 - 1) * 3 / 2 - 6 + 1 + 1);
}

TEST_F(PromptItems, TheRebuildOfOnePromptReadsItAgainWithItsOwnRules) {
  prompts(2)
      .put(f::attribute_word, 2, std::to_string(attribute::high(0x40000 | 0x100) | 0x40))
      .put(f::label_size, 1, "8")
      .put(f::next_prompt, 2, "1")
      .put(f::label_style_words, 2, "5");
  build();
  EXPECT_EQ(item(2).page_state, page_state_undecided);
  EXPECT_EQ(item(2).attribute_word, 0x40u);
  EXPECT_EQ(item(2).label_area.font_size, 8);

  put(f::label_x, 2, "44").put(f::next_prompt, 2, "0").put(f::label_style_words, 2, "9");
  put(f::max_lines, 2, "0");
  task.cur_prompt = 2;
  pokescreenarrays(record());
  EXPECT_EQ(item(2).label_area.x, 44);
  EXPECT_EQ(item(2).page_state, page_state_shown);
  EXPECT_EQ(item(2).attribute_word, attribute::high(0x40000 | 0x100) | 0x40);
  EXPECT_EQ(item(2).label_area.font_size, 8);  // as stored, not scaled
  EXPECT_EQ(item(2).max_lines, 0);
  EXPECT_EQ(item(2).next_prompt, 1);                 // not read again
  EXPECT_EQ(item(2).label_area.style_words[0], 5u);  // nor these

  task.cur_prompt = 0;
  pokescreenarrays(record());  // nothing to rebuild
  task.cur_prompt = 900;
  pokescreenarrays(record());

  display_area label{}, value{};
  task.cur_prompt = 2;
  item(2).value_area.height = 77;
  peekscreenarrays(&label, nullptr);
  EXPECT_EQ(label.x, 44);
  EXPECT_EQ(value.height, 0);
  peekscreenarrays(nullptr, &value);
  EXPECT_EQ(value.height, 77);
}

}  // namespace

namespace {

using namespace screen;
namespace f = screen_field;

using PromptItemBuild = screen_test;

TEST_F(PromptItemBuild, AnExhaustedHeapLeavesNoPromptsAndEndsTheScreen) {
  prompts(3).header(0x10);
  task.private_heap->set_limit(0);
  build();
  task.private_heap->set_limit(SIZE_MAX);
  EXPECT_THAT(shown(), ElementsAre("4 Out of prompt memory in NULLSCREENARRAYS"));
  EXPECT_EQ(task.prompt_count, 0);
  EXPECT_TRUE(has_flag(task, close_screen));
  EXPECT_EQ(item_of(task, 1), nullptr);
}

TEST_F(PromptItemBuild, ScrollBarsKeepTheirStateAcrossARebuild) {
  prompts(2).put(f::attribute_word, 1, std::to_string(attribute::scroll_prompt | 0x20));
  build();
  item(1).value_area.scroll_state = 0x1234;
  item(3).label_area.scroll_state = 77;  // the screen's own horizontal bar
  item(2).value_area.scroll_state = 5;   // not a scroll bar
  build();
  EXPECT_EQ(item(1).value_area.scroll_state, 0x1234u);
  EXPECT_EQ(item(3).label_area.scroll_state, 77u);
  EXPECT_EQ(item(2).value_area.scroll_state, 0u);
}

TEST_F(PromptItemBuild, ScrollBarEdgesFollowTheirLength) {
  prompts(3)
      .put(f::attribute_word, 1, std::to_string(attribute::scroll_prompt | 0x20))
      .put(f::attribute_word, 2, std::to_string(attribute::scroll_prompt | 0x4000))
      .put(f::attribute_word, 3, std::to_string(attribute::scroll_prompt | 0x4000))
      .put(f::value_width, 1, "100")
      .put(f::value_width + 1, 2, "60")
      .put(f::value_width + 1, 3, "3");
  build();
  EXPECT_EQ(item(1).value_area.e3, 96);
  EXPECT_EQ(item(1).value_area.e4, 96);
  EXPECT_EQ(item(2).value_area.e1, 56);
  EXPECT_EQ(item(2).value_area.e2, 56);
  EXPECT_EQ(item(3).value_area.e1, 0);  // shorter than its arrows
}

TEST_F(PromptItemBuild, RowsThatFollowTheWindowUseTheScaleBeforeTheBuild) {
  prompts(2)
      .put(f::attribute_word, 1, std::to_string(attribute::rows_follow_window))
      .put(f::rows, 1, "10")
      .put(f::rows, 2, "10");
  task.v_scale = 150;
  task.h_scale = 100;
  build();
  EXPECT_EQ(item(1).rows, 15);
  EXPECT_EQ(item(2).rows, 10);
  EXPECT_EQ(item(1).value_area.style_words[0] & style_rows_follow_window,
            style_rows_follow_window);
  EXPECT_EQ(item(1).value_area.style_words[1] & style_rows_follow_window,
            style_rows_follow_window);
}

TEST_F(PromptItemBuild, NothingIsBuiltForAnEmptyRecordOrWhileHeldBack) {
  prompts(4);
  build();
  ASSERT_EQ(task.prompt_count, 6);
  screen::nullscreenarrays(nullptr);
  EXPECT_EQ(task.prompt_count, 6);
  set_flag(task, no_prompt_build);
  prompts(8);
  build();
  clear_flag(task, no_prompt_build);
  EXPECT_EQ(task.prompt_count, 6);
}

}  // namespace
