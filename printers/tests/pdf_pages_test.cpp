// Printer pages as PDF files, read back with the machine's PDF tools: text that can be read, faces
// that are embedded, pictures at their own size, and pages that look as the page's pixels do.
#include <cairo-pdf.h>

#include <cstring>
#include <sstream>

#include "../../tests/support/pdf_tools.h"
#include "platform/gfx/page_drawing.h"
#include "platform/spooler/documents.h"
#include "platform/spooler/pdf_page.h"
#include "platform/spooler/printer_dc.h"
#include "printer_fixture.h"

namespace {

// PDF pages are rendered at this rate so that a pixel of the rendered page is a dot of the
// printer's page. The 4 x 3 inch sheet then comes to 1200 x 900 pixels, and the same coordinates
// serve both pictures.
constexpr int dots_per_inch = 300;
constexpr int16_t sheet_width = 1016, sheet_length = 762;  // 4 x 3 inches, in tenths of a mm
constexpr uint8_t dark = 128;

struct line_of_text {
  const char* face;
  int32_t height;
  int32_t x, y;
  const char* text;
};

// Three lines in two faces and two sizes.
const line_of_text invoice_lines[] = {
    {"Arial", 60, 60, 60, "Harvest Supply Co."},
    {"Courier New", 40, 90, 160, "Invoice 10452"},
    {"Arial", 40, 60, 240, "Total due: 1,234.50"},
};

// `font{}` starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the face name stays
// terminated even when it is cut. The caller owns the font and must delete it.
gdi_handle font_of(const char* face, int32_t height) {
  gfx::LOGFONTA font{};
  font.lfHeight = height;
  font.lfWeight = gfx::FW_NORMAL;
  std::strncpy(font.lfFaceName, face, gfx::LF_FACESIZE - 1);
  return gfx::CreateFontIndirectA(&font);
}

// The earlier font is selected back before the delete, because a font must not be deleted while a
// DC still has it selected.
void text_out(dc_handle dc, const line_of_text& line) {
  const gdi_handle font = font_of(line.face, line.height);
  const gdi_handle before = gfx::SelectObject(dc, font);
  gfx::TextOutA(dc, line.x, line.y, line.text, static_cast<int>(std::strlen(line.text)));
  gfx::SelectObject(dc, before);
  gfx::DeleteObject(font);
}

// The box of the pixels darker than `dark` in the rows `top` to `bottom`; left > right for none.
struct ink {
  // The start values are the wrong way round on purpose: the first pixel found wins every min and
  // max. An area without ink keeps right = -1, which is what callers test for. Unlike a
  // `rectangle`, right and bottom here are the last inked pixels, not one past them.
  int32_t left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
};

struct picture_rows {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB

  // The stride counts bytes and may be wider than the pixels of a row, so rows are copied one at a
  // time and stored without padding. They are appended, so `user` must point to a picture_rows
  // that is still empty.
  static void copy(void* user, uint8_t* top, int32_t width, int32_t height, int32_t stride) {
    auto& out = *static_cast<picture_rows*>(user);
    out.width = width;
    out.height = height;
    for (int32_t y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(top + static_cast<ptrdiff_t>(y) * stride);
      out.pixels.insert(out.pixels.end(), row, row + width);
    }
  }
  // The high byte is masked off, so pixels compare by colour alone. The position is not checked;
  // callers stay within width and height.
  uint32_t at(int32_t x, int32_t y) const {
    return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF;
  }
  // All three channels must be below `dark`. The grey box (200, 200, 200) is therefore no ink, and
  // neither is a pure red, whose red channel is 255.
  bool inked(int32_t x, int32_t y) const {
    const uint32_t p = at(x, y);
    return (p >> 16 & 0xFF) < dark && (p >> 8 & 0xFF) < dark && (p & 0xFF) < dark;
  }
  // The area is clipped to the picture, so it may reach past the edges. Its right and bottom are
  // exclusive.
  ink ink_in(const rectangle& area) const {
    ink found;
    for (int32_t y = std::max(0, area.top); y < std::min(height, area.bottom); ++y) {
      for (int32_t x = std::max(0, area.left); x < std::min(width, area.right); ++x) {
        if (!inked(x, y)) continue;
        found = {std::min(found.left, x), std::min(found.top, y), std::max(found.right, x),
                 std::max(found.bottom, y)};
      }
    }
    return found;
  }
};

// The pixels are copied out, so the result stays as it was when the DC draws again. If the
// callback is never run, the result is 0 x 0.
picture_rows page_pixels(dc_handle dc) {
  picture_rows rows;
  gfx::with_page_pixels(dc, picture_rows::copy, &rows);
  return rows;
}

// The rows are a copy, which lets the bitmap be deleted before the return.
picture_rows png_pixels(const std::string& path) {
  picture_rows rows;
  const gdi_handle bitmap = gfx::read_png(path);
  gfx::with_bitmap_pixels(bitmap, picture_rows::copy, &rows);
  gfx::DeleteObject(bitmap);
  return rows;
}

// Leading spaces and form feeds are dropped, so neither indentation nor a page break matters to a
// comparison. A line of nothing else is left out, which makes the text of a blank page an empty
// list.
texts lines_of_text(const std::string& text) {
  texts lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const size_t first = line.find_first_not_of(" \f");
    if (first != std::string::npos) lines.push_back(line.substr(first));
  }
  return lines;
}

