#include "platform/dbselect/pick_list.h"

#include <deque>
#include <map>
#include <mutex>

#include "common/find_pws.h"

namespace dbselect {
namespace {

struct open_list {
  pick_transcript transcript;
  std::optional<scripted_pick> pick;  // taken when the list opened
};

struct window_state {
  std::mutex lock;
  std::deque<scripted_pick> picks;
  std::map<const PWS*, open_list> open;
  std::vector<pick_transcript> closed;
};

window_state& window() {
  static window_state* const state = new window_state;  // lives as long as the process
  return *state;
}

std::string text_of(const char* text) { return text ? text : ""; }

open_list& start(window_state& all, const PWS& pws, const pick_list_definition& block) {
  open_list list;
  list.transcript.heading = block.pick_heading;
  for (size_t n = 0; n < std::min<size_t>(block.pick_columns, max_pick_columns); ++n) {
    list.transcript.titles.push_back(text_of(block.pick_titles[n]));
  }
  if (!all.picks.empty()) {
    list.pick = all.picks.front();
    all.picks.pop_front();
  }
  return all.open[&pws] = std::move(list);
}

// The row the pick names, if any.
std::optional<size_t> chosen_row(const open_list& list) {
  const std::vector<posted_row>& rows = list.transcript.rows;
  if (!list.pick) return std::nullopt;
  if (list.pick->kind == scripted_pick::kind_of::row && list.pick->number >= 1 &&
      static_cast<size_t>(list.pick->number) <= rows.size()) {
    return list.pick->number - 1;
  }
  if (list.pick->kind == scripted_pick::kind_of::text) {
    for (size_t n = 0; n < rows.size(); ++n) {
      for (const std::string& text : rows[n].texts) {
        if (text.find(list.pick->text) != text.npos) return n;
      }
    }
  }
  return std::nullopt;
}

void finish(window_state& all, const PWS& pws, pick_list_definition& block, bool early) {
  open_list& list = all.open[&pws];
  pick_transcript& transcript = list.transcript;
  transcript.closed_early = early;
  transcript.unexpected = !list.pick && !transcript.rows.empty();
  transcript.chosen = early ? std::nullopt : chosen_row(list);
  const posted_row none;
  const posted_row& row = transcript.chosen ? transcript.rows[*transcript.chosen] : none;
  block.pick_value = row.value;
  block.pick_serial = row.serial;
  block.pick_lot = row.lot;
  block.pick_location = row.location;
  block.pick_state |= pick_chosen | (early ? pick_closed_early : 0);
  all.closed.push_back(std::move(transcript));
  all.open.erase(&pws);
}

}  // namespace

pick_list_definition* pick_list_of(PWS& pws) {
  if (!pws.pick_list) {
    pws.pick_list = static_cast<pick_list_definition*>(
        pws.private_heap->allocate(sizeof(pick_list_definition)));
  }
  return pws.pick_list;
}

void list_begin() {
  PWS* const pws = find_pws();
  if (!pws) return;
  window_state& all = window();
  const std::scoped_lock guard(all.lock);
  start(all, *pws, *pick_list_of(*pws));
}

void list_post() {
  PWS* const pws = find_pws();
  if (!pws) return;
  pick_list_definition& block = *pick_list_of(*pws);
  window_state& all = window();
  const std::scoped_lock guard(all.lock);
  auto found = all.open.find(pws);
  if (found == all.open.end() && (block.pick_state & pick_closed_early)) return;  // closed: ignored
  open_list& list = found != all.open.end() ? found->second : start(all, *pws, block);
  if ((block.pick_flags & pick_end_post) && block.pick_value == 0) {
    finish(all, *pws, block, false);
    return;
  }
  posted_row row{{}, block.pick_value, block.pick_serial, block.pick_lot, block.pick_location};
  for (size_t n = 0; n < std::min<size_t>(block.pick_columns, max_pick_columns); ++n) {
    row.texts.push_back(text_of(block.pick_texts[n]));
  }
  list.transcript.rows.push_back(std::move(row));
  if (list.pick && list.pick->kind == scripted_pick::kind_of::close_after &&
      static_cast<int>(list.transcript.rows.size()) == list.pick->number) {
    finish(all, *pws, block, true);
  }
}

bool list_has(int64_t value) {
  PWS* const pws = find_pws();
  if (!pws) return false;
  window_state& all = window();
  const std::scoped_lock guard(all.lock);
  const auto found = all.open.find(pws);
  if (found == all.open.end()) return false;
  for (const posted_row& row : found->second.transcript.rows) {
    if (row.value == value) return true;
  }
  return false;
}

void script_pick(const scripted_pick& pick) {
  window_state& all = window();
  const std::scoped_lock guard(all.lock);
  all.picks.push_back(pick);
}

std::vector<pick_transcript> take_pick_lists() {
  window_state& all = window();
  const std::scoped_lock guard(all.lock);
  return std::exchange(all.closed, {});
}

}  // namespace dbselect
