// The stored job on the screen: its header, names and accounts, its tree, the estimate lines, the
// activity sections gathered from the records that charge it, the schedule rows and the totals
// over the job and its sub-jobs. Every display reads every linked record afresh.
#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "common/job_records.h"
#include "common/task_flags.h"
#include "get/account_value.h"
#include "get/name_lookup.h"
#include "jobs/job/activity.h"
#include "jobs/job/billing_fill.h"
#include "jobs/job/job.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/menu/menu.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/document_flags.h"
#include "screen/paint/display.h"
#include "screen/prompt/page_switch.h"

namespace jobs {
namespace {

namespace jr = job_record;

constexpr task_flag document_shown{&PWS::flag_word_2, 0x2};
// When this bit is set, finish leaves the painting of the filled screen out.
constexpr task_flag no_load_repaint{&PWS::flag_word_1, 0x8000};
constexpr uint32_t paint_whole = 7;
constexpr int billing_page = 4;
// The cut to 40 characters comes before finish adds the closing bracket, so a caption is at most
// 41 characters long and still ends in ")".
constexpr size_t window_title_limit = 40;
constexpr size_t handover_limit = 99;
constexpr int16_t handover_job = 4;
constexpr std::string_view no_edit_right = "You have insufficient privileges to edit this record.";

constexpr std::string_view empty_box = "{{c=black,bx14,12}}";
constexpr std::string_view ticked_box =
    "{{c=black,bx14,12}}{{h-11,v3,b=checkmark,w.16,d.08}}";
constexpr std::string_view more_people = " + more...";

// The texts that a display keeps across the clearing of the screen.
constexpr slot kept_slots[] = {title, header_date, header_time, status_line, bir, inr, lar, pur,
                               sa, is};

std::string number_text(int64_t value) { return std::to_string(value); }

// A title and description joined by ", ", trailing blanks and a trailing ',' dropped.
std::string joined_title(buf_block* job) {
  // An empty description leaves "Roof, " here, which the trim below turns into "Roof".
  std::string text = field::fld_text(job, jr::title, 1) + ", " +
                     field::fld_text(job, jr::description, 1);
  trim_trailing_comma(text, 1);
  return text;
}

// A zero link, or a dataset with no job file number, gives an empty pointer without a read, so
// callers need to test the pointer and nothing else.
unique_buf read_job(int db, dma link) {
  const int file = job_file(db);
  return unique_buf(link && file ? record::rcredf(db, link, file) : nullptr);
}

// Takes the stored job into `loaded_record`: locked when the clerk has begun to change it. False,
// after the clerk was told, when it cannot be had; the screen then stays as it was.
bool take_record(PWS& task, work_block& block, int db) {
  if (block.editing) {
    bool may_edit = false;
    {
      // The inner braces end the flag's scope right after the question, so the message and the
      // lock below run outside it.
      const flag_scope rights(task, sales::rights_query);
      may_edit = userprefs::user_right(rights_group, rights_program, right::edit);
    }
    if (!may_edit && !block.deleting) {
      error::msg_show(refusal, no_edit_right);
      // Dropping both marks takes the block out of change mode, so the next load goes through the
      // plain read at the end of this function.
      block.unsaved = 0;
      block.editing = 0;
      return false;
    }
    constexpr unsigned keep_and_name = record::test_lock::keep | record::test_lock::name_holder;
    // A true result means that the lock was not had. The record is tested as well, because
    // load_job uses the pointer without a further check once this function returns true.
    if (record::TestLock(db, static_cast<int64_t>(block.loaded_address), keep_and_name, nullptr,
                         &block.loaded_record) ||
        !block.loaded_record) {
      // The exchange nulls the block's pointer as it hands over the old one, so the block never
      // keeps the address of a freed record.
      basecore::buf_free(std::exchange(block.loaded_record, nullptr));
      block.unsaved = 0;
      block.editing = 0;
      return false;
    }
    return true;
  }
  // The old copy is given up before the read. If the dataset has no job file, the pointer ends as
  // null and the caller stops before it clears the screen.
  basecore::buf_free(std::exchange(block.loaded_record, nullptr));
  const int file = job_file(db);
  block.loaded_record = file ? record::rcredf(db, block.loaded_address, file) : nullptr;
  return block.loaded_record != nullptr;
}

void clear_screen_keeping(PWS& task, work_block& block) {
  task.doc_reset_word = 0;
  std::array<std::string, std::size(kept_slots)> kept;
  for (size_t i = 0; i < kept.size(); ++i) kept[i] = text_at(block, kept_slots[i], 0);
  record::rcclr(0);
  for (size_t i = 0; i < kept.size(); ++i) {
    // An empty text needs no write, since the prompt has just been cleared.
    if (!kept[i].empty()) put_text(block, kept_slots[i], kept[i], 0);
  }
  keyentry::flush_keys();
  set_flag(task, document_shown);
}

// A name prompt: the name's ID and link, and its name into the prompt after it when asked.
void show_name(const work_block& block, int db, buf_block* job, slot s, int link_field,
               bool second_text) {
  const dma link = field::fld_num(job, link_field, 1);
  // With no link, or a link that reads no record, the prompt keeps what the mapped copy in
  // load_job put there.
  if (link == 0) return;
  const unique_buf name(record::rcred(db, link));
  if (!name) return;
  put_text(block, s, field::fld_text(name.get(), get::name_field::id, 1));
  put_number(block, s, static_cast<int64_t>(link));
  if (second_text) put_text_after(block, s, 1, field::fld_text(name.get(), get::name_field::name, 1));
}

void show_tree(const work_block& block, int db, buf_block* job) {
  // Unlike the master job below, a link that reads no job blanks both the text and the number of
  // this prompt, so nothing from the mapped copy stays in it.
  if (const unique_buf made_from = read_job(db, field::fld_num(job, jr::class_link, 1))) {
    put_text(block, cl, field::fld_text(made_from.get(), jr::number, 1));
    put_number(block, cl, field::fld_num(job, jr::class_link, 1));
  } else {
    put_text(block, cl, "");
    put_number(block, cl, 0);
  }
  const dma master_link = field::fld_num(job, jr::master_link, 1);
  if (const unique_buf master = read_job(db, master_link)) {
    put_text(block, mj, field::fld_text(master.get(), jr::number, 1));
    put_number(block, mj, static_cast<int64_t>(master_link));
    put_text_after(block, mj, 1, field::fld_text(master.get(), jr::title, 1));
  }
  int line = 0;
  const int subjobs = field::fld_count_num(job, jr::subjob_links);
  for (int n = 1; n <= subjobs; ++n) {
    const dma link = field::fld_num(job, jr::subjob_links, n);
    const unique_buf sub = read_job(db, link);
    if (!sub) continue;
    ++line;
    const unique_buf made_from = read_job(db, field::fld_num(sub.get(), jr::class_link, 1));
    // The number shown is that of the job the sub-job was made from, or its own when that job
    // cannot be read. The link stored on the line is the sub-job's own address in both cases.
    put_text(block, sj, field::fld_text(made_from ? made_from.get() : sub.get(), jr::number, 1),
             line);
    put_number(block, sj, static_cast<int64_t>(link), line);
    put_text_after(block, sj, 1, joined_title(sub.get()), line);
  }
}

// The estimate's items stay at their lines, beside the quantities and prices of the same line.
void show_estimate_items(const work_block& block, int db, buf_block* job) {
  const int items = field::fld_count_num(job, jr::estimate_items);
  for (int n = 1; n <= items; ++n) {
    const dma link = field::fld_num(job, jr::estimate_items, n);
    const unique_buf item(link ? record::rcred(db, link) : nullptr);
    // A missing item leaves its line blank and the count goes on. compute_estimate looks up the
    // item by the line of its price, so closing the gap would pair prices with the wrong items.
    if (!item) continue;
    put_text(block, in, field::fld_text(item.get(), 1, 1), n);
    put_number(block, in, static_cast<int64_t>(link), n);
  }
}

void show_account(const work_block& block, buf_block* job, slot s, int link_field) {
  const dma link = field::fld_num(job, link_field, 1);
  if (link == 0) return;
  account_value value{};
  value.main = link;
  char shown[get::account_text_size] = {};
  get::dspaccount(&value, shown, static_cast<int>(sizeof shown));
  put_text(block, s, shown);
  put_number(block, s, static_cast<int64_t>(link));
}

// The second part of a header value goes where the list fields pass an occurrence number, so these
// fields must be read through their jr constants and not with a plain 1.
int64_t header(buf_block* job, jr::header_value value) {
  return field::fld_num(job, value.field, value.width);
}

void show_header_values(const work_block& block, buf_block* job) {
  // A zero date is written as an empty text, replacing whatever the mapped copy left. The amounts
  // below differ: a zero amount is not written at all.
  for (const auto& [s, value] : {std::pair{bd, jr::bd_date}, std::pair{sd, jr::sd_date},
                                 std::pair{cd, jr::cd_date}, std::pair{pd, jr::pd_date}}) {
    if (const int64_t day = header(job, value)) {
      put_text(block, s, text::date_to_digits8(static_cast<uint16_t>(day)));
    } else {
      put_text(block, s, "");
    }
  }
  for (const auto& [s, value] :
       {std::pair{pe, jr::estimate_amount}, std::pair{pa, jr::contract_amount},
        std::pair{ca, jr::ca_amount}, std::pair{iv, jr::iv_amount}, std::pair{re, jr::re_amount}}) {
    if (const int64_t amount = header(job, value)) put_text(block, s, number_text(amount));
  }
  // The plan is the contract amount plus the ca amount: 100000 and 2500 show 102500. A sum that
  // does not fit 64 bits shows 0, and unlike the other amounts a zero here is written.
  int64_t plan = 0;
  if (__builtin_add_overflow(header(job, jr::contract_amount), header(job, jr::ca_amount), &plan)) {
    plan = 0;
  }
  put_text(block, pl, number_text(plan));
  // The flags are narrowed to 16 bits before the test, so a value with bits only above those
  // counts as no flags.
  if (const auto flags = static_cast<uint16_t>(header(job, jr::flags))) {
    put_text(block, fl, acctutil::flags_to_text(flags));
  }
  if (const int64_t pc_value = header(job, jr::pc_value)) put_text(block, pc, number_text(pc_value));
}

// The prompts of one activity section, filled by position in show_activity, so the order of the
// members matters. A section without an hours column repeats its link prompt as hours.
struct section_slots {
  slot link, description, hours, cost, amount, billed;
};

void show_sources(const work_block& block, const std::vector<activity_source>& sources,
                  const section_slots& at) {
  int line = 0;
  for (const activity_source& source : sources) {
    ++line;
    put_text(block, at.link, source.text, line);
    put_number(block, at.link, static_cast<int64_t>(source.address), line);
    put_text(block, at.description, source.description, line);
    // Equal prompts mean that the section has no hours. Writing them anyway would replace the
    // source's text, put into the same prompt just above.
    if (at.hours != at.link) put_text(block, at.hours, number_text(source.hours()), line);
    put_text(block, at.cost, number_text(source.cost()), line);
    put_text(block, at.amount, number_text(source.amount()), line);
    put_text(block, at.billed, billed_text(source.billed()), line);
  }
}

void show_activity(const work_block& block, const job_activity& activity) {
  show_sources(block, activity.labor, {zw, zwd, zwh, zwc, zwa, zwb});
  // Purchases and allocations pass their link prompt a second time in the hours place, which turns
  // the hours column off.
  show_sources(block, activity.purchases, {zk, zkd, zk, zkc, zka, zkb});
  show_sources(block, activity.allocations, {gj, gjd, gj, gjc, gja, gjb});
  int line = 0;
  for (const order_source& order : activity.orders) {
    ++line;
    put_text(block, po, order.text, line);
    put_number(block, po, static_cast<int64_t>(order.address), line);
    put_text(block, por, order.closed ? ticked_box : empty_box, line);
  }
  line = 0;
  for (const invoice_source& invoice : activity.invoices) {
    ++line;
    put_text(block, zb, invoice.number, line);
    put_number(block, zb, static_cast<int64_t>(invoice.address), line);
    put_text(block, ba, number_text(invoice.total), line);
  }
}

// One kind of schedule row: the people or the equipment of each row, `per_row` links a row.
void show_schedule(const work_block& block, activity_reads& reads, buf_block* job, slot s,
                   int links_field, int per_row) {
  if (!has_prompt(block, s)) return;
  // Rows end at the first one with neither an sdt text nor a first link. With 3 links a row, row 2
  // starts at link 4. The sdt text is read from the screen, so it must be filled before this runs.
  for (int row = 1;; ++row) {
    const int first = per_row * (row - 1) + 1;
    if (text_at(block, sdt, row).empty() && field::fld_num(job, links_field, first) == 0) break;
    int count = 0;
    for (int n = first; n < first + per_row; ++n) {
      const int64_t link = field::fld_num(job, links_field, n);
      // The first zero link ends the row's people; links after it in the same row are not looked
      // at.
      if (link == 0) break;
      field::fld_put_num(0, prompt_of(block, s), n, link);
      ++count;
    }
    // A row that has an sdt text but no people stays blank and does not end the list.
    if (count == 0) continue;
    // The record is borrowed from the shared reads and is not freed here, unlike the unique_buf
    // records elsewhere.
    buf_block* const person = reads.record(static_cast<dma>(field::fld_num(job, links_field, first)), {});
    std::string text = person ? field::fld_text(person, 1, 1) + ", " + field::fld_text(person, 2, 1)
                              : std::string();
    if (count >= 2) text += more_people;
    put_text(block, s, text, row);
  }
}

void show_centre_levels(PWS&, work_block& block, buf_block* job) {
  // The levels are emptied first, so a job with fewer levels than the one shown before keeps none
  // of the old ones.
  block.centre_levels = {};
  block.centre_levels.levels[0] = field::fld_num(job, jr::centre_levels, 1);
  if (block.centre_levels.levels[0] == 0) return;
  for (int n = 2; n <= jr::centre_level_count; ++n) {
    const dma level = field::fld_num(job, jr::centre_levels, n);
    // Levels count up to the first zero: 5, 7, 0, 9 is kept as 5, 7.
    if (level == 0) break;
    block.centre_levels.levels[static_cast<size_t>(n - 1)] = level;
  }
  // The account display gets a copy through its pointer, so the block's levels stay as they were
  // read from the job.
  account_value shown_value = block.centre_levels;
  char shown[get::account_text_size] = {};
  get::dspaccount(&shown_value, shown, static_cast<int>(sizeof shown));
  put_text(block, gp, shown);
  put_number(block, gp, static_cast<int64_t>(block.centre_levels.levels[0]));
  // The first level is the number of gp itself; the level at index n goes to the nth prompt after
  // it.
  for (uint16_t n = 1; n < jr::centre_level_count; ++n) {
    const dma level = block.centre_levels.levels[n];
    if (level == 0) break;
    put_number_after(block, gp, n, static_cast<int64_t>(level));
  }
}

void finish(PWS& task, work_block& block) {
  // The number is read back from the screen, so this must run after the prompts are filled. An
  // empty one also clears the handover flag.
  const std::string number = text_at(block, nu);
  text::copy_text(task.handover_text, sizeof task.handover_text, number.substr(0, handover_limit));
  task.handover_flag = number.empty() ? 0 : handover_job;
  put_text(block, mode_label, block.editing ? "Change:" : "Select:");
  const std::string caption =
      text::join("Job (", number, " - ", text_at(block, de)).substr(0, window_title_limit);
  menu::set_window_title(caption + ")");
  if (!has_flag(task, no_load_repaint) && task.window_dc != dc_handle::none) {
    screen::scrndspl(paint_whole);
  }
}

}  // namespace

// The record is taken first, then the screen is cleared and filled from the mapped fields, and
// after that the linked records and computed values are written over it. The block owns the
// record; job is just a view of it.
void load_job(PWS& task, work_block& block) {
  if (block.loaded_address == 0) return;
  const int db = task.dataset;
  if (!take_record(task, block, db)) return;
  buf_block* const job = block.loaded_record;

  clear_screen_keeping(task, block);
  for (uint32_t n = 0; n < block.map_count; ++n) {
    // A zero on either side marks an unused pair. Field and prompt are copied with occurrence 0,
    // so a list field arrives with its lines in place.
    if (block.map_prompts[n] == 0 || block.map_fields[n] == 0) continue;
    const std::string whole = field::fld_text(job, static_cast<int>(block.map_fields[n]), 0);
    if (!whole.empty()) field::fld_put(0, static_cast<int>(block.map_prompts[n]), 0, whole);
  }
  show_tree(block, db, job);
  show_name(block, db, job, st, jr::st_link, false);
  show_name(block, db, job, lo, jr::lo_link, true);
  show_name(block, db, job, ow, jr::owner_link, true);
  show_name(block, db, job, ar, jr::ar_link, true);
  show_name(block, db, job, gc, jr::gc_link, true);
  show_estimate_items(block, db, job);
  // This reads prices, quantities and item numbers back from the screen, so the mapped copy and
  // show_estimate_items must both have run.
  recompute_estimate(task, block);
  show_account(block, job, gl, jr::wip_account);
  show_account(block, job, lg, jr::wip_labor_account);
  show_header_values(block, job);

  // One set of reads serves the sections, the schedule rows and the totals. It must outlive them,
  // since the schedule borrows records from it.
  activity_reads reads(db);
  const job_activity activity = read_job_activity(reads, block.loaded_address, job);
  show_activity(block, activity);
  show_schedule(block, reads, job, sem, jr::schedule_employees, jr::employees_per_row);
  show_schedule(block, reads, job, seq, jr::schedule_equipment, jr::equipment_per_row);

  activity_totals totals;
  // The sections already gathered for this job are passed along with the same reads.
  total_job_activity(reads, totals, block.loaded_address, job, &activity);
  put_text(block, ac, number_text(totals.amount));
  put_text(block, as, number_text(totals.cost));
  put_text(block, ap, number_text(totals.billed));

  show_centre_levels(task, block, job);
  if (screen::screen_page(0) == billing_page && !block.deleting) load_bill_page(task, block);
  // This comes last because it takes the window title from the filled prompts and paints the
  // screen.
  finish(task, block);
}

}  // namespace jobs
