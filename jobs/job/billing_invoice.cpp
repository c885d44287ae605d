// Billing a job: the ticked lines of the billing page become one sales invoice with its ledger
// transaction (income, work in process taken off, cost of sales, and the receivable), each billed
// source line marked with the day and the invoice, and the invoice listed on the job. All of it is
// one group of writes under the posting turn and the invoice file's key: it is written whole or
// not at all. Every source is read again under its lock inside the group, so a line that another
// station (or an earlier billing) has billed meanwhile is left out and never billed twice.
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/billed_records.h"
#include "common/customer_record.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/sales_invoice_record.h"
#include "common/task_flags.h"
#include "get/account_value.h"
#include "get/name_lookup.h"
#include "jobs/job/billing.h"
#include "jobs/job/billing_accounts.h"
#include "jobs/job/job.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/muldiv.h"
#include "platform/basecore/object_table.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/journal/entry_list.h"
#include "platform/journal/transactions.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "platform/using/using.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/library.h"
#include "record/records.h"
#include "sales/document_number.h"
#include "sales/file_key.h"
#include "screen/task/screen_start.h"

namespace jobs {
namespace {

namespace inv = sales_invoice;

constexpr uint32_t question_flags = 0x100420;
constexpr uint32_t input_flags = 0x100600;
constexpr uint32_t meanwhile_flags = 0x800;
constexpr int question_row = 10, question_column = 20;
// The right to add sales invoices.
constexpr int invoice_rights_group = 4, invoice_rights_program = 9;
constexpr uint32_t invoice_add_right = 2;

constexpr uint16_t billing_flags = 0x8 | 0x2;
constexpr uint16_t sales_invoice_kind = 4;
// The entries of one billing: three per line, the contract line, the receivable and the end.
constexpr size_t billing_entry_room = 3000;
constexpr size_t entries_per_line = 3;
constexpr size_t question_limit = 199;
constexpr std::string_view amount_picture = "$$###,###,###,###^##";
constexpr std::string_view answer_characters = "Q0123456789.";
// Unit prices are in ten-thousandths, amounts in hundredths and quantities scaled by 10,000.
constexpr int quantity_places = 4;
constexpr int64_t price_factor = 1000000;
constexpr int64_t hundredths_to_price = 100;
constexpr int64_t amount_to_price = 100;

void refuse(std::string_view reason) {
  error::msg_show(refusal, text::join("Job billing not done: ", reason, ". Nothing was changed."));
}

std::string formatted(int64_t hundredths) {
  std::string out;
  pictures::picture_format(amount_picture, std::to_string(hundredths), out);
  return std::string(text::text_trim(out));
}

// The text of the amount question.
std::string amount_question(int64_t estimate, int64_t contract, int64_t selected) {
  std::string text;
  if (estimate != 0) text += " Estimate: " + formatted(estimate);
  if (contract != 0) text += ", {{c=ired}}Contract: " + formatted(contract) + "{{c=}}";
  if (selected != 0) text += ", Selected for this billing: " + formatted(selected);
  if (!text.empty() && text.front() == ',') text.erase(0, 1);
  if (!text.empty()) text += "\r\r";
  text += "[Q]uit, Enter new billing amount or [Enter] without changing";
  return text.substr(0, question_limit);
}

// A source record of ticked lines, read under its lock inside the group.
struct held_source {
  unique_buf record;
  billed_records::billed_mark mark{};
  bool changed = false;
};

std::string invoice_number_of(int db, dma invoice) {
  const unique_buf read(record::rcred(db, invoice));
  return read ? field::fld_text(read.get(), inv::number, 1) : std::to_string(invoice);
}

// The whole billing, inside one group of writes: 0 with `reason` set when it must be given up.
struct billing {
  PWS& task;
  work_block& block;
  int db;
  std::vector<page_line> lines;  // the ticked lines still to bill
  int64_t new_amount = 0;        // four decimals; 0 when none was typed
  std::string reason;

  std::unordered_map<dma, held_source> sources;
  std::vector<journal::transaction_entry> entries;

