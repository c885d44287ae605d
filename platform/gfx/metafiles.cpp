// Enhanced metafiles: kept as their records, checked whole once, and played through the drawing
// calls of this library.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "common/little_endian.h"
#include "platform/gfx/objects.h"

namespace gfx {
namespace {

// A metafile is stored as a plain copy of its bytes, whose chain of record lengths is checked when
// it is set, so that later walks can rely on it. Playing builds a metafile_player on the stack and
// hands each record to a callback, which may pass it back through play_metafile_record to be
// drawn. The player maps record coordinates onto the target rectangle and owns the pens and
// brushes the records create. When it goes, it puts back the context's pen and brush and deletes
// its own.
constexpr size_t record_head = 8;  // type and size
// whole_records demands this many bytes, which covers every fixed header offset read below; the
// furthest read ends at byte 88.
constexpr size_t header_bytes = sizeof(ENHMETAHEADER);
constexpr size_t signature_offset = 40;
constexpr size_t handles_offset = 56;
constexpr size_t device_offset = 72, millimetres_offset = 80;
constexpr size_t bounds_offset = 8, frame_offset = 24;
constexpr uint32_t brush_solid = 0, brush_null = 1, brush_hatched = 2;
constexpr int64_t hundredths_per_millimetre = 100;
// These two sizes count the record's type and size, so 8 is taken off before comparing with the
// data: 72 bytes here, 20 for the polygon.
constexpr size_t stretch_fixed_bytes = 80;
constexpr size_t polygon_fixed_bytes = 28;

// Offsets in the data of the records (after type and size).
constexpr size_t stretch_dest_x = 16, stretch_dest_y = 20, stretch_source_x = 24,
                 stretch_source_y = 28, stretch_source_width = 32, stretch_source_height = 36,
                 stretch_bmi_offset = 40, stretch_bmi_size = 44, stretch_bits_offset = 48,
                 stretch_bits_size = 52, stretch_usage = 56, stretch_rop = 60,
                 stretch_dest_width = 64, stretch_dest_height = 68;
constexpr size_t polygon_count = 16, polygon_points = 20;

// The returned pointer keeps the bytes alive even if the handle is deleted meanwhile; a reference
// from bits_of lasts only as long as it does.
std::shared_ptr<gdi_object> metafile_of(gdi_handle handle) {
  auto object = find_object(handle);
  return object && std::holds_alternative<metafile_object>(object->value) ? object : nullptr;
}

const std::vector<uint8_t>& bits_of(const gdi_object& object) {
  return std::get<metafile_object>(object.value).bits;
}

RECTL load_rect(const uint8_t* at) {
  return {load_le<int32_t>(at), load_le<int32_t>(at + 4), load_le<int32_t>(at + 8),
          load_le<int32_t>(at + 12)};
}

// Whether the bytes are a run of whole records after a header.
bool whole_records(const uint8_t* bits, size_t size) {
  if (size < header_bytes || load_le<uint32_t>(bits) != EMR_HEADER ||
      load_le<uint32_t>(bits + signature_offset) != ENHMETA_SIGNATURE) {
    return false;
  }
  for (size_t at = 0; at < size;) {
    if (size - at < record_head) return false;
    const uint32_t length = load_le<uint32_t>(bits + at + 4);
    // A length below 8 would stall the walk or make the data size wrap below zero. Comparing with
    // the bytes left, not with at + length, avoids overflow: with 12 bytes left, 12 passes and 16
    // is refused.
    if (length < record_head || length % 4 != 0 || length > size - at) return false;
    at += length;
  }
  return true;
}

// Maps the reference device's pixels onto the rectangle.
struct mapping {
  int64_t origin_x = 0, origin_y = 0;    // of the frame, in the units below
  int64_t units_x = 1, units_y = 1;      // per reference pixel
  int64_t frame_w = 1, frame_h = 1;      // in those units
  rectangle area{};

