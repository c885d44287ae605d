// Turning the pages of the job screen, and showing the stored job again.
//
// The page keys ring the four main pages (the header, the activity, the estimate and schedule, the
// billing page); from a detail page they step by one without a wrap. A page that holds no prompt
// of the screen is never shown.
#include <string_view>
#include <utility>

#include "common/find_pws.h"
#include "jobs/job/billing_fill.h"
#include "jobs/job/job.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/screen_record.h"

namespace jobs {
namespace {

constexpr uint16_t exit_next_page = 23, exit_previous_page = 24;
constexpr int first_page = 1, billing_page = 4, last_ring_page = 4;

// Whether some prompt of the running screen is listed on `page`; prompts shown on every page do
// not count.
bool page_has_prompts(const PWS& task, int page) {
  if (!task.screen_record) return false;
  for (int p = 1; p <= task.prompt_count; ++p) {
    if (screen::page_listed_in(field::fld_text(task.screen_record, screen::screen_field::page_number, p),
                               page)) {
      return true;
    }
  }
  return false;
}

int page_asked(const PWS& task) {
  const int shown = screen::screen_page(0);
  switch (task.exit_code) {
    case exit_next_page: return shown == last_ring_page ? first_page : shown + 1;
    case exit_previous_page: return shown == first_page ? last_ring_page : shown - 1;
    default: break;
  }
  const std::string_view argument = text::text_trim(task.entry_arg);
  if (argument.empty() || argument.find_first_not_of("0123456789") != argument.npos) {
    return first_page;
  }
  const int64_t page = basecore::text_to_int64(argument);
  return page > 0 && page <= UINT8_MAX ? static_cast<int>(page) : first_page;
}

}  // namespace

void pg_updn() {
  const auto [task, block] = context();
  if (!block) return;
  const int page = page_asked(*task);
  if (page_has_prompts(*task, page)) {
    if (page == billing_page) load_bill_page(*task, *block);
    screen::screen_page(page);
  }
  task->exit_code = 0;
}

void redisplayjob() {
  const auto [task, block] = context();
  if (!block || screen::screen_page(0) > last_ring_page) return;
  block->editing = 0;
  block->unsaved = 0;
  basecore::buf_free(std::exchange(block->loaded_record, nullptr));
  load_job(*task, *block);
}

}  // namespace jobs
