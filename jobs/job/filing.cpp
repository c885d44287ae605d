// Filing the job on the screen: the rights and checks, then one group of writes under the job
// file's filing key: the job itself, its master's sub-job list, its sub-jobs' master and owner,
// the jobs made from the classes among its sub-jobs, the change log and the counter. A failure
// anywhere inside gives the group up: every record, the screen and the work block are as before,
// and the clerk is told why.
#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_set>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/job_records.h"
#include "common/task_flags.h"
#include "jobs/job/filing.h"
#include "jobs/job/job.h"
#include "jobs/job/job_tree.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/object_table.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/library.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/document_number.h"
#include "sales/file_key.h"
#include "sales/hand_back.h"
#include "sales/link_list.h"
#include "sales/record_image.h"
#include "screen/paint/display.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_api.h"

namespace jobs {
namespace {

namespace jr = job_record;

constexpr uint32_t number_used_flags = 0x400;
constexpr uint32_t refile_question_flags = 0xC20;
constexpr int16_t number_handed_over = 4;
constexpr size_t handover_limit = sizeof PWS::handover_text - 1;
constexpr std::string_view not_filed = "Job not filed: ";
constexpr std::string_view nothing_changed = ". Nothing was changed.";

// What a failed filing puts back.
struct filing_snapshot {
  unique_buf screen;  // the screen's data record
  unique_buf stored;  // the stored job's image as loaded, for a refile
  dma loaded_address;
  uint32_t editing, unsaved, refiling;
  char handover_text[sizeof PWS::handover_text];
  int16_t handover_flag;
  uint16_t cur_prompt, cur_line;
};

// The job file's filing key, given back on every way out.
struct job_file_key : sales::file_key {
  explicit job_file_key(int db) : file_key(db, job_file(db)) {}
};

uint16_t day_of(std::string_view text) {
  const std::string trimmed(text::text_trim(text));
  return trimmed.empty() ? 0 : text::text_to_date(trimmed);
}

bool has_code(std::string_view codes, char code) { return codes.find(code) != std::string::npos; }

uint16_t refuse_box(PWS& task, uint16_t prompt, int line, std::string_view message) {
  cursor_to(task, prompt, line);
  error::msg_box(box_refusal, message, 0, 0);
  return 1;
}

void restore(PWS& task, work_block& block, filing_snapshot& kept, std::string_view reason) {
  record::abort_delayed_write();
  record::end_delayed_write();
  if (kept.stored && block.loaded_record) {
    // The stored job is on the screen again, open for change as it was, and still locked.
    record::rccpy(kept.stored.get(), block.loaded_record);
  } else {
    basecore::buf_free(std::exchange(block.loaded_record, nullptr));
  }
  block.loaded_address = kept.loaded_address;
  block.editing = kept.editing;
  block.unsaved = kept.unsaved;
  block.refiling = kept.refiling;
  std::memcpy(task.handover_text, kept.handover_text, sizeof task.handover_text);
  task.handover_flag = kept.handover_flag;
  if (kept.screen) record::rccpy(kept.screen.get(), field::screen_data);
  task.cur_prompt = kept.cur_prompt;
  task.cur_line = kept.cur_line;
  screen::redisplay();
  error::msg_show(refusal, std::string(not_filed) + std::string(reason) + std::string(nothing_changed));
}

// The links of a section's lines, from line 1 to the first line without one, each once.
std::vector<dma> line_links(const work_block& block, slot s) {
  std::vector<dma> links;
  if (!has_prompt(block, s)) return links;
  for (int line = 1;; ++line) {
    const dma link = field::fld_num(0, prompt_of(block, s), line);
    if (link == 0) break;
    if (std::ranges::find(links, link) == links.end()) links.push_back(link);
  }
  return links;
}

void put_list(buf_block* record, int field, const std::vector<dma>& links) {
  field::fld_del_num(record, field, 0);
  int n = 0;
  for (const dma link : links) field::fld_put_num(record, field, ++n, static_cast<int64_t>(link));
}

std::vector<dma> list_of(buf_block* record, int field) {
  std::vector<dma> links;
  if (!record) return links;
  const int count = field::fld_count_num(record, field);
  for (int n = 1; n <= count; ++n) {
    const dma link = field::fld_num(record, field, n);
    if (link != 0 && std::ranges::find(links, link) == links.end()) links.push_back(link);
  }
  return links;
}

void put_header(buf_block* record, jr::header_value value, int64_t number) {
  if (number != 0) field::fld_put_num(record, value.field, value.width, number);
}

int64_t integer_of(const work_block& block, slot s) {
  return basecore::text_to_int64(text::text_trim(text_at(block, s)));
}

// What a job made from a class takes from the job it is made under.
struct master_of_class {
  dma address;
  std::string number;
  dma owner;
  std::array<uint16_t, 3> dates;  // BD, SD, CD
};

constexpr std::array<jr::header_value, 3> class_dates{jr::bd_date, jr::sd_date, jr::cd_date};
constexpr std::array<int, 5> activity_lists{jr::labor_links, jr::allocation_links,
                                            jr::purchase_links, jr::po_links, jr::invoice_links};

bool is_class(buf_block* record) {
  return (field::fld_num(record, jr::flags.field, jr::flags.width) & jr::flag::job_class) != 0;
}

dma instantiate(PWS& task, int db, buf_block* class_record, dma class_address,
                const master_of_class& master, std::unordered_set<dma>& seen,
                std::string& reason) {
  std::string number = master.number + "-1";
  while (find_job(db, number) != 0) {
    if (!acctutil::next_number(number)) return reason = "no free number for a job of its class", 0;
  }
  const unique_buf made(record::rcalc(db, job_file(db)));
  if (!made) return reason = "no record could be made for a job of its class", 0;
  record::rccpy(class_record, made.get());
  field::fld_put(made.get(), jr::number, 1, number);
  field::fld_put_num(made.get(), jr::class_link, 1, static_cast<int64_t>(class_address));
  field::fld_put_num(made.get(), jr::owner_link, 1, static_cast<int64_t>(master.owner));
  for (size_t n = 0; n < class_dates.size(); ++n) put_header(made.get(), class_dates[n], master.dates[n]);
  field::fld_put_num(made.get(), jr::flags.field, jr::flags.width, 0);
  field::fld_put_num(made.get(), jr::master_link, 1, static_cast<int64_t>(master.address));
  // A class carries no activity of its own; a copy starts with none.
  for (const int list : activity_lists) field::fld_del_num(made.get(), list, 0);
  set_flag(task, lock_new_record);
  const dma address = record::rcwrt(db, made.get());
  if (address == 0) return reason = "a job of its class could not be written", 0;

  const master_of_class below{address, number, master.owner, master.dates};
  std::vector<dma> subjobs;
  for (const dma link : list_of(made.get(), jr::subjob_links)) {
    if (!seen.insert(link).second) continue;  // a stored cycle of classes
    const unique_buf sub(record::rcred(db, link));
    // Only classes are copied beneath; a job listed under a class keeps its own master.
    if (!sub || !is_class(sub.get())) continue;
    const dma copy = instantiate(task, db, sub.get(), link, below, seen, reason);
    if (copy == 0) return 0;
    subjobs.push_back(copy);
  }
  put_list(made.get(), jr::subjob_links, subjobs);
  if (record::rcwrt(db, made.get()) == 0) return reason = "a job of its class could not be written", 0;
  return address;
}

}  // namespace

dma instantiate_class(PWS& task, int db, dma class_address, buf_block* class_record,
                      dma master_address, std::string_view master_number, dma owner,
                      const std::array<uint16_t, 3>& dates, std::string& reason) {
  std::unordered_set<dma> seen{class_address, master_address};
  return instantiate(task, db, class_record, class_address,
                     {master_address, std::string(master_number), owner, dates}, seen, reason);
}

uint16_t check_job(PWS& task, work_block& block, int db) {
  if (screen::ck_required() != 0) return 1;
  if (block.account_error) {
    return refuse_box(task, static_cast<uint16_t>(block.account_error_prompt), 1, "?Account error");
  }
  if (block.number_error || text::text_trim(text_at(block, nu)).empty()) {
    return refuse_box(task, prompt_of(block, nu), 1, "?Job number error");
  }
  if (block.name_error) {
    return refuse_box(task, static_cast<uint16_t>(block.name_error_prompt), 1, "?Name error");
  }
  if (has_code(text_at(block, fl), '5') && has_prompt(block, sj)) {
    for (int line = 1;; ++line) {
      const dma link = number_at(block, sj, line);
      if (link == 0) break;
      const unique_buf sub(record::rcred(db, link));
      if (sub && !is_class(sub.get())) {
        return refuse_box(task, prompt_of(block, sj), line,
                          "This is a class. All sub-jobs must also be classes.");
      }
    }
  }
  // A master among the job's own sub-jobs (at any depth) would make the tree a cycle.
  if (const dma master = number_at(block, mj); master != 0) {
    const bool cycle = master == block.loaded_address ||
                       (block.loaded_address != 0 && in_subtree(db, block.loaded_address, master)) ||
                       std::ranges::any_of(line_links(block, sj), [&](dma sub) {
                         return in_subtree(db, sub, master);
                       });
    if (cycle) {
      put_text(block, mj, "");
      put_number(block, mj, 0);
      put_text_after(block, mj, 1, "");
      cursor_to(task, prompt_of(block, mj), 1);
      error::msg_show(warning, "This job is one of our sub-jobs");
      return 1;
    }
  }
  return 0;
}

bool fill_job(PWS& task, work_block& block, int db, buf_block* previous, std::string& reason) {
  buf_block* const job = block.loaded_record;
  for (uint32_t n = 0; n < block.map_count; ++n) {
    if (block.map_prompts[n] == 0 || !has_prompt(block, field_map[n].prompt)) continue;
    const std::string whole = field::fld_text(0, block.map_prompts[n], 0);
    if (!whole.empty()) field::fld_put(job, static_cast<int>(block.map_fields[n]), 0, whole);
  }
  set_flag(task, lock_new_record);
  const dma address = record::rcwrt(db, job);
  if (address == 0) return reason = "its record could not be written", false;
  block.loaded_address = address;

  for (const auto& [s, field] : {std::pair{cl, jr::class_link}, std::pair{st, jr::st_link},
                                 std::pair{lo, jr::lo_link}, std::pair{ow, jr::owner_link},
                                 std::pair{ar, jr::ar_link}, std::pair{gc, jr::gc_link}}) {
    if (const int64_t link = number_at(block, s); link != 0) field::fld_put_num(job, field, 1, link);
  }
  const dma owner = static_cast<dma>(field::fld_num(job, jr::owner_link, 1));

  if (const dma master = number_at(block, mj); master != 0) {
    field::fld_put_num(job, jr::master_link, 1, static_cast<int64_t>(master));
    buf_block* const read = record::rcredl(db, master);
    if (!read) return reason = "its master job is in use", false;
    unique_buf held(read);
    if (sales::add_link_once(read, jr::subjob_links, address).changed &&
        record::rcwrtd(db, held.release()) == 0) {
      return reason = "its master job could not be written", false;
    }
  }

  // A refile that moved the job to another master, or dropped sub-jobs, takes the old links
  // back, so that every master lists exactly its sub-jobs.
  const dma old_master = previous ? field::fld_num(previous, jr::master_link, 1) : 0;
  if (old_master != 0 && old_master != static_cast<dma>(number_at(block, mj))) {
    buf_block* const read = record::rcredl(db, old_master);
    if (!read) return reason = "its former master job is in use", false;
    unique_buf held(read);
    if (sales::remove_links(read, jr::subjob_links, address) != 0 &&
        record::rcwrtd(db, held.release()) == 0) {
      return reason = "its former master job could not be written", false;
    }
  }
  std::vector<dma> subjobs = line_links(block, sj);
  for (const dma dropped : list_of(previous, jr::subjob_links)) {
    if (std::ranges::find(subjobs, dropped) != subjobs.end()) continue;
    buf_block* const read = record::rcredl(db, dropped);
    if (!read) continue;  // gone: nothing to take back
    unique_buf held(read);
    if (static_cast<dma>(field::fld_num(read, jr::master_link, 1)) != address) continue;
    field::fld_put_num(read, jr::master_link, 1, 0);
    if (record::rcwrtd(db, held.release()) == 0) return reason = "a former sub-job could not be written", false;
  }
  if (has_code(text_at(block, fl), '5')) {
    for (const slot s : {bd, sd, cd, pd}) put_text(block, s, "");
  } else {
    const std::array<uint16_t, 3> dates{day_of(text_at(block, bd)), day_of(text_at(block, sd)),
                                        day_of(text_at(block, cd))};
    const std::string number(text::text_trim(text_at(block, nu)));
    std::vector<dma> taken;
    for (const dma link : subjobs) {
      buf_block* const read = record::rcredl(db, link);
      if (!read) return reason = "a sub-job is in use", false;
      unique_buf held(read);
      if (is_class(read)) {
        const dma made = instantiate_class(task, db, link, read, address, number, owner, dates, reason);
        if (made == 0) return false;
        taken.push_back(made);
        continue;
      }
      const dma its_master = field::fld_num(read, jr::master_link, 1);
      if (its_master != 0 && its_master != address) {
        // Another job holds it already: one job has one master.
        error::msg_show(warning, "Job " + field::fld_text(read, jr::number, 1) +
                                     " is already a sub-job of another job");
        continue;
      }
      const bool changed = its_master != address ||
                           static_cast<dma>(field::fld_num(read, jr::owner_link, 1)) != owner;
      taken.push_back(link);
      if (!changed) continue;
      field::fld_put_num(read, jr::master_link, 1, static_cast<int64_t>(address));
      field::fld_put_num(read, jr::owner_link, 1, static_cast<int64_t>(owner));
      if (record::rcwrtd(db, held.release()) == 0) return reason = "a sub-job could not be written", false;
    }
    subjobs = std::move(taken);
  }
  put_list(job, jr::subjob_links, subjobs);

  if (has_prompt(block, in)) {
    for (int line = 1; field::fld_num_end(0, prompt_of(block, in), line).has_value(); ++line) {
      if (const int64_t item = number_at(block, in, line); item != 0) {
        field::fld_put_num(job, jr::estimate_items, line, item);
      }
    }
  }
  if (const int64_t link = number_at(block, gl); link != 0) field::fld_put_num(job, jr::wip_account, 1, link);
  if (const int64_t link = number_at(block, lg); link != 0) {
    field::fld_put_num(job, jr::wip_labor_account, 1, link);
  }

  put_header(job, jr::bd_date, day_of(text_at(block, bd)));
  put_header(job, jr::sd_date, day_of(text_at(block, sd)));
  put_header(job, jr::cd_date, day_of(text_at(block, cd)));
  put_header(job, jr::pd_date, day_of(text_at(block, pd)));
  put_header(job, jr::estimate_amount, integer_of(block, pe));
  put_header(job, jr::contract_amount, integer_of(block, pa));
  put_header(job, jr::iv_amount, integer_of(block, iv));
  field::fld_put_num(job, jr::flags.field, jr::flags.width,
                     acctutil::flags_from_text(text_at(block, fl)) & 0xFFFF);
  put_header(job, jr::ca_amount, integer_of(block, ca));
  put_header(job, jr::cost_total, integer_of(block, as));
  put_header(job, jr::billed_total, integer_of(block, ap));
  put_header(job, jr::re_amount, integer_of(block, re));
  put_header(job, jr::pc_value, text::text_to_long(text::text_trim(text_at(block, pc))));

  // The activity lists: the section's lines first, then what the stored job listed that the
  // screen does not show. The documents that charge the job keep these lists; a refile never
  // drops one of their entries.
  for (const auto& [s, field] : {std::pair{zw, jr::labor_links}, std::pair{gj, jr::allocation_links},
                                 std::pair{zk, jr::purchase_links}, std::pair{po, jr::po_links},
                                 std::pair{zb, jr::invoice_links}}) {
    std::vector<dma> links = line_links(block, s);
    for (const dma kept : list_of(previous, field)) {
      if (std::ranges::find(links, kept) == links.end()) links.push_back(kept);
    }
    if (!links.empty()) put_list(job, field, links);
  }

  for (const auto& [s, field] : {std::pair{sem, jr::schedule_employees},
                                 std::pair{seq, jr::schedule_equipment}}) {
    if (!has_prompt(block, s)) continue;
    for (int n = 1; field::fld_num_end(0, prompt_of(block, s), n).has_value(); ++n) {
      field::fld_put_num(job, field, n, number_at(block, s, n));
    }
  }

  if (number_at(block, gp) != 0) {
    field::fld_put_num(job, jr::centre_levels, 1, number_at(block, gp));
    for (uint16_t level = 1; level < jr::centre_level_count; ++level) {
      const int64_t link = number_after(block, gp, level);
      if (link == 0) break;
      field::fld_put_num(job, jr::centre_levels, level + 1, link);
    }
  }
  return true;
}

void file_job(PWS& task, work_block& block, bool ask_refile) {
  const int db = task.dataset;
  take_enlarged_comments(block);
  const bool stored = block.loaded_address != 0;
  const bool changing = stored && block.editing;
  if (changing && !block.loaded_record) {
    block.loaded_record = record::rcredl(db, block.loaded_address);
    if (!block.loaded_record) {
      error::msg_show(refusal, "This job is in use at another station; it was not filed.");
      return;
    }
  }
  if (!userprefs::user_right(rights_group, rights_program, changing ? right::edit : right::add)) {
    error::msg_show(refusal, "You may not file this job.");
    return;
  }
  if (changing && record::WeBrokeLock(db, block.loaded_address)) {
    error::msg_show(refusal, "Another station broke your lock on this job; it was not filed.");
    return;
  }
  if (check_job(task, block, db) != 0) return;

  filing_snapshot kept{};
  kept.screen.reset(record::rctmp());
  if (kept.screen) record::rccpy(field::screen_data, kept.screen.get());
  kept.loaded_address = block.loaded_address;
  kept.editing = block.editing;
  kept.unsaved = block.unsaved;
  kept.refiling = block.refiling;
  std::memcpy(kept.handover_text, task.handover_text, sizeof kept.handover_text);
  kept.handover_flag = task.handover_flag;
  kept.cur_prompt = task.cur_prompt;
  kept.cur_line = task.cur_line;
  const std::string mode_before = text_at(block, mode_label);

  show_mode(block, "Filing...");
  job_file_key key(db);
  if (!key.take()) {
    show_mode(block, mode_before);
    error::msg_show(refusal, "Job not filed: another station is filing a job. Nothing was changed.");
    return;
  }
  const std::string number(text::text_trim(text_at(block, nu)).substr(0, jr::number_key_limit));
  if (const dma used = find_job(db, number); used != 0 && used != block.loaded_address) {
    error::msg_ask3(number_used_flags, 0, 0, "?Job number has been used");
    show_mode(block, mode_before);
    return;
  }

  const bool new_job = !stored;
  if (stored && !changing) {
    // A stored job that was only viewed: nothing is written.
    basecore::buf_free(std::exchange(block.loaded_record, nullptr));
    key.give_back();
  } else {
    if (changing && ask_refile && gbl().option_bits.has(refile_question) && !task.auto_mode &&
        !error::msg_ask(refile_question_flags, "You've altered this record - refile anyway", 0, 0)) {
      show_mode(block, "Change:");
      set_flag(task, goto_prompt);
      return;
    }
    record::start_delayed_write();
    if (new_job) {
      basecore::buf_free(block.loaded_record);
      block.loaded_record = record::rcalc(db, job_file(db));
      if (!block.loaded_record) return restore(task, block, kept, "no record could be made for it");
      block.refiling = 0;
    } else {
      kept.stored = sales::image_of(block.loaded_record);
      if (!kept.stored) return restore(task, block, kept, "no copy of it could be made");
      record::rcclr(block.loaded_record);
      block.refiling = 1;
    }
    text::copy_text(task.handover_text, sizeof task.handover_text, number.substr(0, handover_limit));
    task.handover_flag = number.empty() ? 0 : number_handed_over;

    std::string reason;
    if (!fill_job(task, block, db, kept.stored.get(), reason)) return restore(task, block, kept, reason);
    if (record::rcwrt(db, block.loaded_record) == 0) {
      return restore(task, block, kept, "its record could not be written");
    }
    if (block.refiling &&
        !acctutil::log_change(kept.stored.get(), block.loaded_record, jr::file_name, 1)) {
      return restore(task, block, kept, "the change log could not be written");
    }
    if (new_job) {
      const std::string counter =
          docnumber::next_doc_number(db, "job", "nu", 0, gbl().station_text.get());
      if (!sales::advance_counter(db, "job", "nu", gbl().station_text.get(), number, counter)) {
        return restore(task, block, kept, "the job counter could not be moved");
      }
    }
    key.give_back();
    if (!record::end_delayed_write()) return restore(task, block, kept, "its writes were given up");
    basecore::buf_free(std::exchange(block.loaded_record, nullptr));
    block.refiling = 0;
  }
  block.unsaved = 0;
  block.editing = 0;

  if (!block.save_and_stay && sales::opened_from_prompt(task)) {
    sales::hand_back_to_opener(task, number, block.loaded_address);
    block.loaded_address = 0;
    set_flag(task, close_screen);
    return;
  }
  if (!block.save_and_stay) {
    text::copy_text(block.title_text, sizeof block.title_text, text_at(block, title));
    reset_job(task, db);
  } else if (block.copy_after_filing) {
    std::string next = docnumber::next_doc_number(db, "job", "nu", 0, gbl().station_text.get());
    while (!next.empty() && find_job(db, next) != 0) {
      if (!acctutil::next_number(next)) break;
    }
    put_text(block, nu, next);
    for (const slot s : {ow, mj}) {
      put_text(block, s, "");
      put_number(block, s, 0);
      put_text_after(block, s, 1, "");
    }
    if (has_prompt(block, sj)) {
      field::fld_del(0, prompt_of(block, sj), 0);
      field::fld_del_num(0, prompt_of(block, sj), 0);
      field::fld_del(0, prompt_of(block, sj) + 1, 0);
    }
    put_text(block, mode_label, "Add:");
    block.copy_after_filing = 0;
    block.save_and_stay = 0;
    block.unsaved = 1;
  }
  if (new_job) {
    screen::screen_page(1);
    cursor_to(task, prompt_of(block, nu), 1);
  }
  if (block.save_and_stay) {
    load_job(task, block);
    block.save_and_stay = 0;
  } else {
    block.loaded_address = 0;
  }
}

void file() {
  const auto [task, block] = context();
  if (block) file_job(*task, *block, true);
}

}  // namespace jobs
