#include "get/name_lookup.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "get/frame.h"
#include "get/lookup_common.h"
#include "get/name_found.h"
#include "get/task_block.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"

namespace get {
namespace {

constexpr uint16_t getnam_id = 658;
constexpr uint16_t find_name_id = 659;

uint16_t type_of_suffix(char letter, uint16_t otherwise, bool& known) {
  known = true;
  switch (letter) {
    case 'V': return name_type::vendor;
    case 'C': return name_type::customer;
    case 'E': return name_type::employee;
    case 'S': return name_type::other;
    default: known = false; return otherwise;
  }
}

// What the look-up found, tested against the role looked up.
void check_found(PWS& pws, task_block& block, uint16_t type) {
  const unique_buf name(std::exchange(block.item_buffer, nullptr));
  if (!name) return;
  if (type != name_type::any && field::fld_num(name.get(), type, 1) == 0)
    gbl().lookup_result.set(lookup_failed | lookup_wrong_role);
  const auto dormant =
      static_cast<uint16_t>(field::fld_num(name.get(), name_field::dormant_flags, 2));
  if (block.show_dormant || !(dormant & dormant_bit(type))) return;
  if (type == name_type::customer)
    error::msg_show(msg_flags::internal, "This customer is dormant.");
  if (type == name_type::vendor) error::msg_show(msg_flags::internal, "This vendor is dormant.");
  (void)pws;
}

}  // namespace

dma find_name(PWS& pws, int db, uint32_t flags, uint16_t type) {
  const basecore::trace_scope trace(find_name_id);
  task_block& block = *block_of(pws);
  const file_table& names = gbl().file_tables[db].of(file_kind::name);
  std::string pattern = input_of(pws).substr(0, pattern_limit);
  bool shortened = false;
  const auto to_pick_list = [&] {
    set_input(pws, pattern);
    return name_pick_list(pws, db, type, flags);
  };

  for (;;) {
    dma remembered = 0;
    for (int number = 1; number <= 3; ++number) {
      const index_handle handle = names.index(number);
      if (!handle) continue;
      block.search_indexes[number - 1] = handle;
      record::wild_search search{};
      search.handle = handle;
      std::strncpy(search.pattern, pattern.c_str(), sizeof search.pattern - 1);
      int counted = 0;
      dma counted_match = 0;
      while (const dma match = record::idxwld(db, &search)) {
        const unique_buf name(record::rcredf(db, match, names.file_number));
        if (!name) break;
        if (number > 1 && type != name_type::any && block.role_forced &&
            field::fld_num(name.get(), type, 1) == 0)
          continue;
        remembered = match;
        if (number == 2 && std::isdigit(static_cast<unsigned char>(pattern[0])) &&
            pattern != field::fld_text(name.get(), name_field::id, 1)) {
          counted = 0;
          continue;
        }
        counted_match = match;
        if (++counted == 2) break;
      }
      if (counted == 1) {
        if (shortened) return to_pick_list();
        gbl().lookup_result.set(lookup_unique);
        return counted_match;
      }
      if (counted == 2) {
        if (pws.exit_code != exit_no_lookup && !(flags & name_flags::direct_only))
          return to_pick_list();
        if (number == 1) continue;
        return remembered;
      }
      if (number == 1) continue;
      if ((flags & name_flags::stop_early) || remembered) return remembered;
    }
    if (pattern.empty() || (pattern.size() > 1 && pattern[1] == '*')) return 0;
    if (pattern.find('*') == pattern.npos) {
      pattern += '*';
    } else if (pattern.size() > 3) {
      pattern.erase(pattern.size() - 2, 1);
      shortened = true;
    } else if (pattern.size() == 3 && pattern[2] == '*') {
      return to_pick_list();
    } else {
      return 0;
    }
  }
}

dma getnam(uint32_t flags, uint16_t type) {
  PWS* const task = find_pws();
  if (!task) return 0;
  const basecore::trace_scope trace(getnam_id);
  PWS& pws = *task;
  ini_G_get();
  task_block* const block = block_of(pws);
  if (!block) return 0;
  block->name_type = type;
  GBL& global = gbl();
  global.lookup_result.store(0);
  const int db = dbselect::current_database();
  dma result = 0;

  if (!skips_lookup(pws)) {
    bool refused = false;
    std::string text = input_of(pws);
    if (pws.last_key == list_key && !(flags & name_flags::direct_only)) {
      if (!(pws.input_flags & list_key_keeps_text)) text.clear();
      if (!text.ends_with('*')) text += '*';
      pws.last_key = 0;
      pws.exit_code = 1;
    }
    std::fill_n(block->search_indexes.begin(), 3, nullptr);
    if (text.empty()) {
      if (!(flags & name_flags::empty_accepted)) global.lookup_result.set(lookup_failed);
    } else {
      text = text::text_upper(text);
      uint16_t looked_up = type;
      bool checked = true;
      if (flags & name_flags::direct_only) {
        set_input(pws, text);
        result = name_found(pws, db, find_name(pws, db, flags, type), flags, type);
      } else {
        const bool star = text.ends_with('*');
        if (star) text.pop_back();
        block->show_dormant = has_flag(pws, list_all) ? 1 : 0;
        block->role_forced = global.option_bits.has(role_first) ? 1 : 0;
        if (const size_t slash = text.find('/'); slash != text.npos) {
          bool known = false;
          looked_up = type_of_suffix(slash + 1 < text.size() ? text[slash + 1] : '\0', type, known);
          block->role_forced = known ? 1 : 0;
          if (!known) block->show_dormant = 1;
          text.resize(slash);
        }
        if (star) text += '*';
        text = text::text_upper(text::text_trim(text));
        set_input(pws, text);
        if (text.find_first_of("*?") != text.npos) {
          if (pws.exit_code == exit_no_lookup) {
            checked = false;
          } else {
            result =
                name_found(pws, db, name_pick_list(pws, db, looked_up, flags), flags, looked_up);
          }
        } else {
          result = name_found(pws, db, find_name(pws, db, flags, looked_up), flags, looked_up);
        }
      }
      if (checked) {
        if (result) check_found(pws, *block, looked_up);
        if (!result && (flags & name_flags::never_refused) != name_flags::never_refused)
          refused = true;
      }
      if (!(flags & (name_flags::empty_accepted | name_flags::no_posting_rules)) &&
          !global.lookup_result.has(lookup_unique))
        global.lookup_result.set(lookup_failed);
    }
    const bool failed = global.lookup_result.has(lookup_failed);
    assign_flag(pws, goto_prompt, (failed && !(flags & name_flags::no_posting_rules)) || refused);
  }

  // The record is never kept past the look-up.
  if (block->item_buffer) basecore::buf_free(std::exchange(block->item_buffer, nullptr));
  global.lookup_code = 0;
  if (!has_flag(pws, goto_prompt) && pws.exit_code == 0) pws.exit_code = 1;
  return result;
}

}  // namespace get
