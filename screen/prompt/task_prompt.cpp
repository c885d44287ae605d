// The Task prompt: the box, the keys read in it, and what the typed text runs.
#include "screen/prompt/task_prompt.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "common/find_pws.h"
#include "common/prompt_item.h"
#include "common/task_flags.h"
#include "platform/basecore/data_files.h"
#include "platform/basecore/object_table.h"
#include "platform/basecore/trace.h"
#include "platform/basecore/wait.h"
#include "platform/error/messages.h"
#include "platform/funcnames/funcnames.h"
#include "platform/gfx/gfx.h"
#include "platform/keyentry/get_key.h"
#include "platform/keyentry/key_codes.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/text.h"
#include "screen/paint/area_painter.h"
#include "screen/paint/display.h"
#include "screen/prompt/function_lists.h"
#include "screen/prompt/prompt_api.h"

namespace screen {
namespace {

constexpr uint16_t do_task_id = 377;

// The box: its standard place and size, before the task's scales.
constexpr int standard_x = 4, standard_y = 474, standard_right = 780, box_height = 30;
constexpr int box_edge = 3, entry_margin = 4, box_font_size = 16;
constexpr uint64_t box_style_value = 488;
constexpr uint32_t box_paint_flags = 8;
constexpr char box_caption[] = "{{f=arial,s20}}Task: ~ ";
constexpr char box_pick_character[] = "*";
constexpr size_t typed_room = 100;  // `pmt_textargs`
constexpr size_t compared_length = 39;

constexpr uint16_t key_help = keyentry::key_code::f1;
constexpr uint16_t key_task = keyentry::key_code::task;
constexpr uint16_t key_star = keyentry::key_code::star;
constexpr uint16_t exit_none = 0, exit_esc = keyentry::exit_code::esc, exit_star = 13,
                   exit_selection = 28, exit_directory = 39, exit_restart_list = 26;

constexpr uint32_t help_flags = 0x100C00;
constexpr int help_row = 10, help_column = 25;
constexpr int use_row = 15, use_column = 20;
constexpr uint32_t refusal_flags = 0x410;
constexpr uint32_t use_delay_ms = 100;

// Bits that the Task prompt sets while it is open, and those it leaves set.
constexpr uint32_t box_open_bits = 0x12010;             // of `flag_word_1`
constexpr uint32_t naming_bit = 0x2000;                  // of `flag_word_1`, while the name is found
constexpr uint32_t clip_kept_out = 0x4000000;           // of `flag_word_1`
constexpr uint32_t task_keys_bit = 0x40;                 // of `flag_word_11`
constexpr uint32_t selection_bit = 0x20000;              // of `flag_word_11`
constexpr uint32_t restart_bits = 0x4000 | 0x8000;       // of `flag_word_0`

constexpr std::string_view help_lines[] = {
    "{{s24,v3}}{TASK:}",
    "[line]",
    "The {Task} allows you to execute any screen,",
    "report or function in [CORVANTA]. To execute a",
    "screen, type the screen name and {[Enter]}.",
    "To execute a report, type '{run}' and the",
    "report name and {[Enter]}. To execute a global",
    "function, type the function name and {[Enter]}.",
    "To excute an entry function, type the program",
    "name, a comma, the entry function name, and",
    "{[Enter]}. For a directory of Task names, type",
    "part of the name, and press {*}.",
};

// A scale of 0 counts as 100. The division drops the fraction: a height of 30 at 75 percent is 22.
int scaled(int value, uint16_t scale) { return value * (scale == 0 ? 100 : scale) / 100; }

// Holds the process-wide `task_busy` bit for one Task prompt.
class task_busy_claim {
 public:
  // `set` is taken to answer whether the bit was already on: the first prompt claims it, and a
  // nested one gets `claimed()` false and leaves the bit alone when it is destroyed.
  task_busy_claim() : claimed_(!gbl().run_flags.set(task_busy)) {}
  ~task_busy_claim() {
    if (claimed_) gbl().run_flags.clear(task_busy);
  }
  task_busy_claim(const task_busy_claim&) = delete;
  task_busy_claim& operator=(const task_busy_claim&) = delete;
  bool claimed() const { return claimed_; }

