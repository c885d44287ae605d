// The four people of a recommendation, picked from the name file, and the names line.
#include <array>
#include <string>

#include "advisory/advisory.h"
#include "advisory/records.h"
#include "common/find_pws.h"
#include "common/task_flags.h"
#include "get/name_lookup.h"
#include "platform/using/using.h"

namespace advisory {
namespace {

// Stores a picked name as a link on its prompt and rebuilds the names line from the links, so the
// links are the state and the line is derived from them.
constexpr std::string_view names_picture =
    "{{x5,l105}}~{{x120,l105}}~{{x235,l105}}~{{x350,l105}}~{{x465,l105}}~";
constexpr size_t names_line_size = 200;

void pick_person(slot s, name_prompt shown) {
  PWS* const found = find_pws();
  if (!found) return;
  work_block* const block = block_of(*found);
  if (!block) return;
  const dma address = get::getnam(get::name_flags::empty_accepted, get::name_type::any);
  // The link goes in first because `names_line` reads the links back from the block; stored later,
  // the line would still show the previous person.
  put_link(*block, s, address);
  names_line(*found, *block);
  put_name(*block, shown, name_of(found->dataset, address));
  clear_flag(*found, goto_prompt);
}

}  // namespace

void names_line(PWS& task, work_block& block) {
  const int db = task.dataset;
  // The order fills the picture's five columns from left to right: grower, supplier, applicator,
  // adviser, scout.
  const std::array<std::string, 5> shown{
      grower_name_of_crop(db, block, link_at(block, cr)), name_of(db, link_at(block, cs)),
      name_of(db, link_at(block, ap)), name_of(db, link_at(block, pc)),
      name_of(db, link_at(block, fs))};
  put_text(block, names, pictures::picture_format_values(names_picture, shown, names_line_size));
}

void field_scout() { pick_person(fs, name_prompt::scout); }
// The adviser is shown in the scout's name prompt, so the later pick of the two shows there.
void pc_advisor() { pick_person(pc, name_prompt::scout); }
void chemical_supplier() { pick_person(cs, name_prompt::supplier); }
void applicator() { pick_person(ap, name_prompt::applicator); }

}  // namespace advisory
