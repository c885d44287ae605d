// Prompt navigation: from the exit code of a step to the next position of the cursor.
#include "screen/prompt/navigation.h"

#include <algorithm>
#include <cstdlib>

#include "common/task_flags.h"
#include "platform/field/field.h"
#include "screen/paint/display.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_accessors.h"
#include "screen/prompt/prompt_items.h"

namespace screen {
namespace {

// Limits for one walk. On a screen of 3 prompts that all refuse, a forward walk ends at its fifth
// wrap; on one of 200 the 500 candidates run out first.
constexpr int max_candidates = 500;
constexpr int max_wraps = 4;
// Also the reach of the arrows: a candidate that scores 10,000 or more is never chosen, even if it
// lies the right way.
constexpr int64_t no_score = 10'000;
using field::screen_data;
constexpr int default_row_height = 16;

// Bits that keep the loop from stopping at a prompt.
constexpr uint64_t blocking = attribute::display_only | attribute::no_stop | attribute::hidden;
constexpr uint64_t not_plain = blocking | attribute::passed_over;
constexpr uint64_t scroll_or_display = 0x80034002;

// Navigation does its work only in the outermost call on a thread: painting code that moves the
// cursor while a move is being made only stores the position.
thread_local int nesting = 0;

// The destructor lowers the count on each way out of `choose_next_prompt`, which has several
// returns. A count left raised would stop navigation on the thread.
struct nesting_scope {
  nesting_scope() { ++nesting; }
  ~nesting_scope() { --nesting; }
};

// Sums such as `at.prompt - 1` can give 0, and a `link_leader` of 0 means none; both give null
// here instead of reaching `item_of`.
const prompt_item* item(const PWS& pws, int p) {
  return p > 0 ? item_of(pws, static_cast<size_t>(p)) : nullptr;
}

bool is_multi_line(uint64_t word) {
  return (word & attribute::multi_line) != 0 || attribute::is_block_bar(word);
}

bool filled(int p, int line) { return !field::fld_text(screen_data, p, line).empty(); }

bool any_filled(const std::vector<uint16_t>& members, int line) {
  return std::ranges::any_of(members, [&](uint16_t p) { return filled(p, line); });
}

int highest_count(const std::vector<uint16_t>& members) {
  int most = 0;
  for (uint16_t p : members) most = std::max(most, field::fld_count(screen_data, p));
  return most;
}

bool in_group(const std::vector<uint16_t>& members, int p) {
  return std::ranges::find(members, p) != members.end();
}

// The first shown line of a group (of its leader), or of the prompt alone.
int first_shown(const PWS& pws, int p) { return top_line_of(pws, static_cast<uint16_t>(p)); }

// With 0 rows the whole inner height is returned, which avoids a division by zero. The remainder
// is dropped: 50 over 3 rows gives 16.
int row_height(const display_area& value, uint16_t rows) {
  const int inner = int{value.height} - value.e2 - value.e1;
  return rows != 0 ? inner / rows : inner;
}

// A prompt that an arrow may go to: another one, with a value area, shown and not passed over.
const prompt_item* arrow_candidate(const PWS& pws, int p) {
  // `passed_over` is not among the blocking bits, so such a prompt can be picked here;
  // `mover::accepts` still judges the pick afterwards.
  const prompt_item* const candidate = item(pws, p);
  if (!candidate || p == pws.cur_prompt || candidate->value_area.y == 0 ||
      candidate->page_state == page_state_hidden || (candidate->attribute_word & blocking) != 0) {
    return nullptr;
  }
  return candidate;
}

// The arrow candidate with the lowest score below `no_score`, walking from the last prompt
// down so that a tie goes to the lower number; 0 when none scores. `score` gets the candidate's
// value area and returns `no_score` for a candidate that lies the wrong way.
template <class Score>
int best_arrow_candidate(const PWS& pws, Score score) {
  // Starting at `no_score` lets one comparison turn down both the candidates on the wrong side and
  // those too far away.
  int64_t best = no_score;
  int chosen = 0;
  for (int p = pws.prompt_count; p >= 1; --p) {
    const prompt_item* const candidate = arrow_candidate(pws, p);
    if (!candidate) continue;
    const int64_t s = score(candidate->value_area);
    if (s < best) {
      best = s;
      chosen = p;
    }
  }
  return chosen;
}

// The walk over candidates, in one direction, with the stop rule.
class mover {
 public:
  mover(PWS& pws, int start) : pws_(pws), start_group_(group_of(pws, start)) {
    // The start group is inert when each member is a scroll prompt or display only, so the cursor
    // has no ordinary place in it. The test for an empty group is needed because `all_of` is true
    // for no members.
    const auto only_scroll_or_display = [&](uint16_t p) {
      const prompt_item* const member = item(pws, p);
      return member && (attribute::is_scroll_prompt(member->attribute_word) ||
                        (member->attribute_word & attribute::display_only) != 0);
    };
    start_group_inert_ =
        !start_group_.empty() && std::ranges::all_of(start_group_, only_scroll_or_display);
  }

