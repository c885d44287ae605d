// Stations that work on a set of files use the same cache journal, or none: a station without the
// journal would write without telling the others, whose cached pages would then be stale.
//
// Every open of a database holds a shared lock on one of two bytes of the file, above the range of
// the database lock: one for opens with the page cache, one for those without. An open that finds
// the other byte held refuses. The first open with the cache notes the path of its journal in the
// intents file (store/intents.h), and a later one with another journal refuses too.
#pragma once

namespace record {

// False, after a message that names the setting to make, when the database must not be used with
// this station's setting. The slot is open; its handle holds the lock afterwards.
bool agree_on_journal(int db);

}  // namespace record
