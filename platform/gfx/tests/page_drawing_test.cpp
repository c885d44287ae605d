/*
 * Pages keep a list of what was drawn and make pixels from it only when something reads them. The
 * tests draw one scene on a page and on an ordinary canvas and require equal pixels, then check
 * which calls count as reading, what clearing resets, and how strokes, pictures and text are
 * stored. Order matters: page_pixels_made must be asked before the first read, and clear_page must
 * come between drawings when a test expects a single item.
 */
#include <cstring>

#include "platform/gfx/page_drawing.h"
#include "platform/gfx/tests/metafile_writer.h"
#include "platform/gfx/tests/pictures.h"

namespace gfx::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;

constexpr int32_t page_width = 160, page_height = 120;

// A page context of its own, deleted with it.
struct page {
  dc_handle dc = create_page_dc(page_width, page_height, 300, 300);
  ~page() { DeleteDC(dc); }
};

// The caller owns the font and must deselect it before deleting it. Escapement counts tenths of a
// degree, so 900 turns the text by 90 degrees.
gdi_handle made_font(const char* face, int32_t height, int weight = FW_NORMAL,
                     bool underline = false, int32_t escapement = 0) {
  LOGFONTA font = font_of(face, height, weight);
  font.lfUnderline = underline;
  font.lfEscapement = escapement;
  return CreateFontIndirectA(&font);
}

// With a bitmap its pixels are read and the context is ignored; with none the page's own buffer is
// read, which makes the page's pixels if they are still missing.
std::vector<uint32_t> pixels_of(dc_handle dc, gdi_handle bitmap) {
  struct copy {
    // The reader is called through a plain function pointer, so the vector travels as the user
    // pointer. Rows are found by stride in signed arithmetic, which also holds for a buffer whose
    // rows run backwards in memory.
    static void rows(void* user, uint8_t* top, int32_t width, int32_t height, int32_t stride) {
      auto& out = *static_cast<std::vector<uint32_t>*>(user);
      for (int32_t y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(top + static_cast<ptrdiff_t>(y) * stride);
        // The top byte is masked off, so two buffers that differ only there count as equal.
        for (int32_t x = 0; x < width; ++x) out.push_back(row[x] & 0xFFFFFF);
      }
    }
  };
  std::vector<uint32_t> out;
  if (bitmap != gdi_handle::none) {
    with_bitmap_pixels(bitmap, copy::rows, &out);
  } else {
    with_page_pixels(dc, copy::rows, &out);
  }
  return out;
}

// The first half of a scene that uses every drawing call, its objects deleted before anything
// reads the pixels.
void draw_first_half(dc_handle dc) {
  // This source is gone when the function returns, so a page that makes its pixels later must have
  // kept the image. Row by row it reads red x3 blue x3; red, green x4, blue; red, green x4, white;
  // red x3, white x3. No two corners of it are placed alike, so mirroring shows.
  const canvas source(6, 4);
  fill(source.dc(), {0, 0, 3, 4}, red);
  fill(source.dc(), {3, 0, 6, 2}, blue);
  fill(source.dc(), {1, 1, 5, 3}, green);
  {
    const selected hatch(dc, CreateHatchBrush(HS_DIAGCROSS, blue));
    const selected pen(dc, CreatePen(PS_SOLID, 3, red));
    SetBkMode(dc, TRANSPARENT);
    Rectangle(dc, 4, 4, 60, 40);
  }
  fill(dc, {70, 4, 90, 20}, green);
  MoveToEx(dc, 2, 100, nullptr);
  {
    const selected pen(dc, CreatePen(PS_SOLID, 2, blue));
    // The first line starts at the position set above, (2, 100), and the second where the first
    // ended, (150, 70).
    LineTo(dc, 150, 70);
    LineTo(dc, 150, 115);
  }
  // Vertex colours have 16 bits a channel, so 0xFF00 is full strength: red at the top runs to blue
  // at the bottom.
  const TRIVERTEX ends[] = {{95, 5, 0xFF00, 0, 0, 0}, {155, 45, 0, 0, 0xFF00, 0}};
  const GRADIENT_RECT one{0, 1};
  GradientFill(dc, ends, 2, &one, 1, GRADIENT_FILL_RECT_V);
  StretchBlt(dc, 10, 50, 24, 16, source.dc(), 0, 0, 6, 4, SRCCOPY);
  StretchBlt(dc, 60, 50, -12, 8, source.dc(), 0, 0, 6, 4, SRCCOPY);  // mirrored
  // The third value is a constant alpha for the whole source, about half; the last, 0, means the
  // source has no alpha of its own.
  const BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
  AlphaBlend(dc, 100, 60, 12, 8, source.dc(), 0, 0, 6, 4, half);
  TransparentBlt(dc, 120, 60, 6, 4, source.dc(), 0, 0, 6, 4, green);
  // Each row is 2 pixels of 3 bytes in blue, green, red order, padded from 6 to 8 bytes. The
  // bottom row comes first, so red and blue end up below green and black.
  const std::vector<uint8_t> dib = packed_dib(2, 2, 24, {},
                                              {0, 0, 255, 255, 0, 0, 0, 0,  // red, blue
                                               0, 255, 0, 0, 0, 0, 0, 0});  // green, black
  const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
  StretchDIBits(dc, 130, 80, 8, 8, 0, 0, 2, 2, dib.data() + sizeof(BITMAPINFOHEADER), info,
                DIB_RGB_COLORS, SRCCOPY);
}

