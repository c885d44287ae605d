// Finding stored recommendations: `next`, `previous` and `group` over the number index, the
// recommendations that the search keys accept; and `advisory_mmd`, the same walk for other
// programs.
#include <algorithm>
#include <string>
#include <vector>

#include "advisory/advisory.h"
#include "advisory/records.h"
#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/document_browse.h"
#include "sales/document_flags.h"
#include "screen/prompt/prompt_api.h"
#include "screen/task/work_space.h"

namespace advisory {
namespace {

namespace rr = recommendation_records;
namespace rec = rr::recommendation;

constexpr uint32_t abandon_question_flags = 0x100400;
constexpr uint32_t end_message_flags = 0x2000000;
constexpr size_t row_grower_limit = 29;

// `recommendation_row` fills its cells by position in this list, so a column added or moved here
// has to be added or moved there.
constexpr sales::pick_column recommendation_columns[] = {
    {"Date", 70, sales::date_column},      {"Grower", 100, sales::text_column},
    {"Location", 180, sales::text_column}, {"Crop", 110, sales::text_column},
    {"Chemical", 160, sales::text_column},
};

// What the two callbacks need, passed through `browse_rules` as an untyped pointer. It lives on
// the stack of `browse_recommendations`, so the pointer must not be kept beyond that call.
struct browse_context {
  PWS* task;
  work_block* block;
  int db;
};

bool accepts(void* raw, buf_block* candidate) {
  const browse_context& context = *static_cast<browse_context*>(raw);
  return record_passes(context.db, *context.block, candidate);
}

// "North field" with the detail "Block 2" gives "North field, Block 2"; an empty detail adds no
// comma.
std::string with_detail(std::string text, const std::string& detail) {
  if (!detail.empty()) text += ", " + detail;
  return text;
}

// Builds one row of the pick list. Cells whose linked records do not read stay empty, and the
// chemical is that of the first line only, however many the recommendation has.
std::vector<std::string> recommendation_row(void* raw, buf_block* stored) {
  const browse_context& context = *static_cast<browse_context*>(raw);
  const work_block& block = *context.block;
  const int db = context.db;
  std::vector<std::string> row(std::size(recommendation_columns));
  row[0] = field::fld_text(stored, rec::date_notified, 1);
  const dma crop_link = field::fld_num(stored, rec::crop_link, 1);
  row[1] = grower_name_of_crop(db, block, crop_link).substr(0, row_grower_limit);
  if (const unique_buf crop = read_linked(db, block, crop_file, crop_link)) {
    buf_block* const c = crop.get();
    const unique_buf land =
        read_linked(db, block, land_file, field::fld_num(c, rr::crop::land_link, 1));
    row[2] = with_detail(land ? field::fld_text(land.get(), rr::land::description, 1) : "",
                         field::fld_text(c, rr::crop::land_detail, 1));
    const unique_buf plant =
        read_linked(db, block, plant_file, field::fld_num(c, rr::crop::plant_link, 1));
    row[3] = with_detail(plant ? field::fld_text(plant.get(), rr::plant::description, 1) : "",
                         field::fld_text(c, rr::crop::plant_detail, 1));
  }
  if (const unique_buf label =
          read_linked(db, block, label_file, field::fld_num(stored, rec::label_links, 1))) {
    if (const unique_buf chem = read_linked(db, block, chem_file,
                                            field::fld_num(label.get(), rr::label::chem_link, 1))) {
      row[4] = field::fld_text(chem.get(), rr::chem::name, 1);
    }
  }
  return row;
}

// A zeroed key area means that no walk is under way; the end of a search puts it back to that.
bool is_empty(const index_key& key) {
  return std::ranges::all_of(key, [](uint8_t byte) { return byte == 0; });
}

// One walk for all three commands. A refused question returns before anything is touched; after it
// the loaded record is given up, even if the search then finds nothing.
void browse_recommendations(char direction) {
  PWS* const found = find_pws();
  work_block* const held = found ? block_of(*found) : nullptr;
  if (!held) return;
  PWS& task = *found;
  work_block& block = *held;
  const int db = task.dataset;

  if (block.state_flags & (state::record_changed | state::screen_changed)) {
    if (!error::msg_ask(abandon_question_flags, "Abandon your changes", 0, 0)) return;
    // The exchange leaves the pointer null, so the release further down cannot free the same
    // buffer again.
    if (block.state_flags & state::record_changed) {
      basecore::buf_free(std::exchange(block.current_record, nullptr));
    }
    block.state_flags &= ~(state::record_changed | state::screen_changed);
  }
  put_text(block, mode_label, "Searching...");
  screen::prompt(screen::prompt_flag::with_labels_only, prompt_of(block, mode_label));
  basecore::buf_free(std::exchange(block.current_record, nullptr));

  const size_t key_length = block.number_index ? record::index_sig(block.number_index) : 0;
  // With search keys set, or with a position left by an earlier step, the key area is used as it
  // stands.
  if (direction == 'P' && block.search_state.key_count == 0 && is_empty(block.key_area)) {
    // Stepping back starts at the recommendation on the screen.
    const std::string shown(text::text_trim(text_at(block, in, 0)));
    sales::key_before(block.key_area, shown, key_length, key_length);
  }

  browse_context context{&task, &block, db};
  const sales::browse_rules rules{
      db,      block.number_index, block.files[advisory_file], key_length, nullptr,
      accepts, recommendation_row, recommendation_columns,     &context};
  const sales::browse_result result =
      sales::browse_documents(task, direction, block.key_area, rules);
  if (result.outcome == sales::browse_outcome::found ||
      result.outcome == sales::browse_outcome::chosen) {
    block.current_address = result.address;
    // With this flag off `load_recommendation` reads without a lock, so paging through
    // recommendations does not hold them against other stations. The key area is kept, and the
    // next step goes on from it.
    block.state_flags &= ~state::record_changed;
    clear_flag(task, data_changed);
    load_recommendation(task);
    return;
  }
  if (result.outcome == sales::browse_outcome::none_chosen) block.key_area.fill(0);
  error::msg_show(end_message_flags, direction == 'P' ? "At beginning of file - no more matches"
                                                      : "At end of file - no more matches");
  // Set ahead of `clear`, so that the flag is already there when `clear` runs.
  set_flag(task, sales::keep_search);
  // Without an address `did_it_change` stops before its locked read, so typing on the emptied
  // screen does not bring back the last recommendation.
  block.current_address = 0;
  clear();
  block.key_area.fill(0);
}

}  // namespace

// The letter goes on to `browse_documents`; here only 'P' makes a difference, in the starting
// point and the closing message.
void next() { browse_recommendations('N'); }
void previous() { browse_recommendations('P'); }
void group() { browse_recommendations('G'); }

// The work block of the task, else of the nearest task above it that has one.
work_block* block_for_stepping(PWS* task) {
  // The search begins with the task itself, and a null task gives null at once.
  for (; task; task = task->pws_parent.load()) {
    if (work_block* const block = block_of(*task)) return block;
  }
  return nullptr;
}

}  // namespace advisory

buf_block* advisory_mmd(uint16_t first) {
  PWS* const task = find_pws();
  advisory::work_block* const block = advisory::block_for_stepping(task);
  if (!block || !block->number_index) return nullptr;
  // `task` is not null here, as a null task would have given no block. The dataset is the calling
  // task's, even when the block belongs to a task above it.
  const int db = task->dataset;
  // Only a first call rewinds the key and arms the interrupt; later calls go on from where
  // `mmd_key` stands.
  if (first) {
    block->mmd_key.fill(0);
    keyentry::interrupt_arm();
  }
  while (true) {
    const dma address = record::ixstep(db, block->number_index, block->mmd_key, 1);
    // The end of the index and an interrupt both give null, so the caller cannot tell them apart.
    if (!address || keyentry::interrupt_requested()) return nullptr;
    buf_block* const candidate = record::rcredf(db, address, block->files[advisory::advisory_file]);
    // An entry whose record does not read is passed over and does not end the walk.
    if (!candidate) continue;
    // An accepted buffer leaves with the caller, who frees it; a rejected one is freed here before
    // the next step.
    if (advisory::record_passes(db, *block, candidate)) return candidate;
    basecore::buf_free(candidate);
  }
}
