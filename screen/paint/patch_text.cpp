#include "screen/paint/patch_text.h"

#include <string>
#include <utility>

#include "common/find_pws.h"
#include "platform/field/field.h"
#include "platform/keyentry/get_key.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"

namespace screen {
namespace {

constexpr unsigned char not_drawn = 0xFF;           // first byte of a label that stays blank
constexpr uint64_t label_draw_bits = 0x10000000;    // of the attribute word, passed on
constexpr int16_t label_inset = 4;                  // the text keeps this much of the width free

}  // namespace

void display_patch_text(uint16_t prompt) {
  PWS* const found = find_pws();
  if (!found) return;
  PWS& pws = *found;
  const prompt_item* const item = item_of(pws, prompt);
  if (!item) return;
  std::string label = field::fld_text(pws.screen_record, screen_field::label_text, prompt);
  if (!label.empty() && static_cast<unsigned char>(label[0]) == not_drawn) return;

  const field_request kept = pws.paint_block;
  char empty[1] = "";
  field_request& block = pws.paint_block;
  block = field_request{};
  block.text = empty;
  block.capacity = sizeof empty;
  block.mask = label.c_str();
  block.rows = 1;
  block.line = 1;
  block.prompt = prompt;
  block.draw_flags =
      static_cast<uint32_t>(item->attribute_word & label_draw_bits) | draw_flag::draw;
  block.area = &item->label_area;
  block.style = pws.style_label.data();
  pws.label_text_width = static_cast<int16_t>(item->label_area.width - label_inset);
  pws.label_text = label.c_str();
  keyentry::get_key(block);
  pws.label_text_width = 0;
  pws.label_text = nullptr;
  pws.paint_block = kept;
}

}  // namespace screen