void draw_second_half(dc_handle dc) {
  const gdi_handle clip = CreateRectRgn(0, 0, 140, 110);
  SelectClipRgn(dc, clip);
  // The region is deleted as soon as it is selected; the clip must go on working without it.
  DeleteObject(clip);
  // Cuts a hole that the first line of text, which starts at (8, 66), runs across.
  ExcludeClipRect(dc, 20, 70, 40, 80);
  const gdi_handle plain = made_font("Arial", 18);
  const gdi_handle lined = made_font("Courier New", 14, FW_BOLD, true);
  const gdi_handle turned = made_font("Times New Roman", 16, FW_NORMAL, false, 900);
  const gdi_handle before = SelectObject(dc, plain);
  SetTextColor(dc, RGB(0, 0, 128));
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(255, 255, 0));
  TextOutA(dc, 8, 66, "Seed corn", 9);
  SelectObject(dc, lined);
  SetBkMode(dc, TRANSPARENT);
  SetTextCharacterExtra(dc, 1);
  // Byte 0x80 is the euro sign in the Windows Latin code page. The space after it also ends the
  // hex escape, which would otherwise take in following digits.
  TextOutA(dc, 30, 82, "Lot \x80 12", 8);
  SetTextCharacterExtra(dc, 0);
  SelectObject(dc, turned);
  TextOutA(dc, 120, 100, "Up", 2);
  // With the first font back in place none of the three is selected, so they can be deleted.
  SelectObject(dc, before);
  for (const gdi_handle font : {plain, lined, turned}) DeleteObject(font);
  SetPixel(dc, 1, 1, RGB(255, 0, 255));
  fill_argb_rect(dc, 40, 20, 30, 30, 0x80FF0000);
  stroke_argb_line(dc, 3, 5, 45, 70, 60, 0xC00000FF);
  PatBlt(dc, 50, 30, 40, 20, DSTINVERT);  // reads the page
  metafile_writer picture;
  picture.header(10, 10, 2)
      .record(EMR_CREATEBRUSHINDIRECT, {1, 0, RGB(0, 128, 0), 0})
      .record(EMR_SELECTOBJECT, {1})
      .record(EMR_RECTANGLE, {1, 1, 8, 8});
  const std::vector<uint8_t> bytes = picture.finish();
  const gdi_handle metafile = SetEnhMetaFileBits(static_cast<uint32_t>(bytes.size()), bytes.data());
  // Ten reference pixels go onto twenty, so the rectangle from 1 to 8 lands on columns 92 to 106
  // and rows 82 to 96, inside the clip.
  const rectangle area{90, 80, 110, 100};
  PlayEnhMetaFile(dc, metafile, &area);
  DeleteEnhMetaFile(metafile);
  SelectClipRgn(dc, gdi_handle::none);
}

TEST(PageDrawing, ThePixelsAreMadeWhenReadAndAreThoseOfAnyOtherBuffer) {
  const page paper;
  const canvas same(page_width, page_height);
  draw_first_half(paper.dc);
  draw_first_half(same.dc());
  EXPECT_FALSE(page_pixels_made(paper.dc)) << "nothing has read the page";
  const auto drawn = drawing_of_page(paper.dc);
  ASSERT_TRUE(drawn);
  EXPECT_GT(drawn->items.size(), 8u);
  // Reading forces the stored first half to be drawn now, after its brushes, pens and source
  // canvas are gone; the canvas drew the same calls as they came.
  EXPECT_EQ(pixels_of(paper.dc, gdi_handle::none), pixels_of(same.dc(), same.bitmap()));
  EXPECT_TRUE(page_pixels_made(paper.dc));
  // From now on the pixels are drawn as the calls come, and the page still keeps them.
  draw_second_half(paper.dc);
  draw_second_half(same.dc());
  EXPECT_EQ(pixels_of(paper.dc, gdi_handle::none), pixels_of(same.dc(), same.bitmap()));
  // The earlier result must be a snapshot: if it grew along with the page, both sizes would be
  // equal and this could not hold.
  EXPECT_GT(drawing_of_page(paper.dc)->items.size(), drawn->items.size() + 8);
}

