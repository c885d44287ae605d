// The groups of prompts whose further links a first change of a stored document keeps through its
// locked reload, as the order and quote screens have them.
#pragma once

#include <cstdint>

#include "common/pws.h"
#include "sales/document.h"

namespace sales {

// The first prompts of the groups; 0 for a group the screen lacks.
struct change_groups {
  uint16_t receivable;    // the header's receivable account: five further links
  uint16_t item;          // a line's item: its serial link
  uint16_t line_account;  // a line's account: its next four links
};

// Sets `kept`'s group when the current prompt begins one of them.
void keep_group_links(const PWS& task, kept_change& kept, const change_groups& groups);

}  // namespace sales
