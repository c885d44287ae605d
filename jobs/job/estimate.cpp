// The estimate lines of the job screen: each line's extension, the totals by kind of item, and the
// item prompt of a line.
#include <cstring>
#include <utility>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/file_tables.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/record_layout.h"
#include "common/task_flags.h"
#include "get/inventory.h"
#include "get/inventory_fields.h"
#include "jobs/job/job.h"
#include "platform/basecore/muldiv.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "sales/money.h"
#include "sales/price_fields.h"

namespace jobs {
namespace {

// It stands between the lines of a prompt when the whole prompt is read or written as one text.
constexpr char occurrence_separator = '\xFF';
constexpr size_t quantity_limit = 99;
constexpr uint16_t price_decimals = 2;

// The kind of an item, by its flag word.
constexpr uint16_t labour_bit = 0x100;
constexpr uint16_t other_bit = 0x10;

// The item prompt's look-up and where its cursor goes.
constexpr uint32_t item_lookup_flags = 0x10002802;
// Codes 2 and 4 run the look-up but leave without placing the cursor; 3, 5, 6 and 14 leave before
// the look-up.
constexpr uint16_t exit_plain = 1, exit_kept_a = 2, exit_back_a = 3, exit_kept_b = 4,
                   exit_back_b = 5, exit_list = 6, exit_emptied = 11, exit_enter = 13,
                   exit_passing = 14;
constexpr uint16_t wildcard_key = '*';
constexpr uint64_t list_was_open = 0x2000;  // of the look-up status word
constexpr uint64_t nothing_chosen = 0x8000;
constexpr uint32_t status_word_mask = 0xFFFF;
constexpr uint32_t category_spread = 0x1;  // of `flag_word_2`
constexpr uint32_t price_typed = 0x1000;   // of the item's flag word
constexpr uint32_t describe_item = 0x40000;
// The price flags are moved up 15 bits and joined to the item's flags, so price flag 0x8 arrives
// as 0x40000, the bit that describe_item tests. Changing the shift means changing that constant
// too.
constexpr int price_flags_shift = 15;
constexpr unsigned char first_high_byte = 0x80;

enum class kind { parts, labour, other };

int file_of(int db, file_kind which) { return gbl().file_tables[db].of(which).file_number; }

// The kinds of the items of one walk, each item read once. A link that reads no item (another
// file's record, a removed one) is other; it is read without the file check, which would report
// it as a fault of the engine.
class item_kinds {
 public:
  explicit item_kinds(int db) : db_(db), file_(file_of(db, file_kind::inventory)) {}

  kind of(dma item) {
    if (item == 0) return kind::other;
    // The entry is made as other before the record is read. The early return below therefore
    // leaves that answer in the map, and an unreadable item is not read again for its next line.
    const auto [at, added] = kinds_.try_emplace(item, kind::other);
    if (!added) return at->second;
    const unique_buf record(record::rcred(db_, item));
    if (!record || file_ == 0 || file_number_of(record.get()) != file_) return kind::other;
    const auto flags = static_cast<uint16_t>(
        field::fld_num(record.get(), get::item_field::flags, sales::price_field::narrow));
    // Labour is tested first, so an item with both bits set counts as labour; one with neither is
    // a part.
    at->second = flags & labour_bit ? kind::labour : flags & other_bit ? kind::other : kind::parts;
    return at->second;
  }