TEST(PageDrawing, EveryReaderGetsThePixelsDrawnSoFar) {
  const page paper;
  fill(paper.dc, {10, 10, 20, 20}, red);
  EXPECT_FALSE(page_pixels_made(paper.dc));
  EXPECT_EQ(GetPixel(paper.dc, 10, 10), red);
  EXPECT_EQ(GetPixel(paper.dc, 20, 20), white);

  const page copied;
  fill(copied.dc, {0, 0, 4, 4}, blue);
  const canvas target(4, 4, black);
  BitBlt(target.dc(), 0, 0, 4, 4, copied.dc, 0, 0, SRCCOPY);
  EXPECT_TRUE(page_pixels_made(copied.dc)) << "a copy from the page reads it";
  EXPECT_THAT(target.picture(), ElementsAre("bbbb", "bbbb", "bbbb", "bbbb"));

  const page written;
  fill(written.dc, {0, 0, 2, 1}, green);
  const std::string png = ::testing::TempDir() + "/page.png";
  // An empty string means the file was written. The bitmap is reached through the page's current
  // selection, so writing it is a read of the page as well.
  ASSERT_EQ(write_png(GetCurrentObject(written.dc, OBJ_BITMAP), png), "");
  const gdi_handle read = read_png(png);
  const canvas back(2, 2);
  const dc_handle reader = CreateCompatibleDC(dc_handle::none);
  const gdi_handle old = SelectObject(reader, read);
  EXPECT_EQ(GetPixel(reader, 1, 0), green);
  EXPECT_EQ(GetPixel(reader, 0, 1), white);
  // Puts the reader's first bitmap back, since DeleteObject refuses one that is still selected.
  SelectObject(reader, old);
  DeleteObject(read);
  DeleteDC(reader);
}

TEST(PageDrawing, ClearingForgetsTheDrawingAndThePixels) {
  const page paper;
  fill(paper.dc, {0, 0, 30, 30}, black);
  EXPECT_EQ(GetPixel(paper.dc, 5, 5), black);
  ASSERT_TRUE(clear_page(paper.dc));
  EXPECT_FALSE(page_pixels_made(paper.dc));
  EXPECT_THAT(drawing_of_page(paper.dc)->items, SizeIs(0));
  // Reading after the clear makes new pixels from an empty list, hence white. An ordinary canvas
  // has no list: asking for its drawing or clearing it fails.
  EXPECT_EQ(GetPixel(paper.dc, 5, 5), white);
  const canvas other(2, 2);
  EXPECT_FALSE(drawing_of_page(other.dc()));
  EXPECT_FALSE(clear_page(other.dc()));
}

// Returns the single item of a drawing as the wanted kind. On a wrong count or kind it returns an
// empty static value, so the caller's checks fail instead of the program stopping. The reference
// points into the drawing, so callers copy it before a temporary drawing goes away.
template <typename Kind>
const Kind& only(const page_drawing& drawn) {
  EXPECT_THAT(drawn.items, SizeIs(1));
  static const Kind none{};
  if (drawn.items.size() != 1 || !std::holds_alternative<Kind>(drawn.items[0].what)) return none;
  return std::get<Kind>(drawn.items[0].what);
}

TEST(PageDrawing, FramesAndLinesAreKeptAsLinesAlongTheMiddleOfTheirPixels) {
  const page paper;
  {
    const selected pen(paper.dc, CreatePen(PS_SOLID, 3, red));
    const selected hollow(paper.dc, GetStockObject(NULL_BRUSH));
    Rectangle(paper.dc, 10, 20, 50, 40);
  }
  const page_stroke frame = only<page_stroke>(*drawing_of_page(paper.dc));
  EXPECT_TRUE(frame.closed);
  EXPECT_EQ(frame.width, 3);
  // Stored colours are 0xRRGGBB, the reverse of a COLORREF, in which red is 0x0000FF.
  EXPECT_EQ(frame.colour, 0xFF0000u);
  ASSERT_THAT(frame.points, SizeIs(4));
  // The frame lies within the rectangle: a width of 3 around 11.5 covers 10 to 13, and around 48.5
  // it covers 47 to 50.
  EXPECT_EQ(frame.points[0].x, 11.5);
  EXPECT_EQ(frame.points[0].y, 21.5);
  EXPECT_EQ(frame.points[2].x, 48.5);
  EXPECT_EQ(frame.points[2].y, 38.5);

  clear_page(paper.dc);
  MoveToEx(paper.dc, 5, 7, nullptr);
  LineTo(paper.dc, 25, 7);
  const page_stroke line = only<page_stroke>(*drawing_of_page(paper.dc));
  EXPECT_FALSE(line.closed);
  ASSERT_THAT(line.points, SizeIs(2));
  // The pixels run from column 5 to 24: a square end half a pixel beyond each middle.
  EXPECT_EQ(line.points[0].x, 5.5);
  EXPECT_EQ(line.points[1].x, 24.5);
  EXPECT_EQ(line.points[1].y, 7.5);
}

