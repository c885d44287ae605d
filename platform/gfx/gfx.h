// The graphics services the painting code draws through, with their Windows names: device contexts
// over 32-bit pixel buffers, pens, brushes, regions, fonts and text, blits, stretching, alpha,
// gradients and DIB sections.
//
// Rules every call keeps, so that a test can assert exact pixels:
// - Window and compatible-bitmap pixels are 0x00RRGGBB. A DIB follows its header: a positive
//   height is bottom-up, rows are padded to 4 bytes, 24-bit pixels are B, G, R.
// - A COLORREF is 0x00BBGGRR; with high byte 2 its low 24 bits are taken, with high byte 1 its low
//   byte is an entry of the `obxini` palette.
// - Fills, blits and regions exclude the right and bottom edges; `Rectangle` draws its pen outline
//   on left..right-1 x top..bottom-1 and fills inside it; `LineTo` leaves out its last point.
// - Pattern and hatch brushes are anchored at the origin of the context.
// - Text is drawn without anti-aliasing: its cell holds only the text colour and what was there.
//
// Handles of contexts and objects come from one thread-safe table. A context's selections and
// state change under its own lock, and its pixels under the lock of its buffer, so two threads may
// draw into different contexts while a third deletes objects.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/display_types.h"
#include "common/export.h"

