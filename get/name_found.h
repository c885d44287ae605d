// The end of every name look-up: the name box, the ID into the prompt, or the add offer.
#pragma once

#include <cstdint>
#include <string>

#include "common/export.h"
#include "common/record_layout.h"

struct PWS;

namespace get {

// Reads the name at `address` into the task's `item_buffer`, shows its box and writes its ID into
// the current prompt; for 0 offers to add the name with the maintenance screen of `type`. Returns
// the address, or the one added, 0 when none.
OMBRIX_EXPORT dma name_found(PWS& pws, int db, dma address, uint32_t flags, uint16_t type);

// The text of the box of the name in `item_buffer`, and whether it has notes; for the tests.
struct name_box {
  std::string text;
  bool has_notes = false;
  std::string status_letters;
};
OMBRIX_EXPORT name_box build_name_box(PWS& pws, int db);

}  // namespace get
