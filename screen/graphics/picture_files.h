// Reading picture files: a BMP file whole into a data block, other pictures through the image
// loader.
#pragma once

#include <string>
#include <string_view>

#include "common/buf_block.h"
#include "common/display_types.h"
#include "platform/basecore/object_table.h"

namespace screen {

// The paths a picture file is tried at: the name as given, then in the data directory, then in the
// second directory, each spelled as the directory has it.
std::string find_picture_file(std::string_view name);

// A BMP file's bytes after its 14-byte file header (the DIB header, masks, colour table and
// pixels). With `header_only`, at most the first 80 of them. None when the file is missing, short
// or damaged; a damaged file also shows "Picture file damaged: " and the name.
unique_buf read_bmp_file(std::string_view name, bool header_only, size_t& length);

// A picture file other than BMP (a JPEG or a PNG) as a 32-bit bitmap; none when it cannot be read.
gdi_handle load_image_file(std::string_view name);

}  // namespace screen
