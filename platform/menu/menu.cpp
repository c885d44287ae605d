/*
 * Lists the entries of a menu record and runs the action of the one chosen by its text. menu_start
 * has to run first: it keeps the task's current screen record in the global block, where
 * menu_entries and menu_choose look for it. An action is a kind, a closing bracket and a name, and
 * it leads to a screen, a report or a task.
 */
#include "platform/menu/menu.h"

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/key_codes.h"
#include "platform/keyentry/key_queue.h"
#include "platform/run/run.h"
#include "platform/string/text.h"
#include "screen/prompt/task_prompt.h"
#include "screen/task/screen_start.h"

namespace menu {
namespace {

constexpr uint32_t action_message = 0x30;
constexpr char kind_end = ')';

void run_action(std::string_view action) {
  const size_t end = action.find(kind_end);
  const std::string kind =
      end == action.npos ? "" : text::text_upper(text::text_trim(action.substr(0, end)));
  const std::string name =
      end == action.npos ? "" : std::string(text::text_trim(action.substr(end + 1)));
  // The bracket must stand exactly at action_kind_width. Only TASK may go without a name;
  // menu_task then types nothing ahead.
  if (end == action_kind_width && !name.empty() && kind == "SCREEN") {
    screen::screen(screen::start_flag::by_name, 1, 0, name);
  } else if (end == action_kind_width && !name.empty() && kind == "REPORT") {
    run::run_report(name);
  } else if (end == action_kind_width && kind == "TASK") {
    menu_task(name);
  } else {
    error::msg_show(action_message, text::join("?Unknown menu action ", action));
  }
}

}  // namespace

void menu_task(std::string_view text) {
  PWS* const pws = find_pws();
  if (!pws) return;
  if (!text.empty()) {
    // Queued before do_task starts, so that the text and Enter are already waiting when it reads
    // its input.
    keyentry::type_text(*pws, text);
    keyentry::press_key(*pws, keyentry::key_code::enter);
  }
  screen::do_task();
  // `do_task` ends the screen that opened it; the menu is not such a screen.
  clear_flag(*pws, close_screen);
}

void menu_start() {
  PWS* const pws = find_pws();
  gbl().menu_record = pws ? pws->screen_record : nullptr;
}

std::vector<std::string> menu_entries() {
  std::vector<std::string> entries;
  buf_block* const record = gbl().menu_record;
  if (!record) return entries;
  for (int n = 1, count = field::fld_count(record, entry_text_field); n <= count; ++n) {
    // Blank entries are kept, so that index n here stays field n + 1 in the record.
    entries.emplace_back(text::text_trim(field::fld_text(record, entry_text_field, n)));
  }
  return entries;
}

bool menu_choose(std::string_view wanted) {
  buf_block* const record = gbl().menu_record;
  if (!record) return false;
  const std::string upper = text::text_upper(text::text_trim(wanted));
  const std::vector<std::string> entries = menu_entries();
  for (size_t n = 0; n < entries.size(); ++n) {
    // Blank entries never match, not even a blank choice. Of two equal entries the first one runs.
    if (entries[n].empty() || text::text_upper(entries[n]) != upper) continue;
    run_action(field::fld_text(record, entry_action_field, static_cast<int>(n + 1)));
    // True means that an entry matched, even if its action was unknown and only brought up the
    // message.
    return true;
  }
  return false;
}

}  // namespace menu
