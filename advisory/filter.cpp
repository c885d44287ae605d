// Which stored recommendations the search keys accept, and `setkey`, which sets the key of the
// current prompt and finds the crop or label that a number key names.
//
// Each key prompt offers the search one value of the candidate: a text, a number, a flag word or
// a record, with its text beside it, so that a key typed as a text meets the record's text and a
// key that names a record ("=ID") meets its address. A prompt of lines offers each line in turn
// until one lies in the key.
#include <cstring>
#include <optional>
#include <string>

#include "advisory/advisory.h"
#include "advisory/records.h"
#include "common/find_pws.h"
#include "common/index_key.h"
#include "common/prompt_item.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/search/search.h"
#include "platform/string/key_compare.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"

namespace advisory {
namespace {

namespace rr = recommendation_records;
namespace rec = rr::recommendation;
namespace mk = search::match_kind;

constexpr size_t copied_text_limit = 1999;
constexpr size_t key_text_limit = 101;
constexpr uint8_t unset_key = 0xFF;
constexpr uint32_t key_option_mask = 0x1F00080;
constexpr int module_code = 44;  // names no prompt table of the search library
constexpr uint32_t refused_key_flags = msg_flags::refusal;
// What a number key that names no record is given: an address no record has, so that it meets
// none.
constexpr int64_t no_record = -1;

// The prompts that the module knows as keys.
constexpr slot key_slots[] = {in, cr, na, lo, pl, da, am, cv, di, fs, pc, cs, ap, wd, hd, ac,
                              cc, fl, dn, tn, ma, pn, zb, ad, an, cd, cn, la, ch, pe, ra, tq};

std::optional<slot> key_slot_of(const work_block& block, uint16_t prompt) {
  if (prompt == 0) return std::nullopt;
  for (const slot s : key_slots) {
    if (has_prompt(block, s) && prompt_of(block, s) == prompt) return s;
  }
  return std::nullopt;
}

// One candidate's values, read once for all its keys.
struct candidate_record {
  int db;
  const work_block& block;
  buf_block* stored;
  unique_buf crop;
  bool crop_read = false;

  buf_block* crop_record() {
    if (!crop_read) {
      crop_read = true;
      crop = read_linked(db, block, crop_file, field::fld_num(stored, rec::crop_link, 1));
    }
    return crop.get();
  }
};

class key_test {
 public:
  key_test(search::search_block& state, candidate_record& candidate)
      : state_(state), c_(candidate) {}

  int operator()(uint16_t prompt) {
    const std::optional<slot> s = key_slot_of(c_.block, prompt);
    if (!s) return search::unknown_prompt;
    return test(*s);
  }

 private:
  search::candidate_slots& slots() { return state_.candidate; }

  // A fresh set of slots for another comparison of the same key.
  search::candidate_slots& fresh() { return search::candidate(state_, state_.candidate.key); }

  int text(const std::string& value, bool copy = false) {
    std::string held = copy ? value.substr(0, copied_text_limit) : value;
    search::candidate_slots& s = fresh();
    s.text = held.c_str();
    return search::key_match_value(state_, mk::text);
  }
  int number(int64_t value, uint16_t form) {
    search::candidate_slots& s = fresh();
    s.number = value;
    s.number_form = form;
    return search::key_match_value(state_, mk::number);
  }
  int record(dma link, const std::string& shown) {
    search::candidate_slots& s = fresh();
    s.link = link;
    s.text = shown.c_str();
    return search::key_match_value(state_, mk::record);
  }
  // A record's text, then, when that lies outside the key, its second text.
  int record_then(dma link, const std::string& first, const std::string& second) {
    const int answer = record(link, first);
    if (answer >= search::above_key && !second.empty()) return record(link, second);
    return answer;
  }
  // Each line in turn, until one lies in the key: a line outside it does not reject the record
  // while a later one may still meet the key. Lines that hold nothing are passed over.
  template <typename Line>
  int each_line(int lines, Line&& line) {
    int answer = search::not_tested;
    for (int n = 1; n <= lines; ++n) {
      const int one = line(n);
      if (one == search::key_matched) return one;
      if (answer == search::not_tested) answer = one;
    }
    return answer;
  }

  std::string stored_text(int field, int occurrence = 1) const {
    return field::fld_text(c_.stored, field, occurrence);
  }
  int64_t header(rr::header_value value) const { return header_of(c_.stored, value); }

