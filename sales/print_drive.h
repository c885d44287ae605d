// Driving a report screen that a document module started as its child: wait for the report's
// screen to be up, hold its work space, feed it the keys a user would type, answer its
// confirmation when it asks for one, and wait until it has closed. The invoice, order and
// purchase modules each drive their reports through this one drive, with a table of keys per
// report.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/pws.h"

namespace sales {

// One step of a report's keys: a key code, or (code 0) a text typed.
struct drive_key {
  uint16_t code;
  std::string_view text;
};

inline constexpr uint16_t next_prompt_key = 303;
inline constexpr uint16_t print_key = 313;
inline constexpr uint16_t accept_key = 319;

// How long a report may take to put its screen up before the drive gives it up.
inline constexpr uint32_t report_start_limit_ms = 30'000;
// After the keys, before the confirmation is looked at; after the close, before the caller goes on.
inline constexpr uint32_t confirm_pause_ms = 100;
inline constexpr uint32_t close_pause_ms = 250;

enum class drive_outcome {
  closed,       // driven, and its screen has closed
  not_started,  // no such screen came up in time: nothing was sent
  stopped,      // the run is ending, or the report's task ended while it was driven
};

// After the report was started from `task`: the child named `screen` (any case) is waited for,
// held while it is driven (its work space the thread's current one while its keys go in), sent
// `keys`, then "Y" when it asks for confirmation (flag word 8, 0x400000), then the accept key; the
// drive waits for its window to close. The task's own work space is current again on every way
// out.
drive_outcome print_screen_drive(PWS& task, std::string_view screen,
                                 std::span<const drive_key> keys);

// What starts a report program as a child of the current task: 1 when it was started. Null puts
// the host's own starter back; tests put a stand-in child in its place.
using report_starter = int (*)(std::string_view name);
void set_report_starter(report_starter starter);
int start_report(std::string_view name);

// One report after a filing: `entry_arg` names it, `report_running` is 1, it is started as a
// child of `task` and driven with `keys` until it has closed. A report whose screen never came
// up is named: "Report NAME did not start". The task's own work space is current again after.
void run_driven_report(PWS& task, std::string_view name, std::span<const drive_key> keys);

}  // namespace sales
