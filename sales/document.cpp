/*
 * Runs the handlers that the sales modules share, calling back through the `document_module` table
 * for loading, resetting and filing while buffers, modes and hand-over texts stay in the module's
 * `document_state`. A first edit goes through `note_change`, which turns change mode on and
 * reloads the record beneath the kept edit. `take_handover` stores the opener's texts in the
 * state, and `quit_document` later moves them into the leaving task's own work space. The stepper
 * and the number routines keep their place and timing in the state or cursor passed in.
 */
#include "sales/document.h"

#include <algorithm>
#include <cstring>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/pick_list.h"
#include "common/task_flags.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/journal/journal.h"
#include "platform/keyentry/keyentry.h"
#include "record/indexes.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/document_flags.h"

namespace sales {
namespace {

constexpr uint32_t copy_question_flags = 0x100420;
constexpr int copy_question_row = 10, copy_question_column = 20;
constexpr uint32_t abandon_question_flags = 0x400;
constexpr char abandon_question[] = "Abandon your changes";
constexpr size_t kept_text_limit = 511;

// The pointer is nulled as its buffer is released, so a later test or free of the same field
// cannot reach the old block.
void free_buffer(buf_block*& buffer) { basecore::buf_free(std::exchange(buffer, nullptr)); }

void clear_pick_flag(PWS& task) {
  if (task.pick_list) task.pick_list->pick_flags &= ~pick_list_set_up;
}

// `size` counts the closing zero and must be at least 1, because `size - 1` is unsigned. With a
// size of 512, a text of 600 characters keeps its first 511.
void copy_text(char* to, size_t size, std::string_view text) {
  const size_t kept = std::min(text.size(), size - 1);
  std::memcpy(to, text.data(), kept);
  to[kept] = 0;
}

}  // namespace

void* block_of(PWS& task, size_t slot) { return task.lib_slots[slot]; }

void free_document(document_state& state) {
  free_buffer(state.tx_record);
  free_buffer(state.loaded_record);
}

void clear_document(PWS& task, void* block, const document_module& module) {
  if (!block) return;
  document_state& state = module.state(block);
  if (!has_flag(task, keep_search)) {
    search::search_clear(state.search_state);
    clear_pick_flag(task);
  }
  clear_flag(task, keep_search);
  free_document(state);
  state.loaded_address = 0;
  if (PWS* opener = task.pws_parent.load(); opener && module.clear_opener_prompt) {
    opener->opener_prompt.prompt = 0;
  }
  // Comes last, so that the module resets its screen with the buffers freed and `loaded_address`
  // already 0, the state of a new document.
  module.reset(task, task.dataset);
}

void file_and_keep(PWS& task, void* block, const document_module& module) {
  if (!block) return;
  document_state& state = module.state(block);
  state.file_mode = 1;
  if (task.last_key == key_copy && error::msg_ask(copy_question_flags, module.copy_question,
                                                  copy_question_row, copy_question_column)) {
    state.copy_mode = 1;
  }
  // `file` takes no arguments, so the file and copy modes are put into the state before it is
  // called.
  module.file();
}

void quit_document(PWS& task, void* block, const document_module& module) {
  saved_handover kept{};
  if (block) {
    document_state& state = module.state(block);
    // Remembered because the flag is cleared while the question is open. It is set again only when
    // the quit goes ahead; after a refusal it stays cleared.
    const bool had_quit_kept = has_flag(task, quit_kept);
    set_flag(task, quit_asking);
    clear_flag(task, quit_kept);
    clear_flag(task, quit_cleared);
    keyentry::flush_keys();
    // The question is asked only when there is something to lose. A refusal returns before
    // anything is freed and sets the run state back to running, so the clerk goes on with the
    // document intact.
    if ((state.change_mode || state.dirty_flag) &&
        !error::msg_ask(abandon_question_flags, abandon_question, 0, 0)) {
      gbl().run_state = run_state_running;
      clear_flag(task, quit_asking);
      return;
    }
    clear_flag(task, quit_asking);
    if (had_quit_kept) set_flag(task, quit_kept);
    free_document(state);
    free_buffer(state.temp_record);
    // The search block has a record pointer of its own, cleared here so that it holds none once
    // the prepared key texts are freed.
    state.search_state.temp_record = nullptr;
    give_back_defaults(state.defaults);
    if (module.closing) module.closing(task, block);
    record::WarnPWSLockSet();
    task.handover_text[0] = task.handover_text2[0] = 0;
    if (char* text = journal::tx_text_buffer()) text[0] = 0;
    // Taken out of the state now and written to the task at the end. Without a block `kept` stays
    // zeroed, and the task's texts are simply emptied.
    kept = std::exchange(state.handover, saved_handover{});
  }
  set_flag(task, close_screen);
  if (PWS* opener = task.pws_parent.load()) opener->opener_prompt = {0, 0};
  // The first text alone decides: when it is empty, the second text and the flag are not handed
  // back either.
  if (kept.text[0]) {
    std::memcpy(task.handover_text, kept.text, sizeof task.handover_text);
    std::memcpy(task.handover_text2, kept.text2, sizeof task.handover_text2);
    task.handover_flag = kept.flag;
  } else {
    task.handover_text[0] = task.handover_text2[0] = 0;
  }
}

void note_change(PWS& task, void* block, const document_module& module) {
  if (!block) return;
  if (task.last_key >= first_passing_key && task.last_key <= last_passing_key) return;
  document_state& state = module.state(block);
  state.dirty_flag = 1;
  // A new document has no stored record to lock, and one already in change mode has been reloaded
  // before; both need only the dirty flag.
  if (!state.loaded_address || state.change_mode) return;

  // The reload below writes the stored values over the screen, so the clerk's edit is first
  // copied: its text, its number and the links that go with it.
  kept_change kept{};
  kept.prompt = task.cur_prompt;
  kept.line = task.cur_line;
  copy_text(kept.text, kept_text_limit + 1, field::fld_text(0, kept.prompt, kept.line));
  const std::string whole =
      module.keep_whole_prompt ? field::fld_text(0, kept.prompt, 0) : std::string();
  kept.number = field::fld_num(0, kept.prompt, kept.line);
  if (module.links_of_change) module.links_of_change(task, block, kept);
  // Links lie in the prompts after the group's first: with `group_prompt` 20 and `group_size` 5,
  // prompts 21 to 25 are kept. The size must not exceed the 5 places of `links`.
  for (int i = 0; kept.group_prompt && i < kept.group_size; ++i) {
    kept.links[i] = field::fld_num(0, kept.group_prompt + 1 + i, kept.group_line);
  }

  // Must be set before the load, which reads the record under its lock in this mode. The load may
  // turn it off again, and that is tested after the edit is put back.
  state.change_mode = 1;
  free_buffer(state.loaded_record);
  module.load(task, task.dataset);  // under the record lock now

  task.cur_prompt = kept.prompt;
  task.cur_line = kept.line;
  if (module.keep_whole_prompt) {
    field::fld_put(0, kept.prompt, 0, whole);
  } else {
    field::fld_put(0, kept.prompt, kept.line, kept.text);
  }
  field::fld_put_num(0, kept.prompt, kept.line, kept.number);
  for (int i = 0; kept.group_prompt && i < kept.group_size; ++i) {
    field::fld_put_num(0, kept.group_prompt + 1 + i, kept.group_line, kept.links[i]);
  }
  if (!state.change_mode) {
    // Another station holds the document and has been named: show it again as it is stored.
    free_buffer(state.loaded_record);
    module.load(task, task.dataset);
  }
}

// Without `restart` the walk goes on from the cursor's key, and the interrupt is not armed anew. A
// null result at the end of the index leaves `cursor.address` 0, while an interrupt leaves the
// address of the entry just reached. Refused candidates are freed before the next step.
buf_block* step_documents(int db, index_handle index, int file, document_cursor& cursor,
                          bool restart, bool (*accepts)(buf_block* candidate, int db)) {
  if (restart) {
    cursor.key.fill(0);
    keyentry::interrupt_arm();
  }
  if (!index) return nullptr;
  while (true) {
    cursor.address = record::ixstep(db, index, cursor.key, 1);
    if (!cursor.address) return nullptr;
    if (keyentry::interrupt_requested()) return nullptr;
    buf_block* const candidate = record::rcredf(db, cursor.address, file);
    if (candidate && (!accepts || accepts(candidate, db))) return candidate;
    basecore::buf_free(candidate);
  }
}

std::string counter_number(PWS& task, const document_module& module) {
  return docnumber::next_doc_number(task.dataset, module.counter_file, module.counter_code, 0,
                                    gbl().station_text.get());
}

std::string refresh_number(PWS& task, document_state& state, const document_module& module,
                           uint16_t number_prompt, std::string_view shown, uint32_t now_seconds) {
  if (state.loaded_address || state.typed_new_number || task.cur_prompt == number_prompt) return {};
  // The clock can fall below the last check, as from 86390 to 5 at midnight. The unsigned
  // difference would then wrap and count as time elapsed; moving the mark makes the wait start
  // again.
  if (now_seconds < state.last_number_check) state.last_number_check = now_seconds;
  if (now_seconds - state.last_number_check < refresh_seconds) return {};
  // Marked before the counter is asked, so an empty or unchanged number also waits: after a check
  // at 100, a call at 102 gives nothing and one at 103 asks again.
  state.last_number_check = now_seconds;
  std::string number = counter_number(task, module);
  return number.empty() || number == shown ? std::string() : number;
}

bool take_handover(PWS& task, document_state& document, std::string_view file_name) {
  // Emptied first, so that a refused hand-over leaves no earlier text for `quit_document` to give
  // back.
  document.handover.text[0] = 0;
  PWS* const opener = task.pws_parent.load();
  document.loaded_address = opener ? opener->handover_record : 0;
  const bool taken =
      document.loaded_address && acctutil::dma_in_file(document.loaded_address, file_name);
  if (taken) {
    std::memcpy(document.handover.text, opener->handover_text, sizeof document.handover.text);
    std::memcpy(document.handover.text2, opener->handover_text2, sizeof document.handover.text2);
    document.handover.flag = opener->handover_flag;
    document.change_mode = 0;
    clear_flag(task, data_changed);
  } else {
    document.loaded_address = 0;
  }
  if (opener) opener->handover_record = 0;
  return taken;
}

}  // namespace sales
