// Which tasks of the station a record lock lets in.
//
// A record lock keeps out every task that is not in its holder's own line of screens, within the
// station as between stations: a screen, the screens that it was started from, and the screens that
// it started are one line. So a nested screen, a look-up or a help screen locks what the screen
// that opened it holds at once, counted again (and `WeBrokeLock` tells the opener). Screens started
// side by side, from the main menu or from one caller, are not each other's line: each waits for
// the other's locks as for another station's. The line is read from the `pws_parent` chain at the
// time of the request; a task whose parent has ended is its own line.
#pragma once

struct PWS;

namespace record {

// Whether a lock that `holder` holds lets `task` in. The caller holds `GBL` `pws_list_lock`.
bool shares_locks_with(const PWS& task, const PWS& holder);

}  // namespace record