class PdfPages : public printer_test {
 protected:
  // `fields` names the members of `mode` that carry a value, so both flags are needed for the
  // small sheet to count.
  PdfPages() {
    mode.fields = spooler::DM_PAPERLENGTH | spooler::DM_PAPERWIDTH;
    mode.paper_length = sheet_length;
    mode.paper_width = sheet_width;
    dc = spooler::CreateDCA(nullptr, "PDF", nullptr, &mode);
  }
  // This runs before the base destructor, so the DC is gone before the fixture takes its printers
  // away.
  ~PdfPages() override { spooler::DeleteDC(dc); }

  int start(const std::string& file) {
    const spooler::DOCINFOA info{"pages", file.c_str()};
    return spooler::StartDoc(dc, &info);
  }

  // The invoice page: its three lines, a frame about them, a filled box and a picture of
  // `picture_width` x `picture_height` pixels drawn ten times as large.
  void draw_invoice() {
    // With an opaque background each line would also paint a box behind its letters.
    gfx::SetBkMode(dc, gfx::TRANSPARENT);
    for (const line_of_text& line : invoice_lines) text_out(dc, line);
    const gdi_handle pen = gfx::CreatePen(gfx::PS_SOLID, 4, 0);
    const gdi_handle old_pen = gfx::SelectObject(dc, pen);
    // The null brush leaves the inside of the frame unfilled; a filled rectangle would cover the
    // three lines drawn before it.
    const gdi_handle old_brush = gfx::SelectObject(dc, gfx::GetStockObject(gfx::NULL_BRUSH));
    gfx::Rectangle(dc, 30, 30, 700, 320);
    gfx::SelectObject(dc, old_brush);
    gfx::SelectObject(dc, old_pen);
    gfx::DeleteObject(pen);
    const gdi_handle grey = gfx::CreateSolidBrush(gfx::RGB(200, 200, 200));
    const rectangle box{30, 400, 700, 480};
    gfx::FillRect(dc, &box, grey);
    gfx::DeleteObject(grey);
    const dc_handle memory = gfx::CreateCompatibleDC(dc);
    const gdi_handle bitmap = gfx::CreateCompatibleBitmap(memory, picture_width, picture_height);
    const gdi_handle old_bitmap = gfx::SelectObject(memory, bitmap);
    for (int32_t y = 0; y < picture_height; ++y) {
      for (int32_t x = 0; x < picture_width; ++x) {
        // Red follows the column and green the row, so no two pixels are alike and a shifted,
        // mirrored or swapped picture shows. Blue alternates like a chessboard, which smoothing or
        // lossy compression would blur.
        gfx::SetPixel(memory, x, y, gfx::RGB(x * 6, y * 10, (x + y) % 2 ? 255 : 0));
      }
    }
    // The picture covers 370 x 230 dots from (760, 60), to the right of the frame and the box,
    // which end at 700.
    gfx::StretchBlt(dc, 760, 60, picture_width * 10, picture_height * 10, memory, 0, 0,
                    picture_width, picture_height, gfx::SRCCOPY);
    gfx::SelectObject(memory, old_bitmap);
    gfx::DeleteObject(bitmap);
    gfx::DeleteDC(memory);
  }

  // The invoice as the only page of `file`.
  void print_invoice(const std::string& file) {
    // A failed ASSERT leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_GT(start(file), 0);
    ASSERT_TRUE(spooler::StartPage(dc));
    draw_invoice();
    ASSERT_TRUE(spooler::EndPage(dc));
    ASSERT_TRUE(spooler::EndDoc(dc));
  }

