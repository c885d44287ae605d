// The group of writes of one document filing, as the sales document modules run it: what the
// screen, the module's work block and the task's hand-over held before "Filing...", so that a
// filing given up puts every record, the screen and the block back as they were and tells the
// clerk why ("<Lead>" + reason + ". Nothing was changed.").
#pragma once

#include <cstring>
#include <string_view>
#include <type_traits>

#include "common/buf_block.h"
#include "common/pws.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/library.h"
#include "record/records.h"
#include "screen/paint/display.h"

namespace sales {

inline constexpr std::string_view nothing_changed = ". Nothing was changed.";

// `Block` is a module's work block: plain data with a `document` (`document_state`).
template <typename Block>
struct filing_group {
  static_assert(std::is_trivially_copyable_v<Block>);

  struct snapshot {
    Block block;
    unique_buf screen;
    char handover_text[sizeof PWS::handover_text];
    char handover_text2[sizeof PWS::handover_text2];
    int16_t handover_flag;
    uint16_t cur_prompt, cur_line;
  };

  PWS& task;
  Block& block;
  std::string_view lead;  // "Order not filed: ", "Quote not filed: "
  snapshot kept;
  unique_buf stored_image;  // the changed document as it was stored

  // `mode_prompt` (0: none) gets `saved_mode` in the kept screen: the label before "Filing...".
  filing_group(PWS& t, Block& b, std::string_view lead_text, uint16_t mode_prompt,
               std::string_view saved_mode)
      : task(t), block(b), lead(lead_text) {
    std::memcpy(&kept.block, &block, sizeof block);
    kept.screen.reset(record::rctmp());
    if (kept.screen) {
      record::rccpy(field::screen_data, kept.screen.get());
      if (mode_prompt) field::fld_put(kept.screen.get(), mode_prompt, 1, saved_mode);
    }
    std::memcpy(kept.handover_text, task.handover_text, sizeof kept.handover_text);
    std::memcpy(kept.handover_text2, task.handover_text2, sizeof kept.handover_text2);
    kept.handover_flag = task.handover_flag;
    kept.cur_prompt = task.cur_prompt;
    kept.cur_line = task.cur_line;
  }

  // Gives the group up and tells the clerk why; false, for the caller to return.
  bool fail(std::string_view reason) {
    give_up();
    error::msg_show(msg_flags::refusal, text::join(lead, reason, nothing_changed));
    return false;
  }

  // Every record, the screen, the work block and the task as they were.
  void give_up() {
    record::abort_delayed_write();
    record::end_delayed_write();
    auto& now = block.document;
    buf_block* const kept_record = kept.block.document.loaded_record;
    if (stored_image && kept_record) record::rccpy(stored_image.get(), kept_record);
    if (now.loaded_record && now.loaded_record != kept_record) {
      basecore::buf_free(now.loaded_record);
    }
    std::memcpy(&block, &kept.block, sizeof block);
    if (kept.screen) record::rccpy(kept.screen.get(), field::screen_data);
    std::memcpy(task.handover_text, kept.handover_text, sizeof kept.handover_text);
    std::memcpy(task.handover_text2, kept.handover_text2, sizeof kept.handover_text2);
    task.handover_flag = kept.handover_flag;
    task.cur_prompt = kept.cur_prompt;
    task.cur_line = kept.cur_line;
    screen::redisplay();
  }
};

}  // namespace sales