  static mapping of(const uint8_t* header, const rectangle& area) {
    mapping m;
    m.area = area;
    const RECTL frame = load_rect(header + frame_offset);
    const int64_t device_x = load_le<int32_t>(header + device_offset);
    const int64_t device_y = load_le<int32_t>(header + device_offset + 4);
    const int64_t mm_x = load_le<int32_t>(header + millimetres_offset);
    const int64_t mm_y = load_le<int32_t>(header + millimetres_offset + 4);
    // These tests also keep frame_w and frame_h, the divisors in scaled, above zero.
    if (device_x > 0 && device_y > 0 && mm_x > 0 && mm_y > 0 && frame.right > frame.left &&
        frame.bottom > frame.top) {
      // One reference pixel is mm / device millimetres: in hundredths of a millimetre times the
      // device's pixels, every value is a whole number.
      m.units_x = mm_x * hundredths_per_millimetre;
      // Worked through for x: 1000 pixels over 250 mm give units_x = 25000. A frame 5000
      // hundredths wide gives frame_w = 5000000. Logical 100 from a frame at 0 becomes 2500000,
      // which in an area 400 wide lands at 200, the middle.
      m.units_y = mm_y * hundredths_per_millimetre;
      m.origin_x = frame.left * device_x;
      m.origin_y = frame.top * device_y;
      m.frame_w = (int64_t{frame.right} - frame.left) * device_x;
      m.frame_h = (int64_t{frame.bottom} - frame.top) * device_y;
      return m;
    }
    // Without a usable frame the bounds are used, one unit to a pixel. They include their last
    // pixel, so 10 to 19 is 10 wide; the floor of 1 keeps the divisor from being zero.
    const RECTL bounds = load_rect(header + bounds_offset);
    m.origin_x = bounds.left;
    m.origin_y = bounds.top;
    m.frame_w = std::max<int64_t>(int64_t{bounds.right} - bounds.left + 1, 1);
    m.frame_h = std::max<int64_t>(int64_t{bounds.bottom} - bounds.top + 1, 1);
    return m;
  }

  // Rounds to nearest with halves away from zero, so both signs behave alike: 5 x 1 / 2 gives 3
  // and -5 x 1 / 2 gives -3. `by` must be positive.
  static int64_t scaled(int64_t value, int64_t times, int64_t by) {
    const int64_t product = value * times;
    return product >= 0 ? (product + by / 2) / by : -((-product + by / 2) / by);
  }
  int32_t x(int64_t logical) const {
    return area.left + static_cast<int32_t>(scaled(logical * units_x - origin_x,
                                                   area.right - area.left, frame_w));
  }
  int32_t y(int64_t logical) const {
    return area.top + static_cast<int32_t>(scaled(logical * units_y - origin_y,
                                                  area.bottom - area.top, frame_h));
  }
  // A length leaves out the origin and keeps its sign. It is rounded on its own, so at half scale
  // x(1) + width(1) can be 2 pixels past the area's left edge where x(2) is 1.
  int32_t width(int64_t logical) const {
    return static_cast<int32_t>(scaled(logical * units_x, area.right - area.left, frame_w));
  }
  int32_t height(int64_t logical) const {
    return static_cast<int32_t>(scaled(logical * units_y, area.bottom - area.top, frame_h));
  }
};

}  // namespace

// What one playing keeps: the context, the mapping, the metafile's own object table, and what
// the context had selected before, put back at the end.
struct metafile_player {
  dc_handle dc;
  mapping map;
  // Indexed by the numbers in the records and sized by the header's handle count; slot 0 is never
  // filled.
  std::vector<gdi_handle> objects;
  gdi_handle pen_before, brush_before;

  metafile_player(dc_handle target, const uint8_t* header, const rectangle& area)
      : dc(target),
        map(mapping::of(header, area)),
        objects(load_le<uint16_t>(header + handles_offset)),
        pen_before(GetCurrentObject(target, OBJ_PEN)),
        brush_before(GetCurrentObject(target, OBJ_BRUSH)) {}
  ~metafile_player() {
    // The old pen and brush go back before the deletions, because DeleteObject refuses an object
    // that is still selected.
    if (pen_before != gdi_handle::none) SelectObject(dc, pen_before);
    if (brush_before != gdi_handle::none) SelectObject(dc, brush_before);
    for (const gdi_handle object : objects) {
      if (object != gdi_handle::none) DeleteObject(object);
    }
  }
  // A copy would delete the same handles a second time.
  metafile_player(const metafile_player&) = delete;
  metafile_player& operator=(const metafile_player&) = delete;

