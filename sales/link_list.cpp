#include "sales/link_list.h"

#include "platform/field/field.h"

namespace sales {
namespace {

// Removes the entries equal to `link` or 0, from the last one down so that the occurrences still
// to look at keep their numbers.
int drop_entries(buf_block* record, int field, dma link) {
  int removed = 0;
  for (int k = field::fld_count_num(record, field); k >= 1; --k) {
    const dma value = field::fld_num(record, field, k);
    if (value == link || value == 0) {
      field::fld_del_num(record, field, k);
      ++removed;
    }
  }
  return removed;
}

bool holds(buf_block* record, int field, dma link) {
  const int count = field::fld_count_num(record, field);
  for (int k = 1; k <= count; ++k) {
    if (field::fld_num(record, field, k) == link) return true;
  }
  return false;
}

}  // namespace

link_edit add_link_once(buf_block* record, int field, dma link) {
  link_edit edit;
  if (!record) return edit;
  edit.changed = drop_entries(record, field, 0) > 0;
  if (!link || holds(record, field, link)) return edit;
  const int count = field::fld_count_num(record, field);
  if (!field::fld_put_num(record, field, count + 1, static_cast<int64_t>(link))) return edit;
  edit.added = edit.changed = true;
  return edit;
}

int remove_links(buf_block* record, int field, dma link) {
  if (!record) return 0;
  return drop_entries(record, field, link);
}

}  // namespace sales
