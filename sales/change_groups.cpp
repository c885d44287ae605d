/*
 * Matches the current prompt against three group starts and notes the first hit in `kept`; with no
 * hit `kept` stays as it was.
 */
#include "sales/change_groups.h"

namespace sales {

void keep_group_links(const PWS& task, kept_change& kept, const change_groups& groups) {
  const struct {
    uint16_t prompt;
    int line, size;
  } each[] = {{groups.receivable, 0, 5},
              {groups.item, task.cur_line, 1},
              {groups.line_account, task.cur_line, 4}};
  for (const auto& group : each) {
    // 0 marks an absent group, so it must not match a current prompt of 0.
    if (group.prompt != 0 && task.cur_prompt == group.prompt) {
      kept.group_prompt = group.prompt;
      kept.group_line = group.line;
      kept.group_size = group.size;
      return;
    }
  }
}

}  // namespace sales