  // Takes ownership of the object: with an index that has no place in the table it is deleted at
  // once, not leaked. A handle of none leaves the slot as it was.
  void keep(uint32_t index, gdi_handle object) {
    if (index == 0 || index >= objects.size() || object == gdi_handle::none) {
      if (object != gdi_handle::none) DeleteObject(object);
      return;
    }
    if (objects[index] != gdi_handle::none) DeleteObject(objects[index]);
    objects[index] = object;
  }
  void select(uint32_t index) {
    // The flag bit marks a stock object and is masked off to get its number. Any other index
    // refers to the player's own table, and an empty or unknown one is ignored.
    if (index & ENHMETA_STOCK_OBJECT) {
      SelectObject(dc, GetStockObject(static_cast<int>(index & ~ENHMETA_STOCK_OBJECT)));
    } else if (index < objects.size() && objects[index] != gdi_handle::none) {
      SelectObject(dc, objects[index]);
    }
  }
  void remove(uint32_t index) {
    if (index >= objects.size() || objects[index] == gdi_handle::none) return;
    // The slot is emptied first, so the destructor does not delete the object again.
    const gdi_handle object = std::exchange(objects[index], gdi_handle::none);
    // A selected object cannot go: the one selected before the playing takes its place first.
    if (GetCurrentObject(dc, OBJ_PEN) == object) SelectObject(dc, pen_before);
    if (GetCurrentObject(dc, OBJ_BRUSH) == object) SelectObject(dc, brush_before);
    DeleteObject(object);
  }

  void polygon(const uint8_t* data, uint32_t size);
  void stretch_dib(const uint8_t* data, uint32_t size);
  bool play(uint32_t type, const uint8_t* data, uint32_t size);
};

// Fills the polygon even-odd, each pixel whose centre lies inside, row by row; then outlines it.
void metafile_player::polygon(const uint8_t* data, uint32_t size) {
  if (size < polygon_fixed_bytes - record_head) return;
  const uint32_t count = load_le<uint32_t>(data + polygon_count);
  // Dividing the bytes left avoids the overflow of count x 4: data of 32 bytes has room for (32 -
  // 20) / 4 = 3 points.
  if (count < 2 || count > (size - polygon_points) / 4) return;
  std::vector<POINT> points(count);
  for (uint32_t n = 0; n < count; ++n) {
    points[n] = {map.x(load_le<int16_t>(data + polygon_points + 4 * n)),
                 map.y(load_le<int16_t>(data + polygon_points + 4 * n + 2))};
  }
  // Rows run from the lowest y up to but not including the highest; when all points share one y,
  // only the outline is drawn.
  const auto [low, high] = std::minmax_element(
      points.begin(), points.end(), [](const POINT& a, const POINT& b) { return a.y < b.y; });
  std::vector<int32_t> crossings;
  for (int32_t row = low->y; row < high->y; ++row) {
    crossings.clear();
    // Doubling keeps the half in whole numbers. Twice a vertex's y is even and this is odd, so no
    // vertex ever lies exactly on a row's centre.
    const int64_t centre2 = 2 * int64_t{row} + 1;  // twice the row's centre
    for (uint32_t n = 0; n < count; ++n) {
      const POINT a = points[n], b = points[(n + 1) % count];
      // Skips edges with both ends on one side of the centre. That includes level edges, so the
      // division below never has a zero divisor, and a closed outline leaves an even number of
      // crossings.
      if ((2 * int64_t{a.y} <= centre2) == (2 * int64_t{b.y} <= centre2)) continue;
      // x at the centre, twice over; the pixel whose centre lies right of it starts a span.
      const int64_t x2 = 2 * int64_t{a.x} + (centre2 - 2 * int64_t{a.y}) * (b.x - a.x) / (b.y - a.y);
      // Halves towards minus infinity: -3 becomes -2, where plain division would give -1. For an
      // edge from (0,0) to (4,2), row 0 has centre2 = 1, x2 = 2 and a crossing at 1.
      crossings.push_back(static_cast<int32_t>(x2 >= 0 ? x2 / 2 : (x2 - 1) / 2));
    }
    std::sort(crossings.begin(), crossings.end());
    // Sorted crossings pair up as start and end: 2, 5, 8, 9 fill pixels 2 to 4 and pixel 8.
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
      PatBlt(dc, crossings[k], row, crossings[k + 1] - crossings[k], 1, PATCOPY);
    }
  }
  // Starting at the last point makes the first line the closing edge.
  MoveToEx(dc, points.back().x, points.back().y, nullptr);
  for (const POINT& point : points) LineTo(dc, point.x, point.y);
}