  // Whether the cursor may stop at p. `ordinary` is false for forced positions.
  bool accepts(int p) const {
    const prompt_item* const candidate = item(pws_, p);
    if (!candidate) return false;
    // The shown attribute word is judged here, while the arrow search and the group tests read the
    // stored `attribute_word`.
    const uint64_t a = shown_attribute_word(*candidate);
    const bool scroll = attribute::is_scroll_prompt(a);
    const bool skip_bit = (a & attribute::navigation_skip) != 0 && has_flag(pws_, navigation_skips);
    if ((a & not_plain) == 0 && !scroll && !skip_bit && !has_flag(pws_, pass_once)) return true;
    // This comes before the refusals, so a cursor in an inert group can leave it even while
    // `pass_once` is set.
    if ((a & scroll_or_display) == 0 && (a & attribute::scroll_high) == 0 && start_group_inert_) {
      return true;
    }
    if ((a & blocking) != 0 || scroll || has_flag(pws_, pass_once) || skip_bit) return false;
    // A passed-over prompt is no stop for an ordinary step. It is accepted when the cursor was
    // sent there, just after a move, or when the exit code is 0 and the cursor is to stay.
    if ((a & attribute::passed_over) != 0) {
      return has_flag(pws_, goto_prompt) || has_flag(pws_, moved_flag) || direction_zero_;
    }
    return true;
  }

  // From candidate p on, in steps of `step`, the first prompt the cursor may stop at; 0 when it
  // stays where it was.
  int walk(int p, int step) {
    for (int tried = 0; tried < max_candidates; ++tried) {
      // Going back from prompt 1 gives 0, which becomes the last prompt. Only the forward wrap
      // below is counted, so a backward walk ends by `max_candidates` and does not close the
      // screen.
      if (p <= 0) p = pws_.prompt_count;
      if (p > pws_.prompt_count) {
        p = 1;
        if (++wraps_ > max_wraps) {
          set_flag(pws_, close_screen);
          return 0;
        }
      }
      if (accepts(p)) return p;
      // Both flags count for the first candidate only. `pass_once` has then turned down one
      // prompt, and `moved_flag` no longer opens passed-over prompts further on.
      clear_flag(pws_, pass_once);
      clear_flag(pws_, moved_flag);
      p += step;
    }
    // Nothing was found within the limit. The caller then finishes at the position it started
    // from.
    set_flag(pws_, moved_flag);
    return 0;
  }

  void treat_as_direction_zero() { direction_zero_ = true; }
  const std::vector<uint16_t>& start_group() const { return start_group_; }

