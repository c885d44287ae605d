// Small services of the invoice screens: the weight and transaction screens, the refresh of a new
// invoice's proposed number, and the void stamp of a voided invoice.
#include "common/find_pws.h"
#include "common/gbl.h"
#include "invoicing/handlers.h"
#include "invoicing/invoice.h"
#include "platform/field/field.h"
#include "platform/gfx/gfx.h"
#include "platform/host/window_buffer.h"
#include "platform/os/clock.h"
#include "sales/document_flags.h"
#include "sales/void_stamp.h"
#include "screen/paint/dc_hold.h"
#include "screen/prompt/prompt_api.h"
#include "screen/task/screen_start.h"

namespace invoicing {
namespace {

// Each code goes into the shared lookup_code before its screen is started, so a later launch
// overwrites the earlier value.
constexpr int64_t showing_weights = 1, showing_transaction = 4;
constexpr int credit_mode_taken = 1;
// Arrays compare element by element, major number first: 6.1 and 10.0 pass, 6.0 does not.
constexpr std::array<uint8_t, 2> mirrored_from{6, 1};

uint32_t wall_seconds() { return static_cast<uint32_t>(os::utc_now().time_since_epoch().count()); }

void start_screen(std::string_view name) {
  screen::screen(screen::start_flag::by_name, 1, 0, name);
}

}  // namespace

// The code is stored and the credit check runs even when the option is off; only the weight screen
// depends on it.
void launch_ship() {
  PWS* const task = find_pws();
  if (!task) return;
  gbl().lookup_code = showing_weights;
  if (gbl().install_options.has(serial_lot_location)) start_screen("INVOICEWEIGHT");
  check_credit_limit(task->dataset, credit_mode_taken);
}

void superedit_tj() {
  PWS* const task = find_pws();
  work_block* const block = task ? block_of(*task) : nullptr;
  if (!block) return;
  // Stored before the test, so an invoice without a transaction leaves 0 here, not an earlier
  // invoice's address, and starts no screen.
  task->handover_record = block->document.tx_address;
  if (!task->handover_record) return;
  gbl().lookup_code = showing_transaction;
  start_screen("tj");
}

void update_zb_no() {
  PWS* const task = find_pws();
  work_block* const block = task ? block_of(*task) : nullptr;
  if (!block || !has_prompt(*block, zb)) return;
  const std::string number =
      sales::refresh_number(*task, block->document, invoice_module(), prompt_of(*block, zb),
                            slot_text(*block, zb), wall_seconds());
  // An empty answer means there is nothing to replace: the number on screen stays.
  if (number.empty()) return;
  put_slot(*block, zb, number);
  show_slot(*task, *block, zb, screen::prompt_flag::not_current);
}

void say_void() {
  PWS* const task = find_pws();
  work_block* const block = task ? block_of(*task) : nullptr;
  if (!block || !block->document.loaded_record || !block->void_shown[0] || !has_prompt(*block, bv))
    return;
  const uint16_t stamp = prompt_of(*block, bv);
  if (gbl().os_version >= mirrored_from) {
    if (has_flag(*task, sales::void_stamp_wanted)) {
      // The drawing flag is up only while the prompt call runs. Clearing the wanted flag
      // afterwards makes this a single drawing: a second call skips it until the flag is set
      // again.
      set_flag(*task, sales::void_stamp_drawing);
      screen::prompt(screen::prompt_flag::show, stamp);
      clear_flag(*task, sales::void_stamp_drawing);
      clear_flag(*task, sales::void_stamp_wanted);
    }
  } else {
    sales::draw_stamp_in_memory(*task, stamp);
  }
  // Set on both paths, even when no stamp was wanted.
  block->void_shown[1] = 1;
}

}  // namespace invoicing