// The record's offsets count from its type; `data` lies behind its type and size.
void metafile_player::stretch_dib(const uint8_t* data, uint32_t size) {
  if (size < stretch_fixed_bytes - record_head) return;
  // Turns an offset within the record into a pointer, or null if the run leaves the record. With
  // 200 bytes of data, offset 80 is data + 72 and may cover up to 128 bytes. The order of the
  // tests keeps the unsigned subtractions from wrapping.
  const auto at = [&](size_t offset, size_t length) -> const uint8_t* {
    if (offset < record_head || offset - record_head > size ||
        length > size - (offset - record_head)) {
      return nullptr;
    }
    return data + (offset - record_head);
  };
  const uint32_t bmi_size = load_le<uint32_t>(data + stretch_bmi_size);
  const uint32_t bits_size = load_le<uint32_t>(data + stretch_bits_size);
  const uint8_t* const bmi = at(load_le<uint32_t>(data + stretch_bmi_offset), bmi_size);
  const uint8_t* const bits = at(load_le<uint32_t>(data + stretch_bits_offset), bits_size);
  if (!bmi || !bits || bmi_size < 4) return;
  // The header and pixels as one packed DIB, checked whole before anything reads it.
  const size_t table = dib_pixels_offset(bmi, DIB_RGB_COLORS);
  // `table` is where the pixels start in a packed DIB; 0 or a start beyond the header data is
  // refused, as the copy below takes that many bytes from `bmi`.
  if (table == 0 || table > bmi_size) return;
  std::vector<uint8_t> packed(bmi, bmi + table);
  packed.insert(packed.end(), bits, bits + bits_size);
  if (!dib_is_whole(packed.data(), packed.size(), DIB_RGB_COLORS)) return;
  // Only the destination is mapped; the source rectangle stays in the bitmap's own pixels.
  StretchDIBits(dc, map.x(load_le<int32_t>(data + stretch_dest_x)),
                map.y(load_le<int32_t>(data + stretch_dest_y)),
                map.width(load_le<int32_t>(data + stretch_dest_width)),
                map.height(load_le<int32_t>(data + stretch_dest_height)),
                load_le<int32_t>(data + stretch_source_x), load_le<int32_t>(data + stretch_source_y),
                load_le<int32_t>(data + stretch_source_width),
                load_le<int32_t>(data + stretch_source_height), packed.data() + table,
                reinterpret_cast<const BITMAPINFO*>(packed.data()),
                load_le<uint32_t>(data + stretch_usage), load_le<uint32_t>(data + stretch_rop));
}

// `data` is what follows the record's type and size, `size` bytes of it.
bool metafile_player::play(uint32_t type, const uint8_t* data, uint32_t size) {
  const auto word = [&](size_t at) { return at + 4 <= size ? load_le<uint32_t>(data + at) : 0; };
  switch (type) {
    case EMR_SELECTOBJECT:
      if (size >= 4) select(word(0));
      break;
    case EMR_DELETEOBJECT:
      if (size >= 4) remove(word(0));
      break;
    case EMR_CREATEPEN:
      if (size >= 20) {
        // A thin pen may scale to 0, so 1 is the least. Only the x half of the record's width is
        // used.
        const int width = std::max(1, map.width(load_le<int32_t>(data + 8)));
        keep(word(0), CreatePen(static_cast<int>(word(4)), width, word(16)));
      }
      break;
    case EMR_CREATEBRUSHINDIRECT:
      if (size >= 16) {
        const uint32_t style = word(4);
        gdi_handle brush = gdi_handle::none;
        if (style == brush_solid) brush = CreateSolidBrush(word(8));
        if (style == brush_hatched) brush = CreateHatchBrush(static_cast<int>(word(12)), word(8));
        // The shared stock brush may sit in the table like an owned one, since DeleteObject leaves
        // stock objects alone. A style not named here yields none, which keep ignores.
        if (style == brush_null) brush = GetStockObject(NULL_BRUSH);
        keep(word(0), brush);
      }
      break;
    case EMR_RECTANGLE:
      if (size >= 16) {
        const RECTL box = load_rect(data);
        // Each corner is mapped by itself, so boxes that share an edge in the record still share
        // it on the target.
        Rectangle(dc, map.x(box.left), map.y(box.top), map.x(box.right), map.y(box.bottom));
      }
      break;
    case EMR_POLYGON16: polygon(data, size); break;
    case EMR_STRETCHDIBITS: stretch_dib(data, size); break;
    default: break;  // the header, the EOF and every record this player does not draw
  }
  // Records that are too short or not drawn also count as played, so the walk goes on.
  return true;
}

