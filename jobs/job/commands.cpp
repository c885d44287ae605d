// The record commands of the job screen: stepping through the jobs by the search keys and listing
// them (`next`, `previous`, `group`), `setkey`, `clear`, `view`, `savescreen`, `savefile`,
// deleting a job tree (`delet`) and leaving the screen (`quit`).
#include <cstring>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/job_records.h"
#include "common/prompt_item.h"
#include "common/record_layout.h"
#include "common/task_flags.h"
#include "jobs/job/commands.h"
#include "jobs/job/job.h"
#include "jobs/job/job_tree.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/key_compare.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/indexes.h"
#include "record/library.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/defaults_cache.h"
#include "sales/document_browse.h"
#include "sales/document_flags.h"
#include "sales/file_key.h"
#include "sales/hand_back.h"
#include "sales/link_list.h"
#include "sales/search_keys.h"
#include "screen/prompt/prompt_api.h"

namespace jobs {
namespace {

namespace jr = job_record;

constexpr uint32_t abandon_flags = 0x100400;
constexpr uint32_t quit_question_flags = 0x400;
constexpr uint32_t delete_question_flags = 0x100400;
constexpr uint32_t copy_question_flags = 0x100420;
constexpr uint32_t in_use_flags = 0x800;
constexpr int question_row = 10, question_column = 20;
constexpr char abandon_question[] = "Abandon your changes";
constexpr size_t row_description_limit = 199;
constexpr int removal_log_mode = 2;
constexpr uint32_t remove_right = 0x10;
constexpr uint32_t start_mark = 0x20;  // of `flag_word_1`, set by the start

constexpr std::string_view tick = "{{v4,b=checkmark,w.16,d.08}}";

// The order must match the four texts that `group_row` returns.
constexpr sales::pick_column job_columns[] = {
    {"Number", 90, 18},
    {"Class", 40, 34},
    {"Sub", 40, 34},
    {"Description", 300, 18},
};

// Handed to the browse as an untyped pointer and cast back in `accepts_job` and `job_row`. It
// lives on the stack of `browse_jobs`, so it serves only while that browse runs.
struct browse_context {
  work_block* block;
  int db;
};

bool accepts_job(void* raw, buf_block* job) {
  const browse_context& context = *static_cast<browse_context*>(raw);
  return job_passes(*context.block, context.db, job);
}

std::vector<std::string> job_row(void* raw, buf_block* job) {
  const browse_context& context = *static_cast<browse_context*>(raw);
  return group_row(context.db, job);
}

// The key of the job's entry in the number index, so that a step goes on from it.
index_key key_of_job(index_handle index, std::string_view number, dma address) {
  // The key starts as zeros, so without an address the part behind the number stays zero and names
  // no particular job.
  index_key key{};
  const auto segment = descriptor_of(index).key_segments()[0];
  text::put_key_text(key.data(), segment, number);
  if (address != 0) {
    const int64_t link = static_cast<int64_t>(address);
    // The address lies directly behind the number segment and tells apart jobs that share a
    // number. It is copied bytewise because that offset need not be aligned for a 64-bit value.
    std::memcpy(key.data() + segment.length, &link, sizeof link);
  }
  return key;
}

bool is_class(buf_block* job) {
  return (field::fld_num(job, jr::flags.field, jr::flags.width) & jr::flag::job_class) != 0;
}

// The size is deduced from the array, so the limit cannot differ from the buffer.
template <size_t size>
void copy_into(char (&out)[size], std::string_view text) {
  text::copy_text(out, size, text);
}

// The screen after the last job or a deletion: a new job, the title as it was at the start.
void new_job(PWS& task, work_block& block) {
  put_text(block, title, block.title_text);
  block.loaded_address = 0;
  // The pointer is nulled before the buffer is freed, so the block does not keep a pointer to
  // freed memory while `reset_job` runs.
  basecore::buf_free(std::exchange(block.loaded_record, nullptr));
  reset_job(task, task.dataset);
}

// Shows the stored job only read again, after a question declined with the job locked for it.
void show_unlocked(PWS& task, work_block& block) {
  // `editing` must be 0 before `load_job`: `delet` sets it to 1 to have the same call take the
  // lock.
  block.editing = 0;
  block.unsaved = 0;
  basecore::buf_free(std::exchange(block.loaded_record, nullptr));
  load_job(task, block);
}

// The state shared by one run of `delete_tree`: `seen` ends loops and repeated links, and
// `passed_over` gathers the numbers of jobs that could not be had, for messages afterwards.
struct deletion {
  int db;
  int file;
  dma top;
  std::unordered_set<dma> seen;
  std::vector<std::string> passed_over;
};

bool delete_tree(deletion& d, dma address);

}  // namespace

std::vector<std::string> group_row(int db, buf_block* job) {
  const dma master = field::fld_num(job, jr::master_link, 1);
  std::string description = field::fld_text(job, jr::title, 1) + ", " +
                            field::fld_text(job, jr::description, 1) + ", ";
  if (master != 0) {
    // Each master adds one name: the number of the class it was made from, or its own title when
    // it has no class or the class cannot be read. A job "Roof", "North side" under a master
    // titled "House" gives "Roof, North side, House, " before the trailing comma is cut.
    walk_job_tree(db, master, tree_direction::masters, [&](dma, buf_block* up) {
      const dma made_from = field::fld_num(up, jr::class_link, 1);
      const unique_buf class_record(made_from ? record::rcred(db, made_from) : nullptr);
      description += class_record ? field::fld_text(class_record.get(), jr::number, 1)
                                  : field::fld_text(up, jr::title, 1);
      description += ", ";
      return true;
    });
  }
  trim_trailing_comma(description, 2);
  if (description.size() > row_description_limit) description.resize(row_description_limit);
  // The third text is ticked when the job has a master, that is, when it is a sub-job itself.
  return {field::fld_text(job, jr::number, 1), is_class(job) ? std::string(tick) : std::string(),
          master != 0 ? std::string(tick) : std::string(), description};
}

void browse_jobs(PWS& task, work_block& block, char direction) {
  if (block.editing || block.unsaved) {
    // Declining leaves the job, its changes and its lock as they were, since nothing has been
    // given up yet.
    if (!error::msg_ask(abandon_flags, abandon_question, 0, 0)) return;
    block.editing = 0;
    block.unsaved = 0;
  }
  show_mode(block, "Searching...");
  // The job shown, with its lock when it was open for change, is given up once, here.
  const dma shown = block.loaded_record ? block.loaded_address : 0;
  // Number and address are copied out before the record is freed, because the start key is built
  // from them below.
  const std::string shown_number =
      block.loaded_record ? field::fld_text(block.loaded_record, jr::number, 1) : std::string();
  basecore::buf_free(std::exchange(block.loaded_record, nullptr));

  const int db = task.dataset;
  const index_handle index = job_index(db);
  index_key key{};
  // `group` keeps the zero key and so does not depend on the job shown. A step goes on from that
  // job or, with none shown, from the number the last step left in `search_key`.
  if (index && direction != 'G') {
    if (shown != 0) {
      key = key_of_job(index, shown_number, shown);
    } else if (block.search_key[0] != 0) {
      key = key_of_job(index, block.search_key, 0);
    }
  }
  browse_context context{&block, db};
  const sales::browse_rules rules{db,      index,   job_file(db), jr::number_key_limit,
                                  nullptr, accepts_job, job_row, job_columns,
                                  &context};
  const sales::browse_result result = sales::browse_documents(task, direction, key, rules);
  if (result.outcome == sales::browse_outcome::found ||
      result.outcome == sales::browse_outcome::chosen) {
    block.loaded_address = static_cast<dma>(result.address);
    // With `editing` at 0 the job found is loaded for viewing, without a lock.
    block.editing = 0;
    clear_flag(task, data_changed);
    load_job(task, block);
    if (result.outcome == sales::browse_outcome::chosen) {
      // A choice from the list leaves no step position behind; only a step stores its number, read
      // from the screen after the load has filled it.
      std::memset(block.search_key, 0, sizeof block.search_key);
    } else {
      copy_into(block.search_key, text_at(block, nu));
    }
    return;
  }
  // Any outcome other than a job found or chosen ends here; only 'P' gets the message about the
  // beginning.
  error::msg_show(refusal, direction == 'P' ? "At beginning of file - no more matches"
                                            : "At end of file - no more matches");
  new_job(task, block);
  std::memset(block.search_key, 0, sizeof block.search_key);
}

bool job_has_activity(int db, dma job, buf_block* record) {
  bool found = false;
  walk_job_tree(db, job, record, tree_direction::subjobs, [&](dma, buf_block* each) {
    for (const int list : {jr::labor_links, jr::allocation_links, jr::purchase_links,
                           jr::po_links, jr::invoice_links}) {
      for (int n = 1; n <= field::fld_count_num(each, list); ++n) {
        // Empty entries in a list hold 0 and do not count as activity.
        if (field::fld_num(each, list, n) != 0) found = true;
      }
    }
    // Returning false ends the walk, so jobs after the first one with activity are not read.
    return !found;
  });
  return found;
}

namespace {

// Takes a deleted job off its master's list of sub-jobs, under the master's lock. False when the
// master is there but cannot be had.
bool remove_from_master(int db, dma job, buf_block* stored) {
  const dma master = field::fld_num(stored, jr::master_link, 1);
  if (master == 0) return true;
  unique_buf held(record::rcredl(db, master));
  // The lock failed, so a plain read tells why: no record means the master is gone and nothing
  // needs changing, while a readable one is held elsewhere and the deletion must stop.
  if (!held) return unique_buf(record::rcred(db, master)) == nullptr;
  // If the master does not list the job, it is freed unwritten.
  if (sales::remove_links(held.get(), jr::subjob_links, job) == 0) return true;
  return record::rcwrtd(db, held.release()) != 0;
}

// The sub-jobs of a job deleted alone stay, with no master.
bool release_subjobs(int db, dma job, buf_block* stored) {
  const int count = field::fld_count_num(stored, jr::subjob_links);
  for (int n = 1; n <= count; ++n) {
    const dma sub = field::fld_num(stored, jr::subjob_links, n);
    // Empty entries and a link from the job to itself are skipped; the job's own record is deleted
    // by the caller.
    if (sub == 0 || sub == job) continue;
    buf_block* locked = nullptr;
    if (record::TestLock(db, static_cast<int64_t>(sub), record::test_lock::keep, nullptr,
                         &locked) ||
        !locked) {
      // A refused test may still have handed over a buffer, so it is freed here before going on.
      basecore::buf_free(locked);
      continue;
    }
    unique_buf held(locked);
    // The link is checked again under the lock: a sub-job that has since been given another master
    // keeps it.
    if (static_cast<dma>(field::fld_num(held.get(), jr::master_link, 1)) != job) continue;
    field::fld_put_num(held.get(), jr::master_link, 1, 0);
    // A failed write stops the loop, and the false result makes `delet` abort the delayed write.
    if (record::rcwrtd(db, held.release()) == 0) return false;
  }
  return true;
}

bool delete_tree(deletion& d, dma address) {
  // A job counts as seen before its sub-jobs are visited. If 1 lists 2 and 3, and 2 lists 1 again,
  // the second visit to 1 returns at once; 2 and 3 are deleted first, then 1.
  if (address == 0 || !d.seen.insert(address).second) return true;
  buf_block* locked = nullptr;
  // The tests run in this order because the file number can be read only from a buffer that is
  // there.
  if (record::TestLock(d.db, static_cast<int64_t>(address), record::test_lock::keep, nullptr,
                       &locked) ||
      !locked || file_number_of(locked) != d.file) {
    if (locked) d.passed_over.push_back(field::fld_text(locked, jr::number, 1));
    basecore::buf_free(locked);
    return true;  // a job that cannot be had is passed over with its branch
  }
  unique_buf job(locked);
  const int count = field::fld_count_num(job.get(), jr::subjob_links);
  for (int n = 1; n <= count; ++n) {
    // Sub-jobs go first, while this job's list of them is still in memory; a failure below ends
    // the whole run.
    if (!delete_tree(d, field::fld_num(job.get(), jr::subjob_links, n))) return false;
  }
  if (is_class(job.get())) {
    // A class outlives the tree; it no longer names a master that is gone.
    if (field::fld_num(job.get(), jr::master_link, 1) == 0) return true;
    field::fld_put_num(job.get(), jr::master_link, 1, 0);
    return record::rcwrtd(d.db, job.release()) != 0;
  }
  // Releasing hands the buffer to `rcdel`, which frees the record it deletes.
  return record::rcdel(d.db, job.release());
}

}  // namespace

bool delete_subjobs(int db, dma job) {
  // `seen` starts empty, so `job` itself is deleted too. No delayed write is started here; a
  // caller that needs all or nothing has to open one around the call.
  deletion d{db, job_file(db), job, {}, {}};
  return delete_tree(d, job);
}

void next() {
  PWS* const task = find_pws();
  if (work_block* const block = task ? block_of(*task) : nullptr) browse_jobs(*task, *block, 'N');
}
void previous() {
  PWS* const task = find_pws();
  if (work_block* const block = task ? block_of(*task) : nullptr) browse_jobs(*task, *block, 'P');
}
void group() {
  PWS* const task = find_pws();
  if (work_block* const block = task ? block_of(*task) : nullptr) browse_jobs(*task, *block, 'G');
}

void clear() {
  const auto [task, block] = context();
  if (!block) return;
  sales::clear_search(*task, block->search_state);
  basecore::buf_free(std::exchange(block->loaded_record, nullptr));
  block->loaded_address = 0;
  reset_job(*task, task->dataset);
}

void view() {
  PWS* const task = find_pws();
  if (work_block* const block = task ? block_of(*task) : nullptr) {
    search::search_view(block->search_state);
  }
}

void savescreen() {
  const auto [task, block] = context();
  // Cuts the screen loose from its stored job while the other texts stay: with no address and an
  // empty number it stands as a job to be added. Nothing is written here.
  if (!block || block->loaded_address == 0) return;
  basecore::buf_free(std::exchange(block->loaded_record, nullptr));
  block->loaded_address = 0;
  block->editing = 0;
  put_text(*block, nu, "");
  show_mode(*block, "Add:");
}

void savefile() {
  const auto [task, block] = context();
  if (!block) return;
  block->save_and_stay = 1;
  // The question is asked only for the copy key; a no still files the job, just without the copy.
  if (task->last_key == sales::key_copy &&
      error::msg_ask(copy_question_flags, "Copy this record", question_row, question_column)) {
    block->copy_after_filing = 1;
  }
  file_job(*task, *block, true);
}

void delet() {
  PWS* const found = find_pws();
  work_block* const block_found = found ? block_of(*found) : nullptr;
  if (!block_found) return;
  PWS& task = *found;
  work_block& block = *block_found;
  {
    const flag_scope rights(task, sales::rights_query);
    if (!userprefs::user_right(rights_group, rights_program, remove_right)) return;
  }
  if (block.loaded_address == 0) return;
  const int db = task.dataset;
  const uint32_t was_editing = block.editing;
  const uint32_t was_unsaved = block.unsaved;
  block.deleting = 1;
  // Used for each way of declining. A lock taken only for this deletion is given up by reloading
  // the job; one held before stays. The flags are restored after `show_unlocked` because that
  // clears them.
  const auto keep_job = [&] {
    if (!was_editing && block.editing) show_unlocked(task, block);
    block.editing = was_editing;
    block.unsaved = was_unsaved;
    put_text(block, mode_label, was_editing ? "Change:" : "Select:");
    block.deleting = 0;
  };
  if (!block.editing) {
    // The job is deleted under its lock: the change test takes it, or tells who holds it.
    const uint16_t kept_prompt = task.cur_prompt;
    // `load_job` reads with the lock when `editing` is set and clears it again when the lock is
    // refused, which the test below relies on. The prompt is put back because the load may move
    // it.
    block.editing = 1;
    load_job(task, block);
    task.cur_prompt = kept_prompt;
    if (!block.editing) {
      block.unsaved = was_unsaved;
      block.deleting = 0;
      // After a refused lock the job is read again for viewing if the attempt left no record.
      if (!block.loaded_record) load_job(task, block);
      return;
    }
  }
  buf_block* const stored = block.loaded_record;
  if (!stored) return keep_job();
  // Activity only changes the wording of the question; the clerk can still go on.
  const bool activity = job_has_activity(db, block.loaded_address, stored);
  if (!error::msg_ask(delete_question_flags,
                      activity ? "This job has activity and should not be deleted! Delete anyway"
                               : "Delete this record",
                      question_row, question_column)) {
    return keep_job();
  }
  bool with_subjobs = false;
  if (field::fld_count_num(stored, jr::subjob_links) > 0) {
    // Yes deletes the sub-jobs as well. No leads to a second question, where yes deletes this job
    // alone and no keeps everything.
    if (error::msg_ask(delete_question_flags, "This job has sub-jobs. Delete all sub-jobs too",
                       question_row, question_column)) {
      with_subjobs = true;
    } else if (!error::msg_ask(delete_question_flags, "Continue deleting the job", question_row,
                               question_column)) {
      return keep_job();
    }
  }

  show_mode(block, "Deleting...");
  // The copy is taken before any step that may change the record, so that a failure can put the
  // job's contents back on the screen's buffer.
  const unique_buf image(record::rctmp());
  if (image) record::rccpy(stored, image.get());
  record::start_delayed_write();
  std::string reason;
  bool done = false;
  {
    sales::file_key key(db, job_file(db));
    // The job counts as seen from the start, so a sub-job that links back to it cannot delete it
    // inside `delete_tree`; its own record goes last, through `stored`.
    deletion d{db, job_file(db), block.loaded_address, {block.loaded_address}, {}};
    // The first step that fails sets the reason and skips the rest. The file key comes before the
    // log entry and the first write.
    if (!image) {
      reason = "no copy of it could be made";
    } else if (!key.take()) {
      reason = "the job file is held by another filing";
    } else if (!acctutil::log_change(stored, nullptr, jr::file_name, removal_log_mode)) {
      reason = "the change log could not be written";
    } else if (!remove_from_master(db, block.loaded_address, stored)) {
      reason = "its master job could not be changed";
    } else {
      bool subjobs_done = true;
      if (with_subjobs) {
        const int count = field::fld_count_num(stored, jr::subjob_links);
        for (int n = 1; n <= count && subjobs_done; ++n) {
          // The loop ends at the first sub-job that fails; one passed over as in use returns true
          // and does not end it.
          subjobs_done = delete_tree(d, field::fld_num(stored, jr::subjob_links, n));
        }
      } else {
        subjobs_done = release_subjobs(db, block.loaded_address, stored);
      }
      if (!subjobs_done) {
        reason = "a sub-job could not be changed";
      } else if (!record::rcdel(db, stored)) {
        reason = "its record could not be deleted";
      } else {
        block.loaded_record = nullptr;  // the deletion freed it
        done = true;
      }
    }
    // Only `delete_tree` fills this list, so it is empty when the job is deleted alone.
    for (const std::string& number : d.passed_over) {
      error::msg_show(in_use_flags, "Job " + number + " was not deleted: it is in use");
    }
  }
  if (!done) record::abort_delayed_write();
  // The end is called after an abort too. If it fails after all steps succeeded, the outcome still
  // turns into a failure.
  if (!record::end_delayed_write() && done) {
    done = false;
    reason = "its writes were given up";
  }
  if (!done) {
    // When `rcdel` has already freed the record, `loaded_record` is null and there is nothing to
    // copy back into.
    if (block.loaded_record && image) record::rccpy(image.get(), block.loaded_record);
    put_text(block, mode_label, block.editing ? "Change:" : "Select:");
    block.deleting = 0;
    error::msg_show(refusal, "Job not deleted: " + reason + ". Nothing was changed.");
    return;
  }
  block.editing = 0;
  block.unsaved = 0;
  new_job(task, block);
  cursor_to(task, prompt_of(block, nu), 1);
  // `deleting` stays set until the new job and the cursor are in place.
  block.deleting = 0;
}

void quit() {
  PWS* const task = find_pws();
  if (!task) return;
  work_block* const block = block_of(*task);
  if (block) {
    const bool was_pending = has_flag(*task, end_screen_now);
    // A pending end of the screen is held back while the question is open. Declining leaves it
    // cleared and the screen running; otherwise it is set again below.
    clear_flag(*task, end_screen_now);
    if ((block->editing || block->unsaved) &&
        !error::msg_ask(quit_question_flags, abandon_question, 0, 0)) {
      gbl().run_state = run_state_running;
      return;
    }
    if (was_pending) set_flag(*task, end_screen_now);
    basecore::buf_free(std::exchange(block->loaded_record, nullptr));
    basecore::buf_free(std::exchange(block->temp_record, nullptr));
    // The search state points to the same temporary record, which was just freed, so its pointer
    // is nulled and not freed a second time.
    block->search_state.temp_record = nullptr;
    sales::give_back_defaults(block->job_defaults);
    record::WarnPWSLockSet();
    task->flag_word_1.clear(start_mark);
  }
  if (block) {
    sales::end_for_opener(*task, block->saved_handover_text, block->saved_handover_text2,
                          block->saved_handover_flag);
  } else {
    // Without a block there are no saved handover values, so the opener gets empty ones.
    sales::end_for_opener(*task, nullptr, nullptr, 0);
  }
}

}  // namespace jobs
