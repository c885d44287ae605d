// What the header of every sales document shows of its customer: the "#" line, the ship-to
// choices of ST, and whether the user may see a document of another salesman.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/buf_block.h"
#include "common/pws.h"
#include "common/record_layout.h"

namespace sales {

// The "#" line of a name record: "NAME, ADDRESS, CITY STATE ZIP".
std::string name_line_text(buf_block* name);

// Whether a document of this salesman (a name record; 0 for none) may be shown to the user: one of
// the items of the salesman's text field 3, separated by 0xFF, is the user name (any case). A
// document without a salesman, or one whose salesman does not read, may not.
bool salesman_may_view(int db, dma salesman, std::string_view user);

inline constexpr size_t choice_list_limit = 3999;  // characters of a prompt's choice list
inline constexpr char choice_list_kind[] = "16";   // screen field 65 of a prompt with a choice list

// The ship-to prompt `st_prompt` for the name record's customer: with two or more ship-tos its
// choice list names them all ("ID; - {NAME}" each, separated by 0xFE; only whole entries, at most
// `choice_list_limit` characters) and the prompt is shown again; with exactly one, the prompt
// takes it when `from_name` is set and the prompt is empty; otherwise the choice list is emptied.
// The caller leaves it alone at the point of sale.
// `lead` comes before the first entry (the seed edition's list opens with ";" and 0xFE); it counts
// in the limit.
void fill_ship_to_choices(PWS& task, buf_block* name, int db, uint16_t st_prompt, bool from_name,
                          std::string_view lead = {});

// The choice-list text of the ship-tos, whole entries only; for the tests too.
std::string ship_to_choice_text(int db, buf_block* customer, std::string_view lead = {});

}  // namespace sales