  // Reads each line's source under its lock; leaves out a line billed meanwhile, or whose source
  // is gone.
  void take_sources() {
    std::vector<page_line> kept;
    std::set<std::pair<dma, int>> taken;
    for (page_line& line : lines) {
      // A line that stands on the page twice is billed once.
      if (!taken.insert({line.source, line.source_line}).second) continue;
      auto [place, fresh] = sources.try_emplace(line.source);
      held_source& held = place->second;
      if (fresh) {
        held.record.reset(record::rcredl(db, line.source));
        held.mark = billed_mark_of(line.source);
      }
      if (!held.record || line.source_line <= 0) {
        error::msg_show(meanwhile_flags, text::join("Line ", line.source_line, " of ",
                                                    line.doc_text, " can't be read: not billed"));
        continue;
      }
      const dma billed = static_cast<dma>(
          field::fld_num(held.record.get(), held.mark.link_field, line.source_line));
      if (billed != 0) {
        error::msg_show(meanwhile_flags,
                        text::join("Line ", line.source_line, " of ", line.doc_text,
                                   " was billed meanwhile on invoice ", invoice_number_of(db, billed)));
        continue;
      }
      kept.push_back(std::move(line));
    }
    lines = std::move(kept);
  }

  account_value on_job(dma main, dma job) const {
    account_value value = block.centre_levels;
    value.main = main;
    value.job = job;
    return value;
  }

  // Adds an entry; false (with the reason) when an amount has no account or the list is full.
  bool add(journal::entry_list& list, int64_t amount, const account_value& value, int& number,
           std::string_view account, std::string_view setting) {
    number = 0;
    if (value.main == 0) {
      if (amount == 0) return true;
      return reason = missing_account(account, setting), false;
    }
    number = list.add(amount, value);
    if (number == 0) return reason = "its transaction has too many entries", false;
    return true;
  }

  // Text 9 or 31 of a line: an amount in hundredths per unit of the quantity.
  bool per_unit(int64_t hundredths, int64_t quantity, std::string& out) {
    int64_t value = 0;
    const bool fits = quantity == 0
                          ? !__builtin_mul_overflow(hundredths, hundredths_to_price, &value)
                          : basecore::int64_muldiv(hundredths, price_factor, quantity, value);
    if (!fits) return reason = "an amount is out of range", false;
    out = std::to_string(value);
    return true;
  }