  // The sides differ, so swapped ones are noticed. They also keep the colours of `draw_invoice`
  // within a byte: the largest are 36 * 6 = 216 and 22 * 10 = 220. More than 43 columns or 26 rows
  // would pass 255.
  static constexpr int32_t picture_width = 37, picture_height = 23;
  spooler::device_mode mode{};
  dc_handle dc{};
};

TEST_F(PdfPages, TextIsTextInItsOwnEmbeddedFacesAndAPictureIsAnImageOfItsOwnSize) {
  const std::string file = path_of("invoice.pdf");
  ASSERT_NO_FATAL_FAILURE(print_invoice(file));
  EXPECT_FALSE(gfx::page_pixels_made(dc)) << "no buffer of the page's size was made";

  EXPECT_THAT(lines_of_text(pdf_text(file)),
              ElementsAre("Harvest Supply Co.", "Invoice 10452", "Total due: 1,234.50"));
  texts faces;
  for (const pdf_font& font : pdf_fonts(file)) {
    faces.push_back(font.name);
    EXPECT_TRUE(font.embedded) << font.name;
  }
  // Arial and Courier New are served by the Liberation faces of the same metrics. The two Arial
  // lines differ in size but share one font, so three lines give two entries.
  EXPECT_THAT(faces, testing::UnorderedElementsAre("LiberationSans", "LiberationMono"));
  const auto images = pdf_images(file);
  ASSERT_THAT(images, SizeIs(1));
  EXPECT_EQ(images[0].type, "image");
  // The size is that of the source bitmap, 37 x 23, not the 370 x 230 dots it covers: the
  // enlarging is left to the PDF.
  EXPECT_EQ(images[0].width, picture_width);
  EXPECT_EQ(images[0].height, picture_height);
  // The image holds the picture's own pixels.
  ASSERT_TRUE(pdf_image_files(file, path_of("image")));
  const picture_rows image = png_pixels(path_of("image-000.png"));
  ASSERT_EQ(image.width, picture_width);
  for (const auto& [x, y] : {std::pair{0, 0}, {5, 3}, {36, 22}, {20, 11}}) {
    // The expected value is put together as 0x00RRGGBB. Pixel (5, 3) gives 30, 30 and 0, so
    // 0x1E1E00; pixel (20, 11) has an odd sum and gives 0x786EFF.
    EXPECT_EQ(image.at(x, y), uint32_t(x * 6 << 16 | y * 10 << 8 | ((x + y) % 2 ? 255 : 0)));
  }
}

TEST_F(PdfPages, ThePdfPageLooksAsThePagesPixelsDo) {
  const std::string file = path_of("looks.pdf");
  ASSERT_NO_FATAL_FAILURE(print_invoice(file));
  // The DC still holds the page's drawing after the document has ended; it is the next StartPage
  // that forgets it.
  const picture_rows raster = page_pixels(dc);
  const picture_rows shown = png_pixels(pdf_page_png(file, 1, dots_per_inch));
  ASSERT_EQ(shown.width, raster.width);
  ASSERT_EQ(shown.height, raster.height);
  // Each line starts where the pixels have it, within a dot.
  for (const line_of_text& line : invoice_lines) {
    const rectangle band{0, line.y, 740, line.y + line.height};
    const ink drawn = raster.ink_in(band), written = shown.ink_in(band);
    ASSERT_GE(drawn.right, 0) << line.text;
    EXPECT_NEAR(written.left, drawn.left, 1) << line.text;
    EXPECT_NEAR(written.top, drawn.top, 1) << line.text;
    EXPECT_NEAR(written.right, drawn.right, 2) << line.text;
  }
  // The frame is four dots wide along the rectangle's inside; the filled box has its colour.
  for (const auto& [x, y] : {std::pair{30, 100}, {33, 100}, {696, 200}, {300, 30}, {300, 319}}) {
    // The rectangle's right and bottom are exclusive, so the left edge covers columns 30 to 33,
    // the right edge 696 to 699 and the bottom edge rows 316 to 319. The points include the
    // outermost dots of these edges.
    EXPECT_TRUE(shown.inked(x, y)) << x << "," << y;
    EXPECT_TRUE(raster.inked(x, y)) << x << "," << y;
  }
  // Column 29 is the last before the frame, 34 the first inside it and 700 the first after it, so
  // a frame one dot too wide or moved by one dot fails here.
  for (const auto& [x, y] : {std::pair{29, 100}, {34, 100}, {700, 200}, {300, 324}}) {
    EXPECT_FALSE(shown.inked(x, y)) << x << "," << y;
  }
  // 200 is 0xC8. The point lies well inside the box, where no smoothed edge can alter the colour.
  EXPECT_EQ(shown.at(300, 440), 0xC8C8C8u);
  // Enlarged ten times, the first pixel covers 760 to 769 across and 60 to 69 down. The point is
  // taken from its middle, away from the neighbouring pixels.
  EXPECT_EQ(shown.at(765, 65), raster.at(765, 65)) << "the picture's first pixel";
}

