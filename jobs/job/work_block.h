// The job work block: one per work space, made zeroed on the work space's private heap by the
// first `ini` and kept in the module's `lib_slots` entry until the work space is destroyed; never
// copied to a child. Its first field is the job on the screen, which the document modules running
// under the job screen read from the calling work space (common/job_block.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/account_value.h"
#include "common/buf_block.h"
#include "common/job_block.h"
#include "common/pws.h"
#include "platform/search/search.h"
#include "sales/defaults_cache.h"

namespace jobs {

inline constexpr size_t prompt_slot_count = 127;

// Slots of `prompt_slots`, in the order in which `ini` resolves the codes of `prompt_codes`.
enum slot : uint16_t {
  title = 0, header_date, header_time, mode_label, status_line, nu, de, pt, tp, ib, ptx, bd, sd,
  cd, pe, pa, ca, pl, iv, fl, as, ap, re, pc, zw, zwa, zwc, zwb, tcs, tsa, lo, ow, ar, gc, gl,
  lg, ti, qo, in, ds, pcd, up, xp, par, lab, oth, est, zk, zkd, zka, zkc, zkb, zwd, zwh, gj, gjb,
  gjc, gja, gjd, gcs, gsa, zwx, txd, txh, txc, txa, txb, txl, gjx, gxd, gxq, gxc, gxa, gxb, gxl,
  zkx, pxd, pxc, pxa, pxb, pxl, pcs, psa, po, por, bdt, bdc, bds, bhr, bcs, bba, bbl, bln, is,
  sa, zb, ba, bir, inr, lar, pur, mj, sj, cp, cq, pdf, st, ac, cgl, sgl, gp, th, tc, ta, gtc,
  gta, ptc, pts, sdt, sds, scm, sem, seq, sgp, cl, un, pd,
};
static_assert(pd + 1 == prompt_slot_count);

inline constexpr std::array<std::string_view, prompt_slot_count> prompt_codes{
    "!", "@D", "@T", "@", "#M", "NU", "DE", "PT", "TP", "IB", "PTX", "BD", "SD", "CD", "PE",
    "PA", "CA", "PL", "IV", "FL", "AS", "AP", "RE", "PC", "ZW", "ZWA", "ZWC", "ZWB", "TCS",
    "TSA", "LO", "OW", "AR", "GC", "GL", "LG", "TI", "QO", "IN", "DS", "PCD", "UP", "XP", "PAR",
    "LAB", "OTH", "EST", "ZK", "ZKD", "ZKA", "ZKC", "ZKB", "ZWD", "ZWH", "GJ", "GJB", "GJC",
    "GJA", "GJD", "GCS", "GSA", "ZWX", "TXD", "TXH", "TXC", "TXA", "TXB", "TXL", "GJX", "GXD",
    "GXQ", "GXC", "GXA", "GXB", "GXL", "ZKX", "PXD", "PXC", "PXA", "PXB", "PXL", "PCS", "PSA",
    "PO", "POR", "BDT", "BDC", "BDS", "BHR", "BCS", "BBA", "BBL", "BLN", "IS", "SA", "ZB", "BA",
    "BIR", "INR", "LAR", "PUR", "MJ", "SJ", "CP", "CQ", "PDF", "ST", "AC", "CGL", "SGL", "GP",
    "TH", "TC", "TA", "GTC", "GTA", "PTC", "PTS", "SDT", "SDS", "SCM", "SEM", "SEQ", "SGP", "CL",
    "UN", "PD",
};

// The prompts whose whole text (all lines) goes to a text field of the stored job, and back.
struct field_map_entry {
  slot prompt;
  uint16_t field;
};
inline constexpr size_t field_map_count = 19;
inline constexpr std::array<field_map_entry, field_map_count> field_map{{
    {nu, 1}, {ti, 2}, {de, 3}, {pt, 4}, {tp, 5}, {ib, 6}, {qo, 18}, {ds, 19}, {pcd, 20},
    {up, 21}, {cp, 22}, {cq, 23}, {pdf, 7}, {sdt, 24}, {sds, 25}, {sgp, 26}, {scm, 27},
    {cl, 28}, {un, 29},
}};

// Prompt numbers of the "JOB" screen that some handlers address directly; the screen keeps these
// prompts at these numbers.
namespace job_screen {
inline constexpr uint16_t owner = 15;  // OW; 16 shows the owner's second text
inline constexpr uint16_t lo = 19;
inline constexpr uint16_t status = 23;  // FL
inline constexpr uint16_t ar = 27;
inline constexpr uint16_t gc = 29;
inline constexpr uint16_t wip_account = 49;  // GL
inline constexpr uint16_t first_billing = 152;  // BDT to SGL: 152 to 161
inline constexpr uint16_t last_billing = 161;
}  // namespace job_screen

inline constexpr size_t title_text_size = 100, handover_text_size = 100;
inline constexpr size_t search_key_size = 260;

struct work_block {
  dma loaded_address;  // the stored job on the screen; 0 for a new one. First, always.
  std::array<uint16_t, prompt_slot_count> prompt_slots;
  // Whether the screen has the prompt of each slot; a code the screen lacks resolves to 1.
  std::array<uint8_t, prompt_slot_count> slot_present;
  buf_block* loaded_record;  // the stored job as read, or the record being filed
  account_value sales_account, receivable_account, cost_account, wip_labor_account, wip_account;
  uint32_t map_count;
  std::array<uint32_t, field_map_count> map_prompts;
  std::array<uint32_t, field_map_count> map_fields;
  search::search_block search_state;
  buf_block* temp_record;
  char search_key[search_key_size];
  uint16_t today_day;
  uint32_t editing, unsaved, name_error, name_error_prompt, account_error, account_error_prompt,
      number_error, save_and_stay, copy_after_filing, refiling, expanded_view;
  char title_text[title_text_size];
  // The task's own.
  sales::defaults_hold job_defaults;
  char saved_handover_text[handover_text_size], saved_handover_text2[handover_text_size];
  int16_t saved_handover_flag;
  account_value centre_levels;
  uint16_t deleting;
  uint32_t bill_selection_count;
  // The ticked lines of the billing page (jobs/job/billing.h), made on the task's heap at the
  // first tick.
  void* bill_selection_table;
};
static_assert(offsetof(work_block, loaded_address) == offsetof(job_block, loaded_address));

// The calling task's block; null when it has none.
work_block* block_of(PWS& task);
// The block, made zeroed when the task has none yet; null only when the heap is exhausted.
work_block* make_block(PWS& task, bool* made = nullptr);

// The calling thread's task and its block, as a handler begins: null when the thread has no task,
// and a null block when the task has none yet.
struct handler_context {
  PWS* task;
  work_block* block;
};
handler_context context();

inline uint16_t prompt_of(const work_block& block, slot s) { return block.prompt_slots[s]; }
inline bool has_prompt(const work_block& block, slot s) { return block.slot_present[s] != 0; }

// A slot's text (a line, or with line 0 all lines) and number value at a line of the screen's
// data record; empty and 0 without the prompt. The puts do nothing without it.
std::string text_at(const work_block& block, slot s, int line = 1);
int64_t number_at(const work_block& block, slot s, int line = 1);
void put_text(const work_block& block, slot s, std::string_view text, int line = 1);
void put_number(const work_block& block, slot s, int64_t value, int line = 1);
// The prompt after a slot's prompt (the name beside "OW", the levels after "GP").
std::string text_after(const work_block& block, slot s, uint16_t offset, int line = 1);
int64_t number_after(const work_block& block, slot s, uint16_t offset, int line = 1);
void put_text_after(const work_block& block, slot s, uint16_t offset, std::string_view text,
                    int line = 1);
void put_number_after(const work_block& block, slot s, uint16_t offset, int64_t value,
                      int line = 1);
// The slot of a prompt number, or `prompt_slot_count` when no slot has it.
size_t slot_of_prompt(const work_block& block, uint16_t prompt);

}  // namespace jobs
