// Record locks, between stations and between the screens of one station.
//
// A lock is one byte of the database file at 100,000,000,000,000 + key, far above any data, which
// keeps other stations out; inside the process the lock table keeps every task out that is not in
// the holder's own line of screens (record/lock/screen_line.h). A screen, the screens that opened
// it and the screens that it opened share a lock: a key that one of them holds is counted again,
// and `WeBrokeLock` tells the holder. Any other task of the station, such as a screen started
// beside the holder from the main menu, waits for it as for another station, with the same box.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/buf_block.h"
#include "common/export.h"
#include "platform/os/file.h"

namespace record {

// A record's key is its mlDMA. The other keys:
namespace lock_key {
inline constexpr int64_t database = 2;   // its range covers all the others
inline constexpr int64_t space = 4;      // free chains, multi-list chains and the high-water mark
inline constexpr int64_t posting_turn = 6;  // held by a group of writes that are all or nothing
inline constexpr int64_t signalled = 8;  // a station that waits for it says so in the header
inline constexpr int64_t turn_queue = 10;  // held by the one group next in line for the turn
inline constexpr int64_t growth = 20;
constexpr int64_t one_of_a_kind(int n) { return 100 + 2 * n; }
constexpr int64_t whole_file(int file) { return 1016 + 8 * file; }  // for the modules' own use
constexpr int64_t file_indexes(int file) { return 1018 + 8 * file; }
}  // namespace lock_key

inline constexpr uint64_t lock_range_base = 100'000'000'000'000;
inline constexpr uint64_t database_lock_length = 100'000'000'000'000;

inline constexpr int lock_refused = 0;     // invalid, the table is full, or the user gave up
inline constexpr int lock_contended = -1;  // held elsewhere or by another screen of the station,
                                           // and the task set `lock_no_wait`

// Locks a key, waiting for it with a box that names the holder; Esc or F9 gives up. Returns how
// often the task's line of screens now holds it, or one of the two values above.
OMBRIX_EXPORT int rcdlok(int db, int64_t key);

// Gives back one count: the task's own, else one of its line's; another screen's is not given back.
// Database -1 with key 0 gives back all the calling task holds.
OMBRIX_EXPORT bool rcdunlok(int db, int64_t key);
// The same without the unlock messages, and without setting the task's quiet bit to ask for it:
// that bit is also the one that stops the prompt loop's function lists, and a filing that runs on
// a thread of its own for a screen's task must not flip it under the screen's prompt loop.
OMBRIX_EXPORT bool rcdunlok_quietly(int db, int64_t key);

namespace test_lock {
inline constexpr unsigned keep = 0x1;         // keep the lock; it goes with the buffer, if any
inline constexpr unsigned name_holder = 0x2;  // tell the user who has it
}  // namespace test_lock

// Tries a lock without waiting. True when it is not free: held elsewhere, by another screen of this
// station, or by the task's own line of screens. `keep` keeps what the test took, which is nothing
// when another screen or station holds the key, and one more count of its line's lock.
//
// With `buffer`, the record is read after the attempt: into a new buffer when `*buffer` is null,
// and over the one given when the lock is taken and kept, so that an edit never starts from a copy
// older than its lock.
OMBRIX_EXPORT bool TestLock(int db, int64_t key, unsigned flags, std::string* holder = nullptr,
                            buf_block** buffer = nullptr);

// True, after a message, when the key was locked again by the line of screens that holds it.
OMBRIX_EXPORT bool WeBrokeLock(int db, int64_t key);

// True, after a message, when the calling task still holds a lock.
OMBRIX_EXPORT bool WarnPWSLockSet();

// Takes a whole database for the calling task, which then needs no record locks in it. 0 when the
// task holds it, 1 when it could not be had.
OMBRIX_EXPORT int lock_database(int db, std::string_view reason);
OMBRIX_EXPORT void unlock_database(int db);

// For the clean-up, on a thread that works in `task`: gives back everything the task holds.
OMBRIX_EXPORT void release_task_locks(PWS* task);

// A plain byte range; never waits. See platform/os/range_lock.h for the offsets.
OMBRIX_EXPORT bool lock(os::handle file, uint64_t offset, uint64_t length);
OMBRIX_EXPORT bool unlock(os::handle file, uint64_t offset, uint64_t length);

// A range at the complement of `key`, waited for. False only when the file cannot be locked at all.
OMBRIX_EXPORT bool LockWait(os::handle file, int64_t key, uint64_t length, bool exclusive);
OMBRIX_EXPORT bool UnlockWait(os::handle file, int64_t key, uint64_t length);

// One pass of the keep-alive thread: announces the locks that are at least 4 seconds old in the
// lock registries of their databases.
OMBRIX_EXPORT void refresh_lock_registry();

// The minute stamp of a registry line.
OMBRIX_EXPORT int64_t minute_stamp(std::chrono::sys_seconds time);

}  // namespace record
