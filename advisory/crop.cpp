// `crop`: a grower's field picked for the recommendation, with its people, place, plant, dates
// and acreage.
#include <string>

#include "advisory/advisory.h"
#include "advisory/records.h"
#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/advisorlook/advisorlook.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"

namespace advisory {
namespace {

namespace rr = recommendation_records;

constexpr uint32_t closed_message = 0xC10;
constexpr std::string_view closed_text = "That field is closed";
// Limits the land detail alone, before it is joined to the land's description; the joined text is
// then cut again to description_limit.
constexpr size_t detail_limit = 29;
constexpr int64_t acres_to_net = 10;  // hundredths of an acre to thousandths

// Only the first letter counts, in either case, so "aerial" and "H" both pass. An empty method
// answers false, which leads fill_people to the grower's other applicator link.
bool is_aerial_or_high(std::string_view method) {
  if (method.empty()) return false;
  const char letter = text::to_upper(method[0]);
  return letter == 'A' || letter == 'H';
}

std::string cut(std::string text, size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

// Day 0 means no date and gives an empty text, so the prompt is blanked rather than shown a
// formatted zero.
std::string date_digits(uint16_t day) { return day ? text::date_to_digits8(day) : std::string(); }

// A person of the grower into an empty prompt: the ID with the link.
void fill_person(const work_block& block, slot s, const unique_buf& name, dma link) {
  // Text and link are written together or not at all: a prompt that already holds a person keeps
  // both, and a name that could not be read changes nothing.
  if (!name || !text_at(block, s).empty()) return;
  put_text(block, s, field::fld_text(name.get(), rr::name::id, 1));
  put_link(block, s, link);
}

// The grower's default people, each where its prompt is still empty.
void fill_people(int db, const work_block& block, buf_block* grower) {
  put_text(block, names, name_of(db, field::fld_num(grower, rr::grower::name_link, 1)));

  const dma scout = field::fld_num(grower, rr::grower::scout_link, 1);
  // One read of the scout serves two prompts, fs and pc, and each is tested for emptiness on its
  // own, so one may be filled while the other keeps its person.
  if (const unique_buf name = read_name(db, scout)) {
    fill_person(block, fs, name, scout);
    fill_person(block, pc, name, scout);
    put_name(block, name_prompt::scout, name_of(db, scout));
  }
  // Tested here as well as in fill_person, because put_name has no such test: without it the
  // default supplier's name would replace the one shown for a supplier already entered.
  if (text_at(block, cs).empty()) {
    const dma supplier = field::fld_num(grower, rr::grower::supplier_link, 1);
    if (const unique_buf name = read_name(db, supplier)) {
      fill_person(block, cs, name, supplier);
      put_name(block, name_prompt::supplier, name_of(db, supplier));
    }
  }
  if (text_at(block, ap).empty()) {
    // The choice follows the method on the screen at this moment: "Aerial" takes the ah link,
    // while "Ground" or an empty prompt takes the other one.
    const dma applicator =
        field::fld_num(grower,
                       is_aerial_or_high(text_at(block, am)) ? rr::grower::applicator_ah_link
                                                             : rr::grower::applicator_other_link,
                       1);
    if (const unique_buf name = read_name(db, applicator)) {
      fill_person(block, ap, name, applicator);
      put_name(block, name_prompt::applicator, name_of(db, applicator));
    }
  }
}

void fill_from_crop(int db, work_block& block, buf_block* crop) {
  if (const unique_buf grower =
          read_linked(db, block, grower_file, field::fld_num(crop, rr::crop::grower_link, 1))) {
    fill_people(db, block, grower.get());
  }

  std::string location;
  if (const unique_buf land =
          read_linked(db, block, land_file, field::fld_num(crop, rr::crop::land_link, 1))) {
    location = cut(field::fld_text(land.get(), rr::land::description, 1), description_limit);
    put_name(block, name_prompt::land_owner,
             name_of(db, field::fld_num(land.get(), rr::land::name_link, 1)));
  }

  put_text(block, cr, field::fld_text(crop, rr::crop::id, 1));
  // Kept in the work block as well as on the pl prompt; crop() sets it back to 0 when no field is
  // picked.
  block.plant_link = field::fld_num(crop, rr::crop::plant_link, 1);
  std::string plant_text;
  if (const unique_buf plant = read_linked(db, block, plant_file, block.plant_link)) {
    plant_text = cut(field::fld_text(plant.get(), rr::plant::description, 1), description_limit);
  }

  // With the description "North 40" and the detail "west half" the location becomes "North 40,
  // west half". An empty detail adds no comma.
  if (const std::string detail = cut(field::fld_text(crop, rr::crop::land_detail, 1), detail_limit);
      !detail.empty()) {
    location = cut(location + ", " + detail, description_limit);
  }
  if (const std::string detail = field::fld_text(crop, rr::crop::plant_detail, 1);
      !detail.empty()) {
    plant_text = cut(plant_text + ", " + detail, description_limit);
  }
  put_text(block, lo, location);
  put_text(block, pl, plant_text);
  put_link(block, pl, block.plant_link);
  put_text(block, wd,
           date_digits(static_cast<uint16_t>(
               field::fld_num(crop, rr::crop::wd_date.field, rr::crop::wd_date.width))));
  put_text(block, hd,
           date_digits(static_cast<uint16_t>(
               field::fld_num(crop, rr::crop::harvest_date.field, rr::crop::harvest_date.width))));
  // 1250 hundredths (12.5 acres) are put as 12500 thousandths.
  put_text(block, na,
           std::to_string(field::fld_num(crop, rr::crop::acres.field, rr::crop::acres.width) *
                          acres_to_net));
}

}  // namespace

// Lets the user pick a field, links it to the cr prompt, then fills the other prompts from its
// record. Without a task or its work block nothing happens.
void crop() {
  PWS* const found = find_pws();
  if (!found) return;
  work_block* const held = block_of(*found);
  if (!held) return;
  PWS& task = *found;
  work_block& block = *held;
  const int db = task.dataset;

  // An empty pick is always allowed; the second flag is added only while no stored recommendation
  // is loaded.
  uint32_t flags = advisorlook::pick_flag::empty_accepted;
  if (!block.current_address) flags |= advisorlook::pick_flag::new_recommendation;
  const dma address = advisorlook::pick_crop(flags, 0, 0);
  // Put before the answer is examined, so an empty pick also clears the link of the field chosen
  // earlier.
  put_link(block, cr, address);

  if (!address) {
    block.plant_link = 0;
    set_flag(task, goto_prompt);
  } else if (const unique_buf record = read_linked(db, block, crop_file, address)) {
    const auto crop_flags = static_cast<uint16_t>(
        field::fld_num(record.get(), rr::crop::flags.field, rr::crop::flags.width));
    // Tested before fill_from_crop, so a refused field leaves the people, place, plant, dates and
    // acreage on the screen untouched. The return also skips the two calls at the end.
    if (crop_flags & rr::crop::closed) {
      error::msg_box(closed_message, closed_text, 0, 0);
      set_flag(task, goto_prompt);
      task.input_text[0] = 0;
      // The closed field's link goes with its text: nothing may be filed on it.
      put_link(block, cr, 0);
      put_text(block, cr, "");
      return;
    }
    fill_from_crop(db, block, record.get());
    clear_flag(task, goto_prompt);
  }
  // Reached after an empty pick too, not only after a fill.
  names_line(task, block);
  recheck_lines(task, block);
}

}  // namespace advisory
