// Group lines: a line for the summary account of the accounts that a form line lists, placed below
// them, with summary accounts of summary accounts in turn.
#include <algorithm>

#include "statements/engine.h"

namespace statements {
namespace {

constexpr int max_group_depth = 16;  // summary chains that loop end there
constexpr uint8_t group_mark = 0x4;

const account_entry* summary_entry(const statement_block& block, dma account, uint16_t company) {
  const account_entry* const begin = block.account_table;
  const account_entry* const end = begin + account_count(block);
  const account_entry* found = std::find_if(begin, end, [&](const account_entry& e) {
    return e.address == account && e.company == company;
  });
  return found == end ? nullptr : found;
}

bool same_company(const line_entry& line, uint16_t company) {
  return line.company == company || line.company == 0;
}

void remove_line(statement_block& block, uint32_t removed, uint32_t replacement) {
  line_entry* const table = block.line_table;
  const uint32_t lines = line_count(block);
  for (uint32_t i = 0; i < lines; ++i) {
    // 0 is no group line: the first line is never one, as group lines lie below their members.
    if (table[i].group_line != 0 && table[i].group_line == removed) {
      table[i].group_line = static_cast<uint16_t>(replacement);
    }
  }
  for (uint32_t i = removed; i + 1 < lines; ++i) table[i] = table[i + 1];
  block.last_line = static_cast<uint16_t>(lines - 2);
  for (uint32_t i = 0; i + 1 < lines; ++i) {
    if (table[i].group_line > removed) --table[i].group_line;
  }
}

// Gives line `i` its group line; the index of a line made for it, or -1.
int64_t group_one(statement_block& block, uint32_t i, bool& full) {
  const line_entry member = block.line_table[i];
  if (member.group_link == 0 || member.group_line != 0) return -1;
  for (uint32_t j = i + 1; j < line_count(block); ++j) {
    if (same_company(block.line_table[j], member.company) &&
        block.line_table[j].account == member.group_link) {
      block.line_table[i].group_line = static_cast<uint16_t>(j);
      return -1;
    }
  }
  const account_entry* const summary = summary_entry(block, member.group_link, member.company);
  if (!summary || (summary->flags & hidden_account)) return -1;
  const dma summary_group = summary->group_link;
  if (!insert_lines(block, i + 1, 1)) {
    full = true;
    return -1;
  }
  uint32_t made = i + 1;
  line_entry& line = block.line_table[made];
  line.account = member.group_link;
  line.flags_byte = member.flags_byte | group_mark;
  line.level = member.level;
  line.form_line = member.form_line;
  line.group_link = summary_group;
  line.company = member.company;
  block.line_table[i].group_line = static_cast<uint16_t>(made);
  // An earlier line of the summary account itself gives way to the new one; the lines between
  // go one level deeper under it.
  for (uint32_t k = i; k-- > 0;) {
    if (same_company(block.line_table[k], member.company) &&
        block.line_table[k].account == member.group_link) {
      for (uint32_t passed = k + 1; passed <= i; ++passed) ++block.line_table[passed].level;
      remove_line(block, k, made);
      --made;
      break;
    }
  }
  return made;
}

}  // namespace

bool make_group_lines(statement_block& block) {
  if (!block.group_lines || line_count(block) == 0) return true;
  bool full = false;
  for (uint32_t i = line_count(block); i-- > 0;) {
    int64_t made = group_one(block, i, full);
    for (int depth = 0; made >= 0 && depth < max_group_depth; ++depth) {
      made = group_one(block, static_cast<uint32_t>(made), full);
    }
    if (full) return false;
  }
  return true;
}

}  // namespace statements
