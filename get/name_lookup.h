// The name look-up: typed IDs, name starts, patterns and role suffixes turned into name records.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/export.h"
#include "common/record_layout.h"

struct PWS;

namespace get {

// `getnam` flags; the low bits and 0xC00 also go to the messages of the name box.
namespace name_flags {
inline constexpr uint32_t no_write_back = 0x100;
inline constexpr uint32_t no_posting_rules = 0x800;
inline constexpr uint32_t empty_accepted = 0x2000;
inline constexpr uint32_t no_box = 0x10000;
inline constexpr uint32_t direct_only = 0x20000;
inline constexpr uint32_t stop_early = 0x40000;
inline constexpr uint32_t never_refused = 0x62800;  // all four: a name not found stands
inline constexpr uint32_t skip_customers = 0x20000000;
}  // namespace name_flags

// Look-up types.
namespace name_type {
inline constexpr uint16_t any = 0;
inline constexpr uint16_t customer = 1;
inline constexpr uint16_t vendor = 2;
inline constexpr uint16_t employee = 3;
inline constexpr uint16_t other = 4;
}  // namespace name_type

// Fields of a name record.
namespace name_field {
inline constexpr int id = 1;
inline constexpr int name = 2;
inline constexpr int address = 4;
inline constexpr int city = 5;
inline constexpr int state = 6;
inline constexpr int zip = 7;
inline constexpr int phone = 9;
inline constexpr int notes = 10;
inline constexpr int role4_flag = 12;
inline constexpr int status = 14;
inline constexpr int phone_labels = 21;
inline constexpr int dormant_flags = -2;  // 2 bytes: dormant bits and role bits
inline constexpr int customer_link = 1;   // number fields; the link of type t is field t
inline constexpr int vendor_link = 2;
inline constexpr int employee_link = 3;
}  // namespace name_field

// `name.dormant_flags`
inline constexpr uint16_t dormant_as_any = 0x40;

// The dormant bit of a role in `name.dormant_flags` and in the flag word of index 2's keys, and
// the role bit beside it; 0 for types without them.
uint16_t dormant_bit(uint16_t type);
uint16_t role_bit(uint16_t type);

// Whether a status text hides the name.
bool is_inactive(std::string_view status);

// Resolves the text in `input_text` as a name of the type. Returns the name record's address, 0
// when there is none; sets `goto_prompt` when the entry does not stand.
OMBRIX_EXPORT dma getnam(uint32_t flags, uint16_t type);

// Prompt handlers of vendor, customer and employee prompts; they store the address in the prompt.
OMBRIX_EXPORT dma getap();
OMBRIX_EXPORT dma getar();
OMBRIX_EXPORT dma getemp();

// Handlers that show the name box of the name in the current prompt.
OMBRIX_EXPORT void showname();
OMBRIX_EXPORT void showname_emp();

// The direct search of `input_text` and the pick list; internal, for the tests.
OMBRIX_EXPORT dma find_name(PWS& pws, int db, uint32_t flags, uint16_t type);
OMBRIX_EXPORT dma name_pick_list(PWS& pws, int db, uint16_t type, uint32_t flags);

}  // namespace get
