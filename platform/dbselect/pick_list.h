// The pick-list window, headless: the rows a task posts are kept as a transcript, and the choice
// is the next one that a script (or a test) has queued.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/export.h"
#include "common/pick_list.h"

struct PWS;

namespace dbselect {

// The calling task's block, made zeroed on its private heap the first time.
OMBRIX_EXPORT pick_list_definition* pick_list_of(PWS& pws);

// Starts a list with the block's titles and heading; the first post starts one too.
OMBRIX_EXPORT void list_begin();
// Posts the entry the block describes; the end post (`pick_end_post`, value 0) takes the choice.
OMBRIX_EXPORT void list_post();
// Whether the open list of the calling task has an entry of this value.
OMBRIX_EXPORT bool list_has(int64_t value);

struct scripted_pick {
  enum class kind_of : uint8_t { row, text, none, close_after };
  kind_of kind;
  int number = 0;         // row: from 1; close_after: the post that closes the list
  std::string text = {};  // text: the first row with a text containing it
};
// Queues the choice for the next list of the station.
OMBRIX_EXPORT void script_pick(const scripted_pick& pick);

struct posted_row {
  std::vector<std::string> texts;
  int64_t value = 0, serial = 0, lot = 0, location = 0;
};
struct pick_transcript {
  std::string heading;
  std::vector<std::string> titles;
  std::vector<posted_row> rows;
  std::optional<size_t> chosen;  // the row, from 0
  bool closed_early = false;
  bool unexpected = false;  // rows were offered and no pick was queued
};
// The lists closed since the last call, in order.
OMBRIX_EXPORT std::vector<pick_transcript> take_pick_lists();

}  // namespace dbselect