TEST_F(PdfPages, APageWithNothingDrawnIsBlank) {
  const std::string file = path_of("blank.pdf");
  ASSERT_GT(start(file), 0);
  ASSERT_TRUE(spooler::StartPage(dc));
  text_out(dc, {"Arial", 40, 20, 20, "first page"});
  ASSERT_TRUE(spooler::EndPage(dc));
  ASSERT_TRUE(spooler::StartPage(dc));  // forgets the first page's drawing
  ASSERT_TRUE(spooler::EndPage(dc));
  ASSERT_TRUE(spooler::EndDoc(dc));
  EXPECT_EQ(pdf_pages(file), 2);
  EXPECT_THAT(lines_of_text(pdf_text(file)), ElementsAre("first page"));
  EXPECT_THAT(lines_of_text(pdf_text(file, 2)), IsEmpty());
  EXPECT_THAT(pdf_images(file), IsEmpty());
  // Only the colour of the page matters here and no position, so a coarse rendering is enough.
  const picture_rows shown = png_pixels(pdf_page_png(file, 2, 72));
  // `Each` also accepts an empty list, so a page that was not rendered has to fail here.
  ASSERT_GT(shown.width, 0);
  EXPECT_THAT(shown.pixels,
              Each(testing::ResultOf([](uint32_t p) { return p & 0xFFFFFF; }, 0xFFFFFFu)));
}

TEST_F(PdfPages, APictureOnEveryPageIsWrittenOnce) {
  const std::string file = path_of("logo.pdf");
  ASSERT_GT(start(file), 0);
  // Each call makes a new bitmap and deletes it again, so pictures can only be recognised as the
  // same by their content, not by their handle.
  const auto picture = [&](COLORREF colour, int32_t x) {
    const dc_handle memory = gfx::CreateCompatibleDC(dc);
    const gdi_handle bitmap = gfx::CreateCompatibleBitmap(memory, 16, 8);
    const gdi_handle old = gfx::SelectObject(memory, bitmap);
    const gdi_handle brush = gfx::CreateSolidBrush(colour);
    const rectangle all{0, 0, 16, 8};
    gfx::FillRect(memory, &all, brush);
    gfx::BitBlt(dc, x, 10, 16, 8, memory, 0, 0, gfx::SRCCOPY);
    gfx::DeleteObject(brush);
    gfx::SelectObject(memory, old);
    gfx::DeleteObject(bitmap);
    gfx::DeleteDC(memory);
  };
  for (int page = 0; page < 3; ++page) {
    ASSERT_TRUE(spooler::StartPage(dc));
    picture(gfx::RGB(0, 90, 0), 10);
    if (page == 2) picture(gfx::RGB(90, 0, 0), 40);
    ASSERT_TRUE(spooler::EndPage(dc));
  }
  ASSERT_TRUE(spooler::EndDoc(dc));
  const auto images = pdf_images(file);
  // The list has an entry for each use of a picture: one on each of three pages and a second on
  // the last. The first three must name the same object, which shows that it was stored once.
  ASSERT_THAT(images, SizeIs(4));
  EXPECT_EQ(images[1].object, images[0].object);
  EXPECT_EQ(images[2].object, images[0].object);
  EXPECT_NE(images[3].object, images[0].object) << "another picture";
}

