/*
 * Ties the order module's state to its own entry among the task's library slots. block_of only
 * looks the block up, while make_block creates a missing one.
 */
#include "orders/work_block.h"

#include <new>
#include <type_traits>

#include "common/lib_slots.h"
#include "platform/field/field.h"
#include "platform/os/heap.h"
#include "screen/prompt/prompt_api.h"
#include "sales/task_block.h"

namespace orders {

work_block* block_of(PWS& task) { return sales::task_block<work_block>(task, lib_slot::sales_orders); }

work_block* make_block(PWS& task, bool* made) {
  return sales::make_task_block<work_block>(task, lib_slot::sales_orders, made);
}

}  // namespace orders
