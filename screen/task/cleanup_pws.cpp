// Freeing the work spaces that nobody uses.
#include <algorithm>
#include <mutex>
#include <type_traits>

#include "common/find_pws.h"
#include "common/prompt_item.h"
#include "common/task_flags.h"
#include "platform/basecore/object_table.h"
#include "platform/basecore/trace.h"
#include "platform/error/messages.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"
#include "printers/printer_state.h"
#include "record/locks.h"
#include "screen/graphics/pictures.h"
#include "screen/mouse/buttons.h"
#include "screen/task/thread_entries.h"

namespace screen {
namespace {

constexpr uint16_t cleanup_id = 643;
constexpr uint16_t destroy_id = 676;
constexpr uint16_t release_prompt_tools_id = 354;
constexpr int64_t min_pass_interval = 2;
constexpr int too_many_work_spaces = 100;
constexpr int max_walks = 10;
constexpr uint32_t keep_prompt_items = 0x8;  // of `flag_word_3`

bool is_listed(const PWS* wanted) {
  const PWS* pws = gbl().pws_list;
  while (pws && pws != wanted) pws = pws->pws_next;
  return pws != nullptr;
}

// Nobody counts a use of the root that `find_pws` makes, but its thread may be in the middle of a
// call, or hold record locks. A thread's trace cell leaves its slot when the thread ends.
bool is_root_of_running_thread(const PWS& pws) {
  const std::scoped_lock guard(gbl().trace_slots_lock);
  return pws.is_root && std::ranges::any_of(gbl().trace_cell_slots, [&](const trace_cell* cell) {
           return cell && cell->pws == &pws;
         });
}

// Decides about one work space, dropping its dead links and using up its grace on the way.
bool must_keep(PWS& pws) {
  if (pws.use_count > 0 || is_root_of_running_thread(pws)) return true;
  if (PWS* parent = pws.pws_parent) {
    if (parent->pws_child == &pws) {
      if (parent->use_count > 0) return true;
      parent->pws_child = nullptr;
    }
    pws.pws_parent = nullptr;
  }
  if (pws.pws_child && !is_listed(pws.pws_child)) pws.pws_child = nullptr;

  if (pws.grace_count > 0) {
    --pws.grace_count;
    return true;
  }
  const int16_t run_state = gbl().run_state;
  return pws.pws_child || pws.host_window != window_handle::none || &pws == gbl().pinned_pws ||
         (run_state != run_state_running && run_state != run_state_shutdown);
}

// After a successful claim nobody can start using the work space, so it is freed for certain.
bool claim(PWS& pws) {
  const std::scoped_lock guard(gbl().pws_use_lock);
  if (pws.state != pws_state::live || pws.use_count > 0) return false;
  pws.state = pws_state::destroying;
  set_flag(pws, being_destroyed);
  return true;
}

void forget(std::atomic<PWS*>& reference, PWS* pws) {
  reference.compare_exchange_strong(pws, nullptr);
}

void clear_references_to(PWS* pws) {
  GBL& global = gbl();
  for (PWS* other = global.pws_list; other; other = other->pws_next) {
    for (auto* link : {&other->pws_parent, &other->pws_child, &other->related_pws}) {
      forget(*link, pws);
    }
  }
  for (auto* word :
       {&global.default_pws, &global.enum_pws, &global.spare_pws, &global.pinned_pws}) {
    forget(*word, pws);
  }
}

// Selects the stock pen, brush and font into a context, so that none of the task's own objects
// stays selected when they are deleted.
void select_stock_objects(dc_handle dc) {
  if (dc == dc_handle::none) return;
  for (const int stock : {gfx::BLACK_PEN, gfx::WHITE_BRUSH, gfx::SYSTEM_FONT}) {
    gfx::SelectObject(dc, gfx::GetStockObject(stock));
  }
}

// The prompt items from the first up to the first empty slot, with the blocks the painters
// attached to them; a work space whose items are kept for another (bit 0x8 of `flag_word_3`)
// keeps them.
void free_prompt_items(PWS& pws) {
  static_assert(std::is_trivially_destructible_v<prompt_item>);
  if (pws.flag_word_3.has(keep_prompt_items)) return;
  for (size_t n = 1; n <= max_prompt_items && pws.prompt_items[n]; ++n) {
    prompt_item* const item = std::exchange(pws.prompt_items[n], nullptr);
    for (buf_block*& object : item->item_objects) {
      if (object) basecore::object_op(basecore::release_entry, std::exchange(object, nullptr));
    }
    if (pws.private_heap) pws.private_heap->free(item);
  }
}

}  // namespace

void release_prompt_tools(PWS& pws) {
  const basecore::trace_scope trace(release_prompt_tools_id);
  select_stock_objects(pws.draw_dc);
  if (pws.back_dc != dc_handle::none) {
    select_stock_objects(pws.back_dc);
    if (pws.back_old_bitmap != gdi_handle::none)
      gfx::SelectObject(pws.back_dc, pws.back_old_bitmap);
    if (pws.back_bitmap != gdi_handle::none) gfx::DeleteObject(pws.back_bitmap);
    gfx::DeleteDC(pws.back_dc);
    pws.back_dc = dc_handle::none;
    pws.back_bitmap = pws.back_old_bitmap = gdi_handle::none;
  }
  if (pws.window_dc != pws.draw_dc) select_stock_objects(pws.window_dc);
  select_stock_objects(pws.memory_dc);
  if (pws.printer_mem_dc != dc_handle::none) {
    select_stock_objects(pws.printer_mem_dc);
    gfx::DeleteDC(std::exchange(pws.printer_mem_dc, dc_handle::none));
  }
  pws.task_event.reset();
  printers::release_printer_driver();

  const gdi_handle hollow = gfx::GetStockObject(gfx::HOLLOW_BRUSH);
  for (size_t n = 0; n < pws.pen_count; ++n) gfx::DeleteObject(pws.pen_handles[n]);
  for (size_t n = 0; n < pws.brush_count; ++n) {
    if (pws.brush_handles[n] != hollow) gfx::DeleteObject(pws.brush_handles[n]);
  }
  pws.pen_handles.fill(gdi_handle::none);
  pws.brush_handles.fill(gdi_handle::none);
  pws.pen_count = pws.brush_count = 0;
  pws.font_names[0][0] = '\0';
  pws.cur_font_slot = 0;
  release_bitmaps(pws);
  release_buttons(pws);
  free_prompt_items(pws);
}

namespace {

void destroy(PWS* pws) {
  const basecore::trace_scope trace(destroy_id);
  // The release routines find their work space through the thread table. Taking the dead entries
  // out first makes room for this thread even when the table is full.
  remove_thread_entries(pws);
  PutPWS(pws);
  release_prompt_tools(*pws);
  record::release_task_locks(pws);
  basecore::buf_free_owned_by(pws);
  remove_thread_entries(pws);
  {
    const std::scoped_lock guard(gbl().trace_slots_lock);
    for (trace_cell* cell : gbl().trace_cell_slots) {
      if (cell) forget(cell->pws, pws);
    }
  }

  PWS** link = &gbl().pws_list;
  while (*link != pws) link = &(*link)->pws_next;
  *link = pws->pws_next;
  delete pws;
  PutPWS(nullptr);
}

// Returns how many work spaces are left, or -1 when the pass had to give way to another.
int walk(bool& freed_any) {
  int left = 0;
  for (PWS *pws = gbl().pws_list, *next; pws; pws = next) {
    next = pws->pws_next;
    ++left;
    if (must_keep(*pws)) continue;
    const std::unique_lock freeing(gbl().cleanup_lock, std::try_to_lock);
    if (!freeing) return -1;
    if (!claim(*pws)) continue;
    clear_references_to(pws);
    host::host_release_pws(pws, std::exchange(freed_any, true));
    destroy(pws);
    --left;
  }
  return left;
}

}  // namespace

void CleanupPWS() {
  const basecore::trace_scope trace(cleanup_id);
  GBL& global = gbl();
  const std::scoped_lock guard(gbl().pws_list_lock);
  if (global.now_stamp - global.last_cleanup <= min_pass_interval) return;

  bool freed_any = false;
  int walks = 0;
  do {
    const int left = walk(freed_any);
    if (left < 0) return;
    global.last_cleanup = global.now_stamp.load();
    global.pws_count = left;
    if (left <= too_many_work_spaces) return;
  } while (++walks < max_walks && global.run_flags.has(cleanup_retry));

  static bool reported = false;
  if (!std::exchange(reported, true)) {
    error::msg_show(msg_flags::io_fault, "More than 100 active PWS structs. Exit Vexil now.");
  }
}

bool use_pws(PWS* pws) {
  const std::scoped_lock guard(gbl().pws_use_lock);
  if (pws->state == pws_state::destroying) return false;
  ++pws->use_count;
  return true;
}

void release_pws(PWS* pws) {
  const std::scoped_lock guard(gbl().pws_use_lock);
  --pws->use_count;
}

}  // namespace screen