  int name_key(int link_field) {
    const dma link = field::fld_num(c_.stored, link_field, 1);
    const unique_buf name = read_name(c_.db, link);
    if (search::key_wants_link(state_)) {
      return record(link, name ? field::fld_text(name.get(), rr::name::id, 1) : std::string());
    }
    if (!name) return text("");
    return record_then(link, field::fld_text(name.get(), rr::name::name, 1),
                       field::fld_text(name.get(), 3, 1));
  }

  int linked_description(file_slot file, dma link, int description_field,
                         const std::string& detail = {}) {
    const unique_buf linked = read_linked(c_.db, c_.block, file, link);
    return record_then(link, linked ? field::fld_text(linked.get(), description_field, 1) : "",
                       detail);
  }

  int test(slot s) {
    using namespace search::number_form;
    const int party_lines = rr::party_count;
    switch (s) {
      case in: return text(stored_text(rec::number));
      case cr: {
        buf_block* const crop = c_.crop_record();
        return record(field::fld_num(c_.stored, rec::crop_link, 1),
                      crop ? field::fld_text(crop, rr::crop::id, 1) : "");
      }
      case na: return number(header(rec::net_acres), whole);
      case lo: {
        buf_block* const crop = c_.crop_record();
        if (!crop) return record(0, "");
        return record(field::fld_num(crop, rr::crop::land_link, 1),
                      field::fld_text(crop, rr::crop::location_key, 1));
      }
      case pl: {
        buf_block* const crop = c_.crop_record();
        if (!crop) return record(0, "");
        return linked_description(plant_file, field::fld_num(crop, rr::crop::plant_link, 1),
                                  rr::plant::description,
                                  field::fld_text(crop, rr::crop::plant_detail, 1));
      }
      case da: return text(field::fld_text(c_.stored, rec::adjustment, 0), true);
      case am: return text(stored_text(rec::app_method));
      case cv: return number(header(rec::coverage), whole);
      case di: return text(stored_text(rec::dilution));
      case fs: return name_key(rec::scout_link);
      case pc: return name_key(rec::advisor_link);
      case cs: return name_key(rec::supplier_link);
      case ap: return name_key(rec::applicator_link);
      case wd:
      case hd: {
        buf_block* const crop = c_.crop_record();
        const rr::header_value day = s == wd ? rr::crop::wd_date : rr::crop::harvest_date;
        return number(crop ? header_of(crop, day) : 0, date_or_number);
      }
      case ac: return number(static_cast<int32_t>(header(rec::app_cost)), whole);
      case cc: return number(static_cast<int32_t>(header(rec::chem_cost)), whole);
      case fl: {
        search::candidate_slots& slots_now = fresh();
        slots_now.status = header(rec::flags) & 0xFFFF;
        return search::key_match_value(state_, mk::status);
      }
      case dn:
        return each_line(party_lines, [&](int n) {
          const std::string day = stored_text(rec::date_notified, n);
          return day.empty() ? search::not_tested : number(text::text_to_date(day), date);
        });
      case tn:
        // Times are offered as their texts ("10:30"): the key library has no kind for a time.
        return each_line(party_lines, [&](int n) {
          const std::string time = stored_text(rec::time_notified, n);
          return time.empty() ? search::not_tested : text(time);
        });
      case ma: return text(stored_text(rec::notify_ma), true);
      case pn: return text(stored_text(rec::person_notified), true);
      case zb: return text(field::fld_text(c_.stored, rec::instructions, 0), true);
      case an: return text(field::fld_text(c_.stored, rec::app_note, 0), true);
      case cn: return text(field::fld_text(c_.stored, rec::completion_note, 0), true);
      case ad: return number(header(rec::app_date), date_or_number);
      case cd: return number(header(rec::completion_date), date_or_number);
      case la:
        return each_line(chemical_lines(), [&](int n) {
          const dma link = field::fld_num(c_.stored, rec::label_links, n);
          const unique_buf label = read_linked(c_.db, c_.block, label_file, link);
          return record(link, label ? field::fld_text(label.get(), rr::label::id, 1) : "");
        });
      case ch:
        return each_line(chemical_lines(), [&](int n) {
          const unique_buf label = read_linked(c_.db, c_.block, label_file,
                                               field::fld_num(c_.stored, rec::label_links, n));
          const dma link = label ? field::fld_num(label.get(), rr::label::chem_link, 1) : 0;
          const unique_buf chem = read_linked(c_.db, c_.block, chem_file, link);
          if (search::key_wants_link(state_)) {
            return record(link, chem ? field::fld_text(chem.get(), rr::chem::name, 1) : "");
          }
          return record_then(link, chem ? field::fld_text(chem.get(), rr::chem::name, 1) : "",
                             chem ? field::fld_text(chem.get(), 2, 1) : "");
        });
      case pe:
        return each_line(field::fld_count_num(c_.stored, rec::pest_links), [&](int n) {
          return linked_description(pest_file, field::fld_num(c_.stored, rec::pest_links, n),
                                    rr::pest::description);
        });
      case ra: return number(text::text_to_long(stored_text(rec::rate)), whole);
      case tq: return number(text::text_to_long(stored_text(rec::total_qty)), whole);
      default: return search::unknown_prompt;
    }
  }

