/*
 * Carries out the line keys on the stored texts and numbers of the current line. Deleting and
 * copying can act on the whole group, inserting adds a blank line to each column or splits an
 * ungrouped prompt's text, and joining is for ungrouped prompts only. Splits and joins set
 * `split_at_caret`, which makes the next input step take its caret from `typing_column`.
 */
#include "screen/prompt/line_actions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/task_flags.h"
#include "platform/field/field.h"
#include "screen/prompt/navigation.h"

namespace screen {
namespace {

using field::screen_data;

std::vector<uint16_t> members_or_alone(const PWS& pws) {
  std::vector<uint16_t> members = group_of(pws, pws.cur_prompt);
  if (members.empty()) members.push_back(pws.cur_prompt);
  return members;
}

void delete_line(PWS& pws) {
  const std::vector<uint16_t> members = members_or_alone(pws);
  for (uint16_t p : members) {
    field::fld_del(screen_data, p, pws.cur_line);
    field::fld_del_num(screen_data, p, pws.cur_line);
  }
  const bool all_empty = std::ranges::all_of(members, [&](uint16_t p) {
    return field::fld_text(screen_data, p, pws.cur_line).empty();
  });
  if (all_empty && pws.cur_line > 1) --pws.cur_line;
}

void insert_line(PWS& pws) {
  const std::vector<uint16_t> group = group_of(pws, pws.cur_prompt);
  const int line = pws.cur_line;
  if (!group.empty()) {
    for (uint16_t p : group) {
      field::fld_ins(screen_data, p, line, "");
      field::fld_ins_num(screen_data, p, line, 0);
      mark_prompt_dirty(pws, p);
    }
    return;
  }
  // Without a group the line is split at the typing position.
  const int p = pws.cur_prompt;
  const std::string text = field::fld_text(screen_data, p, line);
  // `typing_column` counts from 1: in "abcdef" column 4 gives 3, so "abc" stays and "def" goes to
  // the new line. Columns 0 and 1 both give 0, and a column past the end is cut to the text's
  // length.
  const size_t at = std::min<size_t>(pws.typing_column > 1 ? pws.typing_column - 1 : 0, text.size());
  field::fld_put(screen_data, p, line, text.substr(0, at));
  field::fld_ins_after(screen_data, p, line, text.substr(at));
  field::fld_ins_num(screen_data, p, line, 0);
  if (at != 0) set_flag(pws, split_at_caret);
}

void join_line(PWS& pws) {
  if (!group_of(pws, pws.cur_prompt).empty()) return;
  const int p = pws.cur_prompt, line = pws.cur_line;
  const std::string text = field::fld_text(screen_data, p, line);
  // Set before the texts are joined, so that the caret lands on the seam: "ab" and "cd" become
  // "abcd" with column 3. The last line gets its caret at the end too, although there is nothing
  // to join.
  pws.typing_column = static_cast<uint16_t>(text.size() + 1);
  set_flag(pws, split_at_caret);
  if (line >= field::fld_count(screen_data, p)) return;
  // The next line's text is read before that line is deleted; its number is dropped and the
  // current line keeps its own.
  field::fld_put(screen_data, p, line, text + field::fld_text(screen_data, p, line + 1));
  field::fld_del(screen_data, p, line + 1);
  field::fld_del_num(screen_data, p, line + 1);
}

void copy_line(PWS& pws, bool whole_group) {
  const std::vector<uint16_t> members =
      whole_group ? members_or_alone(pws) : std::vector<uint16_t>{pws.cur_prompt};
  for (uint16_t p : members) {
    field::fld_ins_after(screen_data, p, pws.cur_line,
                         field::fld_text(screen_data, p, pws.cur_line));
    field::fld_ins_num_after(screen_data, p, pws.cur_line,
                             field::fld_num(screen_data, p, pws.cur_line));
  }
  set_flag(pws, goto_prompt);
}

}  // namespace

bool line_action(PWS& pws, uint16_t exit_code) {
  switch (exit_code) {
    case exit_delete_line: delete_line(pws); break;
    case exit_insert_line: insert_line(pws); break;
    case exit_join_line: join_line(pws); break;
    // Copies return early, without setting `data_changed` or clearing `link_group_hit`;
    // `copy_line` sets `goto_prompt` instead.
    case exit_copy_line: copy_line(pws, true); return true;
    case exit_copy_own_line: copy_line(pws, false); return true;
    default: return false;
  }
  set_flag(pws, data_changed);
  pws.link_group_hit = 0;
  return true;
}

}  // namespace screen
