/*
 * Tells the user what a lock is waiting for, and asks whether to go on. The code that waits calls
 * keep_waiting again and again; each call redraws the box when its time has come and, once the box
 * is up, looks for a key that gives up. Each redraw flips the colour and builds the text afresh,
 * while the names from the defaults record are read at the first showing only.
 */
#include "record/lock/wait_box.h"

#include "platform/field/field.h"
#include "platform/keyentry/get_key.h"
#include "platform/keyentry/key_codes.h"
#include "platform/keyentry/key_queue.h"
#include "platform/keyentry/keyentry.h"
#include "platform/os/clock.h"
#include "record/lock/database_lock.h"
#include "record/lock/lock_table.h"
#include "record/lock/registry.h"
#include "record/locks.h"
#include "record/store/buffers.h"

namespace record {
namespace {

using error::line_break;
using text::join;

constexpr uint32_t box_flags = 0x300C00;
constexpr uint32_t hidden_ms = 4250;
constexpr uint32_t coloured_ms = 1750;
constexpr uint32_t white_ms = 250;
constexpr size_t max_holder = 99;
constexpr size_t max_reason = 199;
constexpr size_t max_key_list = 99;
constexpr uint16_t f9_code = keyentry::key_code::f1 + 8;

// A reason may bring highlights of its own, which must not show while the box is white.
std::string all_white(std::string_view text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{' || c == '}') {
      // A doubled brace belongs to a tag and is copied whole; a single one marks a highlight and
      // is dropped, so "a {b}" becomes "a b".
      if (i + 1 < text.size() && text[i + 1] == c) result.append(text.substr(i++, 2));
      continue;
    }
    result += c;
    if (c != line_break) continue;
    while (i + 1 < text.size() && text[i + 1] == ' ') result += text[++i];
    // A line that does not start with a colour tag, such as the one with "Please Wait", gets white
    // after its leading spaces.
    if (!text.substr(i + 1).starts_with("{{c=")) result += "{{c=white}}";
  }
  return result;
}

std::string own_keys() {
  std::string keys;
  // Lists what callers hold anywhere in this station, not just the waiting task's keys. The limit
  // can cut the last key short.
  for (const lock_entry& entry : callers_locks()) keys += join(entry.key, ", ");
  keys.resize(std::min(keys.size(), max_key_list));
  if (!keys.empty()) keys.pop_back();
  return keys;
}

// What was typed into the task's own window while the box is up: only Esc and F9 answer it, the
// rest is dropped as the keys typed ahead of the box are. So of two screens that wait for each
// other, the user gives up in one without breaking off the other's wait.
bool typed_give_up(PWS& task) {
  using keyentry::key_code::esc;
  while (const std::optional<keyentry::input_event> typed = keyentry::take_queued_input(task)) {
    if (typed->kind == keyentry::input_kind::key &&
        (typed->number == esc || typed->number == f9_code))
      return true;
  }
  return false;
}

bool user_gives_up(PWS& task) {
  using enum keyentry::key;
  // The queue is read last, so its input is used up only when none of the other checks has
  // answered.
  return keyentry::interrupt_requested() || key_is_down(escape) || key_is_down(f9) ||
         key_is_down(ctrl_break) || typed_give_up(task);
}

}  // namespace

wait_box::wait_box(PWS& task, int db, int64_t key)
    : task_(task), db_(db), key_(key), next_showing_(os::ticks_ms() + hidden_ms) {}

wait_box::~wait_box() {
  // Without a box, the keys typed ahead are still the task's input and stay queued.
  if (state_ == state::hidden) return;
  keyentry::flush_keys();
  clear_flag(task_, lock_wait_box_up);
}

bool wait_box::keep_waiting() {
  // The difference is negative while the time lies ahead. Showing comes before asking, so a user
  // who has not seen the box cannot give up.
  if (os::ms_since(next_showing_) >= 0) show();
  return state_ == state::hidden || !user_gives_up(task_);
}

void wait_box::show() {
  if (state_ == state::hidden) {
    keyentry::flush_keys();  // what was typed before the box came up is no answer to it
    // Database 0 stands for a wait without a database, which has no defaults record to read.
    if (const unique_buf defaults = db_ != 0 ? peek_one_of_a_kind(db_, defaults_record) : nullptr) {
      database_holder_ = field::fld_text(defaults.get(), settings_field, lock_holder_setting)
                             .substr(0, max_holder);
      reason_ = field::fld_text(defaults.get(), settings_field, lock_reason_setting)
                    .substr(0, max_reason);
    }
  }
  // With prompt calls the box comes up in colour at 4,250 ms, turns white at 6,000 and is coloured
  // again at 6,250. The next time counts from this showing, so a late call delays the rhythm
  // instead of causing a burst of redraws.
  state_ = state_ == state::coloured ? state::white : state::coloured;
  next_showing_ = os::ticks_ms() + (state_ == state::coloured ? coloured_ms : white_ms);
  set_flag(task_, lock_wait_box_up);
  error::msg_box(box_flags, text(), 0, 0);
}

std::string wait_box::text() const {
  const bool white = state_ == state::white;
  const std::string colour = white ? "{{c=WHITE}}" : "{{c=BLACK}}";
  const std::string key_colour = white ? colour : "{{c=IRED}}";
  const std::string new_line = join(" ", line_break, " ");

  if (db_ == 0) return join(new_line, colour, "Another station is writing - please wait", new_line);
  // A holder of the whole database goes before the other cases, since its lock covers every key in
  // it.
  if (!database_holder_.empty()) {
    const std::string box = join(
        new_line, colour, "The database is locked for exclusive use by ", database_holder_,
        reason_.empty() ? "" : join(new_line, colour, reason_), new_line, "Please Wait", new_line);
    return white ? all_white(box) : box;
  }
  if (key_ == lock_key::database) {
    return join(new_line, colour, "You are attempting to lock the entire database, ", new_line,
                colour, "but other users already have records locked. ", new_line, colour,
                "Press [", key_colour, "F9", colour, "] or [", key_colour, "Esc", colour,
                "] to stop trying.", new_line);
  }
  const std::string keys = own_keys();
  // Another station's lock is announced only after 4 seconds or more, so the name can be empty at
  // first; a later showing looks it up again. A holder on this station is known without the
  // registry.
  const std::string holder =
      held_here_ ? join(gbl().station.user_name, " on this station") : lock_holder(db_, key_);
  return join(new_line, " ", colour, "The record you need (", key_, ") is locked by ", holder,
              ", - please wait  ", new_line,
              keys.empty() ? "" : join(colour, "Our locks: ", keys, line_break, " "));
}

}  // namespace record