namespace gfx {

using BOOL = int;

struct POINT {
  int32_t x, y;
};

struct SIZE {
  int32_t cx, cy;
};

// Raster operations (the three-operand codes; the high word is the truth table of pattern,
// source and destination).
inline constexpr uint32_t SRCCOPY = 0x00CC0020;
inline constexpr uint32_t SRCPAINT = 0x00EE0086;
inline constexpr uint32_t SRCAND = 0x008800C6;
inline constexpr uint32_t SRCINVERT = 0x00660046;
inline constexpr uint32_t NOTSRCCOPY = 0x00330008;
inline constexpr uint32_t MERGECOPY = 0x00C000CA;
inline constexpr uint32_t PATCOPY = 0x00F00021;
inline constexpr uint32_t PATINVERT = 0x005A0049;
inline constexpr uint32_t DSTINVERT = 0x00550009;
inline constexpr uint32_t BLACKNESS = 0x00000042;
inline constexpr uint32_t WHITENESS = 0x00FF0062;

// Stock objects.
enum stock_object : int {
  WHITE_BRUSH = 0,
  LTGRAY_BRUSH = 1,
  GRAY_BRUSH = 2,
  DKGRAY_BRUSH = 3,
  BLACK_BRUSH = 4,
  NULL_BRUSH = 5,
  HOLLOW_BRUSH = NULL_BRUSH,
  WHITE_PEN = 6,
  BLACK_PEN = 7,
  NULL_PEN = 8,
  OEM_FIXED_FONT = 10,
  ANSI_FIXED_FONT = 11,
  ANSI_VAR_FONT = 12,
  SYSTEM_FONT = 13,
  DEVICE_DEFAULT_FONT = 14,
  SYSTEM_FIXED_FONT = 16,
  DEFAULT_GUI_FONT = 17,
};

// What `GetCurrentObject` asks for.
enum object_type : uint32_t { OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_FONT = 6, OBJ_BITMAP = 7 };

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_NULL = 5;
inline constexpr int HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3,
                     HS_CROSS = 4, HS_DIAGCROSS = 5;

inline constexpr int TRANSPARENT = 1, OPAQUE = 2;
inline constexpr int BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4;

// Region types, as the region calls answer them.
inline constexpr int RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3;
inline constexpr int RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5;

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
inline constexpr int GDI_ERROR = -1;

// `GetDeviceCaps` indexes.
enum device_cap : int {
  TECHNOLOGY = 2,
  HORZSIZE = 4,
  VERTSIZE = 6,
  HORZRES = 8,
  VERTRES = 10,
  BITSPIXEL = 12,
  PLANES = 14,
  NUMCOLORS = 24,
  LOGPIXELSX = 88,
  LOGPIXELSY = 90,
  SIZEPALETTE = 104,
  PHYSICALWIDTH = 110,
  PHYSICALHEIGHT = 111,
};
inline constexpr int DT_RASDISPLAY = 1, DT_RASPRINTER = 2;
inline constexpr int screen_resolution = 96;  // LOGPIXELSX and LOGPIXELSY of screen contexts

inline constexpr COLORREF RGB(uint8_t red, uint8_t green, uint8_t blue) {
  return red | green << 8 | blue << 16;
}
inline constexpr uint8_t GetRValue(COLORREF c) { return c & 0xFF; }
inline constexpr uint8_t GetGValue(COLORREF c) { return c >> 8 & 0xFF; }
inline constexpr uint8_t GetBValue(COLORREF c) { return c >> 16 & 0xFF; }

// Device-independent bitmaps. The structures are laid out as the bytes of a stored bitmap are, so
// that a caller may point at such bytes; `dib_header_size` checks what a header says of itself.
inline constexpr uint32_t BI_RGB = 0, BI_BITFIELDS = 3;
inline constexpr uint32_t DIB_RGB_COLORS = 0, DIB_PAL_COLORS = 1;

struct BITMAPINFOHEADER {
  uint32_t biSize;
  int32_t biWidth, biHeight;
  uint16_t biPlanes, biBitCount;
  uint32_t biCompression, biSizeImage;
  int32_t biXPelsPerMeter, biYPelsPerMeter;
  uint32_t biClrUsed, biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct BITMAPCOREHEADER {
  uint32_t bcSize;
  uint16_t bcWidth, bcHeight, bcPlanes, bcBitCount;
};
static_assert(sizeof(BITMAPCOREHEADER) == 12);

struct RGBQUAD {
  uint8_t rgbBlue, rgbGreen, rgbRed, rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

// What `GetObjectA` tells of a bitmap.
struct BITMAP {
  int32_t bmType, bmWidth, bmHeight, bmWidthBytes;
  uint16_t bmPlanes, bmBitsPixel;
  void* bmBits;  // the pixels of a DIB section, else null
};

// Fonts.
inline constexpr int LF_FACESIZE = 32;
inline constexpr int FW_NORMAL = 400, FW_SEMIBOLD = 600, FW_BOLD = 700;
inline constexpr uint8_t DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2;
inline constexpr uint8_t FF_ROMAN = 0x10, FF_SWISS = 0x20, FF_MODERN = 0x30;
inline constexpr uint32_t TRUETYPE_FONTTYPE = 4;

struct LOGFONTA {
  int32_t lfHeight;  // positive: the cell height; negative: the em height; 0: a default
  int32_t lfWidth;   // the average character width; 0: natural
  int32_t lfEscapement, lfOrientation;  // tenths of a degree, counter-clockwise
  int32_t lfWeight;                     // 600 and up is bold
  uint8_t lfItalic, lfUnderline, lfStrikeOut, lfCharSet;
  uint8_t lfOutPrecision, lfClipPrecision, lfQuality, lfPitchAndFamily;
  char lfFaceName[LF_FACESIZE];
};
static_assert(sizeof(LOGFONTA) == 60);

struct TEXTMETRICA {
  int32_t tmHeight, tmAscent, tmDescent, tmInternalLeading, tmExternalLeading;
  int32_t tmAveCharWidth, tmMaxCharWidth, tmWeight, tmOverhang;
  int32_t tmDigitizedAspectX, tmDigitizedAspectY;
  uint8_t tmFirstChar, tmLastChar, tmDefaultChar, tmBreakChar;
  uint8_t tmItalic, tmUnderlined, tmStruckOut, tmPitchAndFamily, tmCharSet;
};

// Answers 0 to stop the enumeration.
using FONTENUMPROCA = int (*)(const LOGFONTA* font, const TEXTMETRICA* metrics, uint32_t type,
                              intptr_t data);

// Gradients and alpha.
inline constexpr uint32_t GRADIENT_FILL_RECT_H = 0, GRADIENT_FILL_RECT_V = 1;

struct TRIVERTEX {
  int32_t x, y;
  uint16_t Red, Green, Blue, Alpha;  // 16-bit channels
};

struct GRADIENT_RECT {
  uint32_t UpperLeft, LowerRight;  // indexes into the vertices
};

inline constexpr uint8_t AC_SRC_OVER = 0, AC_SRC_ALPHA = 1;

struct BLENDFUNCTION {
  uint8_t BlendOp, BlendFlags, SourceConstantAlpha, AlphaFormat;
};

// Contexts.
OMBRIX_EXPORT dc_handle CreateCompatibleDC(dc_handle like);
OMBRIX_EXPORT BOOL DeleteDC(dc_handle dc);
// A context that draws into `bitmap` for as long as it lives (a window's context). The bitmap
// cannot be deleted while such a context holds it.
OMBRIX_EXPORT dc_handle create_surface_dc(gdi_handle bitmap);
// Gives a window's context another bitmap (a window that changed size), keeping its handle and
// selections; answers the bitmap it drew into before, which the caller deletes, or none when `dc`
// is not such a context or the bitmap cannot be taken.
OMBRIX_EXPORT gdi_handle set_surface_bitmap(dc_handle dc, gdi_handle bitmap);
// A page of a printer: a context over a new white buffer of this size with this resolution, which
// keeps what is drawn on it (platform/gfx/page_drawing.h) and makes the buffer's pixels only when
// something reads them. Deleting the context deletes its buffer.
OMBRIX_EXPORT dc_handle create_page_dc(int32_t width, int32_t height, int32_t dots_per_inch_x,
                                       int32_t dots_per_inch_y);
OMBRIX_EXPORT int GetDeviceCaps(dc_handle dc, int index);
// The pixels of a page context, top-down, 32 bits (x8r8g8b8) a pixel, made now when they were not:
// `work` runs while nothing else draws on the page. What `work` changes is not in the page's
// drawing. False for any other context.
using page_work = void (*)(void* user, uint8_t* top, int32_t width, int32_t height, int32_t stride);
OMBRIX_EXPORT bool with_page_pixels(dc_handle dc, page_work work, void* user);
// The same for a 32-bit compatible bitmap (a window's buffer): `work` runs while nothing draws
// into it, so that another thread may copy its pixels out. False for any other object.
OMBRIX_EXPORT bool with_bitmap_pixels(gdi_handle bitmap, page_work work, void* user);

// Objects. `SelectObject` answers the object it replaced (a region: the region type), none when
// it fails; `DeleteObject` fails while the object is selected into any context.
OMBRIX_EXPORT gdi_handle SelectObject(dc_handle dc, gdi_handle object);
OMBRIX_EXPORT gdi_handle GetStockObject(int which);
OMBRIX_EXPORT BOOL DeleteObject(gdi_handle object);
OMBRIX_EXPORT gdi_handle GetCurrentObject(dc_handle dc, uint32_t type);
OMBRIX_EXPORT int GetObjectA(gdi_handle object, int size, void* out);

// Bitmaps. A compatible bitmap is 32-bit and black; a DIB section is 24- or 32-bit and zeroed, and
// `*bits` gets its pixels as the header lays them out.
OMBRIX_EXPORT gdi_handle CreateCompatibleBitmap(dc_handle like, int32_t width, int32_t height);
OMBRIX_EXPORT gdi_handle CreateDIBSection(dc_handle like, const BITMAPINFO* info, uint32_t usage,
                                          void** bits, void* section, uint32_t offset);
OMBRIX_EXPORT COLORREF GetPixel(dc_handle dc, int32_t x, int32_t y);
OMBRIX_EXPORT COLORREF SetPixel(dc_handle dc, int32_t x, int32_t y, COLORREF colour);

// Pens and brushes.
OMBRIX_EXPORT gdi_handle CreatePen(int style, int width, COLORREF colour);
OMBRIX_EXPORT gdi_handle CreateSolidBrush(COLORREF colour);
OMBRIX_EXPORT gdi_handle CreateHatchBrush(int hatch, COLORREF colour);
// `packed` is a BITMAPINFO followed by its pixels; the brush keeps a copy of the pattern.
OMBRIX_EXPORT gdi_handle CreateDIBPatternBrushPt(const void* packed, uint32_t usage);

// State of a context; each answers the value it replaced.
OMBRIX_EXPORT int SetBkMode(dc_handle dc, int mode);
OMBRIX_EXPORT COLORREF SetBkColor(dc_handle dc, COLORREF colour);
OMBRIX_EXPORT COLORREF SetTextColor(dc_handle dc, COLORREF colour);
OMBRIX_EXPORT int SetTextCharacterExtra(dc_handle dc, int extra);
OMBRIX_EXPORT int SetStretchBltMode(dc_handle dc, int mode);

// Regions and clipping. `SelectClipRgn` copies the region (none removes the clip);
// `GetClipRgn` answers 1 and copies the clip into `region`, 0 when there is none, -1 on error.
OMBRIX_EXPORT gdi_handle CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
OMBRIX_EXPORT int CombineRgn(gdi_handle destination, gdi_handle first, gdi_handle second, int mode);
OMBRIX_EXPORT int SelectClipRgn(dc_handle dc, gdi_handle region);
OMBRIX_EXPORT int GetClipRgn(dc_handle dc, gdi_handle region);
OMBRIX_EXPORT int ExcludeClipRect(dc_handle dc, int32_t left, int32_t top, int32_t right,
                                  int32_t bottom);
OMBRIX_EXPORT BOOL IntersectRect(rectangle* out, const rectangle* first, const rectangle* second);
OMBRIX_EXPORT BOOL PtVisible(dc_handle dc, int32_t x, int32_t y);

// Drawing.
OMBRIX_EXPORT int FillRect(dc_handle dc, const rectangle* area, gdi_handle brush);
OMBRIX_EXPORT BOOL PatBlt(dc_handle dc, int32_t x, int32_t y, int32_t width, int32_t height,
                          uint32_t rop);
OMBRIX_EXPORT BOOL Rectangle(dc_handle dc, int32_t left, int32_t top, int32_t right,
                             int32_t bottom);
OMBRIX_EXPORT BOOL MoveToEx(dc_handle dc, int32_t x, int32_t y, POINT* previous);
OMBRIX_EXPORT BOOL LineTo(dc_handle dc, int32_t x, int32_t y);
OMBRIX_EXPORT BOOL GradientFill(dc_handle dc, const TRIVERTEX* vertices, uint32_t vertex_count,
                                const void* mesh, uint32_t mesh_count, uint32_t mode);

// Blits. The default stretch mode samples the nearest pixel; HALFTONE averages.
OMBRIX_EXPORT BOOL BitBlt(dc_handle dc, int32_t x, int32_t y, int32_t width, int32_t height,
                          dc_handle source, int32_t source_x, int32_t source_y, uint32_t rop);
OMBRIX_EXPORT BOOL StretchBlt(dc_handle dc, int32_t x, int32_t y, int32_t width, int32_t height,
                              dc_handle source, int32_t source_x, int32_t source_y,
                              int32_t source_width, int32_t source_height, uint32_t rop);
// Answers the number of rows drawn, 0 on failure. For a bottom-up DIB `source_y` counts from the
// bottom row, as the header's own order has it.
OMBRIX_EXPORT int StretchDIBits(dc_handle dc, int32_t x, int32_t y, int32_t width, int32_t height,
                                int32_t source_x, int32_t source_y, int32_t source_width,
                                int32_t source_height, const void* bits, const BITMAPINFO* info,
                                uint32_t usage, uint32_t rop);
// True when a packed DIB (header, colour table, pixels) of `length` bytes is one this layer reads
// and holds every row its header promises: check stored bitmaps with it before drawing them.
OMBRIX_EXPORT bool dib_is_whole(const void* packed, size_t length, uint32_t usage);
// Where the pixels of a packed DIB begin: its header, masks and colour table (none for 16, 24 and
// 32 bits); 0 for a header this layer does not read.
OMBRIX_EXPORT size_t dib_pixels_offset(const void* packed, uint32_t usage);
OMBRIX_EXPORT BOOL AlphaBlend(dc_handle dc, int32_t x, int32_t y, int32_t width, int32_t height,
                              dc_handle source, int32_t source_x, int32_t source_y,
                              int32_t source_width, int32_t source_height, BLENDFUNCTION blend);
OMBRIX_EXPORT BOOL TransparentBlt(dc_handle dc, int32_t x, int32_t y, int32_t width, int32_t height,
                                  dc_handle source, int32_t source_x, int32_t source_y,
                                  int32_t source_width, int32_t source_height,
                                  COLORREF transparent);

// Translucent drawing: the ARGB colour (alpha in the high byte) laid over the pixels, aliased. A
// stroke of width w along a horizontal line at y covers rows y - w/2 to y - w/2 + w - 1 and columns
// from the smaller x up to the larger one, leaving out the last (a vertical line likewise).
OMBRIX_EXPORT BOOL stroke_argb_line(dc_handle dc, int32_t width, int32_t x1, int32_t y1,
                                    int32_t x2, int32_t y2, uint32_t argb);
OMBRIX_EXPORT BOOL fill_argb_rect(dc_handle dc, int32_t x, int32_t y, int32_t width,
                                  int32_t height, uint32_t argb);

// Enhanced metafiles. A metafile is a run of records, each a u32 type and a u32 size (a multiple of
// 4, the type and size included), the first a header (type 1, signature " EMF"), the last an EOF
// (type 14). Playing maps the header's frame (hundredths of a millimetre, turned into the
// reference device's pixels by its size in pixels and millimetres) onto the rectangle; without a
// usable frame, the bounds. The player draws headers, EOF, pens and brushes (create, select, delete,
// stock objects), rectangles, 16-bit polygons (filled even-odd at pixel centres, then outlined)
// and stretched DIBs, all aliased; it skips every other record, and a record it cannot read.
inline constexpr uint32_t EMR_HEADER = 1, EMR_EOF = 14, EMR_SELECTOBJECT = 37, EMR_CREATEPEN = 38,
                          EMR_CREATEBRUSHINDIRECT = 39, EMR_DELETEOBJECT = 40, EMR_RECTANGLE = 43,
                          EMR_STRETCHDIBITS = 81, EMR_POLYGON16 = 86;
inline constexpr uint32_t ENHMETA_SIGNATURE = 0x464D4520;
inline constexpr uint32_t ENHMETA_STOCK_OBJECT = 0x80000000;

struct RECTL {
  int32_t left, top, right, bottom;
};

struct ENHMETAHEADER {
  uint32_t iType, nSize;
  RECTL rclBounds;  // in the reference device's pixels, inclusive
  RECTL rclFrame;   // in hundredths of a millimetre, inclusive
  uint32_t dSignature, nVersion, nBytes, nRecords;
  uint16_t nHandles, sReserved;
  uint32_t nDescription, offDescription, nPalEntries;
  SIZE szlDevice, szlMillimeters;
};
static_assert(sizeof(ENHMETAHEADER) == 88);

// None when the bytes are not a whole metafile: a record that runs past the end, a size that is
// not a multiple of 4 or below 8, no header first.
OMBRIX_EXPORT gdi_handle SetEnhMetaFileBits(uint32_t size, const uint8_t* bits);
// With `bits` null, the size of the metafile's bytes; else copies at most `size` of them.
OMBRIX_EXPORT uint32_t GetEnhMetaFileBits(gdi_handle metafile, uint32_t size, uint8_t* bits);
OMBRIX_EXPORT uint32_t GetEnhMetaFileHeader(gdi_handle metafile, uint32_t size,
                                            ENHMETAHEADER* header);
OMBRIX_EXPORT gdi_handle CopyEnhMetaFile(gdi_handle metafile, const char* file_name);  // in memory
OMBRIX_EXPORT BOOL DeleteEnhMetaFile(gdi_handle metafile);
OMBRIX_EXPORT BOOL PlayEnhMetaFile(dc_handle dc, gdi_handle metafile, const rectangle* area);
// Hands every record to `callback` in order: its type, flags 0, the size of its data and the data
// (what follows its type and size), and the player, with which the callback may play that record
// or any other (`play_metafile_record`). The enumeration stops when the callback answers 0.
using metafile_record_proc = int (*)(uint32_t type, uint32_t flags, uint32_t size,
                                     const uint8_t* data, void* player);
OMBRIX_EXPORT BOOL enumerate_metafile(dc_handle dc, gdi_handle metafile, const rectangle* area,
                                      metafile_record_proc callback);
OMBRIX_EXPORT BOOL play_metafile_record(void* player, uint32_t type, uint32_t flags, uint32_t size,
                                        const uint8_t* data);

// Fonts and text.
OMBRIX_EXPORT gdi_handle CreateFontIndirectA(const LOGFONTA* font);
// Copies at most `size` - 1 characters and a NUL; answers the length copied.
OMBRIX_EXPORT int GetTextFaceA(dc_handle dc, int size, char* face);
OMBRIX_EXPORT int EnumFontFamiliesA(dc_handle dc, const char* family, FONTENUMPROCA callback,
                                    intptr_t data);
OMBRIX_EXPORT BOOL GetTextMetricsA(dc_handle dc, TEXTMETRICA* metrics);
OMBRIX_EXPORT BOOL TextOutA(dc_handle dc, int32_t x, int32_t y, const char* text, int count);
OMBRIX_EXPORT BOOL GetTextExtentPoint32A(dc_handle dc, const char* text, int count, SIZE* size);

// Pictures as files. `write_png` answers "" or why it failed; `read_png` answers a new 32-bit
// bitmap, none when the file is not a readable PNG.
OMBRIX_EXPORT std::string write_png(gdi_handle bitmap, const std::string& path);
OMBRIX_EXPORT gdi_handle read_png(const std::string& path);

// Pictures read whole: a BMP file (its 14-byte file header, then a packed DIB), a JPEG or a PNG,
// told apart by their first bytes. Each answers a new 32-bit bitmap (alpha 255 where the picture
// has none), none for other bytes or a damaged picture. `write_jpeg` answers the bytes of a JPEG
// file of the bitmap (quality 1 to 100), empty when it cannot.
OMBRIX_EXPORT gdi_handle read_picture(const void* bytes, size_t length);
OMBRIX_EXPORT gdi_handle read_picture_file(const std::string& path);
OMBRIX_EXPORT std::vector<uint8_t> write_jpeg(gdi_handle bitmap, int quality);

// Failure injection for tests: the next `count` calls named `call` ("TextOutA", "BitBlt", ...) on
// `dc` (none: on any context, or a call without one) fail; the next `count` reads of the device
// capability `index` on `dc` give 0. `clear_faults` disarms both.
OMBRIX_EXPORT void fail_next(std::string_view call, int count, dc_handle dc = dc_handle::none);
OMBRIX_EXPORT void zero_next_caps(dc_handle dc, int index, int count);
OMBRIX_EXPORT void clear_faults();

// How many objects and contexts the table holds, the stock objects included.
OMBRIX_EXPORT size_t live_handles();

}  // namespace gfx