gdi_handle SetEnhMetaFileBits(uint32_t size, const uint8_t* bits) {
  if (!bits || fault_here("SetEnhMetaFileBits", dc_handle::none) || !whole_records(bits, size)) {
    return gdi_handle::none;
  }
  return add_object({metafile_object{std::vector<uint8_t>(bits, bits + size)}});
}

// With null `bits` the result is the full size; otherwise at most `size` bytes are copied and
// their number is returned.
uint32_t GetEnhMetaFileBits(gdi_handle metafile, uint32_t size, uint8_t* bits) {
  const auto object = metafile_of(metafile);
  if (!object) return 0;
  const std::vector<uint8_t>& stored = bits_of(*object);
  if (!bits) return static_cast<uint32_t>(stored.size());
  const size_t copied = std::min<size_t>(size, stored.size());
  std::memcpy(bits, stored.data(), copied);
  return static_cast<uint32_t>(copied);
}

uint32_t GetEnhMetaFileHeader(gdi_handle metafile, uint32_t size, ENHMETAHEADER* header) {
  const auto object = metafile_of(metafile);
  if (!object) return 0;
  if (!header) return static_cast<uint32_t>(header_bytes);
  if (size < header_bytes) return 0;
  std::memcpy(header, bits_of(*object).data(), header_bytes);
  return static_cast<uint32_t>(header_bytes);
}

gdi_handle CopyEnhMetaFile(gdi_handle metafile, const char* file_name) {
  const auto object = metafile_of(metafile);
  if (!object || file_name) return gdi_handle::none;  // only copies in memory
  return add_object({metafile_object{bits_of(*object)}});
}

BOOL DeleteEnhMetaFile(gdi_handle metafile) {
  // The kind is checked first, so the handle of a pen or bitmap is not deleted here.
  return metafile_of(metafile) ? DeleteObject(metafile) : 0;
}

BOOL enumerate_metafile(dc_handle dc, gdi_handle metafile, const rectangle* area,
                        metafile_record_proc callback) {
  // Held until the return, so the bytes outlast a callback that deletes the metafile.
  const auto object = metafile_of(metafile);
  if (!object || !area || !callback || !find_context(dc) || fault_here("PlayEnhMetaFile", dc)) {
    return 0;
  }
  const std::vector<uint8_t>& bits = bits_of(*object);
  metafile_player player(dc, bits.data(), *area);
  for (size_t at = 0; at < bits.size();) {
    const uint32_t type = load_le<uint32_t>(bits.data() + at);
    const uint32_t length = load_le<uint32_t>(bits.data() + at + 4);
    // The length is at least 8 by the check made when the bits were set, so the subtraction cannot
    // wrap. A callback returning 0 ends the walk, yet the result is still 1.
    if (callback(type, 0, length - record_head, bits.data() + at + record_head, &player) == 0) {
      break;
    }
    at += length;
    // The EOF record is itself passed to the callback; whatever follows it is ignored.
    if (type == EMR_EOF) break;
  }
  return 1;
}

// `player` must be the pointer that enumerate_metafile gave the callback, as the cast is
// unchecked, and it is valid only during that call.
BOOL play_metafile_record(void* player, uint32_t type, uint32_t, uint32_t size,
                          const uint8_t* data) {
  if (!player || (size != 0 && !data)) return 0;
  return static_cast<metafile_player*>(player)->play(type, data, size) ? 1 : 0;
}

BOOL PlayEnhMetaFile(dc_handle dc, gdi_handle metafile, const rectangle* area) {
  return enumerate_metafile(dc, metafile, area,
                            [](uint32_t type, uint32_t flags, uint32_t size, const uint8_t* data,
                               void* player) {
                              return play_metafile_record(player, type, flags, size, data);
                            });
}

}  // namespace gfx
