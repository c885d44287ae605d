// What the crop and pest look-ups share: the typed text resolved through index 1 of a file,
// exactly or through the pick list.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/buf_block.h"
#include "common/database.h"

namespace advisorlook {

struct list_column {
  const char* title;
  uint32_t format;
  uint16_t width;
};

struct lookup_kind {
  std::string_view file;  // the dictionary name
  std::string_view noun;  // of the message "NOUN NAME not found"
  std::span<const list_column> columns;
  // The texts of a record's row in the list; false leaves the record out. `context` is the
  // caller's (the plant of a label list).
  bool (*row)(int db, buf_block* record, uint32_t flags, dma context,
              std::vector<std::string>& texts);
};

// Without `listing`, a text with "*" or "?" and the list key find nothing and a text that matches
// nothing says nothing: the answer is the exact record or 0.
dma typed_lookup(const lookup_kind& kind, uint32_t flags, dma context = 0, bool listing = true);

// The list of every record of the kind, whatever was typed; the record picked or 0.
dma listed_lookup(const lookup_kind& kind, uint32_t flags);

}  // namespace advisorlook