TEST(PageDrawing, PicturesKeepTheirOwnSizeAndTextItsGlyphsWhereThePixelsHaveThem) {
  const page paper;
  const canvas source(5, 3, blue);
  StretchBlt(paper.dc, 20, 30, 50, 30, source.dc(), 0, 0, 5, 3, SRCCOPY);
  const page_picture picture = only<page_picture>(*drawing_of_page(paper.dc));
  ASSERT_TRUE(picture.image);
  EXPECT_EQ(picture.image->width, 5);
  EXPECT_EQ(picture.image->height, 3);
  EXPECT_EQ(picture.image->pixels[0], 0x0000FFu);
  // Scaling is kept as a target area beside the 5 x 3 image, not applied to its pixels.
  EXPECT_EQ(picture.to.right - picture.to.left, 50);

  clear_page(paper.dc);
  const gdi_handle font = made_font("Arial", 20);
  const gdi_handle before = SelectObject(paper.dc, font);
  TEXTMETRICA metrics{};
  GetTextMetricsA(paper.dc, &metrics);
  SIZE extent{};
  GetTextExtentPoint32A(paper.dc, "Lot \x80", 5, &extent);
  SetBkMode(paper.dc, TRANSPARENT);
  TextOutA(paper.dc, 12, 40, "Lot \x80", 5);
  SelectObject(paper.dc, before);
  DeleteObject(font);
  const page_text run = only<page_text>(*drawing_of_page(paper.dc));
  // The one byte 0x80 becomes the three UTF-8 bytes of the euro sign. The cluster sizes say how
  // many bytes belong to each glyph, and add up to the 7 of the string.
  EXPECT_EQ(run.utf8, "Lot \xE2\x82\xAC");
  EXPECT_THAT(run.cluster_bytes, ElementsAre(1, 1, 1, 1, 3));
  ASSERT_THAT(run.glyphs, SizeIs(5));
  EXPECT_EQ(run.glyphs[0].x, 12);
  // TextOutA takes the top of the text, while glyphs are stored at their baseline, one ascent
  // lower.
  EXPECT_EQ(run.glyphs[0].y, 40 + metrics.tmAscent);
  EXPECT_LT(run.glyphs[4].x, 12 + extent.cx);
  EXPECT_THAT(run.face_file, ::testing::HasSubstr("LiberationSans"));
  // Glyph 0 is the font's sign for a missing character.
  EXPECT_NE(run.glyphs[0].index, 0u);
}

TEST(PageDrawing, ARunsPictureIsItsInk) {
  const page paper;
  const gdi_handle font = made_font("Arial", 24, FW_BOLD);
  const gdi_handle before = SelectObject(paper.dc, font);
  SetBkMode(paper.dc, TRANSPARENT);
  SetTextColor(paper.dc, red);
  TextOutA(paper.dc, 10, 20, "Wheat", 5);
  SelectObject(paper.dc, before);
  DeleteObject(font);
  const page_text run = only<page_text>(*drawing_of_page(paper.dc));
  const auto picture = text_run_picture(run);
  ASSERT_TRUE(picture && picture->image);
  const page_image& image = *picture->image;
  EXPECT_TRUE(image.alpha);
  EXPECT_EQ(picture->to.right - picture->to.left, image.width);
  int inked = 0;
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t x = 0; x < image.width; ++x) {
      const uint32_t pixel = image.pixels[static_cast<size_t>(y) * image.width + x];
      const COLORREF on_page = GetPixel(paper.dc, picture->to.left + x, picture->to.top + y);
      // The image is 0xAARRGGBB and the page answers a COLORREF, so the two are compared by
      // whether they are red, not by value. The page was white before, so red there can only be
      // the text.
      ASSERT_EQ(pixel == 0xFFFF0000, on_page == red) << x << "," << y;
      // Ink is either fully opaque or absent, with no softened edges.
      ASSERT_TRUE(pixel == 0xFFFF0000 || pixel == 0);
      inked += pixel != 0;
    }
  }
  // An image without ink would pass the loop on an empty page, so some ink is required.
  EXPECT_GT(inked, 50);
}

}  // namespace
}  // namespace gfx::testing
