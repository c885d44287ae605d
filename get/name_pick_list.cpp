/*
 * Fills and runs the pick list of names that match the typed text. The entry function sets up the
 * columns, turns the text into a wildcard pattern and has the filler search one or three indexes.
 * A match is tested by its key, then by its record, before it is posted. The pass decides whether
 * names with or without the role are taken, and the count of posted rows whether the pattern is
 * shortened.
 */
#include <cstring>
#include <new>

#include "common/find_pws.h"
#include "common/little_endian.h"
#include "common/pick_list.h"
#include "common/task_flags.h"
#include "get/lookup_common.h"
#include "get/name_lookup.h"
#include "get/task_block.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/wait.h"
#include "platform/dbselect/pick_list.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"

namespace get {
namespace {

constexpr uint16_t name_pick_list_id = 660;
constexpr size_t typed_limit = 39;
constexpr size_t key_flag_offset = 12;  // the flag word in the keys of index 2
constexpr char red_mark[] = "{{s=24,v5,c=red}}*{{s=,v-5,c=}}";

struct column {
  const char* title;
  uint32_t format;
  uint16_t width;
};

constexpr column name_columns[] = {
    {"ID No.", pick_id_column, 100}, {"", pick_text_column, 15},
    {"Name", pick_text_column, 250}, {"Address", pick_text_column, 150},
    {"City", pick_text_column, 100}, {"St", pick_text_column, 25},
    {"Zip", pick_text_column, 65},
};
// Runs parallel to name_columns, so a column added to one needs its entry in the other; 0 means no
// field, and post puts the mark there.
constexpr int row_fields[] = {
    name_field::id, 0, name_field::name, name_field::address, name_field::city, name_field::state,
    name_field::zip};

struct filler {
  PWS& pws;
  task_block& block;
  pick_list_definition& list;
  int db;
  uint16_t type;
  uint32_t flags;
  int file;
  // For the role test: 0 takes names with or without the role, 1 only those with it, 2 only those
  // without it.
  int pass = 0;
  // Counts over both passes, so once pass 1 has posted a row, pass 2 does not shorten its pattern.
  int posted = 0;

  // The entry to post for a match, or false when it is left out.
  bool wanted(dma match, const index_key& key, index_handle handle, bool index2_alone,
              bool first_index) {
    if (index2_alone && record::index_sub(handle, key) > 1) return false;
    const bool key_has_role_bits = type >= name_type::customer && type <= name_type::employee;
    if (first_index && key_has_role_bits) {
      // For customers the dormant bit is 0x2 and the role bit 0x10: a word of 0x12 is dropped
      // while dormant names are hidden, and 0x10 passes in pass 1 but not in pass 2. Deciding here
      // spares reading the record.
      const uint16_t bits = load_le<uint16_t>(key.data() + key_flag_offset);
      if (!block.show_dormant && (bits & dormant_bit(type))) return false;
      if (pass == 1 && !(bits & role_bit(type))) return false;
      if (pass == 2 && (bits & role_bit(type))) return false;
    }
    // Set before the record is tested, because wanted_record looks this address up in the list, so
    // that a name found through two indexes appears once.
    list.pick_value = static_cast<int64_t>(match);
    return true;
  }

  bool wanted_record(buf_block* name, std::string& mark) {
    const auto dormant = static_cast<uint16_t>(field::fld_num(name, name_field::dormant_flags, 2));
    const bool inactive = is_inactive(field::fld_text(name, name_field::status, 1));
    if (type != name_type::any) {
      if (!block.show_dormant && (dormant & dormant_bit(type) || inactive)) return false;
      bool marked = true;
      // A name of type "other" without a Y in its flag field skips the role test and keeps its
      // mark, so it can pass in either pass; list_has stops the repeat.
      const bool unflagged_other =
          type == name_type::other &&
          !text::text_upper(field::fld_text(name, name_field::role4_flag, 1)).starts_with('Y');
      if (!unflagged_other) {
        const bool has_role = field::fld_num(name, type, 1) != 0;
        if (!has_role && pass == 1) return false;
        if (has_role && pass == 2) return false;
        marked = has_role;
      }
      if (marked) {
        mark = red_mark;
        const int64_t employee = field::fld_num(name, name_field::employee_link, 1);
        if (gbl().picture_flags.has(employment_check) && employee != 0 &&
            acctutil::link_active(employee) == 0)
          return false;
      }
    } else if (!block.show_dormant && (dormant & dormant_as_any || inactive)) {
      return false;
    }
    if (flags & name_flags::skip_customers && field::fld_num(name, name_field::customer_link, 1))
      return false;
    return !dbselect::list_has(list, list.pick_value);
  }