 private:
  int db_, file_;
  std::unordered_map<dma, kind> kinds_;
};

}  // namespace

// Works from the texts on the screen and not from the stored job, so edits not yet saved count.
// The result has one extension per price line, empty for a line left out.
estimate_totals compute_estimate(const work_block& block, int db) {
  estimate_totals totals;
  const std::string prices = text_at(block, up, 0);
  if (prices.empty()) return totals;
  const std::string quantities = text_at(block, qo, 0);
  const std::vector<std::string_view> price_list = text::split(prices, occurrence_separator);
  const std::vector<std::string_view> quantity_list =
      text::split(quantities, occurrence_separator);
  item_kinds items(db);
  for (size_t i = 0; i < price_list.size() && !price_list[i].empty(); ++i) {
    const int line = static_cast<int>(i) + 1;
    // The quantity list may be shorter than the price list; a missing quantity is treated as an
    // empty text.
    std::string_view quantity_text = i < quantity_list.size() ? quantity_list[i] : "";
    if (quantity_text.size() > quantity_limit) quantity_text = quantity_text.substr(0, quantity_limit);
    const auto quantity = sales::quantity_of(quantity_text);
    const auto price = sales::whole_of(price_list[i]);
    const auto leave_out = [&](std::string reason) {
      // The empty entry holds the line's place, so the extensions after it still stand beside
      // their own prices.
      totals.extensions.emplace_back();
      totals.left_out.push_back({line, std::move(reason)});
    };
    if (!quantity) {
      leave_out(text::join("the quantity \"", quantity_text, "\" is not a number"));
      continue;
    }
    if (!price) {
      leave_out(text::join("the unit price \"", price_list[i], "\" is not a number"));
      continue;
    }
    // Prices and extensions are in the money unit of the job's amounts, as a unit price of two
    // decimals is in the sales lines.
    const auto extended = sales::line_amount(*price, *quantity, price_decimals);
    if (!extended) {
      leave_out("the extension is out of range");
      continue;
    }
    const int64_t extension = *extended;
    int64_t* const total = [&] {
      // The item's link is the number stored at the same line of the item prompt, which must be
      // filled before the totals are worked out.
      switch (items.of(number_at(block, in, line))) {
        case kind::labour: return &totals.labour;
        case kind::other: return &totals.other;
        case kind::parts: break;
      }
      return &totals.parts;
    }();
    // Both sums are tested before either is stored. A line that would overflow one of them changes
    // neither, so parts, labour and other still add up to the estimate.
    int64_t sum = 0, all = 0;
    if (__builtin_add_overflow(*total, extension, &sum) ||
        __builtin_add_overflow(totals.estimate, extension, &all)) {
      leave_out("the totals are out of range");
      continue;
    }
    *total = sum;
    totals.estimate = all;
    totals.extensions.push_back(std::to_string(extension));
  }
  return totals;
}

void recompute_estimate(PWS& task, work_block& block, bool tell_current_line) {
  const estimate_totals totals = compute_estimate(block, task.dataset);
  std::string extensions;
  for (size_t i = 0; i < totals.extensions.size(); ++i) {
    if (i > 0) extensions += occurrence_separator;
    extensions += totals.extensions[i];
  }
  while (!extensions.empty() && extensions.back() == occurrence_separator) extensions.pop_back();
  put_text(block, xp, extensions, 0);
  put_text(block, par, std::to_string(totals.parts));
  put_text(block, lab, std::to_string(totals.labour));
  put_text(block, oth, std::to_string(totals.other));
  put_text(block, est, std::to_string(totals.estimate));
  // The clerk who has just typed a quantity or price that reads no number is told once, as the
  // line is left.
  if (!tell_current_line) return;
  const int line = task.cur_line ? task.cur_line : 1;
  for (const auto& [at, reason] : totals.left_out) {
    if (at == line) {
      error::msg_show(warning, text::join("Estimate line ", line, ": ", reason,
                                          "; the line is left out"));
    }
  }
}

// Runs the look-up for the item prompt, stores the item found at the current line, fills in its
// description and sends the cursor to the price or description if one is still wanted.
void inventory() {
  const auto [task, block] = context();
  if (!block) return;
  const int line = task->cur_line ? task->cur_line : 1;
  const int db = task->dataset;
  // A value other than 0 makes the item's description replace the one on the line. It starts from
  // the low 16 bits of the last look-up's status and is stored back there near the end.
  uint32_t noted = static_cast<uint32_t>(gbl().lookup_result.bits()) & status_word_mask;
  const auto finish = [&] {
    recompute_estimate(*task, *block);
    set_flag(*task, goto_prompt);
  };
  // An emptied item prompt needs no look-up, but the totals are worked out again because the
  // line's kind may have changed.
  if (task->exit_code == exit_emptied) return finish();
  if (task->exit_code == exit_enter && task->last_key == wildcard_key) {
    task->exit_code = exit_plain;
    const size_t typed = std::strlen(task->input_text);
    // The star is added only if it and the closing zero both fit. A typed PIPE becomes PIPE* and
    // goes to the look-up as a plain exit.
    if (typed + 1 < sizeof task->input_text) {
      task->input_text[typed] = '*';
      task->input_text[typed + 1] = 0;
    }
    noted = 1;
  }
  if (task->exit_code == exit_back_a || task->exit_code == exit_back_b ||
      task->exit_code == exit_list || task->exit_code == exit_passing) {
    return;
  }

  // The flag is cleared so that a change made by the look-up can be told from an earlier one. The
  // two are joined again afterwards, so the earlier change is not lost.
  const bool changed_before = clear_flag(*task, data_changed);
  int64_t item = 0;
  get::getinv(item_lookup_flags, &item, nullptr, nullptr, nullptr, nullptr);
  const bool looked_up_changed = has_flag(*task, data_changed);
  const uint64_t status = gbl().lookup_result.bits();
  if (looked_up_changed || (status & list_was_open)) noted = 1;
  assign_flag(*task, data_changed, changed_before || looked_up_changed);
  put_number(*block, in, item, line);

  // The line is free text when nothing was typed or changed and the category bit is off, or when
  // no item was found and the prompt is blank. The cursor then goes straight to the description.
  const bool text_line =
      (task->input_text[0] == 0 && !has_flag(*task, data_changed) &&
       !task->flag_word_2.has(category_spread)) ||
      (item == 0 && text_at(*block, in, line).empty());
  if (text_line) return cursor_to(*task, prompt_of(*block, ds), line);
  if ((status & nothing_chosen) || item == 0) {
    set_flag(*task, goto_prompt);
    return;
  }

  // It stays 0 when the record cannot be read; the cursor then depends on the line's price and
  // description alone.
  uint32_t flag_word = 0;
  if (const unique_buf record(record::rcredf(db, item, file_of(db, file_kind::inventory)));
      record) {
    const auto flags = static_cast<uint32_t>(
        field::fld_num(record.get(), get::item_field::flags, sales::price_field::narrow));
    const auto price_flags = static_cast<uint32_t>(
        field::fld_num(record.get(), sales::price_field::price_flags, sales::price_field::word));
    flag_word = flags | (price_flags << price_flags_shift);
    const std::string price = text_at(*block, up, line);
    // A line that already has a price keeps its description unless the look-up was noted as a
    // change, so a text the clerk wrote survives a pass through the prompt.
    if (noted != 0 || price.empty() || price.front() == occurrence_separator) {
      did_it_change_now(*task, *block);
      const std::string description =
          field::fld_text(record.get(), get::item_field::description, 1);
      if (!description.empty()) put_text(*block, ds, description, line);
    }
  }
  gbl().lookup_result.store(noted);
  if (task->exit_code == exit_kept_a || task->exit_code == exit_kept_b) return;
  const std::string description = text_at(*block, ds, line);
  // A price of zero, or an item marked price_typed, sends the cursor to the price first. Otherwise
  // it goes to a description that is empty, starts with a byte from 0x80 up or is asked for by the
  // item's flags; failing these, the prompt stays as it is.
  if (text::text_to_long(text_at(*block, up, line)) == 0 || (flag_word & price_typed)) {
    task->cur_prompt = prompt_of(*block, up);
  } else if (description.empty() ||
             static_cast<unsigned char>(description.front()) >= first_high_byte ||
             (flag_word & describe_item)) {
    task->cur_prompt = prompt_of(*block, ds);
  }
  task->cur_line = static_cast<uint16_t>(line);
  finish();
}

}  // namespace jobs
