// `pick_label` and `pick_label_link`: a product label for a chemical line, and the pest of a line
// whose label names none.
#include <string>
#include <vector>

#include "common/find_pws.h"
#include "common/pick_list.h"
#include "common/recommendation_records.h"
#include "platform/advisorlook/advisorlook.h"
#include "platform/advisorlook/typed_lookup.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "record/dictionary.h"
#include "record/records.h"

namespace advisorlook {
namespace {

namespace rr = recommendation_records;

// The order here is the order in which label_row fills its texts; the two must change together,
// since a text is matched to its column by position alone.
constexpr list_column label_columns[] = {
    {"Label", pick_id_column, 150},
    {"Chemical", pick_text_column, 250},
    {"Status", pick_text_column, 80},
};
constexpr list_column pest_columns[] = {{"Pest", pick_text_column, 250}};
constexpr std::string_view expired_status = "expired";

// Without a plant every label passes, and so does one flagged every_plant. Otherwise the label's
// plant links are compared one by one, counted from 1, and a label that links no plant is left
// out.
bool registered_for(buf_block* label, dma plant) {
  if (!plant) return true;
  const auto flags = field::fld_num(label, rr::label::flags.field, rr::label::flags.width);
  if (flags & rr::label::every_plant) return true;
  const int plants = field::fld_count_num(label, rr::label::plants);
  for (int n = 1; n <= plants; ++n) {
    if (static_cast<dma>(field::fld_num(label, rr::label::plants, n)) == plant) return true;
  }
  return false;
}

// A label without a chemical link, or whose chemical record can't be read, gives an empty text, so
// its row still appears with a blank Chemical column.
std::string chemical_name(int db, dma chem) {
  if (!chem) return {};
  const unique_buf record(record::rcredf(db, chem, record::dadfil(db, rr::chem_file)));
  return record ? field::fld_text(record.get(), rr::chem::name, 1) : std::string();
}

// The plant test comes first, so no chemical record is read for a label that stays out of the
// list.
bool label_row(int db, buf_block* label, uint32_t, dma plant, std::vector<std::string>& texts) {
  if (!registered_for(label, plant)) return false;
  const auto flags = field::fld_num(label, rr::label::flags.field, rr::label::flags.width);
  texts = {field::fld_text(label, rr::label::id, 1),
           chemical_name(db, field::fld_num(label, rr::label::chem_link, 1)),
           std::string((flags & rr::label::expired) ? expired_status : "")};
  return true;
}

bool pest_row(int, buf_block* pest, uint32_t, dma, std::vector<std::string>& texts) {
  texts = {field::fld_text(pest, rr::pest::description, 1)};
  return true;
}

constexpr lookup_kind labels{rr::label_file, "Label", label_columns, label_row};
constexpr lookup_kind pests{rr::pest_file, "Pest", pest_columns, pest_row};

}  // namespace

// The plant narrows the list only: an id typed exactly is resolved by find_exact, which does not
// call label_row. With quiet_pick set the look-up opens no list and shows no message.
dma pick_label(uint32_t flags, dma plant) {
  PWS* const task = find_pws();
  const bool recheck = task && has_flag(*task, quiet_pick);
  return typed_lookup(labels, flags, plant, !recheck);
}

dma pick_label_link() { return listed_lookup(pests, 0); }

}  // namespace advisorlook
