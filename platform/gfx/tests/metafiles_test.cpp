/*
 * Metafiles assembled in memory by metafile_writer are loaded, measured, played, enumerated and
 * copied. One sample of 280 bytes, made by three_shapes, serves every test; the refusal test
 * damages copies of it at known offsets, counting on the 88 bytes of the header. A metafile handle
 * stays usable until DeleteEnhMetaFile, and a copy outlives its source.
 */
#include "platform/gfx/tests/metafile_writer.h"
#include "platform/gfx/tests/pictures.h"

namespace gfx::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Red fills a rectangle, then a blue triangle with the null pen, on a 4 x 4 picture.
std::vector<uint8_t> three_shapes() {
  // The three handles in the header are slot 0, which stands for the metafile itself, and slots 1
  // and 2 for the brushes. Stock objects take no slot: the high bit of ENHMETA_STOCK_OBJECT marks
  // them.
  metafile_writer out;
  out.header(4, 4, 3)
      .record(EMR_CREATEBRUSHINDIRECT, {1, 0, red, 0})
      .record(EMR_SELECTOBJECT, {1})
      .record(EMR_SELECTOBJECT, {ENHMETA_STOCK_OBJECT | NULL_PEN})
      .record(EMR_RECTANGLE, {0, 0, 2, 2})
      .record(0x401E, {7})  // not drawn: passed over
      .record(EMR_CREATEBRUSHINDIRECT, {2, 0, blue, 0})
      .record(EMR_SELECTOBJECT, {2});
  // A triangle (2,0), (4,0), (4,2) in 16-bit points.
  out.u32(EMR_POLYGON16).u32(28 + 12);
  // This record is written by hand because its points are 16-bit pairs, while record() takes
  // 32-bit words. Its size is 28 bytes for type, size, bounds and count, plus 3 points of 4 bytes;
  // the five words are the bounds 2, 0, 4, 2 and the count 3.
  for (const uint32_t v : {2u, 0u, 4u, 2u, 3u}) out.u32(v);
  out.u16(2).u16(0).u16(4).u16(0).u16(4).u16(2);
  // The red brush can go now because the blue one has taken its place in the context.
  out.record(EMR_DELETEOBJECT, {1});
  return out.finish();
}

TEST(Metafiles, PlayingMapsTheFrameOntoTheRectangle) {
  const std::vector<uint8_t> bits = three_shapes();
  const gdi_handle metafile = SetEnhMetaFileBits(static_cast<uint32_t>(bits.size()), bits.data());
  ASSERT_NE(metafile, gdi_handle::none);
  ENHMETAHEADER header{};
  ASSERT_EQ(GetEnhMetaFileHeader(metafile, sizeof header, &header), 88u);
  EXPECT_EQ(header.rclBounds.right, 3);
  // Without a buffer the call only answers the size needed.
  EXPECT_EQ(GetEnhMetaFileBits(metafile, 0, nullptr), bits.size());

  const canvas paper(10, 10);
  // Four reference pixels go onto eight, so x becomes 1 + 2x. The red rectangle spans 1 to 5 and,
  // one pixel less, paints columns 1 to 3; the triangle's corners land on (5, 1), (9, 1) and (9,
  // 5).
  const rectangle twice{1, 1, 9, 9};
  ASSERT_TRUE(PlayEnhMetaFile(paper.dc(), metafile, &twice));
  EXPECT_THAT(paper.picture(), ElementsAreArray<std::string>({
                                   "..........",
                                   ".rrr.bbbb.",  // the null pen: one pixel less right and down
                                   ".rrr..bbb.",  // pixels whose centres lie inside, or on the
                                   ".rrr...bb.",  // left edge
                                   "........b.",
                                   "..........",
                                   "..........",
                                   "..........",
                                   "..........",
                                   "..........",
                               }));
  // The context keeps its own pen and brush; the metafile's objects are gone.
  EXPECT_EQ(GetCurrentObject(paper.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));

  const gdi_handle copy = CopyEnhMetaFile(metafile, nullptr);
  EXPECT_NE(copy, gdi_handle::none);
  EXPECT_TRUE(DeleteEnhMetaFile(metafile));
  EXPECT_EQ(GetEnhMetaFileBits(copy, 0, nullptr), bits.size());
  EXPECT_TRUE(DeleteEnhMetaFile(copy));
}

TEST(Metafiles, EveryRecordGoesToTheCallbackInOrder) {
  const std::vector<uint8_t> bits = three_shapes();
  const gdi_handle metafile = SetEnhMetaFileBits(static_cast<uint32_t>(bits.size()), bits.data());
  // The callback is a plain function pointer, so its lambda cannot capture and writes to a static
  // list instead. The list is cleared because it would keep its entries if the test ran again in
  // the same process.
  static std::vector<uint32_t> types;
  types.clear();
  const canvas paper(4, 4);
  const rectangle area{0, 0, 4, 4};
  EXPECT_TRUE(enumerate_metafile(paper.dc(), metafile, &area,
                                 [](uint32_t type, uint32_t, uint32_t, const uint8_t*, void*) {
                                   types.push_back(type);
                                   // A nonzero answer asks for the next record.
                                   return 1;
                                 }));
  EXPECT_THAT(types, ElementsAre(EMR_HEADER, EMR_CREATEBRUSHINDIRECT, EMR_SELECTOBJECT,
                                 EMR_SELECTOBJECT, EMR_RECTANGLE, 0x401Eu,
                                 EMR_CREATEBRUSHINDIRECT, EMR_SELECTOBJECT, EMR_POLYGON16,
                                 EMR_DELETEOBJECT, EMR_EOF));
  EXPECT_THAT(paper.picture(), ElementsAre("....", "....", "....", "...."));  // nothing played
  DeleteEnhMetaFile(metafile);
}

TEST(Metafiles, BrokenRecordsAreRefused) {
  std::vector<uint8_t> bits = three_shapes();
  std::vector<uint8_t> short_record = bits;
  // The first record after the header starts at 88 and its size at 92. The size is 24 (0x18):
  // changing the low byte gives 7, and setting the next byte to 1 gives 280, though only 192 bytes
  // remain.
  short_record[88 + 4] = 7;  // a size that is no multiple of 4
  std::vector<uint8_t> long_record = bits;
  long_record[88 + 5] = 1;  // past the end
  std::vector<uint8_t> no_header = bits;
  no_header[0] = 2;
  for (const auto& broken : {short_record, long_record, no_header}) {
    EXPECT_EQ(SetEnhMetaFileBits(static_cast<uint32_t>(broken.size()), broken.data()),
              gdi_handle::none);
  }
  // Forty bytes do not even hold the 88-byte header.
  EXPECT_EQ(SetEnhMetaFileBits(40, bits.data()), gdi_handle::none);
}

}  // namespace
}  // namespace gfx::testing
