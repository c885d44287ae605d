// The records of the crop-chemical recommendations: the recommendation itself (file "ADVISORY")
// and the crop, grower, land, plant, pest, label and chemical records around it, as the
// recommendation module reads and writes them.
//
// Scales: a rate and a total quantity are thousandths (1000 = 1.000); net acres are thousandths
// of an acre, a crop's acres hundredths; costs and coverage are hundredths (coverage 10000 =
// 100.00 %); dates are day numbers; a unit factor is millionths. The screen's prompts hold these
// values as the decimal text of the whole number. "Line" fields have one occurrence per chemical
// line of the screen, "party" fields one per notified party (1 Grower, 2 Applicator, 3 Supplier,
// 4 Commissioner).
#pragma once

#include <cstdint>
#include <string_view>

namespace recommendation_records {

// A header value: its field (-N, counted back from the header's end) and width in bytes.
struct header_value {
  int field;
  int width;
};

// The dictionary names, as `dadfil` finds them.
inline constexpr std::string_view advisory_file = "advisory";
inline constexpr std::string_view crop_file = "crop";
inline constexpr std::string_view grower_file = "grower";
inline constexpr std::string_view label_file = "label";
inline constexpr std::string_view plant_file = "plant";
inline constexpr std::string_view pest_file = "pest";
inline constexpr std::string_view chem_file = "chem";
inline constexpr std::string_view land_file = "land";

// The document counter of recommendation numbers.
inline constexpr std::string_view counter_file = "advisory";
inline constexpr std::string_view counter_code = "in";

inline constexpr int party_count = 4;
inline constexpr int tracked_lines = 21;  // chemical lines 1 to 21

namespace recommendation {
inline constexpr int number_index = 1;  // by `number`
// Text fields.
inline constexpr int number = 1;
inline constexpr int app_method = 2;
inline constexpr int adjustment = 3;
inline constexpr int dilution = 4;
inline constexpr int date_notified = 5;    // party
inline constexpr int time_notified = 6;    // party
inline constexpr int notify_ma = 7;        // party
inline constexpr int person_notified = 8;  // party
inline constexpr int app_note = 9;
inline constexpr int completion_note = 10;
inline constexpr int instructions = 11;
inline constexpr int rate = 12;       // line
inline constexpr int total_qty = 13;  // line
inline constexpr int eq = 14;
inline constexpr int unit_cost = 15;  // line
// Number fields.
inline constexpr int crop_link = 1;
inline constexpr int scout_link = 2;
inline constexpr int advisor_link = 3;
inline constexpr int supplier_link = 4;
inline constexpr int applicator_link = 5;
inline constexpr int label_links = 6;  // line; the lines end at the first 0
inline constexpr int pest_links = 7;   // line; a 0 keeps its place
inline constexpr int dr_link = 8;
// Header values.
inline constexpr header_value net_acres{-4, 4};
inline constexpr header_value acres_adjust{-8, 4};
inline constexpr header_value app_cost{-12, 4};
inline constexpr header_value chem_cost{-16, 4};
inline constexpr header_value coverage{-18, 2};
inline constexpr header_value app_date{-20, 2};
inline constexpr header_value completion_date{-22, 2};
inline constexpr header_value flags{-26, 4};
inline constexpr header_value entered_date{-28, 2};
inline constexpr header_value dp_value{-32, 4};
inline constexpr header_value bw_value{-34, 2};
inline constexpr int header_length = 34;
// `flags`, besides the status letters of the FL prompt.
inline constexpr uint32_t left_out_of_totals = 0x1;
inline constexpr uint32_t bloom = 0x8;
inline constexpr uint32_t posting_required = 0x10;
}  // namespace recommendation

namespace crop {
inline constexpr int id = 1;
inline constexpr int plant_detail = 2;
inline constexpr int land_detail = 3;
inline constexpr int location_key = 14;
inline constexpr int grower_link = 1;
inline constexpr int land_link = 2;
inline constexpr int plant_link = 3;
inline constexpr int recommendations = 4;    // newest first
inline constexpr header_value acres{-4, 4};  // hundredths
inline constexpr header_value wd_date{-6, 2};
inline constexpr header_value harvest_date{-8, 2};
inline constexpr header_value flags{-12, 2};
inline constexpr int header_length = 12;
inline constexpr uint16_t closed = 0x1;
}  // namespace crop

namespace grower {
inline constexpr int name_link = 1;
inline constexpr int scout_link = 2;  // also the default adviser
inline constexpr int supplier_link = 3;
inline constexpr int applicator_other_link = 4;  // for methods not beginning "A" or "H"
inline constexpr int applicator_ah_link = 5;
}  // namespace grower

namespace land {
inline constexpr int description = 2;
inline constexpr int name_link = 1;
}  // namespace land

namespace plant {
inline constexpr int description = 2;
inline constexpr int note = 3;  // lines separated by the item separator
}  // namespace plant

namespace pest {
inline constexpr int description = 2;
}  // namespace pest

namespace label {
inline constexpr int id = 1;
inline constexpr int rates = 2;         // row; thousandths, ascending, ending at empty or 0
inline constexpr int harvest_days = 3;  // row
inline constexpr int pasture_days = 4;  // row
inline constexpr int notes = 5;         // only lines beginning "!" are shown
inline constexpr int reentry = 9;       // hundredths of a day; empty: the chemical's
inline constexpr int chem_link = 1;
inline constexpr int plants = 2;
inline constexpr int pest_link = 3;
inline constexpr header_value min_interval{-2, 2};
inline constexpr header_value max_rate{-8, 4};
inline constexpr header_value dilution_ah{-12, 4};
inline constexpr header_value dilution_other{-16, 4};
inline constexpr header_value season_material{-20, 4};
inline constexpr header_value season_applications{-24, 4};
inline constexpr header_value flags{-26, 2};
inline constexpr header_value s18_start{-28, 2};
inline constexpr header_value s18_end{-30, 2};
inline constexpr int header_length = 30;
inline constexpr uint16_t expired = 0x1;
inline constexpr uint16_t no_grazing = 0x2;
inline constexpr uint16_t refuses_ground = 0x4;
inline constexpr uint16_t refuses_air = 0x8;  // the letters "A" and "H"
inline constexpr uint16_t refuses_chemigation = 0x10;
inline constexpr uint16_t every_plant = 0x20;
}  // namespace label

namespace chem {
inline constexpr int name = 3;
inline constexpr int app_unit = 6;
inline constexpr int container_unit = 7;
inline constexpr int container_sizes = 8;  // hundredths, at most 9
inline constexpr int notes = 9;
inline constexpr int formulation = 10;
inline constexpr int party_link = 1;
inline constexpr int identity_link = 3;
inline constexpr header_value unit_factor{-4, 4};
inline constexpr header_value unit_cost{-8, 4};
inline constexpr header_value reentry{-10, 2};
inline constexpr header_value flags{-12, 2};
inline constexpr header_value density{-14, 2};
inline constexpr int header_length = 14;
inline constexpr int max_container_sizes = 9;
inline constexpr uint16_t restricted = 0x8;
inline constexpr uint16_t organophosphate = 0x20;
inline constexpr uint16_t posting_required = 0x40;
}  // namespace chem

// Of a name record: its ID and its name.
namespace name {
inline constexpr int id = 1;
inline constexpr int name = 2;
}  // namespace name

}  // namespace recommendation_records