 private:
  bool claimed_;
};

// The box of one try: its block and its object, given back when the try ends.
class task_box {
 public:
  // A 0 for x, y or width selects the standard. With all 0, the box is 776 wide (780 - 4) and the
  // entry 772; with x 1 and width 600 they are 600 and 596, before scaling.
  task_box(PWS& pws, int y, int x, int width) {
    area_.reset(basecore::buf_alloc(sizeof(display_area)));
    // Without the block nothing is painted, `area()` is null and the entry width stays 0, but
    // `jmpscreen` still reads keys.
    if (!area_) return;
    const int left = x != 0 ? x : standard_x;
    const int top = y != 0 ? y : standard_y;
    const int wide = width != 0 ? width : standard_right - left;
    display_area box{};
    box.x = static_cast<uint16_t>(scaled(left, pws.h_scale));
    box.y = static_cast<uint16_t>(scaled(top, pws.v_scale));
    box.width = static_cast<uint16_t>(scaled(wide, pws.h_scale));
    box.height = static_cast<uint16_t>(scaled(box_height, pws.v_scale));
    box.e1 = box.e2 = box.e3 = box.e4 = box_edge;
    box.style_values[1] = box_style_value;
    box.font_size = box_font_size;
    std::memcpy(area_->data, &box, sizeof box);
    entry_width_ = scaled(width != 0 ? width - entry_margin : standard_right - entry_margin - left,
                          pws.h_scale);
    object_ = basecore::object_op(basecore::make_area, nullptr, static_cast<int16_t>(box.x),
                                  static_cast<int16_t>(box.y), static_cast<int16_t>(box.width),
                                  static_cast<int16_t>(box.height));
    DisplayPrompt(box_paint_flags, area(), &pws.style_label_hot, "", 0, 0);
    const rectangle painted{box.x, box.y, box.x + box.width, box.y + box.height};
    log_display(pws, "DisplayPrompt", box_paint_flags, &painted);
  }
  ~task_box() { remove(); }
  task_box(const task_box&) = delete;
  task_box& operator=(const task_box&) = delete;

  const display_area* area() const {
    return area_ ? reinterpret_cast<const display_area*>(area_->data) : nullptr;
  }
  int entry_width() const { return entry_width_; }
  // May be called early and again by the destructor: `object_` is emptied on the first call, so
  // the object is removed once. The block stays until the destructor, so `area()` remains valid.
  void remove() {
    if (object_) basecore::object_op(basecore::remove_area, std::exchange(object_, nullptr));
  }

