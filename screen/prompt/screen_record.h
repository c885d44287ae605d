// The fields of a screen record that the runtime reads.
//
// A screen is a record of the dictionary file under kind 1. Its header values:
//
//   field  width  meaning
//   -2     2      kind: 1 for a screen
//   -4     2      variant: 0
//   -6     2      the screen's number
//   -8     2      flag word (`screen_flags`)
//   -10    2      the prompt at which the loop starts; 0 for prompt 1
//
// Text field 1 is the name. Fields 3 to 7 are the screen's function list. Every other field below
// has one occurrence per prompt, occurrence n for prompt n, and holds decimal text unless said
// otherwise.
#pragma once

#include <cstdint>

namespace screen {

namespace screen_header {
inline constexpr int kind = -2;
inline constexpr int variant = -4;
inline constexpr int number = -6;
inline constexpr int flags = -8;
inline constexpr int start_prompt = -10;
inline constexpr int width = 2;
}  // namespace screen_header

namespace screen_flags {
inline constexpr uint16_t allow_escape = 0x1;  // exit code 6 may end the screen
inline constexpr uint16_t menu_part = 0x2;     // with `no_scroll_bars`: the main menu
inline constexpr uint16_t no_scroll_bars = 0x10;
inline constexpr uint16_t menu = menu_part | no_scroll_bars;
}  // namespace screen_flags

inline constexpr int max_record_prompts = 510;
inline constexpr int reserved_prompts = 2;  // the screen's own scroll bars

namespace screen_field {
inline constexpr int name = 1;
inline constexpr int screen_modules = 3;  // the screen's function list, fields 3 to 7
inline constexpr int screen_whens = 7;
inline constexpr int label_text = 8;
inline constexpr int label_y = 9;
inline constexpr int label_x = 10;
inline constexpr int mask = 13;
inline constexpr int value_y = 14;
inline constexpr int value_x = 15;
inline constexpr int label_code = 22;
inline constexpr int prompt_modules = 24;  // the prompt's function list, fields 24 to 28
inline constexpr int prompt_whens = 28;
inline constexpr int default_value = 32;
inline constexpr int link_leader = 33;
inline constexpr int attribute_word = 34;
inline constexpr int area_width2 = 35;
inline constexpr int rows = 36;
inline constexpr int max_lines = 37;
inline constexpr int fill_char = 38;
inline constexpr int page_number = 39;
inline constexpr int label_width = 48;  // then height and the four edge sizes
inline constexpr int label_face = 54;   // text
inline constexpr int label_size = 55;
inline constexpr int label_style_values = 56;  // two
inline constexpr int label_offsets = 58;       // two
inline constexpr int value_width = 60;
inline constexpr int value_face = 66;  // text
inline constexpr int value_size = 67;
inline constexpr int value_style_values = 68;
inline constexpr int value_offsets = 70;
inline constexpr int label_style_words = 72;  // two
inline constexpr int value_style_words = 74;  // two
inline constexpr int item_word24 = 95;
inline constexpr int item_word26 = 96;
inline constexpr int next_prompt = 100;
inline constexpr int top_line = 101;
inline constexpr int page_state = 102;  // "1" hidden, "-" shown, else undecided
}  // namespace screen_field

// Where the fields of one of the two areas of a prompt are.
struct area_fields {
  int y, x;
  int width;  // then height, e1, e2, e3 and e4
  int face, size;
  int style_values, offsets, style_words;
};

inline constexpr area_fields label_fields{
    screen_field::label_y,           screen_field::label_x,       screen_field::label_width,
    screen_field::label_face,        screen_field::label_size,    screen_field::label_style_values,
    screen_field::label_offsets,     screen_field::label_style_words};
inline constexpr area_fields value_fields{
    screen_field::value_y,           screen_field::value_x,       screen_field::value_width,
    screen_field::value_face,        screen_field::value_size,    screen_field::value_style_values,
    screen_field::value_offsets,     screen_field::value_style_words};

}  // namespace screen