 private:
  PWS& pws_;
  std::vector<uint16_t> start_group_;
  bool start_group_inert_ = false;
  bool direction_zero_ = false;
  int wraps_ = 0;
};

struct position {
  int prompt, line;
};

// The prompt after p's group, or p + 1.
int after_group(const std::vector<uint16_t>& group, int p) {
  return group.empty() ? p + 1 : group.back() + 1;
}

position move_next(PWS& pws, position at, const std::vector<uint16_t>& group, bool line_moves) {
  const prompt_item& own = *item(pws, at.prompt);
  const uint64_t a = own.attribute_word;
  if (!group.empty()) {
    if (at.prompt != group.back()) return {at.prompt + 1, at.line};
    if (line_moves && any_filled(group, at.line) && at.line + 1 <= own.max_lines) {
      return {group.front(), at.line + 1};
    }
    return {after_group(group, at.prompt), 1};
  }
  if (line_moves && is_multi_line(a) && ((a & attribute::passed_over) == 0 || at.line != 1) &&
      !has_flag(pws, pass_once) && (a & (attribute::hidden | attribute::display_only)) == 0 &&
      filled(at.prompt, at.line) && at.line + 1 <= own.max_lines) {
    return {at.prompt, at.line + 1};
  }
  return {at.prompt + 1, 1};
}

// Unlike `move_next`, a group keeps its column here: the cursor goes to the next line of the same
// member.
position move_down(PWS& pws, position at, const std::vector<uint16_t>& group, int offset) {
  const prompt_item& own = *item(pws, at.prompt);
  if (!group.empty()) {
    if (any_filled(group, at.line) && at.line + 1 <= own.max_lines) {
      return {at.prompt, at.line + 1};
    }
    return {after_group(group, at.prompt), 1};
  }
  if (!is_multi_line(own.attribute_word)) return {at.prompt + 1, 1};
  int line = at.line + offset + 1;
  while (line > 1 && !filled(at.prompt, line - 1)) --line;
  // Backing up to the start line or beyond means there is nothing to go down to. A target past
  // `max_lines` also leaves the prompt rather than stopping at the last line.
  if (line <= at.line || line > own.max_lines) return {at.prompt + 1, 1};
  return {at.prompt, line};
}

position move_back(PWS& pws, position at, const std::vector<uint16_t>& group, int offset) {
  const prompt_item& own = *item(pws, at.prompt);
  if (is_multi_line(own.attribute_word) && group.empty() && at.line > 1) {
    return {at.prompt, std::max(1, at.line - offset - 1)};
  }
  // A prompt that names this one as its `next_prompt` goes before the plain predecessor; the
  // lowest such number is taken.
  for (int p = 1; p <= pws.prompt_count; ++p) {
    if (item(pws, p)->next_prompt == at.prompt && p != at.prompt) return {p, 1};
  }
  // From prompt 1 this is 0, which has no group and which `walk` turns into the last prompt.
  // Another group is entered at its first member.
  const int before = at.prompt - 1;
  if (in_group(group, before)) return {before, at.line};
  const std::vector<uint16_t> entered = group_of(pws, before);
  return {entered.empty() ? before : entered.front(), 1};
}

position move_home(PWS& pws, position at, const std::vector<uint16_t>& group, mover& walk) {
  const prompt_item& own = *item(pws, at.prompt);
  if (is_multi_line(own.attribute_word) && at.line > 1) {
    const int top = own.top_line;
    return {at.prompt, top == at.line || top == 0 ? 1 : top};
  }
  for (uint16_t member : group) {
    if (walk.accepts(member)) return {member, at.line};
  }
  return {1, 1};
}

position page_up(PWS& pws, position at) {
  const prompt_item& own = *item(pws, at.prompt);
  const int top = own.link_leader ? item(pws, own.link_leader)->top_line : 0;
  return {at.prompt, std::max(1, (top != 0 ? top : at.line) - own.rows)};
}

position page_down(PWS& pws, position at, const std::vector<uint16_t>& group) {
  const prompt_item& own = *item(pws, at.prompt);
  int line = first_shown(pws, at.prompt) + own.rows - 1;
  line = std::min(line, int{own.max_lines});
  const int highest = highest_count(group.empty() ? std::vector<uint16_t>{uint16_t(at.prompt)}
                                                  : group);
  line = std::max(1, std::min(line, highest));
  return {at.prompt, line};
}

position move_end(PWS& pws, position at, const std::vector<uint16_t>& group) {
  const prompt_item& own = *item(pws, at.prompt);
  if (!is_multi_line(own.attribute_word)) return at;
  const int count = highest_count(group.empty() ? std::vector<uint16_t>{uint16_t(at.prompt)}
                                                : group);
  return {at.prompt, std::min(count + 1, int{own.max_lines})};
}

position previous_column(PWS& pws, position at, const std::vector<uint16_t>& group,
                         int offset) {
  if (group.empty()) return move_back(pws, at, group, offset);
  if (at.prompt != group.front()) return {at.prompt - 1, at.line};
  return {group.back(), std::max(1, at.line - 1)};
}

position arrow_up(PWS& pws, position at) {
  const prompt_item& own = *item(pws, at.prompt);
  // Moves only among the lines on show. Past the top one, the search for a prompt above takes
  // over.
  if (is_multi_line(own.attribute_word) && at.line - 1 >= first_shown(pws, at.prompt)) {
    return {at.prompt, at.line - 1};
  }
  // The search stores its line in `cur_line`, so that is read only after the call.
  const int p = nearest_above_below(pws, false);
  return {p, pws.cur_line};
}

position arrow_down(PWS& pws, position at, const std::vector<uint16_t>& group) {
  const prompt_item& own = *item(pws, at.prompt);
  const int last_row = first_shown(pws, at.prompt) + own.rows - 1;
  if (is_multi_line(own.attribute_word) && at.line + 1 <= last_row) {
    return {at.prompt, at.line + 1};
  }
  const int p = nearest_above_below(pws, true);
  // If the search finds nothing or stays in the group, the line is kept rather than taken from the
  // search.
  if (p == at.prompt || in_group(group, p)) return {p, at.line};
  return {p, pws.cur_line};
}

position next_on_page(PWS& pws, position at, mover& walk) {
  for (int tried = 0, p = at.prompt; tried < pws.prompt_count; ++tried, ++p) {
    if (p > pws.prompt_count) p = 1;
    const prompt_item* const candidate = item(pws, p);
    if (candidate && on_page(pws, p, pws.cur_page) && walk.accepts(p)) return {p, 1};
  }
  return at;
}

// Step 2: a position that the mouse or a handler left in `prev_prompt`.
bool from_prev_prompt(PWS& pws, position& at) {
  const int target = pws.prev_prompt;
  const prompt_item* const wanted = item(pws, target);
  if (!wanted) {
    pws.prev_prompt = 0;
    return false;
  }
  const uint64_t a = wanted->attribute_word;
  if (attribute::is_scroll_prompt(a)) {
    const std::vector<uint16_t> group = group_of(pws, target);
    // For a scroll prompt without a group, one that leads its group, or one in the cursor's own
    // group, the cursor stays where it is.
    if (group.empty() || group.front() == target || in_group(group_of(pws, at.prompt), target)) {
      return true;
    }
    // A scroll prompt of another group leads to the first member that can hold the cursor, with
    // the line unchanged.
    for (uint16_t member : group) {
      const uint64_t m = item(pws, member)->attribute_word;
      if ((m & blocking) == 0 && !attribute::is_scroll_prompt(m)) {
        at = {member, at.line};
        return true;
      }
    }
    return true;
  }
  if (a & attribute::no_stop) {
    const std::vector<uint16_t> group = group_of(pws, at.prompt);
    // A no-stop prompt leaves the cursor in place, except when the cursor is on it and it ends its
    // group: then the next prompt is taken if its page is on show.
    if (target == at.prompt && !group.empty() && group.back() == target) {
      const prompt_item* const after = item(pws, target + 1);
      if (after && after->page_state != page_state_hidden) at = {target + 1, 1};
    }
    return true;
  }
  at = {target, has_flag(pws, keep_line_of_click) ? 1 : pws.prev_line};
  pws.prev_prompt = 0;
  pws.prev_line = 0;
  if ((a & (attribute::no_stop | attribute::passed_over)) !=
      (attribute::no_stop | attribute::passed_over)) {
    // Sends the caller to its direct jump, so that the exit code is not applied on top of this
    // position. Only a hidden target falls through to the exit code.
    set_flag(pws, goto_prompt);
  }
  return false;
}

void finish(PWS& pws, position from, position to) {
  const std::vector<uint16_t> group = group_of(pws, to.prompt);
  if (to.prompt != from.prompt) {
    hot_spot_onoff(pws, from.prompt, false);
    hot_spot_onoff(pws, to.prompt, true);
    const prompt_item* const own = item(pws, to.prompt);
    // A prompt with at most one row and no group has no other line to show, so a line carried over
    // from elsewhere is dropped.
    if (own && group.empty() && own->rows <= 1) to.line = 1;
    pws.former_prompt = static_cast<uint16_t>(from.prompt);
    pws.former_line = static_cast<uint16_t>(from.line);
  }
  pws.cur_prompt = static_cast<uint16_t>(to.prompt);
  pws.cur_line = static_cast<uint16_t>(std::max(1, to.line));
  // The bar of a list follows the cursor while it stays in the list.
  const int bar = std::abs(static_cast<int16_t>(pws.bar_group));
  if (bar != 0 && !group.empty() && group.front() == bar) {
    hi_lo_bar(1, 0);
  } else if (pws.bar_state != 0) {
    hi_lo_bar(0, 0);
  }
}

}  // namespace

// The members in ascending order, so `front` is the lowest and `back` the highest; the callers
// rely on this. Empty when p has no leader, which holds for a leader too unless it names itself.
std::vector<uint16_t> group_of(const PWS& pws, uint16_t p) {
  const prompt_item* const own = item(pws, p);
  if (!own || own->link_leader == 0) return {};
  const uint16_t leader = own->link_leader;
  // Scroll prompts right after the leader are skipped. The first other prompt must link to the
  // leader, or there is no group: with leader 4 and scroll prompt 5, prompt 6 decides.
  int after = leader + 1;
  while (item(pws, after) && attribute::is_scroll_prompt(item(pws, after)->attribute_word)) {
    ++after;
  }
  const prompt_item* const next = item(pws, after);
  if (!next || next->link_leader != leader) return {};
  std::vector<uint16_t> members;
  for (int q = 1; q <= pws.prompt_count; ++q) {
    const prompt_item* const member = item(pws, q);
    if (q == leader || (member && member->link_leader == leader)) {
      members.push_back(static_cast<uint16_t>(q));
    }
  }
  return members;
}

// Tries three sources in turn: a position left in `prev_prompt`, a direct jump asked for by a
// flag, and last the exit code. The first two can finish the move by themselves; the third gives a
// target that `mover::walk` may shift.
void choose_next_prompt(PWS& pws) {
  int p = pws.cur_prompt;
  if (p == 0 || p > pws.prompt_count) p = 1;
  position at{p, pws.cur_line == 0 ? 1 : pws.cur_line};
  // Tested before any flag is cleared, so a nested call uses up nothing that the outer move needs.
  if (nesting > 0 || !item(pws, 1)) return;
  const nesting_scope nested;

  const std::vector<uint16_t> group = group_of(pws, at.prompt);
  // Cleared as it is read, so the longer step serves one move only.
  const int offset = clear_flag(pws, lines_by_two) ? 2 : 0;
  // The mover, `from` and `group` are fixed before `prev_prompt` is looked at, so they describe
  // the prompt the cursor leaves, even if `at` changes.
  mover walk(pws, at.prompt);
  const position from = at;

  if (pws.prev_prompt != 0 && from_prev_prompt(pws, at)) {
    finish(pws, from, at);
    return;
  }
  if (has_flag(pws, goto_prompt) || has_flag(pws, paint_before_move)) {
    if (clear_flag(pws, paint_before_move)) {
      scrndspl(display_flag::whole);
      display_prompt(75);
    }
    clear_flag(pws, goto_prompt);
    const position target = at;
    // Page number 0 belongs to no single page and needs no switch. Otherwise the page is switched
    // first, since the jump may lead to a page that is not on show.
    if (const prompt_item* const wanted = item(pws, target.prompt);
        wanted && wanted->page_number != 0 && !on_page(pws, target.prompt, pws.cur_page)) {
      swap_page(pws, wanted->page_number == page_listed ? first_listed_page(pws, target.prompt)
                                                        : wanted->page_number);
    }
    const prompt_item* const wanted = item(pws, target.prompt);
    // A direct jump does not ask `accepts`: it also stops at a display-only prompt, and only a
    // hidden one is refused.
    if (wanted && (shown_attribute_word(*wanted) & attribute::hidden) == 0) {
      set_flag(pws, moved_flag);
      finish(pws, from, target);
      return;
    }
  }

  const int d = pws.exit_code;
  position to = at;
  // The direction in which refused prompts are passed. The backward codes set -1; otherwise a
  // refused target would send the cursor forward again.
  int step = 1;
  switch (d) {
    case 1: to = move_next(pws, at, group, true); break;
    // With `last_key` 311 the remaining lines are left out: from the last member of a group, or
    // from a multi-line prompt, the cursor goes straight on.
    case 13: to = move_next(pws, at, group, pws.last_key != 311); break;
    case 2: to = move_down(pws, at, group, offset); break;
    case 3:
      to = move_back(pws, at, group, offset);
      step = -1;
      break;
    case 4:
    case 27: to = {at.prompt + 1, in_group(group, at.prompt + 1) ? at.line : 1}; break;
    case 5:
      to = previous_column(pws, at, group, offset);
      step = -1;
      break;
    case 7: to = move_home(pws, at, group, walk); break;
    case 8: to = page_up(pws, at); break;
    case 9: to = page_down(pws, at, group); break;
    case 10: to = move_end(pws, at, group); break;
    case 17:
      to = arrow_up(pws, at);
      step = -1;
      break;
    case 18: to = arrow_down(pws, at, group); break;
    // Braces evaluate from left to right, so `cur_line` is read after the search has stored the
    // new line in it.
    case 19: to = {nearest_left_right(pws, true), pws.cur_line}; break;
    case 20:
      to = {nearest_left_right(pws, false), pws.cur_line};
      step = -1;
      break;
    case 39: to = next_on_page(pws, at, walk); break;
    case 0:
      walk.treat_as_direction_zero();
      break;
    default: break;  // 6, 11, 12, 14, 16, 21 to 24 and the rest: the cursor stays
  }

  // Codes that leave the target alone come through here too, so a cursor on a prompt that no
  // longer accepts it moves on.
  const int reached = walk.walk(to.prompt, step);
  if (reached == 0) {
    finish(pws, from, from);
    return;
  }
  if (reached != to.prompt) to = {reached, in_group(group, reached) ? to.line : 1};
  finish(pws, from, to);
}

// Returns the current prompt and leaves `cur_line` alone if nothing is found; otherwise it stores
// the line to enter in `cur_line`, which the callers read.
uint16_t nearest_above_below(PWS& pws, bool down) {
  const prompt_item* const own = item(pws, pws.cur_prompt);
  if (!own) return pws.cur_prompt;
  const display_area& v = own->value_area;
  const int top = first_shown(pws, pws.cur_prompt);
  int reference = v.y + v.e1;
  if (down) reference += row_height(v, own->rows) * (pws.cur_line - top);
  const int x = v.x + v.e3;

  const int chosen = best_arrow_candidate(pws, [&](const display_area& c) {
    int distance;
    if (!down && c.y + c.height - c.e2 < reference) {
      distance = reference - (c.y + c.height - c.e2);
    } else if (down && c.y + c.e1 > reference) {
      distance = c.y + c.e1 - reference;
    } else {
      return no_score;
    }
    // Vertical distance weighs four times as much: 20 away and in line scores 80, 10 away and 50
    // aside scores 90. The `int64_t` also gives the lambda the same return type as `no_score`,
    // which deduction requires.
    return std::abs(x - (c.x + c.e3)) + 4 * int64_t{distance};
  });
  if (chosen == 0) return pws.cur_prompt;
  const prompt_item& found = *item(pws, chosen);
  const int first = first_shown(pws, chosen);
  pws.cur_line = static_cast<uint16_t>(std::max(1, down ? first : first + found.rows - 1));
  return static_cast<uint16_t>(chosen);
}

uint16_t nearest_left_right(PWS& pws, bool right) {
  const prompt_item* const own = item(pws, pws.cur_prompt);
  if (!own) return pws.cur_prompt;
  const display_area& v = own->value_area;
  const int rh = row_height(v, own->rows);
  // The middle of the cursor's row, so that a prompt beside that row is preferred to one beside
  // the first row.
  const int reference =
      v.y + v.e1 + rh * (pws.cur_line - first_shown(pws, pws.cur_prompt)) + rh / 2;

  const int chosen = best_arrow_candidate(pws, [&](const display_area& c) {
    if (right ? c.x <= v.x : c.x >= v.x) return no_score;
    // Signed geometry, as written: above the reference the distance counts from the height.
    int32_t u = 0;
    if (c.y + c.height < reference) {
      u = c.height - c.y + reference;
    } else if (c.y > reference) {
      u = c.y - reference;
    }
    // A distance beyond the candidate's height counts tenfold. Below the reference, with height
    // 16, a distance of 12 weighs 192 and one of 20 weighs 3,200, so prompts in nearly the same
    // row win.
    const int64_t weight = int64_t{u > c.height ? u * 10 : u} * 16;
    return weight + std::abs(int{c.x} - int{v.x});
  });
  if (chosen == 0) return pws.cur_prompt;
  const prompt_item& found = *item(pws, chosen);
  int height = row_height(found.value_area, found.rows);
  // Keeps the division below from having a zero or negative divisor.
  if (height <= 0) height = default_row_height;
  const int first = first_shown(pws, chosen);
  const int row = std::clamp((reference - found.value_area.y - found.value_area.e1) / height, 0,
                             std::max(0, found.rows - 1));
  pws.cur_line = static_cast<uint16_t>(std::max(1, first + row));
  return static_cast<uint16_t>(chosen);
}

}  // namespace screen
