/*
 * Runs a report by name in two tries: a screen of that name is started as a child task, and when
 * there is none the name is taken as a command line for a program. The user gets a message only
 * when both fail, with the reason that the program start gave.
 */
#include "platform/run/run.h"

#include "common/find_pws.h"
#include "platform/basecore/notices.h"
#include "platform/error/messages.h"
#include "platform/os/program.h"
#include "platform/string/text.h"
#include "screen/task/screen_search.h"
#include "screen/task/screen_start.h"

namespace run {
namespace {

constexpr uint32_t report_message = 0x30;

}  // namespace

int run_report(std::string_view name) {
  basecore::give_notice(text::join("run_report(", name, ")"));
  const PWS* const pws = find_pws();
  // Without a task block there is no `report_running` to read, so the call waits.
  const bool wait = !pws || pws->report_running == 0;
  const std::string report(text::text_trim(name));
  if (!report.empty() && screen::screen_exists(report)) {
    namespace start_flag = screen::start_flag;
    screen::screen(wait ? start_flag::by_name | start_flag::modal : start_flag::by_name, 1, 0,
                   report);
    return 1;
  }
  std::string reason;
  if (os::start_program(report, reason, wait)) return 1;
  // No screen has the name, and no program of the installation could be started by it: why not.
  const auto words = os::command_words(report);
  // A blank name yields no words, and `front()` needs at least one.
  error::msg_show(report_message, words.empty()
                                      ? std::string("?Can't find report : no report is named")
                                      : text::join("?Can't find report ", words.front(),
                                                   ": no screen has that name, and ", reason));
  return 0;
}

}  // namespace run
