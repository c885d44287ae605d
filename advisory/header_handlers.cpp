// The pest of a line, the application method, the acreage, bloom, the party prompts, and the
// recheck of every chemical line.
#include <string>

#include "advisory/advisory.h"
#include "advisory/records.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "platform/advisorlook/advisorlook.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"

namespace advisory {
namespace {

namespace rr = recommendation_records;

constexpr std::string_view full_coverage = "10000";  // 100.00 %
constexpr std::string_view night_word = "NIGHT";
constexpr std::string_view night_note = "NIGHT ";
constexpr char passed_over = '\xFF';  // a chemical line beginning with it is not rechecked
constexpr uint16_t exit_next = 1;

// Empty text gives 0, which matches no letter, so callers need no separate test for it.
char first_letter(std::string_view text) { return text.empty() ? 0 : text::to_upper(text[0]); }

// The length is bounded by the array, so text that fills it without a terminator is still read
// correctly.
std::string typed_text(const PWS& task) {
  return std::string(task.input_text, strnlen(task.input_text, sizeof task.input_text));
}

// The calling task and its block; both null when either is missing.
struct handler_scope {
  // `task` is declared before `block` and so is set first, which lets `block` be found from it.
  // Clearing `task` when there is no block means that callers need to test only `task`.
  handler_scope() : task(find_pws()), block(task ? block_of(*task) : nullptr) {
    if (!block) task = nullptr;
  }
  PWS* task;
  work_block* block;
};

}  // namespace

// Replays `label` and `rate` on each chemical line as if the cursor stood there: both are called
// without arguments, so the prompt, line and input text are set on the task first. The first empty
// line ends the run.
void recheck_lines(PWS& task, work_block& block) {
  if (!has_prompt(block, la)) return;
  const uint16_t came_from = task.cur_prompt;
  const int lines = field::fld_count(0, prompt_of(block, la));
  for (int n = 1; n <= lines; ++n) {
    const std::string label_text = text_at(block, la, n);
    if (label_text.empty()) break;
    if (label_text[0] == passed_over) continue;
    task.cur_prompt = prompt_of(block, la);
    task.cur_line = static_cast<uint16_t>(n);
    text::copy_text(task.input_text, sizeof task.input_text, label_text);
    // Tells `label` to pick quietly and to keep the line's own pest. It is cleared after each line
    // so that a label typed later gets the normal check.
    block.state_flags |= state::line_recheck;
    label();
    task.exit_code = exit_next;
    task.cur_prompt = prompt_of(block, ra);
    rate();
    block.state_flags &= ~state::line_recheck;
  }
  task.cur_prompt = came_from;
  task.cur_line = 1;
}

void pest() {
  const handler_scope scope;
  if (!scope.task) return;
  const dma address = advisorlook::pick_pest(advisorlook::pick_flag::empty_accepted);
  const int line = scope.task->cur_line;
  if (address) {
    const unique_buf record = read_linked(scope.task->dataset, *scope.block, pest_file, address);
    if (record) {
      put_text(*scope.block, pe, field::fld_text(record.get(), rr::pest::description, 1), line);
    }
  }
  // The link is stored even when it is 0 or its record can't be read; the description changes only
  // with a record in hand.
  put_link(*scope.block, pe, address, line);
  clear_flag(*scope.task, goto_prompt);
}

void ap_method() {
  const handler_scope scope;
  if (!scope.task) return;
  PWS& task = *scope.task;
  work_block& block = *scope.block;
  const int db = task.dataset;
  // Taken before `recheck_lines`, which overwrites the input text with label names.
  const std::string method = typed_text(task);
  const char letter = first_letter(method);
  if (gbl().lookup_result.bits() != 0 || text_at(block, ap).empty()) {
    // The default applicator is reached from crop to grower to name; a link that can't be followed
    // leaves the prompt as it was.
    const unique_buf crop_record = read_linked(db, block, crop_file, link_at(block, cr));
    const unique_buf grower =
        crop_record ? read_linked(db, block, grower_file,
                                  field::fld_num(crop_record.get(), rr::crop::grower_link, 1))
                    : nullptr;
    if (grower) {
      const dma applicator =
          field::fld_num(grower.get(),
                         letter == 'A' || letter == 'H' ? rr::grower::applicator_ah_link
                                                        : rr::grower::applicator_other_link,
                         1);
      if (const unique_buf name = read_name(db, applicator)) {
        put_text(block, ap, field::fld_text(name.get(), rr::name::id, 1));
        put_link(block, ap, applicator);
      }
    }
  }
  // An empty method has letter 0 and so gets full coverage too; only G keeps what was entered.
  if (letter != 'G') put_text(block, cv, full_coverage);
  recheck_lines(task, block);
}

void net_acres() {
  const handler_scope scope;
  if (scope.task) recheck_lines(*scope.task, *scope.block);
}

// Bloom: the application is to be made at night, which the note says, unless it says so already.
void bloom() {
  const handler_scope scope;
  if (!scope.task) return;
  const work_block& block = *scope.block;
  if (first_letter(text_at(block, bl)) != 'Y') return;
  // Case is ignored, so a note such as "spray at night" already counts.
  if (text::text_find_nocase(text_at(block, an), night_word) != std::string::npos) return;
  put_text(block, an, night_note, 0);
}

void person() {}

void date_notified() {
  const handler_scope scope;
  if (!scope.task) return;
  PWS& task = *scope.task;
  const work_block& block = *scope.block;
  // An empty entry ends the list of dates and sends the cursor to the first chemical line.
  if (!text_at(block, dn, task.cur_line).empty()) return;
  task.cur_prompt = prompt_of(block, la);
  task.cur_line = 1;
  set_flag(task, goto_prompt);
}

}  // namespace advisory
