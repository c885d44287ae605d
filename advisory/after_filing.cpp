// What follows a filing: an unfiled copy of the recommendation, the hand-back to the screen that
// opened this one, or the next recommendation with the remembered dates.
#include <string>

#include "advisory/advisory.h"
#include "advisory/filing.h"
#include "advisory/hand_back.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "platform/acctutil/acctutil.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "platform/string/time_text.h"
#include "record/records.h"

namespace advisory {
namespace {

namespace rr = recommendation_records;

constexpr uint32_t keep_question_flags = 0x100420;
constexpr int keep_question_row = 10, keep_question_column = 20;
constexpr int copied_party_lines = 5;

template <size_t size>
void copy_into(char (&out)[size], std::string_view text) {
  text::copy_text(out, size, text);
}

// The screen keeps what it shows, as an unfiled copy; without the same crop and dates the crop,
// its dates and the completion go, and the dates become today's.
void make_copy(PWS& task, work_block& block) {
  if (!error::msg_ask(keep_question_flags, "Keep same crop and dates", keep_question_row,
                      keep_question_column)) {
    put_text(block, cr, "");
    put_link(block, cr, 0);
    put_text(block, bl, "N");
    for (const slot emptied : {wd, hd, cd, cn}) put_text(block, emptied, "");
    const std::string today = text::date_to_digits8(block.today_day);
    put_text(block, ad, today);
    const std::string now = text::time_to_text(acctutil::now_time());
    for (int line = 1; line <= copied_party_lines; ++line) {
      if (!text_at(block, dn, line).empty()) put_text(block, dn, today, line);
      if (!text_at(block, tn, line).empty()) put_text(block, tn, now, line);
    }
  }
  put_text(block, mode_label, "Add:");
  const std::string number = docnumber::next_doc_number(task.dataset, rr::counter_file,
                                                        rr::counter_code, 0, gbl().station_text.get());
  if (!number.empty()) put_text(block, in, number);
  block.state_flags &= ~state::copy_request;
}

void cursor_to_crop(PWS& task, const work_block& block) {
  gbl().lookup_code.store(0);
  set_flag(task, goto_prompt);
  task.cur_prompt = prompt_of(block, cr);
  task.cur_line = 1;
}

}  // namespace

void after_filing(PWS& task, work_block& block, dma filed) {
  if (block.state_flags & state::copy_request) {
    make_copy(task, block);
    cursor_to_crop(task, block);
    return;
  }
  if (PWS* const opener = opening_task(task)) {
    hand_back_to_opening_prompt(task, *opener, text_at(block, in, 0), filed);
    record::rcclr(0);
    quit();
    set_flag(task, goto_prompt);
    return;  // `lookup_code` keeps the filed address
  }
  copy_into(block.title_text, text_at(block, title, 0));
  copy_into(block.remembered_notified, text_at(block, dn));
  copy_into(block.remembered_app_date, text_at(block, ad));
  record::rcclr(0);
  new_recommendation(task);
  cursor_to_crop(task, block);
}

}  // namespace advisory
