// Reading a picture's source into a new entry that no cache holds yet: a file, or a stored picture
// of the databases.
#pragma once

#include <cstdint>

#include "screen/graphics/picture_names.h"
#include "screen/graphics/picture_record.h"

struct PWS;

namespace screen {

// A BMP file as a bitmap entry whose data block holds the file's DIB (its header only with
// `header_only`), any other file as a compressed picture. None when it cannot be read.
picture_record* load_picture_file(const picture_name& given, uint8_t number, bool header_only);

// A stored picture, of the kind the caller gives (nonzero) or its own. A bitmap's data block holds
// the stored DIB; a compressed picture's image is read from the runtime's memory stream; a
// metafile is made from its bits. The key colour is the stored one, else `default_key`. None when there is none, or it is damaged ("Stored picture
// damaged: " and the name).
picture_record* load_stored_picture(PWS& pws, const picture_name& given, int16_t kind,
                                    uint8_t number, bool header_only, COLORREF default_key);

// Reads a stored compressed picture's image again into the same entry, so that every handle on it
// stays valid; its scaled image is discarded. False when the picture cannot be read.
bool reload_stored_image(PWS& pws, picture_record& entry);

// Width and height as a packed DIB's header gives them.
struct dib_extent {
  int32_t width, height;
};
std::optional<dib_extent> dib_size(const uint8_t* header, size_t length);

}  // namespace screen
