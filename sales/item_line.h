// The item handler of the order and quote lines, one routine for both screens: the look-up of the
// item typed, a text line, the pricing of the line (or a kit opened into its parts below it), the
// special-price notice and where the cursor goes next. The module gives its line prompts, its
// work block's state and its own steps (filling a line from an item, the extension, the totals).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "common/buf_block.h"
#include "common/pws.h"

namespace sales {

// The prompt numbers of a document's line columns; 0 for a column the screen lacks.
struct item_line_prompts {
  uint16_t qo, nd, in, ds, kt, up, tx, ac;
  // What the part lines of a kit that has its own price lose besides UP, AC and TX.
  uint16_t uc, extension, pp;
};

struct item_line_module {
  item_line_prompts prompts;
  int max_lines;
  std::string_view line_limit_message;
  void* block;  // the module's work block, handed to its steps
  // State of the work block that the handler reads and sets.
  uint16_t* inventory_error;
  const char* taxable_flag;  // 'N': new text lines are not taxed
  const char* special_price;
  const uint16_t* special_discount;

  // Where the two screens differ.
  bool error_names_prompt;     // a failed item leaves the item prompt's number, else 1
  bool passing_is_error;       // leaving the prompt by passing over it (exit 14) is a failed item
  bool back_clears_error;      // going back from the prompt clears the item error
  bool untaxed_items_marked;   // an item marked not taxable gives its line TX "N"
  bool notice_before_box;      // the special-price notice comes before the item's box
  bool account_before_next;    // a priced line without an account goes to AC before the next line
  bool keep_unreadable_parts;  // a kit part whose item no longer reads still takes a line
  bool kit_code_below_one;     // a kit's own line gets code "1" when its code is below it (else
                               // only when it has none)

  // The module's steps.
  void (*refuse_line)(PWS& task, void* block, int line);  // a line past the last one
  void (*before_lookup)(PWS& task, void* block, int db);  // may be null
  // The location link the look-up left; the module may give one (may be null).
  void (*after_lookup)(PWS& task, void* block, int line, int64_t& location);
  void (*text_line_account)(PWS& task, void* block, int db, int line);
  bool (*fill)(PWS& task, int db, buf_block* item);  // takes the item over; null: the IN link
  void (*extend)(void* block, int line);
  void (*totals)(PWS& task, void* block);
  // A kit's quantity in ten-thousandths for its parts; none after a message.
  std::optional<int64_t> (*kit_quantity)(void* block, int line);
  std::vector<uint16_t> (*line_prompts)(const PWS& task, void* block);
  void (*did_it_change)();
  void (*quantity)();  // the module's quantity handler: an emptied item goes there
};

// The body of the module's `inventory` handler, on the task's current line.
void item_entered(PWS& task, const item_line_module& module);

}  // namespace sales
