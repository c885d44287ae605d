/*
 * Turns a picture file or a database record into a filled `picture_record`. Each loader builds the
 * entry under a `unique_ptr` and releases it to the caller only once the source has been read, so
 * a failure returns null. Compressed pictures become a 32-bit source image, bitmaps keep their DIB
 * bytes in a data block, and metafiles keep a handle. The kind chosen here decides which of these
 * the painting code uses.
 */
#include "screen/graphics/picture_loading.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "common/little_endian.h"
#include "common/pws.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/gfx/gfx.h"
#include "platform/string/text.h"
#include "screen/graphics/colour_text.h"
#include "screen/graphics/memory_stream.h"
#include "screen/graphics/picture_files.h"
#include "screen/graphics/picture_images.h"
#include "screen/graphics/stored_pictures.h"

namespace screen {
namespace {

namespace f = stored_picture_field;
constexpr int32_t full_scale = 100;
constexpr int largest_own_scale = 200;
constexpr uint32_t core_header_size = 12;
constexpr uint32_t keep_design_scale = 0x80000;  // of `flag_word_6`: the stored scale is not taken
constexpr uint32_t damaged_flags = msg_flags::internal;

// Zero and values above 200 count as unset: 150 stays 150, while 0 and 250 both give 100.
int32_t own_scale(int64_t value) {
  return value == 0 || value > largest_own_scale ? full_scale : static_cast<int32_t>(value);
}

std::unique_ptr<picture_record> new_entry(const picture_name& given, uint8_t number) {
  auto entry = std::make_unique<picture_record>();
  std::snprintf(entry->name, sizeof entry->name, "%s", given.base.c_str());
  entry->number = number;
  entry->h_percent = entry->v_percent = full_scale;
  return entry;
}

// Matches anywhere in the name, directory included, and in any case: "sea.jpg" qualifies,
// "sea.jpeg" does not.
bool photographic(std::string_view name) {
  const std::string upper = text::text_upper(name);
  return upper.find(".JPG") != std::string::npos || upper.find("OCEAN") != std::string::npos;
}

// Takes the loaded image as the entry's source, a 32-bit image with rows of its own.
bool take_image(picture_record& entry, gdi_handle loaded) {
  if (loaded == gdi_handle::none) return false;
  // `loaded` is used up whether or not the copy succeeds, so callers must not delete it. A failed
  // copy returns before the entry is touched, and its earlier images stay in place.
  const gdi_handle source = image_copy(loaded);
  gfx::DeleteObject(loaded);
  if (source == gdi_handle::none) return false;
  // The scaled image was made from the old source, so both go together. A scaled size of 0 matches
  // no request, because the painter compares with at least 1, and so forces a new scaling.
  if (entry.source_image != gdi_handle::none) gfx::DeleteObject(entry.source_image);
  if (entry.scaled_image != gdi_handle::none) {
    gfx::DeleteObject(std::exchange(entry.scaled_image, gdi_handle::none));
  }
  entry.scaled_width = entry.scaled_height = 0;
  entry.source_image = source;
  const gfx::BITMAP shape = image_shape(source);
  entry.natural_width = shape.bmWidth;
  entry.natural_height = shape.bmHeight;
  return true;
}

// The stream is shared and `rewrite` replaces what it held, so the contents are fetched after it
// and decoded at once.
gdi_handle image_from_stream(std::span<const uint8_t> bytes) {
  memory_stream& stream = screen_res_stream();
  stream.rewrite(bytes);
  const auto contents = stream.contents();
  return gfx::read_picture(contents.data(), contents.size());
}

void show_damaged(std::string_view name) {
  error::msg_show(damaged_flags, std::string("Stored picture damaged: ").append(name));
}

// The stored bytes, exactly the length the header gives; none when the record holds fewer.
std::optional<std::span<const uint8_t>> stored_bytes(buf_block* record) {
  const int64_t length = field::fld_num(record, f::data_length, f::length_width);
  if (length <= 0) return std::nullopt;
  return field::fld_bytes(record, f::data, static_cast<size_t>(length));
}

}  // namespace

// A core header (size 12) has 16-bit sides at offsets 4 and 6; other headers are read as having
// 32-bit sides at 4 and 8. A negative height marks top-down rows and is answered as positive: -480
// gives 480.
std::optional<dib_extent> dib_size(const uint8_t* header, size_t length) {
  if (length < core_header_size) return std::nullopt;
  if (load_le<uint32_t>(header) == core_header_size) {
    return dib_extent{load_le<uint16_t>(header + 4), load_le<uint16_t>(header + 6)};
  }
  // The height ends at byte 12, but a header that is not a core header must be present in full, so
  // a shorter block is refused.
  if (length < sizeof(gfx::BITMAPINFOHEADER)) return std::nullopt;
  const int32_t height = load_le<int32_t>(header + 8);
  return dib_extent{load_le<int32_t>(header + 4), height < 0 ? -height : height};
}

picture_record* load_picture_file(const picture_name& given, uint8_t number, bool header_only) {
  auto entry = new_entry(given, number);
  const std::string upper = text::text_upper(given.name);
  // ".BMP" counts anywhere in the name and in any case. All other names go to the image loader,
  // where `header_only` has no effect and the picture is decoded in full.
  if (upper.find(".BMP") == std::string::npos) {
    entry->kind = picture_compressed;
    if (!take_image(*entry, load_image_file(given.name))) return nullptr;
    entry->state = picture_loaded | (photographic(given.name) ? picture_photographic : 0);
    return entry.release();
  }
  size_t length = 0;
  unique_buf block = read_bmp_file(given.name, header_only, length);
  if (!block) return nullptr;
  // The block starts at the DIB header because the reader has already dropped the file header.
  const auto size = dib_size(block->data, length);
  if (!size) return nullptr;
  entry->kind = picture_bitmap;
  entry->natural_width = size->width;
  entry->natural_height = size->height;
  entry->state = picture_loaded;
  entry->data = block.release();  // the file's DIB until it is drawn at the display size
  return entry.release();
}

// A record that is not found gives null silently, so the caller can look elsewhere; unreadable
// contents also show the message.
picture_record* load_stored_picture(PWS& pws, const picture_name& given, int16_t kind,
                                    uint8_t number, bool header_only, COLORREF default_key) {
  const unique_buf record = find_stored_picture(pws, given.base, number);
  if (!record) return nullptr;
  auto entry = new_entry(given, number);
  entry->key_colour = default_key;
  const uint16_t kind_word = static_cast<uint16_t>(field::fld_num(record.get(), f::kind, f::word));
  // Only the low byte of either source is kept. The switch below looks at the masked kind, while
  // the entry keeps the other bits for the painter.
  entry->kind = static_cast<uint8_t>(kind != 0 ? kind : kind_word);
  entry->x_offset = static_cast<int32_t>(field::fld_num(record.get(), f::x_offset, f::word));
  entry->y_offset = static_cast<int32_t>(field::fld_num(record.get(), f::y_offset, f::word));
  // With the flag set, both scales stay at the 100 that `new_entry` gave them.
  if (!pws.flag_word_6.has(keep_design_scale)) {
    entry->h_percent = own_scale(field::fld_num(record.get(), f::h_percent, f::word));
    entry->v_percent = own_scale(field::fld_num(record.get(), f::v_percent, f::word));
  }
  // `bytes` is a span and owns nothing, so `record` has to stay alive until the switch has decoded
  // or copied them.
  const auto bytes = stored_bytes(record.get());
  if (!bytes) {
    show_damaged(given.base);
    return nullptr;
  }
  const std::string key_text = field::fld_text(record.get(), f::key_colour, 1);
  switch (entry->kind & picture_kind_mask) {
    case picture_compressed:
      if (!take_image(*entry, image_from_stream(*bytes))) {
        show_damaged(given.base);
        return nullptr;
      }
      entry->state = picture_loaded;
      break;
    case picture_metafile: {
      const gdi_handle metafile =
          gfx::SetEnhMetaFileBits(static_cast<uint32_t>(bytes->size()), bytes->data());
      gfx::ENHMETAHEADER header{};
      // The header supplies the bounds, so a metafile without a readable one is refused. No entry
      // holds the handle yet, so it is deleted here.
      if (metafile == gdi_handle::none ||
          gfx::GetEnhMetaFileHeader(metafile, sizeof header, &header) == 0) {
        if (metafile != gdi_handle::none) gfx::DeleteEnhMetaFile(metafile);
        show_damaged(given.base);
        return nullptr;
      }
      // The bounds include their last column and row, hence the 1: left 0 and right 99 make a
      // width of 100.
      entry->natural_width = header.rclBounds.right - header.rclBounds.left + 1;
      entry->natural_height = header.rclBounds.bottom - header.rclBounds.top + 1;
      entry->metafile = metafile;  // replaced by one over the entry's own block when prepared
      entry->state = picture_loaded;
      break;
    }
    default: {
      const auto size = dib_size(bytes->data(), bytes->size());
      // `header_only` only skips the wholeness check here; the stored bytes are still copied in
      // full.
      if (!size || (!header_only && !gfx::dib_is_whole(bytes->data(), bytes->size(),
                                                       gfx::DIB_RGB_COLORS))) {
        show_damaged(given.base);
        return nullptr;
      }
      entry->natural_width = size->width;
      entry->natural_height = size->height;
      entry->data = basecore::buf_alloc(bytes->size());
      if (!entry->data) return nullptr;
      std::memcpy(entry->data->data, bytes->data(), bytes->size());
      entry->state = picture_loaded;
    }
  }
  // An empty field leaves the `default_key` set at the start.
  if (!key_text.empty()) entry->key_colour = trans_color(key_text);
  return entry.release();
}

// Only the images and the natural size change; offsets, scales, key colour and opacity stay as
// they were. If the record is gone or cannot be decoded, the old images remain.
bool reload_stored_image(PWS& pws, picture_record& entry) {
  const unique_buf record = find_stored_picture(pws, entry.name, entry.number);
  const auto bytes = record ? stored_bytes(record.get()) : std::nullopt;
  return bytes && take_image(entry, image_from_stream(*bytes));
}

}  // namespace screen
