/*
 * Checks region handles, the clip of a context and rectangle intersection. The clip tests draw
 * through a clip and compare the whole picture, so that a pixel drawn outside it is noticed as
 * well as one left out.
 */
#include "platform/gfx/tests/pictures.h"

namespace gfx::testing {
namespace {

using ::testing::ElementsAreArray;

TEST(Regions, AClipRegionWithAHoleKeepsDrawingOutOfTheHole) {
  const canvas paper(6, 5);
  const gdi_handle outer = CreateRectRgn(0, 0, 6, 5);
  const gdi_handle hole = CreateRectRgn(2, 1, 4, 4);
  EXPECT_EQ(CombineRgn(outer, outer, hole, RGN_DIFF), COMPLEXREGION);
  EXPECT_EQ(SelectClipRgn(paper.dc(), outer), COMPLEXREGION);
  DeleteObject(outer);  // the context keeps its own copy
  DeleteObject(hole);
  // Right and bottom edges are exclusive, so the hole covers columns 2 and 3 of rows 1 to 3. The
  // fill starts at column 1, which leaves column 0 white although the clip allows it.
  fill(paper.dc(), {1, 0, 6, 5}, black);
  EXPECT_THAT(paper.picture(),
              ElementsAreArray<std::string>({".#####", ".#..##", ".#..##", ".#..##", ".#####"}));
  EXPECT_FALSE(PtVisible(paper.dc(), 2, 1));
  EXPECT_TRUE(PtVisible(paper.dc(), 1, 1));
  EXPECT_EQ(GetPixel(paper.dc(), 3, 2), CLR_INVALID) << "a pixel outside the clip";
}

TEST(Regions, SelectClipRgnCopiesAndNoneRemovesTheClip) {
  const canvas paper(4, 2);
  const gdi_handle region = CreateRectRgn(0, 0, 2, 2);
  SelectClipRgn(paper.dc(), region);
  // A region minus itself is empty. If the context shared the handle's region, the next fill would
  // draw nothing instead of the two pixels expected in the first row.
  CombineRgn(region, region, region, RGN_DIFF);  // emptied after the selection
  fill(paper.dc(), {0, 0, 4, 1}, black);
  EXPECT_EQ(SelectClipRgn(paper.dc(), gdi_handle::none), SIMPLEREGION);
  fill(paper.dc(), {0, 1, 4, 2}, red);
  EXPECT_THAT(paper.picture(), ElementsAreArray<std::string>({"##..", "rrrr"}));
  EXPECT_EQ(GetClipRgn(paper.dc(), region), 0) << "no clip any more";
  DeleteObject(region);
}

TEST(Regions, GetClipRgnCopiesTheClipOut) {
  const canvas paper(4, 4);
  const gdi_handle clip = CreateRectRgn(1, 1, 3, 3);
  SelectClipRgn(paper.dc(), clip);
  const gdi_handle copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(paper.dc(), copy), 1);
  const gdi_handle probe = CreateRectRgn(0, 0, 4, 4);
  EXPECT_EQ(CombineRgn(probe, probe, copy, RGN_AND), SIMPLEREGION);
  // The AND above left the probe with the copied clip's area, so an empty XOR with the original
  // proves that the two are equal.
  EXPECT_EQ(CombineRgn(probe, probe, clip, RGN_XOR), NULLREGION) << "the same area";
  EXPECT_EQ(GetClipRgn(paper.dc(), gdi_handle{0x7FFFFFFF}), -1);
  for (const gdi_handle region : {clip, copy, probe}) EXPECT_TRUE(DeleteObject(region));
}

TEST(Regions, ExcludeClipRectCutsAHoleIntoTheWholeContext) {
  const canvas paper(5, 3);
  EXPECT_EQ(ExcludeClipRect(paper.dc(), 1, 1, 3, 2), COMPLEXREGION);
  fill(paper.dc(), {0, 0, 5, 3}, blue);
  EXPECT_THAT(paper.picture(), ElementsAreArray<std::string>({"bbbbb", "b..bb", "bbbbb"}));
}

TEST(Regions, IntersectRectAnswersTheCommonPart) {
  // Odd starting values, so that a result left unwritten is noticed.
  rectangle out{9, 9, 9, 9};
  const rectangle a{0, 0, 10, 10}, b{5, -5, 20, 7}, c{10, 0, 12, 5};
  EXPECT_TRUE(IntersectRect(&out, &a, &b));
  EXPECT_EQ(out.left, 5);
  EXPECT_EQ(out.top, 0);
  EXPECT_EQ(out.right, 10);
  EXPECT_EQ(out.bottom, 7);
  EXPECT_FALSE(IntersectRect(&out, &a, &c)) << "touching edges share nothing";
  // The right edge was 10 after the first call, so a 0 shows that a failed intersection clears the
  // result.
  EXPECT_EQ(out.right, 0);
}

}  // namespace
}  // namespace gfx::testing
