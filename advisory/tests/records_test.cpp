// The layouts of the recommendation and the records around it: every field written through its
// constant reads back from the stored record, and the header values lie where their widths say.
#include <gtest/gtest.h>

#include <vector>

#include "advisory/tests/advice_fixture.h"
#include "common/recommendation_records.h"
#include "record/dictionary.h"
#include "record/records.h"

namespace {

namespace rr = recommendation_records;

// What one file's record holds: text fields, number fields and header values. A header value has a
// negative field number, -N, meaning that it starts N bytes before the end of the header, and
// header_length is the size of the whole header.
struct layout {
  std::string_view file;
  std::vector<int> texts;
  std::vector<int> numbers;
  std::vector<rr::header_value> headers;
  int header_length;
};

// A constant is tested only if it is listed here. Files without header values have a length of 0,
// and the header checks then pass over them.
const layout layouts[] = {
    {rr::advisory_file,
     {rr::recommendation::number, rr::recommendation::app_method, rr::recommendation::adjustment,
      rr::recommendation::dilution, rr::recommendation::date_notified,
      rr::recommendation::time_notified, rr::recommendation::notify_ma,
      rr::recommendation::person_notified, rr::recommendation::app_note,
      rr::recommendation::completion_note, rr::recommendation::instructions,
      rr::recommendation::rate, rr::recommendation::total_qty, rr::recommendation::eq,
      rr::recommendation::unit_cost},
     {rr::recommendation::crop_link, rr::recommendation::scout_link,
      rr::recommendation::advisor_link, rr::recommendation::supplier_link,
      rr::recommendation::applicator_link, rr::recommendation::label_links,
      rr::recommendation::pest_links, rr::recommendation::dr_link},
     {rr::recommendation::net_acres, rr::recommendation::acres_adjust, rr::recommendation::app_cost,
      rr::recommendation::chem_cost, rr::recommendation::coverage, rr::recommendation::app_date,
      rr::recommendation::completion_date, rr::recommendation::flags,
      rr::recommendation::entered_date, rr::recommendation::dp_value, rr::recommendation::bw_value},
     rr::recommendation::header_length},
    {rr::crop_file,
     {rr::crop::id, rr::crop::plant_detail, rr::crop::land_detail, rr::crop::location_key},
     {rr::crop::grower_link, rr::crop::land_link, rr::crop::plant_link, rr::crop::recommendations},
     {rr::crop::acres, rr::crop::wd_date, rr::crop::harvest_date, rr::crop::flags},
     rr::crop::header_length},
    {rr::grower_file,
     {},
     {rr::grower::name_link, rr::grower::scout_link, rr::grower::supplier_link,
      rr::grower::applicator_other_link, rr::grower::applicator_ah_link},
     {},
     0},
    {rr::land_file, {rr::land::description}, {rr::land::name_link}, {}, 0},
    {rr::plant_file, {rr::plant::description, rr::plant::note}, {}, {}, 0},
    {rr::pest_file, {rr::pest::description}, {}, {}, 0},
    {rr::label_file,
     {rr::label::id, rr::label::rates, rr::label::harvest_days, rr::label::pasture_days,
      rr::label::notes, rr::label::reentry},
     {rr::label::chem_link, rr::label::plants, rr::label::pest_link},
     {rr::label::min_interval, rr::label::max_rate, rr::label::dilution_ah,
      rr::label::dilution_other, rr::label::season_material, rr::label::season_applications,
      rr::label::flags, rr::label::s18_start, rr::label::s18_end},
     rr::label::header_length},
    {rr::chem_file,
     {rr::chem::name, rr::chem::app_unit, rr::chem::container_unit, rr::chem::container_sizes,
      rr::chem::notes, rr::chem::formulation},
     {rr::chem::party_link, rr::chem::identity_link},
     {rr::chem::unit_factor, rr::chem::unit_cost, rr::chem::reentry, rr::chem::flags,
      rr::chem::density},
     rr::chem::header_length},
};

// A value that fills every byte of its width, different for each value.
int64_t pattern(size_t index, int width) {
  // Byte b of value i is 0x11 x (i + 1) + b with the top bit cleared: the first value at width 4
  // is 0x14131211. Clear top bits keep the number positive at every width, and distinct bytes show
  // a swapped order or a wrong width.
  int64_t value = 0;
  for (int byte = 0; byte < width; ++byte)
    value |= int64_t((0x11 * (index + 1) + byte) & 0x7F) << (8 * byte);
  return value;
}

struct Records : advice_test {};

TEST_F(Records, EveryFieldReadsBackFromTheStoredRecord) {
  for (const layout& each : layouts) {
    SCOPED_TRACE(each.file);
    const int file = record::dadfil(db, each.file);
    ASSERT_NE(file, 0);
    buf_block* const made = record::rcalc(db, file);
    // Two values go into each text field, with different letters, so a field that keeps one value
    // or mixes up their order is noticed.
    for (const int text : each.texts) {
      field::fld_put(made, text, 1, join("T", text));
      field::fld_put(made, text, 2, join("U", text));
    }
    // Just the second value is written; the first must then read back as 0 and not take over its
    // neighbour.
    for (const int number : each.numbers) field::fld_put_num(made, number, 2, 1000 + number);
    // Every header value is in place before any is read. If two shared a byte, the later write
    // would spoil the pattern of the earlier one.
    for (size_t i = 0; i < each.headers.size(); ++i) {
      field::fld_put_num(made, each.headers[i].field, each.headers[i].width,
                         pattern(i, each.headers[i].width));
    }
    const dma stored = record::rcwrt(db, made);
    // The buffer is released before the record is read again, so the checks below see what was
    // stored and not what was left in memory.
    basecore::buf_free(made);
    ASSERT_NE(stored, 0);

    const unique_buf back(record::rcredf(db, stored, file));
    ASSERT_TRUE(back);
    for (const int text : each.texts) {
      EXPECT_EQ(field::fld_text(back.get(), text, 1), join("T", text)) << text;
      EXPECT_EQ(field::fld_text(back.get(), text, 2), join("U", text)) << text;
    }
    for (const int number : each.numbers) {
      EXPECT_EQ(field::fld_num(back.get(), number, 1), 0) << number;
      EXPECT_EQ(field::fld_num(back.get(), number, 2), 1000 + number) << number;
    }
    // Each header value is its width of bytes, little-endian, at header length - N: the values
    // neither overlap nor leave the header.
    int covered = 0;
    for (size_t i = 0; i < each.headers.size(); ++i) {
      const auto [header_field, width] = each.headers[i];
      SCOPED_TRACE(header_field);
      // Together these two keep a value inside the header: N no greater than the length means it
      // does not start before the header, and N no smaller than the width means it does not run
      // past the end.
      EXPECT_LE(-header_field, each.header_length);
      EXPECT_GE(-header_field, width);
      EXPECT_EQ(field::fld_num(back.get(), header_field, width), pattern(i, width));
      const std::span<const uint8_t> bytes =
          field::fld_header_bytes(back.get(), header_field, width);
      ASSERT_EQ(bytes.size(), static_cast<size_t>(width));
      for (int byte = 0; byte < width; ++byte) {
        // The bytes are compared one by one as well, because a number written and read in the same
        // wrong byte order would still come back equal.
        EXPECT_EQ(bytes[byte], (pattern(i, width) >> (8 * byte)) & 0xFF);
      }
      covered += width;
    }
    // Values that do not overlap cannot add up to more than the header. Fewer bytes are allowed,
    // since a header may have bytes that no listed value covers.
    EXPECT_LE(covered, each.header_length);
  }
}

TEST_F(Records, TheRecommendationHeaderLiesByteForByte) {
  const int file = record::dadfil(db, rr::advisory_file);
  buf_block* const made = record::rcalc(db, file);
  namespace rec = rr::recommendation;
  // Each byte tells where it belongs: the high digit differs for each value and the low digit
  // counts its bytes from the lowest, so a misplaced byte can be recognised from the failure
  // message.
  field::fld_put_num(made, rec::net_acres.field, rec::net_acres.width, 0x04030201);
  field::fld_put_num(made, rec::coverage.field, rec::coverage.width, 0x1211);
  field::fld_put_num(made, rec::flags.field, rec::flags.width, 0x24232221);
  field::fld_put_num(made, rec::bw_value.field, rec::bw_value.width, 0x3231);
  const dma stored = record::rcwrt(db, made);
  basecore::buf_free(made);
  const unique_buf back(record::rcredf(db, stored, file));
  // Header value -N of width w is the w bytes at H - N: the whole header, from its start.
  const std::span<const uint8_t> header =
      field::fld_header_bytes(back.get(), -rec::header_length, rec::header_length);
  // The length is written as a plain number, so a change to header_length fails here even if every
  // other check moves along with it.
  ASSERT_EQ(header.size(), 34u);
  // Turns N into an index from the start of the header. With a length of 34, at(34) is byte 0 and
  // at(1) is the last byte, 33.
  const auto at = [&](int n) { return header[rec::header_length - n]; };
  // Net acres fill the last four bytes, lowest first: 0x01 at N = 4 and 0x04 at N = 1. The pairs
  // below check the first and last byte of the other values in the same way.
  EXPECT_EQ(at(4), 0x01);
  EXPECT_EQ(at(1), 0x04);
  EXPECT_EQ(at(18), 0x11);
  EXPECT_EQ(at(17), 0x12);
  EXPECT_EQ(at(26), 0x21);
  EXPECT_EQ(at(23), 0x24);
  EXPECT_EQ(at(34), 0x31);
  EXPECT_EQ(at(33), 0x32);
  // A value that is not written reads as zero, so the writes around it did not spill over.
  EXPECT_EQ(at(8), 0x00);  // the acres adjustment, never written
}

}  // namespace
