// `pick_crop` and `pick_pest`: the rows of their lists.
#include <string>
#include <vector>

#include "common/pick_list.h"
#include "common/recommendation_records.h"
#include "platform/advisorlook/advisorlook.h"
#include "platform/advisorlook/typed_lookup.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/using/using.h"
#include "record/dictionary.h"
#include "record/records.h"

namespace advisorlook {
namespace {

namespace rr = recommendation_records;

// The order must match the texts that `crop_row` fills in, one per column.
constexpr list_column crop_columns[] = {
    {"Crop", pick_id_column, 150},       {"Grower", pick_text_column, 200},
    {"Location", pick_text_column, 200}, {"Plant", pick_text_column, 150},
    {"Acres", pick_quantity_column, 80},
};
constexpr list_column pest_columns[] = {{"Pest", pick_text_column, 250}};
constexpr std::string_view acres_picture = "#,###,###^##";  // hundredths

// A text field of a linked record of the file; empty when it does not read.
std::string linked_text(int db, dma link, std::string_view file, int field) {
  // A zero link means there is no linked record, so nothing is read.
  if (!link) return {};
  const unique_buf linked(record::rcredf(db, link, record::dadfil(db, file)));
  return linked ? field::fld_text(linked.get(), field, 1) : std::string();
}

// Takes two steps: the crop links to a grower record, and that record links to the one holding the
// name. A missing link or a failed read at either step gives an empty text, so the crop keeps its
// row with a blank cell.
std::string grower_name(int db, dma grower_link) {
  if (!grower_link) return {};
  const unique_buf grower(record::rcredf(db, grower_link, record::dadfil(db, rr::grower_file)));
  if (!grower) return {};
  const dma name = field::fld_num(grower.get(), rr::grower::name_link, 1);
  if (!name) return {};
  const unique_buf named(record::rcred(db, name));
  return named ? field::fld_text(named.get(), rr::name::name, 1) : std::string();
}

// The picture can pad the number with blanks on the left; they are cut off, and a result of blanks
// alone becomes empty.
std::string acres_text(int64_t hundredths) {
  std::string formatted;
  pictures::picture_format(acres_picture, std::to_string(hundredths), formatted);
  const size_t first = formatted.find_first_not_of(' ');
  return first == formatted.npos ? std::string() : formatted.substr(first);
}

// Fills the cells of one crop's row, or returns false to leave the crop out of the list. Closed
// crops are left out only under `new_recommendation`, and that test comes first so that no linked
// records are read for a row that will not show.
bool crop_row(int db, buf_block* crop, uint32_t flags, dma, std::vector<std::string>& texts) {
  const auto crop_flags = field::fld_num(crop, rr::crop::flags.field, rr::crop::flags.width);
  if ((flags & pick_flag::new_recommendation) && (crop_flags & rr::crop::closed)) return false;
  // Same order as `crop_columns`. Grower, land and plant each cost further record reads per row.
  texts = {field::fld_text(crop, rr::crop::id, 1),
           grower_name(db, field::fld_num(crop, rr::crop::grower_link, 1)),
           linked_text(db, field::fld_num(crop, rr::crop::land_link, 1), rr::land_file,
                       rr::land::description),
           linked_text(db, field::fld_num(crop, rr::crop::plant_link, 1), rr::plant_file,
                       rr::plant::description),
           acres_text(field::fld_num(crop, rr::crop::acres.field, rr::crop::acres.width))};
  return true;
}

// Leaves no pest out; the flags make no difference to its rows.
bool pest_row(int, buf_block* pest, uint32_t, dma, std::vector<std::string>& texts) {
  texts = {field::fld_text(pest, rr::pest::description, 1)};
  return true;
}

// Each kind ties a file to its columns and the function that fills them. `typed_lookup` does the
// rest for both, so a new column needs a change in the column table and in the row function
// together.
constexpr lookup_kind crops{rr::crop_file, "Crop", crop_columns, crop_row};
constexpr lookup_kind pests{rr::pest_file, "Pest", pest_columns, pest_row};

}  // namespace

// The two further arguments are ignored, whatever the caller passes.
dma pick_crop(uint32_t flags, int, int) { return typed_lookup(crops, flags); }

dma pick_pest(uint32_t flags) { return typed_lookup(pests, flags); }

}  // namespace advisorlook
