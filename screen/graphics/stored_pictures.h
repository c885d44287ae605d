// Pictures stored in the databases: records of the dictionary file under their own kind, found by
// name and picture number through the name index, as screens are.
//
// A stored picture's record:
//   text field 1   the name (at most 30 characters), as the name index keys it
//   text field 2   occurrence 1: the key colour, as colour text
//   text field 20  the picture's bytes (`field::fld_put_bytes`): for kind 0 a packed DIB (an info
//                  or core header, masks, colour table, pixels), for kind 1 a compressed picture
//                  file (JPEG, PNG or BMP), for kind 3 the bits of an enhanced metafile
//   header -2      the dictionary kind, 0x800;  -6 the picture number (1 to 31)
//   header -18/-20 the horizontal and vertical scale percents (u16; 0 or above 200 count as 100)
//   header -22     the kind word (u16): the low two bits the kind, 0x10 drawn without the process
//                  bitmap context
//   header -26     the length of the picture's bytes (u32)
//   header -28/-30 the x and y offset (u16)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/buf_block.h"
#include "common/database.h"
#include "common/export.h"
#include "platform/basecore/object_table.h"

struct PWS;

namespace screen {

namespace stored_picture_field {
inline constexpr uint16_t dictionary_kind = 0x800;
inline constexpr int name = 1;
inline constexpr int key_colour = 2;
inline constexpr int data = 20;
inline constexpr int h_percent = -18;
inline constexpr int v_percent = -20;
inline constexpr int kind = -22;
inline constexpr int data_length = -26;
inline constexpr int x_offset = -28;
inline constexpr int y_offset = -30;
inline constexpr int word = 2;  // the width of the 16-bit values
inline constexpr int length_width = 4;
}  // namespace stored_picture_field

// What a stored picture holds, for writing one.
struct stored_picture {
  std::string name{};
  uint8_t number = 1;
  uint16_t kind = 0;
  std::vector<uint8_t> data{};
  std::string key_colour{};  // colour text; empty for the default
  uint16_t h_percent = 100, v_percent = 100;
  uint16_t x_offset = 0, y_offset = 0;
};

// Writes the picture into the database's dictionary, in place of one of the same name and number.
// Answers its mlDMA, 0 after the engine's message.
OMBRIX_EXPORT dma write_stored_picture(int db, const stored_picture& picture);

// The address of the stored picture `name` with `number` in one database; 0 when it has none.
OMBRIX_EXPORT dma stored_picture_address(int db, std::string_view name, uint8_t number);

// The record of the stored picture `name` with `number`, from the first open database that has it:
// every open database when the work space has a data set, else the libraries only. Null when none
// has it.
unique_buf find_stored_picture(const PWS& pws, std::string_view name, uint8_t number);

}  // namespace screen
