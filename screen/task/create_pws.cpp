// Making a work space with its library blocks.
#include <cstring>
#include <mutex>

#include "common/find_pws.h"
#include "common/shared_block.h"
#include "get/frame.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/index/index.h"
#include "platform/journal/journal.h"
#include "platform/keyentry/key_queue.h"
#include "platform/keyentry/keyentry.h"
#include "platform/seqfile/seqfile.h"
#include "platform/task_blocks/task_blocks.h"
#include "printers/printer_state.h"
#include "record/library.h"
#include "screen/task/thread_entries.h"

namespace screen {
namespace {

constexpr uint16_t create_pws_id = 648;
constexpr uint16_t copy_blocks_id = 651;
// `must_keep` spends one of these each time a cleanup walk finds the work space not in use, so a
// new one outlives at least four walks.
constexpr int16_t initial_grace = 4;
constexpr int64_t forced_cleanup_age = 60;
constexpr int64_t due_cleanup_age = 5;

struct library {
  library_block block;
  void (*initialise)();
};

// In the order in which they are initialised.
constexpr library libraries[] = {
    {lib_slot::dbselect, dbselect::ini_G_database},
    {lib_slot::get, get::ini_G_get},
    {lib_slot::keyentry, keyentry::ini_G_input},
    {lib_slot::index, indexes::ini_G_index},
    {lib_slot::printers, printers::ini_G_printers},
    {lib_slot::record, record::ini_G_record},
    {lib_slot::seqfile, seqfile::ini_G_seqfile},
    {lib_slot::journal, journal::ini_G_journal},
    {lib_slot::ledger, ledger::ini_G_ledger},
    {lib_slot::error, error::msg_init},
    {lib_slot::edition_lookups, edition::ini_G_edition},
};

std::span<const library> installed_libraries() {
  const bool with_edition = gbl().install_options2.has(edition_lookups_present);
  // Leaving off the last element gives ten of the eleven entries, so the edition entry has to stay
  // last in the table.
  return {libraries, std::size(libraries) - (with_edition ? 0 : 1)};
}

// The guard keeps an initialiser that makes a work space from starting the pass again.
void initialise_libraries() {
  if (gbl().lib_init_guard == 0) return;
  struct guard_scope {
    guard_scope() { gbl().lib_init_guard = 0; }
    // Runs on an exception too; with the guard left at 0, later work spaces would get no library
    // blocks.
    ~guard_scope() { gbl().lib_init_guard = 1; }
  } const guard;
  for (const library& each : installed_libraries()) each.initialise();
}

void copy_library_blocks(const PWS& parent, PWS& child) {
  const basecore::trace_scope trace(copy_blocks_id);
  // A dataset at or above `temp_library_slot` is not handed down; the child keeps the value it was
  // built with.
  if (parent.dataset < temp_library_slot) child.dataset = parent.dataset;
  if (gbl().lib_init_guard == 0) return;

  for (const auto& [block, initialise] : installed_libraries()) {
    const void* original = parent.lib_slots[block.position];
    if (!original) {
      // The initialiser takes no argument and works in the child, which `CreatePWS` has already
      // made this thread's work space. The edition block comes this way when its option bit was
      // set after the parent was made.
      initialise();
      continue;
    }
    void* const copy = child.private_heap->allocate(block.size);
    child.lib_slots[block.position] = copy;
    if (block.position == lib_slot::keyentry.position) {
      // The parent's queue may be filled meanwhile (by the display's thread): it is not copied.
      keyentry::start_child_block(copy, original);
      continue;
    }
    // A copy of bytes: a pointer in the block still refers to what the parent's does, which is why
    // the printers and get blocks are detached afterwards.
    std::memcpy(copy, original, block.size);
    if (block.position == lib_slot::printers.position) {
      printers::detach_from_parent(*static_cast<printers::printer_state*>(copy), &child);
    }
    if (block.position == lib_slot::get.position) get::detach_from_parent(copy);
  }
}

void clean_up_when_overdue(PWS* parent) {
  const int64_t now = gbl().now_stamp;
  if (now - gbl().last_cleanup <= forced_cleanup_age) return;
  // With a stamp of 1000 and a last pass at 930, this writes 995. `CleanupPWS` needs an age above
  // 2 and finds 5. If its pass gives way, the 995 remains and the next forced pass waits until
  // 1056.
  gbl().last_cleanup = now - due_cleanup_age;
  const bool parent_held = parent && use_pws(parent);  // the pass must not free it under us
  CleanupPWS();
  if (parent_held) release_pws(parent);
}

}  // namespace

PWS* CreatePWS(PWS* parent) {
  const basecore::trace_scope trace(create_pws_id);
  // `CleanupPWS` takes this lock again on the same thread, so it has to be a recursive one.
  const std::scoped_lock guard(gbl().pws_list_lock);
  clean_up_when_overdue(parent);
  if (!ensure_room_for_thread()) return nullptr;

  PWS* const pws = new PWS();
  pws->private_heap = std::make_unique<os::heap>();
  pws->grace_count = initial_grace;
  PutPWS(pws);  // from here on the initialisers work in the new work space
  if (parent) {
    copy_library_blocks(*parent, *pws);
  } else {
    initialise_libraries();
    // The visited drill-down links of the task and the screens that share them.
    if (void* const memory = pws->private_heap->allocate(sizeof(shared_block))) {
      pws->lib_slots[lib_slot::shared_block] = new (memory) shared_block{};
    }
  }

  const auto& styles = gbl().colour_tables;
  pws->style_label = styles[0];
  pws->style_label_hot = styles[1];
  pws->style_value = styles[2];
  pws->style_value_hot = styles[3];

  // Linked in only once its blocks are in place, so a cleanup walk does not meet it half built.
  pws->pws_next = std::exchange(gbl().pws_list, pws);
  pws->pws_parent = parent;
  pws->is_root = !parent;
  // This displaces an earlier child, which keeps its `pws_parent`; in `must_keep`, a parent in use
  // protects only the child named here.
  if (parent) parent->pws_child = pws;
  pws->state = pws_state::live;
  return pws;
}

}  // namespace screen
