// The billing page of the job screen (page 4): the job's billable lines, the clerk's ticks, and
// the sales invoice made from the ticked lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/billed_records.h"
#include "common/pws.h"
#include "jobs/job/work_block.h"

namespace jobs {

// The boxes of the page's lines: empty, ticked, and already billed (a grey tick).
inline constexpr std::string_view box_empty = "{{c=black,bx14,12}}";
inline constexpr std::string_view box_ticked =
    "{{c=black,bx14,12}}{{h-11,v3,b=checkmark,w.16,d.08}}";
inline constexpr std::string_view box_billed =
    "{{c=black,bx14,12}}{{h-11,v3,b=checkmark_lightgray,w.16,d.08}}";
// The boxes "IS" and "SA".
inline constexpr std::string_view check_off = "{{c=black,bx16,14}}";
inline constexpr std::string_view check_on =
    "{{c=black,bx16,14}}{{h-15,v4,b=checkmark,w.16,d.08}}";
// The round switches "BIR", "INR", "LAR" and "PUR" (on: with a dot).
inline constexpr std::string_view circle_off = "{{b=circle,w.14,d.14}}";
inline constexpr std::string_view circle_on =
    "{{b=circle,w.14,d.14}}{{v3,h-10.5,b=dot_green,w.08,d.08}}";

bool box_is_ticked(std::string_view box);
bool box_is_billed(std::string_view box);
bool switch_is_on(std::string_view text);  // a round switch: its dot
bool check_is_on(std::string_view text);   // "IS", "SA": its check mark

// The kinds of the page's lines.
inline constexpr std::string_view kind_inventory = "Invt";
inline constexpr std::string_view kind_purchase = "Prch";
inline constexpr std::string_view kind_labor = "Labr";

// One ticked line: its source record and the line within it.
struct bill_entry {
  int64_t address;
  uint16_t line;
};
// The table holds this many entries; an entry with address 0 ends it, so one fewer can be ticked.
inline constexpr size_t bill_selection_size = 10000;
inline constexpr size_t bill_selection_limit = bill_selection_size - 1;

// The task's ticked lines, in the order ticked.
std::vector<bill_entry> bill_selection(const PWS& task, const work_block& block);
// Appends an entry unless it is there; false when the table is full (nothing is recorded).
bool bill_select(PWS& task, work_block& block, bill_entry entry);
// Removes the entry, moving the later ones up; nothing when it is not there.
void bill_unselect(work_block& block, bill_entry entry);
void bill_selection_clear(work_block& block);
bool bill_selected(const work_block& block, bill_entry entry);

// One line of the page as the screen shows it.
struct page_line {
  int line = 0;  // on the page, from 1
  std::string kind, doc_text, description, quantity, box;
  dma source = 0, job = 0, cost_account = 0, income_account = 0;
  int source_line = 0;
  int64_t cost = 0, amount = 0;
  bool amount_known = false;  // "BBA" holds a number
};
// The page's lines, in page order, up to the first line without a kind.
std::vector<page_line> page_lines(const work_block& block);

// The pair of fields that marks a billed line of the source record at `source`: a time ticket's,
// a journal entry's, else a purchase invoice's.
billed_records::billed_mark billed_mark_of(dma source);

// The sales invoice made from the ticked lines of the page; the exported handler then opens the
// invoice screen on it. 0 when none was made (the clerk has been told why).
dma make_bill_invoice(PWS& task, work_block& block);

// The exported handlers.
void LoadBillPage();
void ToggleBill();
void MakeZB();

}  // namespace jobs
