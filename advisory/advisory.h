// The handlers and routines of the recommendation module (module 95 "advisory").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "advisory/work_block.h"
#include "common/export.h"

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
void clear();
void savefile();
void view();
void delet();
void advisory();
void next();
void previous();
void group();
void setkey();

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

// Shows the recommendation at the current address: read with its lock when the record-changed
// flag is set, else only read. `locked`: another task or station holds it, which the user was
// told; the screen is left as it was, and the loaded record is the one read without the lock
// (null when even that failed). `gone`: it did not read, and the screen holds a new
// recommendation.
enum class load_outcome { shown, locked, gone };
load_outcome load_recommendation(PWS& task);
// Fills the screen from the loaded record (`current_record`); `with_note` shows the plant's note.
void show_recommendation(PWS& task, work_block& block, bool with_note = true);

// Whether the record passes the search keys: mode 0 the loaded record, mode 1 the key check of
// the current prompt (0 when it is one of the module's key prompts).
int recommendation_filter(int db, int mode);
// Whether a recommendation passes the keys of the block's search (mode 0 of the filter).
bool record_passes(int db, work_block& block, buf_block* candidate);
// The work block of the task, else of the nearest task above it that has one; null for none.
work_block* block_for_stepping(PWS* task);

}  // namespace advisory

extern "C" {
// The next stored recommendation that the search keys of the calling task (or the nearest task
// above it with a recommendation screen) accept, in a buffer that the caller frees; null at the
// end and when the user interrupts. A `first` other than 0 begins again. The screen's walk, its
// current recommendation and loaded record are left as they are.
OMBRIX_EXPORT buf_block* advisory_mmd(uint16_t first);
}

namespace advisory {}  // namespace advisory
