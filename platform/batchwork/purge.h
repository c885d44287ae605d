// The purge of old documents: each module that keeps documents hands those to go to
// `purge_document`.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/export.h"

namespace batchwork {

// `run_message` tells what a purge is at (printed); `purge_document` deletes one document of the
// database under its record lock, logs the deletion (mode 2) and prints "purged NUMBER":
// `number_size` and `address_size` are the sizes the caller's fields have. False, the document
// kept, when it cannot be read, logged or deleted.
OMBRIX_EXPORT void run_message(int kind, std::string_view text);
OMBRIX_EXPORT bool purge_document(int db, std::string_view number, int number_size, int64_t address,
                                  int address_size, int flags);
// Runs each module's purge of the documents dated on or before `cut_off` (a day number), by name;
// the modules that have no purge are passed over.
OMBRIX_EXPORT void purge(uint16_t cut_off);

}  // namespace batchwork
