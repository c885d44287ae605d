// The audit records of stored recommendations: a readable account, a label and a value a line,
// of a recommendation that is changed (its values before and after) or deleted (its values), in
// the database's audit file ("EE").
//
//   header -2 the time of day, -4 the day, -6 the action (0 a change, 2 a deletion), 2 bytes each
//   text 1 the user, 2 the lines (deleted or former values), 3 the new lines (a change only),
//   4 the record type "RECOMMENDATION"
//
// Lines hold display mark-up: "{{xN}}" moves to pixel column N, "{{rN}}" ends the next text at N,
// "{{lN}}" cuts it to N pixels.
#pragma once

#include <string>
#include <vector>

#include "advisory/work_block.h"

namespace advisory {

namespace audit {
inline constexpr int time_header = -2, date_header = -4, action_header = -6, header_width = 2;
inline constexpr int user = 1, lines = 2, new_lines = 3, record_type = 4;
inline constexpr std::string_view recommendation_type = "RECOMMENDATION";
inline constexpr uint16_t change_action = 0, deletion_action = 2;
inline constexpr size_t deletion_line_limit = 199, change_line_limit = 299;
}  // namespace audit

// The lines of a stored recommendation, and of the one on the screen. `change` selects the
// change record's line length and chemical columns.
std::vector<std::string> audit_lines_of_record(int db, const work_block& block, buf_block* stored,
                                               bool change);
std::vector<std::string> audit_lines_of_screen(int db, const work_block& block);

// What became of an audit record.
enum class audit_outcome { written, no_audit_file, failed };

// Writes the change record (the loaded record against the screen) or the deletion record (the
// loaded record) of the recommendation on the screen.
audit_outcome write_audit(PWS& task, const work_block& block, uint16_t action);

}  // namespace advisory
