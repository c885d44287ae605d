// The pick-list window, headless: a list that a look-up posts is kept as a transcript, and the
// choice comes from a script, so nothing ever waits for a person.
//
// A post copies one entry: the texts of its columns, its value and its sub-row links. The first
// post opens a list without `list_begin`. The closing post (`pick_flags` with `pick_closing`,
// value 0) ends it: the list goes into the transcript and the next scripted pick is taken. The
// chosen entry's value and links go back into the block, and `pick_state` gets `pick_chosen`.
//
// A list of several rows (`pick_several` in `pick_flags2`) is marked rather than picked: at its
// closing post the script's next step marks or unmarks one row, or ends the list. A marked row's
// mark (column 0) reads "{{x}}" and its quantity column (2) the quantity marked, and each change
// sets `pick_marks_changed` and waits for the filler to post the closing entry again. `pick done`
// ends it: each mark becomes "1", `pick_flags` gets `pick_marks_taken` and `pick_state`
// `pick_chosen`. The rows stay readable through `list_rows` until the block's next list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/export.h"
#include "common/pick_list.h"

struct PWS;

namespace dbselect {

// The task's pick-list block, made zeroed on its private heap the first time.
OMBRIX_EXPORT pick_list_definition& pick_list_of(PWS& pws);

OMBRIX_EXPORT void list_begin(pick_list_definition& list);
OMBRIX_EXPORT void list_post(pick_list_definition& list);
// Whether the open list has an entry of this value.
OMBRIX_EXPORT bool list_has(const pick_list_definition& list, int64_t value);

struct pick_row {
  std::vector<std::string> texts;
  int64_t value;
  int64_t serial, lot, location;
  bool operator==(const pick_row&) const = default;
};

struct shown_list {
  std::vector<std::string> titles;
  std::vector<pick_row> rows;
  size_t chosen = 0;  // the row from 1; 0 for none
  bool closed_early = false;
  bool unexpected = false;  // it had rows and the script had no pick for it
  size_t marked = 0;        // a list of several rows: the rows it ended with marked
};

enum class pick_kind { row, text, none, close_after, mark, unmark, done };

struct scripted_pick {
  pick_kind kind;
  size_t number = 0;      // row, mark, unmark: the row from 1; close_after: the post that closes
  std::string text = {};  // text, mark: a part of some column's text of the row (mark: row 0)
  std::string quantity = {};  // mark: the quantity; empty for what the row holds
};

// The marks of a list of several rows: while it is open, and as it ended.
inline constexpr std::string_view open_mark = "{{x}}";
inline constexpr std::string_view taken_mark = "1";
inline constexpr size_t mark_column = 0;
inline constexpr size_t marked_quantity_column = 2;
inline constexpr std::string_view mark_too_large = "The quantity marked is more than the row holds";

// The rows of the block's open list, or of the last one it ended; none when it has had none.
OMBRIX_EXPORT std::vector<pick_row> list_rows(const pick_list_definition& list);

// A list that is shown whole at once (a prompt's choice list): takes the next scripted pick for it,
// writes it into the transcript and tells the observer. Returns the row chosen from 1, 0 for none.
OMBRIX_EXPORT size_t list_shown_whole(shown_list list);

// Queues the choice of a list to come; lists take them in order.
OMBRIX_EXPORT void script_pick(scripted_pick pick);
OMBRIX_EXPORT void clear_picks();

// The observer sees each list as it ends, on the thread that posted it.
OMBRIX_EXPORT void observe_lists(std::function<void(const shown_list&)> observer);

// The lists ended since the last call.
OMBRIX_EXPORT std::vector<shown_list> take_pick_lists();

// A list as the host prints it: "list HEADING" and a line per row, "  N: TEXT | TEXT ...", and
// the choice.
OMBRIX_EXPORT std::string printed_list(const shown_list& list);

}  // namespace dbselect
