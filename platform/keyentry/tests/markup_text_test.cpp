/*
 * Draws the same row with and without the mark and compares the bitmaps pixel by pixel. The
 * fixture owns a bitmap and its drawing context and lends the context to the task; the checks read
 * back what draw_markup_text left there. The marked draw may differ from the plain one only in the
 * columns from start up to end.
 */
#include "platform/keyentry/markup_text.h"

#include "platform/gfx/gfx.h"
#include "screen/graphics/font_names.h"
#include "tests/support/fixtures.h"

namespace {

constexpr int wide = 300, high = 30;
constexpr COLORREF white = gfx::RGB(255, 255, 255), blue = gfx::RGB(0, 0, 255);

// A bitmap of 300 x 30 and one row over all of it.
struct MarkupText : task_test {
  MarkupText() {
    bitmap = gfx::CreateCompatibleBitmap(dc_handle::none, wide, high);
    dc = gfx::create_surface_dc(bitmap);
    task.draw_dc = dc;
    row.width = wide;
    row.height = high;
    row.font_size = 16;
    row.font_index = screen::add_font("ARIAL");
  }
  ~MarkupText() override {
    // The task drops the context first, so it is not left holding a deleted handle.
    task.draw_dc = dc_handle::none;
    gfx::DeleteDC(dc);
    gfx::DeleteObject(bitmap);
  }

  // Whether some row is in `colour` over all of x from `left` to `right` - 1.
  bool full_row(int left, int right, COLORREF colour) const {
    // A row counts only when unbroken, which tells an underline from letters, whose gaps interrupt
    // it.
    for (int y = 0; y < high; ++y) {
      bool full = true;
      for (int x = left; x < right && full; ++x) full = gfx::GetPixel(dc, x, y) == colour;
      if (full) return true;
    }
    return false;
  }
  std::vector<COLORREF> pixels() const {
    std::vector<COLORREF> all;
    for (int y = 0; y < high; ++y) {
      for (int x = 0; x < wide; ++x) all.push_back(gfx::GetPixel(dc, x, y));
    }
    return all;
  }
  int width_of(std::string_view text) const {
    gfx::SIZE size{};
    gfx::GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
  }

  gdi_handle bitmap{};
  dc_handle dc{};
  display_area row{};
};

// The literal is split after the escape because a hex escape takes in every hex digit that
// follows, and the A and c of Acme are such digits.
constexpr char marked[] =
    "Vendor \xF7"
    "Acme} more",
               plain[] = "Vendor {Acme} more";

TEST_F(MarkupText, TheSpanAfterTheMarkIsUnderlinedInTheFirstColour) {
  keyentry::draw_markup_text(dc, row, plain, blue, white);
  const std::vector<COLORREF> before = pixels();
  // Measured after a draw, with the font the context holds by then.
  const int start = width_of("Vendor {"), end = width_of("Vendor {Acme");
  EXPECT_FALSE(full_row(start, end, blue));

  keyentry::draw_markup_text(dc, row, marked, blue, white);
  EXPECT_TRUE(full_row(start, end, blue));
  const std::vector<COLORREF> after = pixels();
  for (int y = 0; y < high; ++y) {
    for (int x = 0; x < wide; ++x) {
      if (x >= start && x < end) continue;
      ASSERT_EQ(after[y * wide + x], before[y * wide + x]) << x << "," << y;
    }
  }

  keyentry::draw_markup_text(dc, row, plain, blue, white);
  EXPECT_EQ(pixels(), before) << "drawn plainly again, the row is as it was";
  keyentry::draw_markup_text(dc, row, "", blue, white);
  EXPECT_EQ(pixels(), std::vector<COLORREF>(wide * high, white));
}

}  // namespace
