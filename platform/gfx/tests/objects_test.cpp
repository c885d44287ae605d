/*
 * Handles are followed through their lives: selected, replaced, refused deletion while in use, and
 * released with their context. The rule behind most cases is that an object must be out of every
 * context before DeleteObject succeeds, so tests put a stock object back first. Further cases
 * cover device resolutions, injected failures, and three threads that create, select and delete at
 * the same time.
 */
#include <atomic>
#include <thread>

#include "platform/gfx/tests/pictures.h"

namespace gfx::testing {
namespace {

TEST(Objects, SelectObjectAnswersWhatItReplaced) {
  const canvas paper(2, 2);
  const gdi_handle first = CreateSolidBrush(red), second = CreateSolidBrush(blue);
  EXPECT_EQ(SelectObject(paper.dc(), first), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(paper.dc(), second), first);
  EXPECT_EQ(GetCurrentObject(paper.dc(), OBJ_BRUSH), second);
  // Pens and brushes have places of their own: after two brush changes the pen replaced is still
  // the default black one.
  EXPECT_EQ(SelectObject(paper.dc(), GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
  // A handle that names nothing, be it the object or the context, gives none.
  EXPECT_EQ(SelectObject(paper.dc(), gdi_handle{0x7FFFFFF0}), gdi_handle::none);
  EXPECT_EQ(SelectObject(dc_handle{0x7FFFFFF0}, first), gdi_handle::none);
  SelectObject(paper.dc(), GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(DeleteObject(first));
  EXPECT_TRUE(DeleteObject(second));
}

TEST(Objects, DeleteObjectFailsWhileTheObjectIsSelectedAnywhere) {
  const canvas one(1, 1), two(1, 1);
  const gdi_handle pen = CreatePen(PS_SOLID, 1, red);
  SelectObject(one.dc(), pen);
  SelectObject(two.dc(), pen);
  EXPECT_FALSE(DeleteObject(pen));
  SelectObject(one.dc(), GetStockObject(BLACK_PEN));
  EXPECT_FALSE(DeleteObject(pen)) << "still in the second context";
  SelectObject(two.dc(), GetStockObject(BLACK_PEN));
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(pen)) << "gone";
}

TEST(Objects, ABitmapGoesIntoOneMemoryContextAtATime) {
  const canvas paper(2, 2);
  const dc_handle other = CreateCompatibleDC(dc_handle::none);
  // The canvas already holds its bitmap in its own context, so a second context is refused, and so
  // is deletion.
  EXPECT_EQ(SelectObject(other, paper.bitmap()), gdi_handle::none);
  EXPECT_FALSE(DeleteObject(paper.bitmap()));
  DeleteDC(other);
}

TEST(Objects, DeletingAContextGivesBackItsSelections) {
  const dc_handle dc = CreateCompatibleDC(dc_handle::none);
  const gdi_handle bitmap = CreateCompatibleBitmap(dc, 3, 3);
  SelectObject(dc, bitmap);
  EXPECT_TRUE(DeleteDC(dc));
  // This deletion succeeds only because DeleteDC released the bitmap; while selected it would have
  // been refused.
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteDC(dc));
}

TEST(Objects, StockObjectsAreNeverDeleted) {
  const gdi_handle brush = GetStockObject(BLACK_BRUSH);
  // The call reports success yet leaves the stock brush alone, as the fill below shows.
  EXPECT_TRUE(DeleteObject(brush));
  const canvas paper(1, 1);
  const rectangle all{0, 0, 1, 1};
  EXPECT_TRUE(FillRect(paper.dc(), &all, brush));
  EXPECT_EQ(GetPixel(paper.dc(), 0, 0), black);
  // Number 9 is a gap in the list of stock objects.
  EXPECT_EQ(GetStockObject(9), gdi_handle::none);
}

TEST(Objects, ScreenAndPageContextsTellTheirResolution) {
  const canvas paper(30, 20);
  EXPECT_EQ(GetDeviceCaps(paper.dc(), LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(paper.dc(), LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(paper.dc(), HORZRES), 30);
  EXPECT_EQ(GetDeviceCaps(paper.dc(), TECHNOLOGY), DT_RASDISPLAY);
  const dc_handle page = create_page_dc(850, 1100, 100, 120);
  EXPECT_EQ(GetDeviceCaps(page, LOGPIXELSX), 100);
  EXPECT_EQ(GetDeviceCaps(page, LOGPIXELSY), 120);
  EXPECT_EQ(GetDeviceCaps(page, VERTRES), 1100);
  EXPECT_EQ(GetDeviceCaps(page, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(GetPixel(page, 849, 1099), white) << "a page starts white";
  const dc_handle memory = CreateCompatibleDC(page);
  EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSY), 120) << "a compatible context takes it over";
  DeleteDC(memory);
  // Counted after the memory context is gone, so the difference of 2 is the page context and its
  // buffer alone.
  const size_t before = live_handles();
  DeleteDC(page);
  EXPECT_EQ(live_handles(), before - 2) << "the page's buffer goes with it";
}

TEST(Objects, InjectedFailuresReachTheCaller) {
  const canvas paper(2, 1);
  const canvas other(2, 1);
  // The fault is tied to one context and counts down only with calls on it: the fill on the other
  // canvas goes through, the next two here fail without painting, and the third works.
  fail_next("FillRect", 2, paper.dc());
  const rectangle all{0, 0, 2, 1};
  const gdi_handle brush = GetStockObject(BLACK_BRUSH);
  EXPECT_TRUE(FillRect(other.dc(), &all, brush)) << "another context is not affected";
  EXPECT_FALSE(FillRect(paper.dc(), &all, brush));
  EXPECT_FALSE(FillRect(paper.dc(), &all, brush));
  EXPECT_EQ(GetPixel(paper.dc(), 0, 0), white);
  EXPECT_TRUE(FillRect(paper.dc(), &all, brush));
  EXPECT_EQ(GetPixel(paper.dc(), 0, 0), black);

  zero_next_caps(paper.dc(), LOGPIXELSY, 1);
  // Asking for the other resolution does not use up the pending zero.
  EXPECT_EQ(GetDeviceCaps(paper.dc(), LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(paper.dc(), LOGPIXELSY), 0) << "once";
  EXPECT_EQ(GetDeviceCaps(paper.dc(), LOGPIXELSY), 96);

  fail_next("CreateCompatibleDC", 1);
  EXPECT_EQ(CreateCompatibleDC(dc_handle::none), dc_handle::none);
  fail_next("BitBlt", 5);
  // Five failures are pending here; clearing drops them, so the very next copy succeeds.
  clear_faults();
  EXPECT_TRUE(BitBlt(paper.dc(), 0, 0, 1, 1, other.dc(), 0, 0, SRCCOPY));
}

// Two threads draw, each into its own context with brushes of its own and a clip region they
// share, while a third keeps making and deleting objects, trying to delete the brushes the
// drawers hold, and rewriting the shared region (to the same area).
TEST(Objects, ThreadsDrawWhileAnotherDeletesObjects) {
  constexpr int rounds = 300;
  std::atomic<bool> drawing{true};
  // Holds the brush last selected by either drawer, for the deleting thread to attack; it is
  // atomic because all three threads touch it.
  std::atomic<uint32_t> shared_brush{0};
  const gdi_handle shared_clip = CreateRectRgn(0, 0, 8, 16);
  const auto draw = [&](COLORREF colour, int32_t* wrong) {
    const canvas paper(16, 16);
    for (int i = 0; i < rounds; ++i) {
      const gdi_handle brush = CreateSolidBrush(colour);
      const gdi_handle previous = SelectObject(paper.dc(), brush);
      shared_brush = static_cast<uint32_t>(brush);
      SelectClipRgn(paper.dc(), shared_clip);
      PatBlt(paper.dc(), 0, 0, 16, 16, PATCOPY);
      SelectClipRgn(paper.dc(), gdi_handle::none);
      // The clip covers columns 0 to 7, so column 3 must have the brush's colour and column 12
      // stay white. Each drawer counts into its own variable, which is read only after the join
      // and so needs no lock.
      if (GetPixel(paper.dc(), 3, 3) != colour || GetPixel(paper.dc(), 12, 3) != white) ++*wrong;
      const rectangle all{0, 0, 16, 16};
      FillRect(paper.dc(), &all, GetStockObject(WHITE_BRUSH));
      SelectObject(paper.dc(), previous);
      // Between deselecting the brush and this line the other thread may delete it, so the result
      // is not checked.
      DeleteObject(brush);  // unless the third thread was quicker
    }
  };
  int32_t wrong_red = 0, wrong_blue = 0;
  std::thread deleter([&] {
    while (drawing) {
      const gdi_handle pen = CreatePen(PS_SOLID, 1, green);
      DeleteObject(pen);
      const gdi_handle region = CreateRectRgn(0, 0, 8, 16);
      // Intersecting the region with an equal one rewrites it without changing its area; the
      // drawers' checks would notice any other content.
      CombineRgn(shared_clip, shared_clip, region, RGN_AND);
      DeleteObject(region);
      DeleteObject(gdi_handle{shared_brush.load()});  // fails while selected
    }
  });
  std::thread first(draw, red, &wrong_red), second(draw, blue, &wrong_blue);
  first.join();
  second.join();
  // The flag falls only after both drawers have finished, so deletions go on for as long as there
  // is drawing. The shared region is deleted last, when no thread uses it.
  drawing = false;
  deleter.join();
  DeleteObject(shared_clip);
  EXPECT_EQ(wrong_red, 0);
  EXPECT_EQ(wrong_blue, 0);
}

}  // namespace
}  // namespace gfx::testing
