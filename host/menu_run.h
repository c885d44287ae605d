// A run of a company's main menu, driven by a key script, as
// `ombrix --company DIR [--menu NAME] --script FILE` does it.
#pragma once

#include <filesystem>
#include <string_view>

#include "host/screen_run.h"

namespace host {

inline constexpr char default_menu[] = "ACCOUNTINGMENU";
inline constexpr uint32_t workers_end_ms = 5000;

// Opens the company, gives the host its windows and starts the main menu on the calling thread,
// which becomes the menu thread. The script's host steps (`menu "TEXT"`, `screen NAME`, `wait`)
// then run one after the other on that thread, each once the screens of the one before have
// ended; the key steps after each go to the screens it starts. The output has a `start` line per
// screen with its worker slot and its parent, the messages, each screen's `end` block, the
// failures and the `run:` line; with nothing happening for `timeout_seconds` it lists the open
// screens and ends the run (status 3). The run ends the worker pool: `run_state` stays 3.
screen_run run_menu(const std::filesystem::path& company, std::string_view menu,
                                  const key_script& script,
                                  int timeout_seconds = default_timeout_seconds);

}  // namespace host
