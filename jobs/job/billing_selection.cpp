// The ticked lines of the billing page: a table of the task's, kept across refills of the page,
// in the order the clerk ticked them.
#include <algorithm>
#include <new>

#include "jobs/job/billing.h"
#include "platform/acctutil/acctutil.h"
#include "platform/os/heap.h"

namespace jobs {
namespace {

// The block holds the table as an untyped pointer that stays null until the first tick allocates
// it, so each caller tests the result before use.
bill_entry* table_of(const work_block& block) {
  return static_cast<bill_entry*>(block.bill_selection_table);
}

// Address and line together identify an entry, so several lines of one source can be ticked
// separately.
bool same(const bill_entry& a, const bill_entry& b) {
  return a.address == b.address && a.line == b.line;
}

}  // namespace

// Only time tickets and general journal sources are tested for; a source in any other file gets
// the purchase mark.
billed_records::billed_mark billed_mark_of(dma source) {
  if (acctutil::dma_in_file(source, billed_records::timeticket::file_name)) {
    return billed_records::timeticket_mark;
  }
  if (acctutil::dma_in_file(source, billed_records::gj::file_name)) return billed_records::gj_mark;
  return billed_records::purchase_mark;
}

bool box_is_ticked(std::string_view box) {
  // A text holding both "check" and "gray" is a billed box, not a ticked one, hence the second
  // test.
  return box.find("check") != std::string_view::npos && !box_is_billed(box);
}
bool box_is_billed(std::string_view box) { return box.find("gray") != std::string_view::npos; }
bool switch_is_on(std::string_view text) { return text.find("dot") != std::string_view::npos; }
bool check_is_on(std::string_view text) { return text.find("check") != std::string_view::npos; }

std::vector<bill_entry> bill_selection(const PWS&, const work_block& block) {
  const bill_entry* const table = table_of(block);
  if (!table) return {};
  return {table, table + block.bill_selection_count};
}

bool bill_selected(const work_block& block, bill_entry entry) {
  const bill_entry* const table = table_of(block);
  return table && std::any_of(table, table + block.bill_selection_count,
                              [&](const bill_entry& held) { return same(held, entry); });
}

// An entry already held counts as success and is not added twice. Address 0 is refused because an
// empty entry marks the end of the table.
bool bill_select(PWS& task, work_block& block, bill_entry entry) {
  if (entry.address == 0) return false;
  if (bill_selected(block, entry)) return true;
  if (block.bill_selection_count >= bill_selection_limit) return false;
  if (!block.bill_selection_table) {
    if (!task.private_heap) return false;
    try {
      // The table must have room for `bill_selection_limit` entries plus the empty one after them.
      block.bill_selection_table =
          task.private_heap->allocate(bill_selection_size * sizeof(bill_entry));
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  bill_entry* const table = table_of(block);
  table[block.bill_selection_count++] = entry;
  // With two entries held, the new one goes to index 2, the count becomes 3 and index 3 is emptied
  // as the end.
  table[block.bill_selection_count] = {};
  return true;
}

void bill_unselect(work_block& block, bill_entry entry) {
  bill_entry* const table = table_of(block);
  if (!table) return;
  bill_entry* const end = table + block.bill_selection_count;
  bill_entry* const found =
      std::find_if(table, end, [&](const bill_entry& held) { return same(held, entry); });
  if (found == end) return;
  // Later entries move down one place, which keeps the ticking order: A, B, C without B becomes A,
  // C, C, then the count drops to 2 and index 2 is emptied.
  std::move(found + 1, end, found);
  table[--block.bill_selection_count] = {};
}

void bill_selection_clear(work_block& block) {
  if (bill_entry* const table = table_of(block)) {
    // The extra one covers the end entry. The table itself stays allocated for the next tick.
    std::fill(table, table + block.bill_selection_count + 1, bill_entry{});
  }
  block.bill_selection_count = 0;
}

}  // namespace jobs
