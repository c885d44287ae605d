// The header handlers that the sales-order and quote screens share whole: the document date, and
// the weight screen opened from a document.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/pws.h"

namespace sales {

// The date typed into the task's date prompt (`input_text`): when it is a date, it becomes the
// document's working date text (`date_text`, at most 11 characters) and the default date of the
// task's screens. False, with nothing changed, when it is no date.
bool document_date(PWS& task, char* date_text, size_t size);

// Opens the weight screen "INVOICEWEIGHT" with the look-up code that tells it which document asks.
void launch_weight_screen(int64_t lookup_code);

}  // namespace sales
