// A run of one screen on the calling thread, driven by a key script, as the tests and
// `ombrix --company DIR --screen NAME --script FILE` do it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/key_script.h"
#include "platform/error/transcript.h"

namespace host {

// Exit statuses of a run.
namespace run_status {
inline constexpr int ran = 0;          // to the script's end, every expectation met
inline constexpr int failed = 1;       // a screen did not start, or a message was not expected
inline constexpr int cannot_run = 2;   // no company, or a bad script
inline constexpr int out_of_step = 3;  // screen and script went apart, or nothing happened in time
}  // namespace run_status

struct screen_run {
  int status = run_status::ran;
  std::string output;  // one line per event, as `ombrix` prints it
  std::vector<error::message> transcript;
};

inline constexpr int default_timeout_seconds = 30;

// Opens the company in `company` and runs `screen` there. The output has a `start` line, a line per
// message, box and question, the `end` block with the screen's values, the cursor and the hidden
// prompts, each failure as `FAILED: ...`, and last the `run:` line.
screen_run run_screen(const std::filesystem::path& company, std::string_view screen,
                                    const key_script& script,
                                    int timeout_seconds = default_timeout_seconds);

}  // namespace host
