/*
 * Has the runtime build the prompt items of a screen record and writes them out as text. The
 * building works through the calling thread's task: scales are set there, an optional window is
 * opened, `nullscreenarrays` fills the items, and the listing reads them back from the same task.
 * The window and its size are undone at the end, but the items and scales stay in the task.
 */
#include "tools/dbtool/prompt_item_listing.h"

#include <cinttypes>
#include <cstdio>

#include "common/find_pws.h"
#include "platform/field/field.h"
#include "platform/host/host.h"
#include "platform/host/window_buffer.h"
#include "record/records.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"

namespace dbtool {
namespace {

template <typename... Values>
void append(std::string& out, const char* format, Values... values) {
  // `snprintf` cuts a longer line to 511 characters, so a very long label code can lose the end of
  // its line, including the line break.
  char line[512];
  std::snprintf(line, sizeof line, format, values...);
  out += line;
}

void append_area(std::string& out, const char* name, const display_area& a) {
  append(out,
         "  %s x %u y %u w %u h %u e %u,%u,%u,%u offset %u,%u font %u size %u styles %" PRIu64
         ",%" PRIu64 " words %u,%u\n",
         name, a.x, a.y, a.width, a.height, a.e1, a.e2, a.e3, a.e4, a.offset_x, a.offset_y,
         a.font_index, a.font_size, a.style_values[0], a.style_values[1], a.style_words[0],
         a.style_words[1]);
}

}  // namespace

std::string list_prompt_items(const buf_block* screen_record, std::optional<extent> client) {
  PWS& task = *find_pws();
  // The items are built from a copy, which leaves the caller's record as it was. The cast is there
  // for the source argument of `rccpy`.
  const unique_buf copy(record::rctmp());
  record::rccpy(const_cast<buf_block*>(screen_record), copy.get());
  task.h_scale = task.v_scale = 100;
  if (client) {
    // The window and its size have to be in place before the items are built, as the build is what
    // uses them.
    host::host_send_command(window_handle::none, &task, host::WM_COMMAND, host::show_window,
                            nullptr);
    host::set_resize_size(*client);
  }
  screen::nullscreenarrays(copy.get());

  std::string out;
  // Prompts count from 1, in the task's array as well as in the record's fields.
  for (size_t n = 1; n <= task.prompt_count; ++n) {
    const prompt_item& item = *task.prompt_items[n];
    const std::string code = field::fld_text(copy.get(), screen::screen_field::label_code, n);
    append(out,
           "prompt %zu \"%s\" attr 0x%" PRIx64
           " page %u state %u rows %u lines %u leader %u next %u top %u\n",
           n, code.c_str(), item.attribute_word, item.page_number, item.page_state, item.rows,
           item.max_lines, item.link_leader, item.next_prompt, item.top_line);
    append_area(out, "label", item.label_area);
    append_area(out, "value", item.value_area);
  }
  append(out, "prompt_count %u\nh_scale %u\nv_scale %u\nhas_required %u\n", task.prompt_count,
         task.h_scale, task.v_scale, task.has_required);
  if (client) {
    host::host_send_command(task.host_window, &task, host::WM_COMMAND, host::close_window,
                            nullptr);
    host::set_resize_size({0, 0});
  }
  return out;
}

}  // namespace dbtool
