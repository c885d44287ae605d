/*
 * Keeps the lists being posted in one process-wide store, each under the address of its block,
 * with a single mutex over everything. A post copies the block's current entry into the open list;
 * the closing post takes picks from the front of a shared script and writes the outcome back into
 * the block. An ended list moves to the transcript. A list of several rows can stay open over many
 * closing posts, one change of marks at a time. The observer is called only after the mutex is
 * released.
 */
#include "platform/dbselect/pick_list.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <new>
#include <utility>

#include "common/pws.h"
#include "platform/error/messages.h"
#include "platform/string/quantities.h"

namespace dbselect {

pick_list_definition& pick_list_of(PWS& pws) {
  if (!pws.pick_list) {
    void* const room = pws.private_heap->allocate(sizeof(pick_list_definition));
    pws.pick_list = new (room) pick_list_definition{};
  }
  return *pws.pick_list;
}
namespace {

// A list being posted, by the block it is posted from.
struct open_list {
  shown_list shown;
  // An entry is filled at the row's first mark or unmark and is empty before that. It keeps the
  // posted quantity, which is both the limit for a new mark and what an unmark puts back.
  std::vector<std::vector<std::string>> listed;  // a marked row's texts as they were posted
  size_t posts = 0;
  bool close_after_taken = false;
};

struct pick_state_store {
  std::mutex mutex;
  std::map<const pick_list_definition*, open_list> open;
  // The rows of each block's last list of several rows, as it ended.
  std::map<const pick_list_definition*, std::vector<pick_row>> ended_rows;
  std::deque<scripted_pick> script;
  std::vector<shown_list> transcript;
  std::function<void(const shown_list&)> observer;
};

pick_state_store& store() {
  static auto* const instance = new pick_state_store;
  return *instance;
}

std::string text_or_empty(const char* text) { return text ? text : ""; }

// Only the first text goes without a separator, told by its address: an empty first text still
// gets one after it, so "" and "L2403" give " | L2403".
std::string joined(const std::vector<std::string>& texts) {
  std::string line;
  for (const std::string& each : texts)
    line += (line.empty() && &each == &texts.front() ? "" : " | ") + each;
  return line;
}

// Needs the store's lock. Titles are copied only when the list is made, so a later change of them
// in the block doesn't show.
open_list& open_for(const pick_list_definition& list) {
  auto [entry, made] = store().open.try_emplace(&list);
  if (made) {
    for (size_t column = 0; column < list.pick_columns && column < max_pick_columns; ++column)
      entry->second.shown.titles.push_back(text_or_empty(list.pick_titles[column]));
  }
  return entry->second;
}

// Rows count from 1. A text is matched with its case anywhere in a column, and the topmost row
// wins: "Sm" over Miller, Smith, Smyth gives 2. A number past the end gives 0, as do the kinds
// other than row and text.
size_t row_matching(const shown_list& shown, const scripted_pick& pick) {
  if (pick.kind == pick_kind::row) return pick.number <= shown.rows.size() ? pick.number : 0;
  if (pick.kind != pick_kind::text) return 0;
  for (size_t row = 0; row < shown.rows.size(); ++row) {
    for (const std::string& each : shown.rows[row].texts)
      if (each.find(pick.text) != std::string::npos) return row + 1;
  }
  return 0;
}

// Ends the open list of the block with this row chosen (0: none). Under the store's lock.
void finish(pick_list_definition& list, open_list& open, size_t chosen) {
  open.shown.chosen = chosen;
  const pick_row none{{}, 0, 0, 0, 0};
  const pick_row& row = chosen ? open.shown.rows[chosen - 1] : none;
  list.pick_value = row.value;
  list.pick_serial = row.serial;
  list.pick_lot = row.lot;
  list.pick_location = row.location;
  // `row` may refer into `open.shown`, so the block's fields are filled before this move. The
  // erase then destroys `open` itself, and no caller may use it after `finish`.
  store().transcript.push_back(std::move(open.shown));
  store().open.erase(&list);
  // Set last: a waiter polls this flag without the lock, and must find the value and links already
  // written when it sees it.
  list.pick_state.fetch_or(pick_chosen);
}

void post_locked(pick_list_definition& list);

}  // namespace

void list_begin(pick_list_definition& list) {
  const std::scoped_lock guard(store().mutex);
  store().open.erase(&list);
  store().ended_rows.erase(&list);
  open_for(list);
}

std::vector<pick_row> list_rows(const pick_list_definition& list) {
  const std::scoped_lock guard(store().mutex);
  const auto open = store().open.find(&list);
  if (open != store().open.end()) return open->second.shown.rows;
  const auto ended = store().ended_rows.find(&list);
  return ended == store().ended_rows.end() ? std::vector<pick_row>{} : ended->second;
}

void list_post(pick_list_definition& list) {
  std::unique_lock guard(store().mutex);
  const size_t ended = store().transcript.size();
  post_locked(list);
  if (store().transcript.size() == ended || !store().observer) return;
  const shown_list last = store().transcript.back();
  const auto observer = store().observer;
  // The observer gets copies and runs without the lock, so it may itself call functions here; the
  // mutex isn't recursive.
  guard.unlock();
  observer(last);
}

size_t list_shown_whole(shown_list list) {
  std::unique_lock guard(store().mutex);
  auto& script = store().script;
  // An empty list leaves the script alone. Whenever no pick is taken, the `chosen` passed in is
  // returned as it came.
  if (!list.rows.empty()) {
    if (script.empty()) {
      list.unexpected = true;
    } else {
      list.chosen = row_matching(list, script.front());
      script.pop_front();
    }
  }
  const size_t chosen = list.chosen;
  store().transcript.push_back(list);
  const auto observer = store().observer;
  guard.unlock();
  if (observer) observer(list);
  return chosen;
}

void observe_lists(std::function<void(const shown_list&)> observer) {
  const std::scoped_lock guard(store().mutex);
  store().observer = std::move(observer);
}

namespace {

// Ends a list of several rows: its marks become "1" and stay readable.
void finish_marked(pick_list_definition& list, open_list& open) {
  for (pick_row& row : open.shown.rows) {
    if (row.texts.size() > mark_column && row.texts[mark_column].starts_with('{')) {
      row.texts[mark_column] = std::string(taken_mark);
      ++open.shown.marked;
    }
  }
  // Copied before `finish`, which moves the rows into the transcript.
  store().ended_rows[&list] = open.shown.rows;
  list.pick_flags |= pick_marks_taken;
  finish(list, open, 0);
}

// The quantity a row holds as the list shows it; what a mark may take at most.
int64_t held(const std::vector<std::string>& listed) {
  return listed.size() > marked_quantity_column
             ? text::text_scale(listed[marked_quantity_column], 4)
             : 0;
}

// One step of the script on a list of several rows, at its closing post. True when the list is
// ended or waits for the filler; false when the step changed nothing and the next one follows.
bool marking_step(pick_list_definition& list, open_list& open, const scripted_pick& pick) {
  switch (pick.kind) {
    case pick_kind::done: finish_marked(list, open); return true;
    case pick_kind::mark:
    case pick_kind::unmark: {
      // A mark with number 0 is looked up by text. An unmark with 0, or a number past the last
      // row, finds no row, and the step is used up without effect.
      const size_t row = pick.kind == pick_kind::mark && pick.number == 0
                             ? row_matching(open.shown, {pick_kind::text, 0, pick.text})
                             : (pick.number <= open.shown.rows.size() ? pick.number : 0);
      if (row == 0) return false;
      pick_row& marked = open.shown.rows[row - 1];
      if (open.listed.size() < open.shown.rows.size()) open.listed.resize(open.shown.rows.size());
      std::vector<std::string>& listed = open.listed[row - 1];
      // Kept once, before the first change: after 3 of 120.00 is marked, a second mark of 50 is
      // still measured against 120.00, not against 3.
      if (listed.empty()) listed = marked.texts;
      if (marked.texts.size() <= marked_quantity_column)
        marked.texts.resize(marked_quantity_column + 1);
      if (pick.kind == pick_kind::unmark) {
        marked.texts[mark_column].clear();
        marked.texts[marked_quantity_column] = listed[marked_quantity_column];
      } else {
        const std::string& typed = pick.quantity;
        const int64_t wanted = typed.empty() ? held(listed) : text::text_scale(typed, 4);
        if (wanted <= 0 || wanted > held(listed)) {
          error::msg_show(msg_flags::internal, mark_too_large);
          return false;
        }
        marked.texts[mark_column] = std::string(open_mark);
        marked.texts[marked_quantity_column] =
            typed.empty() ? listed[marked_quantity_column] : typed;
      }
      list.pick_state.fetch_or(pick_marks_changed);
      return true;
    }
    case pick_kind::row:
    case pick_kind::text: finish(list, open, row_matching(open.shown, pick)); return true;
    case pick_kind::none:
    case pick_kind::close_after: finish(list, open, 0); return true;
  }
  return false;
}

void post_locked(pick_list_definition& list) {
  // This must come before `open_for`: the ended list is gone from the store, and a leftover post
  // would start a new one.
  if (list.pick_state & pick_chosen) return;  // closed early: the rest is not shown
  open_list& open = open_for(list);

  // Both the flag and value 0 are needed; an entry with another value is added as a row even while
  // the flag is set.
  if (list.pick_flags & pick_closing && list.pick_value == 0 && list.pick_flags2 & pick_several) {
    auto& script = store().script;
    if (open.shown.rows.empty()) {
      finish(list, open, 0);
      return;
    }
    // Steps that change nothing are passed over within the same post. When the script runs out,
    // open marks stay unconverted and `marked` stays 0.
    while (!script.empty()) {
      const scripted_pick pick = script.front();
      script.pop_front();
      if (marking_step(list, open, pick)) return;
    }
    open.shown.unexpected = true;
    finish(list, open, 0);
    return;
  }

  if (list.pick_flags & pick_closing && list.pick_value == 0) {
    auto& script = store().script;
    if (open.shown.rows.empty()) {
      // An empty list needs no choice; a "close after" meant for it stays for the next list.
      finish(list, open, 0);
      return;
    }
    if (script.empty()) {
      open.shown.unexpected = true;
      finish(list, open, 0);
      return;
    }
    const scripted_pick pick = script.front();
    script.pop_front();
    // A `close_after` whose post never came is used up here and chooses nothing, such as one for
    // post 5 on a list of 3.
    finish(list, open, row_matching(open.shown, pick));
    return;
  }

  pick_row row{{}, list.pick_value, list.pick_serial, list.pick_lot, list.pick_location};
  for (size_t column = 0; column < list.pick_columns && column < max_pick_columns; ++column)
    row.texts.push_back(text_or_empty(list.pick_texts[column]));
  open.shown.rows.push_back(std::move(row));
  ++open.posts;

  auto& script = store().script;
  // Only the front of the script counts, and the row just added belongs to the list: with number
  // 2, the first post goes on and the second closes with two rows.
  if (!script.empty() && script.front().kind == pick_kind::close_after &&
      open.posts >= script.front().number) {
    script.pop_front();
    open.shown.closed_early = true;
    list.pick_state.fetch_or(pick_closed_early);
    finish(list, open, 0);
  }
}

}  // namespace

bool list_has(const pick_list_definition& list, int64_t value) {
  const std::scoped_lock guard(store().mutex);
  const auto open = store().open.find(&list);
  if (open == store().open.end()) return false;
  return std::ranges::any_of(open->second.shown.rows,
                             [&](const pick_row& row) { return row.value == value; });
}

void script_pick(scripted_pick pick) {
  const std::scoped_lock guard(store().mutex);
  store().script.push_back(std::move(pick));
}

void clear_picks() {
  const std::scoped_lock guard(store().mutex);
  store().script.clear();
}

std::vector<shown_list> take_pick_lists() {
  const std::scoped_lock guard(store().mutex);
  return std::exchange(store().transcript, {});
}

std::string printed_list(const shown_list& list) {
  std::string printed = "list " + joined(list.titles) + "\n";
  for (size_t row = 0; row < list.rows.size(); ++row) {
    printed += "  " + std::to_string(row + 1) + ": " + joined(list.rows[row].texts) + "\n";
  }
  if (list.closed_early) printed += "  closed early\n";
  // Marks go before a pick, and a missing pick is named only when there is neither. A list closed
  // early prints that line and then "picked none".
  printed += list.marked       ? "  marked " + std::to_string(list.marked) + "\n"
             : list.chosen     ? "  picked " + std::to_string(list.chosen) + "\n"
             : list.unexpected ? "  picked none (unexpected)\n"
                               : "  picked none\n";
  return printed;
}

}  // namespace dbselect