// /dev/full can be opened but refuses every write for want of space, so StartDoc succeeds and the
// failure first shows at EndPage.
TEST_F(PdfPages, EndPageOfAFailedDocumentAnswersZero) {
  // A file that takes no bytes: the page's picture cannot be written.
  ASSERT_GT(start("/dev/full"), 0);
  ASSERT_TRUE(spooler::StartPage(dc));
  const dc_handle memory = gfx::CreateCompatibleDC(dc);
  const gdi_handle bitmap = gfx::CreateCompatibleBitmap(memory, 400, 300);
  const gdi_handle old = gfx::SelectObject(memory, bitmap);
  uint32_t noise = 12345;
  for (int32_t y = 0; y < 300; ++y) {
    for (int32_t x = 0; x < 400; ++x) {
      // Noise hardly compresses, so the 120,000 pixels stay far too large to wait unnoticed in an
      // output buffer. The arithmetic is unsigned and wraps by rule; the low eight bits, the least
      // random of such a sequence, are shifted away.
      noise = noise * 1103515245 + 12345;
      gfx::SetPixel(memory, x, y, noise >> 8 & 0xFFFFFF);
    }
  }
  gfx::BitBlt(dc, 0, 0, 400, 300, memory, 0, 0, gfx::SRCCOPY);
  gfx::SelectObject(memory, old);
  gfx::DeleteObject(bitmap);
  gfx::DeleteDC(memory);
  EXPECT_EQ(spooler::EndPage(dc), 0);
  // A page can still be started in the failed document; it is the end of each page that reports
  // the failure.
  EXPECT_TRUE(spooler::StartPage(dc));
  EXPECT_EQ(spooler::EndPage(dc), 0) << "the document stays failed";
  EXPECT_EQ(spooler::EndDoc(dc), 0);

  // A document that could not start has no page to end.
  EXPECT_EQ(start(path_of("no/such/directory/x.pdf")), 0);
  EXPECT_EQ(spooler::StartPage(dc), 0);
  EXPECT_EQ(spooler::EndPage(dc), 0);
}

TEST_F(PdfPages, TextInAFaceThatCannotBeOpenedIsThePictureOfItsRun) {
  gfx::SetBkMode(dc, gfx::TRANSPARENT);
  text_out(dc, {"Arial", 50, 40, 40, "Kept as text"});
  text_out(dc, {"Arial", 50, 40, 140, "Drawn as a picture"});
  // Drawing is recorded without a started document. Each of the two TextOut calls leaves one item,
  // in the order of the calls.
  auto drawing = gfx::drawing_of_page(dc);
  ASSERT_TRUE(drawing);
  ASSERT_THAT(drawing->items, SizeIs(2));
  auto& lost = std::get<gfx::page_text>(drawing->items[1].what);
  // The picture must be made while the face can still be opened. It gives the size and place that
  // the fallback is measured against below.
  const auto picture = gfx::text_run_picture(lost);
  ASSERT_TRUE(picture);
  lost.face_file = path_of("no such face.ttf");

  const std::string file = path_of("fallback.pdf");
  const auto page = spooler::page_of(dc);
  ASSERT_TRUE(page);
  // Cairo measures PDF pages in points, 72 to the inch, while the page counts dots: 1200 dots at
  // 300 an inch become 288 points.
  cairo_surface_t* pdf = cairo_pdf_surface_create(
      file.c_str(), page->sheet_width * spooler::points_per_inch / page->resolution,
      page->sheet_height * spooler::points_per_inch / page->resolution);
  cairo_t* cr = cairo_create(pdf);
  EXPECT_TRUE(spooler::play_page(cr, *drawing, *page));
  cairo_show_page(cr);
  cairo_destroy(cr);
  // Finishing writes out what is still held back, so the status tells of a failed write only after
  // this call.
  cairo_surface_finish(pdf);
  EXPECT_EQ(cairo_surface_status(pdf), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(pdf);

  EXPECT_THAT(lines_of_text(pdf_text(file)), ElementsAre("Kept as text"));
  const auto images = pdf_images(file);
  ASSERT_THAT(images, SizeIs(1));
  EXPECT_EQ(images[0].type, "stencil") << "the run's ink, in its colour";
  EXPECT_EQ(images[0].width, picture->image->width);
  EXPECT_EQ(images[0].height, picture->image->height);
  // The line is there, as the page's pixels have it.
  const picture_rows raster = page_pixels(dc);
  const picture_rows shown = png_pixels(pdf_page_png(file, 1, dots_per_inch));
  int differ = 0, inked = 0;
  for (int32_t y = picture->to.top; y < picture->to.bottom; ++y) {
    for (int32_t x = picture->to.left; x < picture->to.right; ++x) {
      // A bool adds 0 or 1, so both sums count pixels. The number of inked ones is checked too,
      // since two blank areas would also agree.
      inked += raster.inked(x, y);
      differ += raster.inked(x, y) != shown.inked(x, y);
    }
  }
  EXPECT_GT(inked, 500);
  EXPECT_EQ(differ, 0) << "every pixel of the run as the page has it";
}

}  // namespace
