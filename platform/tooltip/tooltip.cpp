/*
 * Keeps a value in a block of the calling task and writes it as text into that task's screen
 * record. ini_G_tooltip has to come first, because the handler does nothing without the block. The
 * handler itself is reached through the exported table.
 */
#include "platform/tooltip/tooltip.h"

#include <iterator>
#include <new>

#include "common/find_pws.h"
#include "common/lib_slots.h"
#include "platform/field/field.h"
#include "platform/os/heap.h"
#include "platform/string/text.h"

namespace tooltips {
namespace {

void get_test_tooltip() {
  PWS* const pws = find_pws();
  if (!pws || !pws->screen_record || !pws->lib_slots[lib_slot::tooltip]) return;
  const auto* const block = static_cast<const tooltip_block*>(pws->lib_slots[lib_slot::tooltip]);
  // Both the field and the line come from the task, so they must be set before the call.
  field::fld_put(pws->screen_record, pws->tooltip_prompt + tooltip_field_offset, pws->tooltip_line,
                 text::join("Value ", block->value));
}

constexpr module_handler entries[] = {
    {1, "get_test_tooltip", get_test_tooltip},
};
constexpr module_handler_table table{std::size(entries), entries};

}  // namespace

void ini_G_tooltip() {
  PWS* const pws = find_pws();
  // A block already there is kept, with its value, when this runs again.
  if (!pws || pws->lib_slots[lib_slot::tooltip] || !pws->private_heap) return;
  void* const memory = pws->private_heap->allocate(sizeof(tooltip_block));
  // Construction in the heap's memory starts the value at 0; if allocation fails the slot stays
  // empty and a later call can try again.
  if (memory) pws->lib_slots[lib_slot::tooltip] = new (memory) tooltip_block{};
}

const module_handler_table& tooltip_exports() { return table; }

}  // namespace tooltips
