// The main menu runs on the host thread that starts it: that thread becomes the menu thread.
#pragma once

#include <functional>

struct PWS;

namespace screen {

// The task's screen record is the main menu's. Loads its lists, starts the menu, releases the
// start (`release_start`) and sets `menu_running`; then pumps the thread's window messages until
// the host sets `run_end` (or the run ends), and last asks the host to close its windows 7, 6, 2,
// 3, 4, 5 and 8 in turn (command 202). `run_end` is cleared again; `menu_running` stays set.
void run_menu_thread(PWS& pws, const std::function<void()>& release_start);

}  // namespace screen