  dma run() {
    take_billing_accounts(block, db);
    const int invoice_file = record::dadfil(db, inv::file_name);
    const int transaction_file =
        static_cast<size_t>(db) < gbl().file_tables.size()
            ? static_cast<int>(gbl().file_tables[db].of(file_kind::transaction).file_number)
            : 0;
    if (invoice_file == 0 || transaction_file == 0) return reason = "the invoice file is missing", 0;

    const bool anything_ticked = !lines.empty();
    take_sources();
    if (anything_ticked && lines.empty()) return reason = "every ticked line was billed meanwhile", 0;

    unique_buf invoice(record::rcalc(db, invoice_file));
    if (!invoice) return reason = "no invoice record could be made", 0;
    sales::file_key key(db, invoice_file);
    if (!key.take()) return reason = "the invoice file is held by another filing", 0;

    // The number: the counter's, raised past every number in use.
    const std::string station = gbl().station_text.get();
    const std::string counter =
        docnumber::next_doc_number(db, inv::counter_code, inv::counter_code, 0, station);
    std::string number = counter;
    const unique_buf index(indexes::index_open(db, invoice_file, inv::number_index));
    if (!index) return reason = "the invoice index can't be opened", 0;
    if (sales::assign_document_number(db, index.get(), number, 0, false) ==
        sales::number_result::exhausted) {
      return reason = "no free invoice number", 0;
    }
    field::fld_put(invoice.get(), inv::number, 1, number);
    set_flag(task, lock_new_record);
    const dma invoice_address = record::rcwrt(db, invoice.get());
    if (invoice_address == 0) return reason = "the invoice could not be written", 0;

    // Terms and the description lines.
    const dma owner = static_cast<dma>(number_at(block, ow));
    if (const unique_buf name{record::rcred(db, owner)}) {
      const dma customer = static_cast<dma>(
          field::fld_num(name.get(), get::name_field::customer_link, 1));
      if (const unique_buf read{customer ? record::rcred(db, customer) : nullptr}) {
        field::fld_put(invoice.get(), inv::terms, 1,
                       field::fld_text(read.get(), customer::terms, 1));
      }
    }
    int n = 1;
    field::fld_put(invoice.get(), inv::description, n++,
                   text::join("Job Number: ", text_at(block, nu), ", ", text_at(block, ti)));
    for (int d = 1;; ++d) {
      const std::string line = text_at(block, de, d);
      if (line.empty()) break;
      field::fld_put(invoice.get(), inv::description, n++, line);
    }

    // The billed lines and their entries.
    const std::string today = text::date_to_digits8(block.today_day);
    journal::entry_list list(entries);
    int64_t owed = 0;
    for (const page_line& line : lines) {
      held_source& held = sources.at(line.source);
      const int64_t quantity = text::text_scale(line.quantity, quantity_places);
      const std::string shown = quantity == 0 ? "1" : line.quantity;
      std::string price, cost;
      if (!per_unit(line.amount, quantity, price) || !per_unit(line.cost, quantity, cost)) return 0;
      field::fld_put(invoice.get(), inv::qty_ordered, n, shown);
      field::fld_put(invoice.get(), inv::qty_shipped, n, shown);
      field::fld_put(invoice.get(), inv::description, n, line.description);
      field::fld_put(invoice.get(), inv::unit_price, n, price);
      field::fld_put(invoice.get(), inv::first_col + 2, n, cost);
      const bool labor = held.mark.link_field == billed_records::timeticket_mark.link_field &&
                         held.mark.text_field == billed_records::timeticket_mark.text_field;
      const dma income = line.income_account ? line.income_account : block.sales_account.main;
      const dma wip = labor ? block.wip_labor_account.main : block.wip_account.main;
      const dma cost_of_sales = line.cost_account ? line.cost_account : block.cost_account.main;
      int income_entry = 0, wip_entry = 0, cost_entry = 0;
      if (!add(list, -line.amount, on_job(income, line.job), income_entry, "sales account",
               "the sales account of the defaults") ||
          !add(list, -line.cost, on_job(wip, line.job), wip_entry, "WIP account",
               labor ? "WIP LABOR G/L" : "WIP G/L") ||
          !add(list, line.cost, on_job(cost_of_sales, line.job), cost_entry, "cost account",
               "the cost account of the defaults")) {
        return 0;
      }
      field::fld_put(invoice.get(), inv::posting_line, n, std::to_string(income_entry));
      field::fld_put(invoice.get(), inv::inventory_line, n, std::to_string(wip_entry));
      field::fld_put(invoice.get(), inv::cost_line, n, std::to_string(cost_entry));
      // The source's mark.
      field::fld_put(held.record.get(), held.mark.text_field, line.source_line, today);
      field::fld_put_num(held.record.get(), held.mark.link_field, line.source_line,
                         static_cast<int64_t>(invoice_address));
      held.changed = true;
      field::fld_put_num(invoice.get(), inv::source_links, n, static_cast<int64_t>(line.source));
      owed += line.amount;
      ++n;
    }

    // The contract line: the typed amount less what the lines bill.
    if (new_amount != 0) {
      const int64_t difference = new_amount - owed * amount_to_price;
      int64_t hundredths = difference;
      basecore::int64_div(hundredths, amount_to_price);
      const dma first_income =
          lines.empty() || lines.front().income_account == 0 ? block.sales_account.main
                                                             : lines.front().income_account;
      int contract_entry = 0;
      if (!add(list, -hundredths, on_job(first_income, block.loaded_address), contract_entry,
               "sales account", "the sales account of the defaults")) {
        return 0;
      }
      field::fld_put(invoice.get(), inv::unit_price, n, std::to_string(difference));
      field::fld_put(invoice.get(), inv::description, n, "Contract amount");
      field::fld_put(invoice.get(), inv::posting_line, n, std::to_string(contract_entry));
      owed += hundredths;
      ++n;
    }
    if (owed != 0) {
      const account_value receivable{block.receivable_account.main,
                                     {block.receivable_account.levels[0], 0, 0, 0}, 0};
      int receivable_entry = 0;
      if (!add(list, owed, receivable, receivable_entry, "receivable account",
               "the receivable account of the defaults")) {
        return 0;
      }
      field::fld_put(invoice.get(), inv::receivable_line, 1, std::to_string(receivable_entry));
    }

    if (!list.empty()) {
      const journal::transaction_block head{static_cast<int64_t>(owner),
                                            static_cast<int64_t>(invoice_address),
                                            billing_flags,
                                            block.today_day,
                                            sales_invoice_kind,
                                            list.finish(),
                                            nullptr};
      const int64_t transaction = journal::post_transaction(db, transaction_file, head);
      if (transaction == 0) return reason = "its transaction was refused", 0;
      field::fld_put_num(invoice.get(), inv::transaction_link, inv::invoice_transaction,
                         transaction);
    }
    if (record::rcwrt(db, invoice.get()) == 0) return reason = "the invoice could not be written", 0;
    for (auto& [address, held] : sources) {
      if (held.changed && record::rcwrtd(db, held.record.release()) == 0) {
        return reason = "a billed record could not be written", 0;
      }
    }
    if (!sales::advance_counter(db, inv::counter_code, inv::counter_code, station, number,
                                counter)) {
      return reason = "the invoice counter could not be moved", 0;
    }
    if (block.loaded_address != 0) {
      unique_buf job(record::rcredl(db, block.loaded_address));
      if (!job) return reason = "the job could not be read", 0;
      const int count = field::fld_count_num(job.get(), billed_records::job::invoice_links);
      field::fld_put_num(job.get(), billed_records::job::invoice_links, count + 1,
                         static_cast<int64_t>(invoice_address));
      if (record::rcwrtd(db, job.release()) == 0) return reason = "the job could not be written", 0;
    }
    return invoice_address;
  }
};

}  // namespace

dma make_bill_invoice(PWS& task, work_block& block) {
  if (!userprefs::user_right(invoice_rights_group, invoice_rights_program, invoice_add_right)) {
    return 0;
  }
  if (number_at(block, ow) == 0) {
    error::msg_show(refusal, "Customer is required");
    return 0;
  }
  const int db = task.dataset;
  billing run{task, block, db, {}, 0, {}, {}, {}};
  int64_t selected = 0;
  for (page_line& line : page_lines(block)) {
    if (!box_is_ticked(line.box) || !line.amount_known || line.source == 0) continue;
    selected += line.amount;
    run.lines.push_back(std::move(line));
  }
  if (run.lines.empty() &&
      !error::msg_ask(question_flags, "You haven't selected anything to bill. Continue anyway",
                      question_row, question_column)) {
    return 0;
  }
  const int64_t estimate = text::text_to_long(text_at(block, pe));
  const int64_t contract = text::text_to_long(text_at(block, pa));
  const std::string answer =
      error::msg_input(input_flags, amount_question(estimate, contract, selected), question_row,
                       question_column, answer_characters);
  if (!answer.empty() && answer.front() == 'Q') return 0;
  run.new_amount = text::text_scale(answer, quantity_places);

  // What the invoice and the transaction hold, before anything is written.
  size_t description_lines = 1;
  while (!text_at(block, de, static_cast<int>(description_lines)).empty()) ++description_lines;
  const size_t extra = run.new_amount != 0 ? 1 : 0;
  if (description_lines + run.lines.size() + extra > static_cast<size_t>(inv::max_lines) ||
      run.lines.size() * entries_per_line + extra + 2 > billing_entry_room) {
    error::msg_show(refusal, text::join("Too many lines to bill at once: ", run.lines.size()));
    return 0;
  }

  const std::string mode = text_at(block, mode_label);
  show_mode(block, "Filing...");
  // The job is read again under its lock inside the group: the copy the screen holds (and its
  // lock) goes first.
  basecore::buf_free(std::exchange(block.loaded_record, nullptr));
  record::start_delayed_write();
  const dma invoice = run.run();
  bool filed = invoice != 0;
  if (!filed) {
    record::abort_delayed_write();
    record::end_delayed_write();
    refuse(run.reason);
  } else if (!record::end_delayed_write()) {
    filed = false;
    refuse("its writes were given up");
  }
  if (!filed) {
    show_mode(block, mode);
    if (block.loaded_address != 0) load_job(task, block);
    return 0;
  }
  // The billed lines leave the selection: they are never ticked again.
  for (const page_line& line : run.lines) {
    bill_unselect(block, {static_cast<int64_t>(line.source), static_cast<uint16_t>(line.source_line)});
  }
  // The job as it stands now, with its new invoice.
  block.editing = 0;
  block.unsaved = 0;
  if (block.loaded_address != 0) load_job(task, block);
  return invoice;
}

void MakeZB() {
  const auto [task, block] = context();
  if (!block) return;
  const dma invoice = make_bill_invoice(*task, *block);
  if (invoice == 0) return;
  task->handover_record = invoice;
  screen::screen(screen::start_flag::by_name, 1, 0, "zb");
}

}  // namespace jobs