 private:
  unique_buf area_;
  buf_block* object_ = nullptr;
  int entry_width_ = 0;
};

// Step 3: the keys of one try, into `typed`. After the help box the first key that ends an empty
// edit only closes the box.
field_request read_keys(PWS& pws, std::array<char, typed_room>& typed, bool& help_open) {
  field_request request{typed.data(), typed.size(), 0, 0, 0, 0, 0, 0};
  pws.flag_word_11.set(task_keys_bit);
  pws.flag_word_11.clear(selection_bit);
  for (;;) {
    request.caret = 0;
    keyentry::get_key(request);
    // These two leave before `exit_code` is written, so the work space keeps its former code, and
    // `help_open` is not used up.
    if (request.key == key_task || request.exit == exit_directory) break;
    pws.exit_code = request.exit;
    // `exchange` comes first in the test, so one key uses up `help_open` whatever was typed. Only
    // an edit that is still empty, ended by another key than help, goes round again.
    if (std::exchange(help_open, false) && typed[0] == '\0' && request.key != key_help) continue;
    break;
  }
  pws.flag_word_1.clear(box_open_bits);
  pws.flag_word_11.clear(task_keys_bit);
  return request;
}

// GO and LOGIN: the screen's list and the global list hear of the restart, then the host is
// asked for it unless the screen forbids it.
int16_t task_restart(PWS& pws) {
  // The lists run with a borrowed exit code, so the former code and `list_event` are put back
  // before the restart is decided.
  const uint16_t exit_code = pws.exit_code, list_event = pws.list_event;
  pws.exit_code = exit_restart_list;
  int16_t out = 0;
  const int16_t result = run_screen_entries(pws, &out);
  if (result != 0 && gbl().global_list.functions[0] != '\0') {
    GBL& global = gbl();
    pmtfunc(global.global_list.modules, global.global_list.functions, global.global_list.numargs,
            global.global_list.textargs, global.global_list.whens, whole_list, &out);
  }
  pws.exit_code = exit_code;
  pws.list_event = list_event;
  // Asked only after the lists have run, so they hear even of a restart that is then refused. Both
  // ways return 0.
  if (!may_restart(pws)) return 0;
  pws.flag_word_0.set(restart_bits);
  return 0;
}

void put_number(char* to, size_t room, int value) { std::snprintf(to, room, "%d", value); }

// The entry that `task_name_lookup` found, as the work space's one-entry prompt list.
void write_entry(PWS& pws, int16_t module, int16_t function, int16_t argument) {
  // Keeps the low 14 bits: 0x4005 is written as 5.
  constexpr int argument_bits = 0x3FFF;
  put_number(pws.pmt_modules, sizeof pws.pmt_modules, module);
  put_number(pws.pmt_functions, sizeof pws.pmt_functions, function);
  put_number(pws.pmt_numargs, sizeof pws.pmt_numargs, argument & argument_bits);
  pws.pmt_whens[0] = '\0';
}

std::string doubled_backslashes(std::string_view text) {
  std::string doubled;
  for (const char c : text) {
    doubled += c;
    if (c == '\\') doubled += c;
  }
  return doubled;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace

bool may_restart(PWS& pws) {
  if (!has_flag(pws, no_restart)) return true;
  error::msg_box(refusal_flags, "!Restart is not allowed.", help_row, help_column);
  return false;
}

std::string task_help_text() {
  std::string text;
  for (const std::string_view line : help_lines) {
    if (!text.empty()) text += error::line_break;
    text += line;
  }
  return text;
}

// Builds the path to open and the message to show from the same parts. With the data directory
// /data, `orders` opens /data/ORDERS.LIB, and `c:sub\cust.db` opens /data/sub/CUST.DB. Name and
// extension go to upper case, while the folder keeps its case. The name is cut to 9 characters and
// the extension to 4, its dot included.
use_target use_name(std::string_view typed, std::string_view data_directory) {
  constexpr size_t name_length = 9, extension_length = 4, shown_length = 39;
  std::string_view rest = text::text_trim(typed);
  // There are no drive letters: "X:" in front is dropped.
  if (rest.size() >= 2 && rest[1] == ':' && text::to_upper(rest[0]) >= 'A' &&
      text::to_upper(rest[0]) <= 'Z') {
    rest.remove_prefix(2);
  }
  const size_t last = rest.find_last_of("\\/");
  const std::string_view base = last == rest.npos ? rest : rest.substr(last + 1);
  const size_t dot = base.find('.');
  const std::string name = text::text_upper(base.substr(0, std::min(dot, name_length)));
  const std::string extension =
      dot == base.npos ? ".LIB" : text::text_upper(base.substr(dot, extension_length));
  const std::string_view folder = last == rest.npos ? data_directory : rest.substr(0, last);
  const char separator = last == rest.npos ? '/' : rest[last];

  use_target target;
  const std::string full = text::join(folder, std::string(1, separator), name, extension);
  target.shown = text::join("Opening {", doubled_backslashes(full), "} for use...");
  if (target.shown.size() > shown_length) target.shown.resize(shown_length);
  std::string path;
  for (const char c : folder) path += is_separator(c) ? '/' : c;
  // A typed folder that is relative goes under the data directory, while /tmp/x keeps /tmp. A name
  // typed without a folder already has the data directory as its folder.
  if (last != rest.npos && !path.starts_with('/') && !data_directory.empty()) {
    path = text::join(data_directory, "/", path);
  }
  target.path = text::join(path, "/", name, extension);
  return target;
}

// Each turn of the loop paints a new box and reads one text; help, an empty text and an unknown
// name go round again, everything else leaves. Answers 1 without a work space, after an exit that
// runs nothing and after USE, 0 while another Task prompt is open and after GO or LOGIN, and
// otherwise the result of the function run.
int16_t jmpscreen(int y, int x, int width, int selector) {
  PWS* const found = find_pws();
  if (!found) return 1;
  PWS& pws = *found;
  // Held until the return, also while the chosen function runs, so a Task prompt asked for from
  // that function gets 0 and changes nothing.
  const task_busy_claim busy;
  if (!busy.claimed()) return 0;

  if (pws.big_prompt != 0) {
    // Compared before `big_prompt` is set to 0 below, or it would be lost that the bar was on it.
    const bool bar_on_it = pws.bar_group == pws.big_prompt;
    shrink_big_prompt();
    if (bar_on_it) hi_lo_bar(1, 0);
    pws.big_prompt = 0;
  }
  // A list in page mode keeps its clip region out of the box while it is open.
  const bool clip_kept = has_flag(pws, page_mode) && pws.clip_region != gdi_handle{};
  gdi_handle clip = gdi_handle{};
  if (clip_kept) {
    clip = std::exchange(pws.clip_region, gdi_handle{});
    pws.flag_word_1.set(clip_kept_out);
    clear_flag(pws, page_mode);
  }
  // Called before the function runs and again after the loop. The second call finds `clip` empty
  // and leaves the region alone, but sets `page_mode` and clears `clip_kept_out` again.
  const auto put_clip_back = [&] {
    if (!clip_kept) return;
    set_flag(pws, page_mode);
    pws.flag_word_1.clear(clip_kept_out);
    if (clip != gdi_handle{}) pws.clip_region = std::exchange(clip, gdi_handle{});
  };

  // Declared outside the loop, so that the typed text survives from one try to the next while the
  // box is made anew.
  std::array<char, typed_room> typed{};
  bool help_open = false;
  int16_t result = 1;
  for (;;) {
    task_box box(pws, y, x, width);
    pws.flag_word_1.set(box_open_bits);
    const field_request request = read_keys(pws, typed, help_open);
    const uint16_t e = request.exit, k = request.key;

    if (e == exit_none || e == exit_esc || e == exit_selection) {
      if (pws.overlay_block) keyentry::flush_keys();
      result = 1;
      break;
    }
    if (k == key_help) {
      // Taken away first so that the box is not left on the screen with the help. The next turn
      // paints it again.
      box.remove();
      error::msg_box(help_flags, task_help_text(), help_row, help_column);
      help_open = true;
      continue;
    }
    if (e == exit_star && k == key_star) std::snprintf(typed.data(), typed.size(), "*");
    const std::string text(text::text_trim(typed.data()));
    if (text.empty()) continue;
    // Only the comparisons use the upper-case copy; the lookup and USE get the text in the case
    // typed. GO and LOGIN must match whole, so `GOODS` is looked up as a name.
    const std::string compared = text::text_upper(text.substr(0, compared_length));
    if (compared == "GO" || compared == "LOGIN") {
      box.remove();
      result = task_restart(pws);
      break;
    }
    if (compared.starts_with("USE ") && !text::text_trim(compared.substr(4)).empty()) {
      const use_target target = use_name(text.substr(4), gbl().station.data_directory);
      error::msg_box(help_flags, target.shown, use_row, use_column);
      basecore::data_file_at(target.path, 0, 0);
      basecore::delay_ms(use_delay_ms);
      box.remove();
      result = 1;
      break;
    }

    // Stays set when the name is not found, until the next `read_keys` clears it: 0x2000 is among
    // the bits of 0x12010.
    pws.flag_word_1.set(naming_bit);
    pws.last_key = keyentry::key_code::enter;
    int16_t module = 0, function = 0, argument = 0;
    if (!funcnames::task_name_lookup(text, module, function, argument, nullptr,
                                     pws.pmt_textargs)) {
      // A leading star is dropped for the next try: `*ABC` becomes `ABC`, and `*` alone an empty
      // edit. The move takes the ending zero along.
      if (typed[0] == '*') std::memmove(typed.data(), typed.data() + 1, typed.size() - 1);
      continue;
    }
    pws.flag_word_1.clear(naming_bit);
    pws.handover_record = 0;
    gbl().lookup_code = 0;
    pws.exit_code = keyentry::exit_code::enter;
    // The lookup was given `pmt_textargs` to fill; this writes the rest of the one-entry list,
    // which must be complete before `pmtfunc` gets it.
    write_entry(pws, module, function, argument);
    box.remove();
    // Cleared before the call, so a jump that the function asks for is kept and an older one is
    // dropped.
    clear_flag(pws, goto_prompt);
    put_clip_back();
    const bool skips = has_flag(pws, navigation_skips);
    int16_t out = 0;
    result = pmtfunc(pws.pmt_modules, pws.pmt_functions, pws.pmt_numargs, pws.pmt_textargs,
                     pws.pmt_whens, static_cast<int16_t>(selector), &out);
    if (skips) set_flag(pws, navigation_skips);
    break;
  }
  put_clip_back();
  pws.flag_word_1.clear(naming_bit);
  return result;
}

// Scales of 100 make the box exactly 600 by 30. The result of `jmpscreen` is dropped: `popscreen`
// runs whatever happened in the box, and its answer is the return value.
int16_t do_task() {
  PWS* const pws = find_pws();
  if (!pws) return 0;
  const basecore::trace_scope trace(do_task_id);
  constexpr int task_y = 1, task_x = 1, task_width = 600;
  pws->h_scale = 100;
  pws->v_scale = 100;
  jmpscreen(task_y, task_x, task_width, whole_list);
  return static_cast<int16_t>(popscreen());
}

}  // namespace screen
