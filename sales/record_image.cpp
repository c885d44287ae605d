/*
 * Copies a stored record into a scratch buffer that the caller owns.
 */
#include "sales/record_image.h"

#include <cstdint>

#include "common/record_layout.h"
#include "record/records.h"

namespace sales {

unique_buf image_of(buf_block* stored) {
  unique_buf image(record::rctmp());
  // Without a scratch buffer the result is null, so callers must test it.
  if (!image || !stored) return image;
  record::rccpy(stored, image.get());
  record_header::file_number.store(image->record(), static_cast<uint16_t>(file_number_of(stored)));
  return image;
}

}  // namespace sales