  int chemical_lines() const {
    int lines = 0;
    while (field::fld_num(c_.stored, rec::label_links, lines + 1) != 0) ++lines;
    return lines;
  }

  search::search_block& state_;
  candidate_record& c_;
};

// The crop or label that a number key names, looked up exactly by its ID in index 1 of its file.
int64_t record_named(int db, const work_block& block, file_slot file, std::string_view id) {
  if (!block.files[file]) return no_record;
  const unique_buf index(indexes::index_open(db, block.files[file], 1));
  if (!index) return no_record;
  index_key key{};
  text::put_key_text(key.data(), descriptor_of(index.get()).key_segments()[0],
                     text::text_upper(id.substr(0, key_text_limit)));
  const dma found = record::ixexac(db, index.get(), key);
  return found ? found : no_record;
}

}  // namespace

bool record_passes(int db, work_block& block, buf_block* candidate) {
  search::search_block& state = block.search_state;
  if (state.key_count == 0) return true;
  if (!candidate) return false;
  candidate_record values{db, block, candidate, nullptr};
  return search::record_passes(state, key_test(state, values));
}

int recommendation_filter(int db, int mode) {
  PWS* const task = find_pws();
  work_block* const block = task ? block_of(*task) : nullptr;
  if (!block) return 1;
  if (mode == 1) {
    // The key check of `setkey`: 0 lets the module set the key of the current prompt.
    if (key_slot_of(*block, task->cur_prompt)) return 0;
    const search::search_block& state = block->search_state;
    for (uint16_t i = 0; i < state.key_count; ++i) {
      if (key_slot_of(*block, state.key_prompts[i])) return 0;
    }
    return 1;
  }
  return record_passes(db, *block, block->current_record) ? 1 : 0;
}

void setkey() {
  PWS* const task = find_pws();
  work_block* const held = task ? block_of(*task) : nullptr;
  if (!held) return;
  work_block& block = *held;
  const int db = task->dataset;
  search::search_block& state = block.search_state;
  const uint16_t prompt = task->cur_prompt;

  std::string key;
  uint32_t options = 0;
  if (recommendation_filter(db, 1) != 0) {
    key = field::fld_text(block.search_record, search::temp_key_field, prompt);
  } else {
    block.key_area.fill(0);
    key = field::fld_text(block.search_record, search::temp_key_field, prompt);
    if (key.empty()) {
      const std::string typed = field::fld_text(0, prompt, task->cur_line);
      if (!typed.empty() && static_cast<uint8_t>(typed[0]) != unset_key) {
        key = text::text_upper(typed);
      } else {
        search::key_search(state, 1, prompt, module_code);
        key = field::fld_text(block.search_record, search::temp_key_field, prompt);
      }
    }
    key = key.substr(0, key_text_limit);
    const prompt_item* const item = task->prompt_items[prompt];
    options = item ? static_cast<uint32_t>(item->attribute_word & key_option_mask) : 0;
  }
  if (!search::key_set(state, key, options, 0)) {
    if (!text::text_trim(key).empty()) {
      error::msg_show(refused_key_flags, text::join("\"", key, "\" is no search key"));
    }
    return;
  }

  const std::optional<slot> s = key_slot_of(block, prompt);
  std::string work;
  for (int next = 0; search::key_part(state, prompt, next, work, options, 0); next = 1) {
    if (!s || (*s != cr && *s != la)) continue;
    if (state.current_kind != search::id_key && state.current_kind != search::list_key) continue;
    search::set_part_link(state, record_named(db, block, *s == cr ? crop_file : label_file, work));
    state.value_kind = 4;
  }
}

}  // namespace advisory
