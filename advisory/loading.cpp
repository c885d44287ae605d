// `load_recommendation`: a stored recommendation on the screen, with the records it links and the
// label values of its chemical lines.
#include <string>
#include <vector>

#include "advisory/advisory.h"
#include "advisory/line_values.h"
#include "advisory/records.h"
#include "common/task_flags.h"
#include "platform/acctutil/acctutil.h"
#include "platform/advisorlook/advisorlook.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/compare.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/locks.h"
#include "record/records.h"

namespace advisory {
namespace {

namespace rr = recommendation_records;
namespace rec = rr::recommendation;

constexpr size_t title_limit = 99, header_date_limit = 59, header_time_limit = 9;
constexpr size_t land_detail_limit = 29, shown_text_limit = 59;
constexpr std::string_view party_names =
    "Grower\xFF"
    "Applicator\xFF"
    "Supplier\xFF"
    "Commissioner";
// Shown after a load: a bit of `flag_word_2` that the screen runtime reads as "a record was shown".
constexpr task_flag record_shown{&PWS::flag_word_2, 0x2};

std::string cut(std::string text, size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

template <size_t size>
void keep_name(std::array<char, size>& out, std::string_view name) {
  text::copy_text(out.data(), size, name);
}

void put_number(const work_block& block, slot s, int64_t value) {
  if (value != 0) put_text(block, s, std::to_string(value));
}

void put_date(const work_block& block, slot s, uint16_t day) {
  if (day != 0) put_text(block, s, text::date_to_digits8(day));
}

// The crop and what it links: grower, land, plant; CR, LO, PL, WD and HD.
void show_crop(int db, work_block& block, buf_block* stored, bool with_note) {
  block.crop_link = field::fld_num(stored, rec::crop_link, 1);
  const unique_buf crop = read_linked(db, block, crop_file, block.crop_link);
  if (!crop) {
    if (block.crop_link) {
      error::msg_show(msg_flags::notice,
                      text::join("The crop of recommendation ",
                                 text::text_trim(field::fld_text(stored, rec::number, 1)),
                                 " cannot be read; its crop is left empty"));
    }
    return;
  }
  buf_block* const c = crop.get();
  if (const unique_buf grower =
          read_linked(db, block, grower_file, field::fld_num(c, rr::crop::grower_link, 1))) {
    keep_name(block.shown_names[grower_name],
              name_of(db, field::fld_num(grower.get(), rr::grower::name_link, 1)));
  }
  put_text(block, cr, field::fld_text(c, rr::crop::id, 1));
  put_link(block, cr, block.crop_link);

  std::string location;
  if (const unique_buf land =
          read_linked(db, block, land_file, field::fld_num(c, rr::crop::land_link, 1))) {
    keep_name(block.shown_names[land_owner_name],
              name_of(db, field::fld_num(land.get(), rr::land::name_link, 1)));
    location = cut(field::fld_text(land.get(), rr::land::description, 1), description_limit);
  }
  block.plant_link = field::fld_num(c, rr::crop::plant_link, 1);
  std::string plant;
  if (const unique_buf plant_record = read_linked(db, block, plant_file, block.plant_link)) {
    plant = cut(field::fld_text(plant_record.get(), rr::plant::description, 1), description_limit);
    if (with_note) advisorlook::advisory_link_note(block.plant_link);
  }
  const std::string land_detail =
      cut(field::fld_text(c, rr::crop::land_detail, 1), land_detail_limit);
  if (!land_detail.empty()) location = cut(location + ", " + land_detail, description_limit);
  const std::string plant_detail = field::fld_text(c, rr::crop::plant_detail, 1);
  if (!plant_detail.empty()) plant = cut(plant + ", " + plant_detail, description_limit);
  put_text(block, lo, location);
  put_text(block, pl, plant);
  put_link(block, pl, block.plant_link);
  put_date(block, wd, static_cast<uint16_t>(header_of(c, rr::crop::wd_date)));
  put_date(block, hd, static_cast<uint16_t>(header_of(c, rr::crop::harvest_date)));
}

// The four people: their IDs with their links, and their names for the names band.
void show_people(int db, work_block& block, buf_block* stored) {
  struct person {
    slot prompt;
    int field;
    name_slot shown;
  };
  constexpr person people[] = {{fs, rec::scout_link, scout_name},
                               {pc, rec::advisor_link, scout_name},
                               {cs, rec::supplier_link, supplier_name},
                               {ap, rec::applicator_link, applicator_name}};
  for (const person& each : people) {
    const dma link = field::fld_num(stored, each.field, 1);
    const unique_buf name = read_name(db, link);
    if (!name) continue;
    put_text(block, each.prompt, field::fld_text(name.get(), rr::name::id, 1));
    put_link(block, each.prompt, link);
    // The adviser's name stands for the scout's only when the scout has none.
    if (each.prompt == pc && block.shown_names[scout_name][0]) continue;
    keep_name(block.shown_names[each.shown],
              cut(field::fld_text(name.get(), rr::name::name, 1), name_limit));
  }
}

// The row of a label's rates that the rate falls in: the first row not below it, passing over
// rows that begin with the line-off mark; when none is, the first empty row.
int rate_row_of(buf_block* label, int64_t rate) {
  for (int row = 1;; ++row) {
    const std::string value = field::fld_text(label, rr::label::rates, row);
    if (!value.empty() && value[0] == passed_over_line) continue;
    const int64_t number = text::text_to_long(value);
    if (value.empty() || number == 0) return row;
    if (number >= rate) return row;
  }
}

// The labels of the lines, each read once: a label that does not read is told of once.
struct line_labels {
  int db;
  const work_block& block;
  buf_block* stored;
  std::vector<unique_buf> read;
  std::vector<bool> tried;

  buf_block* at(int line) {
    const auto n = static_cast<size_t>(line);
    if (n >= read.size()) {
      read.resize(n + 1);
      tried.resize(n + 1);
    }
    if (!tried[n]) {
      tried[n] = true;
      read[n] = read_linked(db, block, label_file, field::fld_num(stored, rec::label_links, line));
    }
    return read[n].get();
  }
};

// The label values of each chemical line that holds a rate.
void line_values(int db, work_block& block, buf_block* stored, line_labels& labels) {
  const auto harvest = static_cast<int>(text::text_to_date(text_at(block, hd)));
  const auto applied = static_cast<int>(header_of(stored, rec::app_date));
  for (int line = 1; tracked_line(line); ++line) {
    const std::string rate = text_at(block, ra, line);
    if (rate.empty() || rate[0] == passed_over_line) continue;
    buf_block* const label = labels.at(line);
    if (!label) continue;
    const int row = rate_row_of(label, text::text_to_long(rate));
    block.harvest_days[line] = static_cast<uint16_t>(
        text::text_to_short(field::fld_text(label, rr::label::harvest_days, row)));
    block.pasture_days[line] = static_cast<uint16_t>(
        text::text_to_short(field::fld_text(label, rr::label::pasture_days, row)));
    const unique_buf chem =
        read_linked(db, block, chem_file, field::fld_num(label, rr::label::chem_link, 1));
    if (!chem) continue;
    block.harvest_slack[line] = static_cast<uint16_t>(harvest - block.harvest_days[line] - applied);
    const std::string reentry = field::fld_text(label, rr::label::reentry, 1);
    block.reentry[line] = static_cast<uint16_t>(
        reentry.empty() ? header_of(chem.get(), rr::chem::reentry) : text::text_to_long(reentry));
    block.organophosphate[line] =
        (header_of(chem.get(), rr::chem::flags) & rr::chem::organophosphate) ? 1 : 0;
  }
}

// LA, CH, AU and CU of each line up to the first label that is not there or does not read; then
// the pests, each in its own line.
void chemical_lines(int db, work_block& block, buf_block* stored, line_labels& labels) {
  for (int line = 1;; ++line) {
    const dma link = field::fld_num(stored, rec::label_links, line);
    buf_block* const label = labels.at(line);
    if (!label) break;
    put_text(block, la, field::fld_text(label, rr::label::id, 1), line);
    put_link(block, la, link, line);
    const unique_buf chem =
        read_linked(db, block, chem_file, field::fld_num(label, rr::label::chem_link, 1));
    if (!chem) continue;
    put_text(block, ch, cut(field::fld_text(chem.get(), rr::chem::name, 1), shown_text_limit),
             line);
    put_text(block, au,
             cut(field::fld_text(chem.get(), rr::chem::app_unit, 1) + "s", shown_text_limit), line);
    put_text(block, cu,
             cut(field::fld_text(chem.get(), rr::chem::container_unit, 1) + "s", shown_text_limit),
             line);
  }
  const int pests = field::fld_count_num(stored, rec::pest_links);
  for (int line = 1; line <= pests; ++line) {
    const dma link = field::fld_num(stored, rec::pest_links, line);
    const unique_buf pest = read_linked(db, block, pest_file, link);
    if (!pest) continue;
    put_text(block, pe, field::fld_text(pest.get(), rr::pest::description, 1), line);
    put_link(block, pe, link, line);
  }
}

// The screen emptied for the recommendation, keeping its title and the date and time at its top.
void empty_screen(work_block& block) {
  const std::string title_text = cut(text_at(block, title, 0), title_limit);
  const std::string date = cut(text_at(block, header_date, 0), header_date_limit);
  const std::string time = cut(text_at(block, header_time, 0), header_time_limit);
  record::rcclr(0);
  put_text(block, header_date, date, 0);
  put_text(block, header_time, time, 0);
  keyentry::flush_keys();
  put_text(block, title, title_text, 0);
}

}  // namespace

void show_recommendation(PWS& task, work_block& block, bool with_note) {
  const int db = task.dataset;
  buf_block* const stored = block.current_record;
  empty_screen(block);
  set_flag(task, record_shown);

  for (const field_map_entry& pair : field_map) {
    const std::string whole = field::fld_text(stored, pair.field, 0);
    if (!whole.empty()) put_text(block, pair.prompt, whole, 0);
  }
  put_number(block, na, header_of(stored, rec::net_acres));
  put_number(block, aa, static_cast<int32_t>(header_of(stored, rec::acres_adjust)));
  put_number(block, ac, static_cast<int32_t>(header_of(stored, rec::app_cost)));
  put_number(block, cc, static_cast<int32_t>(header_of(stored, rec::chem_cost)));
  put_number(block, cv, header_of(stored, rec::coverage));
  put_date(block, ad, static_cast<uint16_t>(header_of(stored, rec::app_date)));
  put_date(block, cd, static_cast<uint16_t>(header_of(stored, rec::completion_date)));
  const uint32_t flags = header_of(stored, rec::flags);
  if (flags != 0) put_text(block, fl, acctutil::flags_to_text32(flags), 0);
  put_text(block, bl, (flags & rec::bloom) ? "Y" : "N");
  put_text(block, po, (flags & rec::posting_required) ? "Y" : "N");

  for (auto& name : block.shown_names) name.fill(0);
  block.plant_link = 0;
  show_crop(db, block, stored, with_note);
  show_people(db, block, stored);
  line_labels labels{db, block, stored, {}, {}};
  line_values(db, block, stored, labels);
  chemical_lines(db, block, stored, labels);

  put_text(block, dp, std::to_string(static_cast<int32_t>(header_of(stored, rec::dp_value))));
  put_text(block, bw, std::to_string(header_of(stored, rec::bw_value)));
  put_text(block, eq, field::fld_text(stored, rec::eq, 1));
  put_link(block, dr, field::fld_num(stored, rec::dr_link, 1));
  put_text(block, no, party_names, 0);

  names_line(task, block);
  put_name(block, name_prompt::land_owner, block.shown_names[land_owner_name].data());
  put_name(block, name_prompt::supplier, block.shown_names[supplier_name].data());
  put_name(block, name_prompt::applicator, block.shown_names[applicator_name].data());
  put_name(block, name_prompt::scout, block.shown_names[scout_name].data());

  put_text(block, mode_label, (block.state_flags & state::record_changed) ? "Change:" : "Select:");
  const std::string number = text_at(block, in, 0);
  text::copy_text(task.handover_text, title_limit + 1, number);
  text::copy_text(task.handover_text2, title_limit + 1, number);
}

load_outcome load_recommendation(PWS& task) {
  work_block* const found = block_of(task);
  if (!found) return load_outcome::gone;
  work_block& block = *found;
  const int db = task.dataset;
  const int file = block.files[advisory_file];
  basecore::buf_free(std::exchange(block.current_record, nullptr));
  if (block.state_flags & state::record_changed) {
    // The lock is tried, never waited for: a record that another task or station holds is told
    // of, and the screen keeps what it shows.
    constexpr unsigned keep_and_name = record::test_lock::keep | record::test_lock::name_holder;
    buf_block* read = nullptr;
    const bool held = record::TestLock(db, block.current_address, keep_and_name, nullptr, &read);
    if (held) {
      // What was read without the lock is the record as stored, for the caller to show again.
      if (read && file_number_of(read) == file) {
        block.current_record = read;
      } else {
        basecore::buf_free(read);
      }
      return load_outcome::locked;
    }
    if (read && file_number_of(read) == file) {
      block.current_record = read;
    } else {
      basecore::buf_free(read);
    }
  } else if (file) {
    block.current_record = record::rcredf(db, block.current_address, file);
  }
  if (!block.current_record) {
    empty_screen(block);
    block.current_address = 0;
    block.state_flags &= ~state::record_changed;
    new_recommendation(task);
    return load_outcome::gone;
  }
  // The plant's note is shown as the recommendation is selected, not again at its first change.
  show_recommendation(task, block, !(block.state_flags & state::record_changed));
  return load_outcome::shown;
}

}  // namespace advisory
