// The handlers and routines of the recommendation module (module 95 "advisory").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "advisory/work_block.h"

namespace advisory {

inline constexpr std::string_view version = "11.0(B)";
inline constexpr std::string_view version_tag = "ADVISORY";

// The right to open the screen: group 4, program 0, bit 1.
inline constexpr int rights_group = 4, rights_program = 0;
inline constexpr uint32_t open_right = 0x1;

// Handlers (no arguments), as the screen's lists call them.
void ini();
void crop();
void field_scout();
void pc_advisor();
void chemical_supplier();
void applicator();
void pest();
void ap_method();
void net_acres();
void bloom();
void person();
void date_notified();
void quit();
void did_it_change();
void file();

// A new, empty recommendation on the screen.
void new_recommendation(PWS& task);

// The names line: the grower, supplier, applicator, adviser and scout in line 1 of "#".
void names_line(PWS& task, work_block& block);

// Runs the label and rate handlers of every chemical line again, as the crop, the method or the
// acreage changed.
void recheck_lines(PWS& task, work_block& block);

// A chemical line: its label checked and the line filled from it; its rate per acre or total
// quantity, each giving the other; the chemical cost per acre; the container display released.
void label();
void rate();
void total_qty();
void get_chem_cost();
void erase_containers();

// What the later handlers do, as far as these handlers call them: each call is recorded.
void load_recommendation(PWS& task);

// The calls recorded since the last take, each as "NAME" or "NAME LINE".
void record_call(std::string text);
std::vector<std::string> take_recorded_calls();

}  // namespace advisory
