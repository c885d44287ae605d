// The ledger account and job look-up: a typed account text resolved part by part, completed with
// the job's centres, checked against the posting rules, shown in an information box.
#pragma once

#include <cstdint>

#include "common/account_value.h"
#include "common/export.h"
#include "common/record_layout.h"

namespace get {

// `getgl` flags; the low bits also go to the information box and the add question.
namespace gl_flags {
inline constexpr uint32_t centre_alone = 0x8;  // a centre may stand alone or as the main account
inline constexpr uint32_t no_write_back = 0x100;
inline constexpr uint32_t no_posting_rules = 0x800;
inline constexpr uint32_t empty_accepted = 0x2000;
inline constexpr uint32_t no_box = 0x10000;
inline constexpr uint32_t direct_only = 0x20000;  // wildcards count as text; no pick lists
inline constexpr uint32_t stop_early = 0x40000;   // a direct search ends at an index without match
inline constexpr uint32_t never_refused = 0x62800;  // all four: parts not found stand
inline constexpr uint32_t closed_job_accepted = 0x200000;
inline constexpr uint32_t no_job_centres = 0x20000000;
inline constexpr uint32_t job_classes_too = 0x40000000;
inline constexpr uint32_t job_classes_only = 0x80000000;  // with 0x8: main lists show centres only
inline constexpr uint32_t centres_only_list = job_classes_only;
}  // namespace gl_flags

// Resolves the account text in `input_text`. Returns the main account link, 0 when there is none
// or the entry was refused; copies the whole value into `out` when given. Writes the completed text
// into `input_text` and, unless `no_write_back`, into the current prompt; sets `goto_prompt` when
// the entry does not stand, else `exit_code` 1 where it was 0.
OMBRIX_EXPORT dma getgl(uint32_t flags, account_value* out);

// Handlers that run the look-up again, in display mode, on the account or job of the current
// prompt.
OMBRIX_EXPORT void showgl();
OMBRIX_EXPORT void showjob();

}  // namespace get