  void post(buf_block* name, const std::string& mark) {
    std::string texts[std::size(row_fields)];
    for (size_t column = 0; column < std::size(row_fields); ++column) {
      texts[column] = row_fields[column] ? field::fld_text(name, row_fields[column], 1) : mark;
      list.pick_texts[column] = texts[column].c_str();
    }
    dbselect::list_post(list);
    // The list only points into the local strings, so the pointers are cleared before those are
    // destroyed.
    list.pick_texts.fill(nullptr);
    ++posted;
  }

  // Searches the indexes of a pass; false when the window was closed.
  bool search(const std::string& pattern, const std::vector<int>& numbers) {
    const file_table& names = gbl().file_tables[db].of(file_kind::name);
    const bool index2_alone = numbers.size() == 1;
    bool first = true;
    for (const int number : numbers) {
      const index_handle handle = names.index(number);
      if (!handle) continue;
      assign_flag(pws, wild_scan_all, number == 1);
      record::wild_search search{};
      search.handle = handle;
      std::strncpy(search.pattern, pattern.c_str(), sizeof search.pattern - 1);
      while (const dma match = record::idxwld(db, &search)) {
        // An interrupt ends only this index; the loop goes on with the next one, and rows already
        // posted stay.
        if (keyentry::interrupt_requested()) break;
        if (list.pick_state & pick_closed_early) return false;
        std::string mark;
        if (!wanted(match, *search.key, handle, index2_alone, first)) continue;
        const unique_buf name(record::rcredf(db, match, file));
        if (!name || !wanted_record(name.get(), mark)) continue;
        post(name.get(), mark);
        if (list.pick_state & pick_closed_early) return false;
      }
      first = false;
    }
    return true;
  }
};

}  // namespace

dma name_pick_list(PWS& pws, int db, uint16_t type, uint32_t flags) {
  const basecore::trace_scope trace(name_pick_list_id);
  task_block& block = *block_of(pws);
  pick_list_definition& list = dbselect::pick_list_of(pws);
  clear_pick_list(list);
  const std::string typed(pws.input_text, strnlen(pws.input_text, typed_limit));
  list.pick_columns = std::size(name_columns);
  for (size_t column = 0; column < std::size(name_columns); ++column) {
    list.pick_titles[column] = name_columns[column].title;
    list.pick_formats[column] = name_columns[column].format;
    list.pick_widths[column] = name_columns[column].width;
  }
  list.pick_flags = pick_standard;
  list.pick_value = 0;
  list.pick_rows = pick_standard_rows;

  filler fill{
      pws, block, list, db, type, flags, gbl().file_tables[db].of(file_kind::name).file_number};
  fill.pass = block.role_forced ? 1 : 0;
  const bool cve_only = get_settings().cve_only;
  bool open = true;
  while (open) {
    std::string pattern = typed;
    if (!pattern.ends_with('*')) pattern += '*';
    const bool several = !typed.empty() && typed[0] != '*';
    const std::vector<int> numbers = several ? std::vector<int>{2, 1, 3} : std::vector<int>{2};
    keyentry::interrupt_arm();
    for (;;) {
      open = fill.search(pattern, numbers);
      if (!open || fill.posted != 0 || pattern.size() < 4 || pattern[0] == '*' || pattern[1] == '*')
        break;
      // Drops the last character before the *: when SMYX* finds nothing, SMY* is tried and then
      // SM*, where the shortening stops.
      pattern.erase(pattern.size() - 2, 1);
    }
    // Only a forced role has a second pass; it starts again from the full text and adds names
    // without the role.
    if (!open || fill.pass != 1 || cve_only) break;
    fill.pass = 2;
  }
  const dma result = finish_pick_list(list, open);
  // A list closed during the search of index 1 leaves the flag set, so it is cleared here.
  clear_flag(pws, wild_scan_all);
  return result;
}

}  // namespace get
