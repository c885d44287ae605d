// Account values: parsing their text, printing them, and their two layouts in other records.
#pragma once

#include <cstdint>

#include "common/account_value.h"
#include "common/export.h"
#include "common/record_layout.h"

namespace get {

// How many of the six links the rel and subrel layouts read and write.
namespace link_mode {
inline constexpr int all = 0;             // main, four levels, job
inline constexpr int no_job = 1;          // the job reads as 0 and is not written
inline constexpr int main_and_first = 2;  // main and level 1; the others read as 0, not written
}  // namespace link_mode

inline constexpr size_t account_text_size = 40;  // the text that the Get functions print

// Fills `out` from a text such as 4010.20.5+J1001: every part that is absent, empty or not found
// is 0. Returns the main account link. Shows nothing.
OMBRIX_EXPORT dma defaccount(const char* text, account_value* out);

// Prints the value into `out` (at most `size` - 1 characters) and normalises it in place: a main
// link that is a centre moves down to level 1, levels that do not read are cleared, a job that
// does not read is cleared. Shows "A GL account in this record references an invalid profit
// center." when level 1 is no ledger record, and "GL can't be used as a profit center." for a level
// that is an ordinary account. Returns `out`.
OMBRIX_EXPORT char* dspaccount(account_value* value, char* out, int size);
OMBRIX_EXPORT char* straccount(account_value* value, char* out, int size);

// Loads the links of the transaction entry at `occurrence` (number fields 3 to 8), prints them
// into `text` and, when `amount` is given, copies the entry's amount (text field 1) into it.
// Returns `text`.
OMBRIX_EXPORT char* trnaccount(record_selector record, int occurrence, account_value* out,
                               char* text, int size, char* amount, int amount_size);

// The rel layout: number fields F to F+5 at one occurrence. The subrel layout: number field F, the
// n-th value at occurrences 6(n-1)+1 to 6(n-1)+6. The Get functions fill `out` and, when `text`
// is given, print the value into it (at most 39 characters, no messages) and return it. A layout
// that would reach past the last field or occurrence is refused with a message: Get clears `out`.
OMBRIX_EXPORT char* GetRelGL(int mode, record_selector record, int field, int occurrence,
                             account_value* out, char* text);
OMBRIX_EXPORT void PutRelGL(int mode, record_selector record, int field, int occurrence,
                            const account_value* value);
OMBRIX_EXPORT char* GetSubrelGL(int mode, record_selector record, int field, int n,
                                account_value* out, char* text);
OMBRIX_EXPORT void PutSubrelGL(int mode, record_selector record, int field, int n,
                               const account_value* value);

}  // namespace get
