// Filing a recommendation: the parts of `file` that its tests and the screen's other handlers
// reach. `file` itself is declared with the handlers (advisory.h).
#pragma once

#include <string>
#include <string_view>

#include "advisory/work_block.h"

namespace advisory {

// Nonzero when filing must stop: a required prompt is empty, a link is missing, or a value would
// not fit its place in the record. The refusal is asked as a question, the cursor put there.
int check_required(PWS& task, work_block& block);

// What became of a change to a crop's list.
enum class crop_change { done, gone, failed };

// Takes the current recommendation out of the list of the crop in line 1 of "CR" (its first entry
// only). A crop that is gone is passed over.
crop_change unlink_from_crop(PWS& task, work_block& block);

// Files `filed`, dated `date`, into the list of `crop` (newest first, an equal date first), once;
// or takes every entry of it out. Reads the crop with its lock and writes it back.
crop_change file_in_crop(int db, const work_block& block, dma crop, dma filed, uint16_t date);
crop_change remove_from_crop(int db, const work_block& block, dma crop, dma filed);

// The date that orders a recommendation in its crop's list: the completion date, else the
// application date.
uint16_t list_date_of(buf_block* recommendation);

// Builds the stored recommendation from the screen, into `record` (emptied by the caller).
void build_from_screen(const work_block& block, buf_block* record);
// The values that follow the crop list: DP, BW, EQ and DR.
void build_trailing_values(const work_block& block, buf_block* record);

// The change record of a stored recommendation that is refiled; true when filing may go on.
bool write_change_audit(PWS& task, work_block& block);

// After a filing: the copy, the hand-back to the opening screen, or the next recommendation.
void after_filing(PWS& task, work_block& block, dma filed);

// The refusal shown when a filing inside its group of writes failed and was undone.
std::string not_filed_text(std::string_view reason);

}  // namespace advisory
