// The recommendation work block: one per work space, made zeroed on the work space's private heap
// by the first `ini` and kept in the module's `lib_slots` entry until the work space is destroyed;
// never copied to a child. Every handler finds its state here, the names shown in the "#" prompts
// too, so that no task shows another's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/buf_block.h"
#include "common/database.h"
#include "common/index_descriptor.h"
#include "common/index_key.h"
#include "common/pws.h"
#include "common/recommendation_records.h"
#include "platform/search/search.h"
#include "sales/defaults_cache.h"

namespace advisory {

// Slots of `prompt_slots`, in the order in which `ini` resolves their codes.
enum slot : uint16_t {
  col0 = 0,  // the hidden columns "#0" to "#9", slots 0 to 9
  title = 10,
  header_date,
  header_time,
  mode_label,
  names,  // line 1 the names line; the four prompts after it the single names
  page,
  status_line,
  in,
  cr,
  na,
  lo,
  pl,
  bl,
  da,
  am,
  cv,
  di,
  fs,
  pc,
  cs,
  ap,
  wd,
  hd,
  aa,
  po,
  ac,
  cc,
  fl,
  no,
  dn,
  tn,
  ma,
  pn,
  zb,
  ad,
  an,
  cd,
  cn,
  la,
  ch,
  pe,
  ra,
  au,
  tq,
  cu,
  uc,
  dp,
  bw,
  eq,
  dr,
};

inline constexpr size_t prompt_slot_count = 60;
static_assert(dr + 1 == prompt_slot_count);

// The codes, in slot order.
inline constexpr std::array<std::string_view, prompt_slot_count> prompt_codes{
    "#0", "#1", "#2", "#3", "#4", "#5", "#6", "#7", "#8", "#9", "!",  "@D", "@T", "@",  "#",
    "%",  "#M", "IN", "CR", "NA", "LO", "PL", "BL", "DA", "AM", "CV", "DI", "FS", "PC", "CS",
    "AP", "WD", "HD", "AA", "PO", "AC", "CC", "FL", "NO", "DN", "TN", "MA", "PN", "ZB", "AD",
    "AN", "CD", "CN", "LA", "CH", "PE", "RA", "AU", "TQ", "CU", "UC", "DP", "BW", "EQ", "DR"};

// The single names after the names line: "#" + the offset.
enum class name_prompt : uint16_t { land_owner = 1, supplier = 2, applicator = 3, scout = 4 };

// The prompts whose whole text goes to a text field of the stored recommendation, and back.
struct field_map_entry {
  slot prompt;
  uint16_t field;
};
inline constexpr size_t field_map_count = 14;
namespace rec = recommendation_records::recommendation;
inline constexpr std::array<field_map_entry, field_map_count> field_map{{
    {in, rec::number},
    {am, rec::app_method},
    {da, rec::adjustment},
    {di, rec::dilution},
    {dn, rec::date_notified},
    {tn, rec::time_notified},
    {ma, rec::notify_ma},
    {pn, rec::person_notified},
    {an, rec::app_note},
    {cn, rec::completion_note},
    {zb, rec::instructions},
    {ra, rec::rate},
    {tq, rec::total_qty},
    {uc, rec::unit_cost},
}};

// `state_flags`
namespace state {
inline constexpr uint16_t copy_request = 0x1;
inline constexpr uint16_t record_changed = 0x2;
inline constexpr uint16_t screen_changed = 0x4;
inline constexpr uint16_t rate_refused = 0x8;
inline constexpr uint16_t line_recheck = 0x10;
inline constexpr uint16_t containers_shown = 0x20;
}  // namespace state

// The files, by their dictionary names.
enum file_slot : uint16_t {
  advisory_file,
  crop_file,
  grower_file,
  label_file,
  plant_file,
  pest_file,
  chem_file,
  land_file,
  file_slot_count
};
inline constexpr std::array<std::string_view, file_slot_count> file_names{
    recommendation_records::advisory_file, recommendation_records::crop_file,
    recommendation_records::grower_file,   recommendation_records::label_file,
    recommendation_records::plant_file,    recommendation_records::pest_file,
    recommendation_records::chem_file,     recommendation_records::land_file};

inline constexpr size_t line_entries = recommendation_records::tracked_lines + 1;  // by line
inline constexpr size_t name_size = 60;                                            // 59 characters
inline constexpr size_t date_text_size = 9;
inline constexpr size_t container_text_size = 500;
inline constexpr size_t max_container_sizes = 9;

// The names of the recommendation on the screen, shown in the "#" prompts.
enum name_slot : uint16_t {
  grower_name,
  land_owner_name,
  supplier_name,
  applicator_name,
  scout_name,
  name_slot_count
};

struct work_block {
  std::array<uint16_t, prompt_slot_count> prompt_slots;
  // Whether the screen has the prompt of each slot; a code the screen lacks resolves to 1.
  std::array<uint8_t, prompt_slot_count> slot_present;
  // The recommendation on the screen: 0 and null for a new one.
  dma current_address;
  buf_block* current_record;
  dma crop_link, plant_link;
  index_handle number_index;
  uint16_t map_count;
  std::array<uint16_t, field_map_count> map_prompts;
  std::array<uint16_t, field_map_count> map_fields;
  uint16_t state_flags;
  std::array<uint16_t, file_slot_count> files;
  uint16_t today_day;
  uint16_t new_count;  // new recommendations prepared in this work space
  char title_text[100];
  char default_app_date[date_text_size];
  char remembered_notified[date_text_size];
  char remembered_app_date[date_text_size];
  // The label panel's values of each chemical line.
  std::array<uint8_t, line_entries> organophosphate;
  std::array<uint16_t, line_entries> harvest_days, pasture_days, reentry, harvest_slack;
  // Lines whose label failed a check: nothing may be filed with them until the label passes.
  std::array<uint8_t, line_entries> label_refused;
  // The rate arithmetic of the current line.
  int64_t label_max_rate;
  std::array<int64_t, max_container_sizes + 1> container_sizes;  // ends at 0
  int64_t unit_factor, rate, net_acres, acres_adjust, coverage;
  dma panel_label;
  uint16_t panel_line;
  int64_t panel_rate, panel_total;
  buf_block* container_text;  // "Containers required" of the current line
  std::array<buf_block*, 2> display_objects;
  uint16_t display_flags;
  search::search_block search_state;
  buf_block* search_record;
  uint16_t search_title_prompt, search_mode_prompt;
  // Where the number index's walk stands: the key text and the address behind it; empty is the
  // beginning. `advisory_mmd` walks with its own.
  index_key key_area;
  index_key mmd_key;
  std::array<std::array<char, name_size>, name_slot_count> shown_names;
  sales::defaults_hold defaults;
};

// The calling task's block; null when it has none.
work_block* block_of(PWS& task);
// The block, made zeroed when the task has none yet; null only when the heap is exhausted.
work_block* make_block(PWS& task, bool* made = nullptr);

inline uint16_t prompt_of(const work_block& block, slot s) { return block.prompt_slots[s]; }
inline bool has_prompt(const work_block& block, slot s) { return block.slot_present[s] != 0; }

// A slot's text and link at a line of the screen's data record; empty and 0 without the prompt.
// The puts do nothing without it, so that nothing is written into prompt 1.
std::string text_at(const work_block& block, slot s, int line = 1);
dma link_at(const work_block& block, slot s, int line = 1);
void put_text(const work_block& block, slot s, std::string_view text, int line = 1);
void put_link(const work_block& block, slot s, dma link, int line = 1);
// A single name after the names line.
void put_name(const work_block& block, name_prompt which, std::string_view name);

}  // namespace advisory
