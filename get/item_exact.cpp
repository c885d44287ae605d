// The exact search of one item part, or of one auxiliary element while `aux_mode` is set.
#include <algorithm>
#include <cstring>
#include <set>

#include "common/find_pws.h"
#include "common/little_endian.h"
#include "get/category_filter.h"
#include "get/inventory.h"
#include "get/inventory_fields.h"
#include "get/inventory_records.h"
#include "get/task_block.h"
#include "platform/basecore/trace.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"
#include "screen/task/screen_start.h"

namespace get {
namespace {

constexpr uint16_t find_item_exact_id = 673;
constexpr size_t key_limit = 199;
constexpr size_t key_text_size = 20;  // the text at the start of the keys of indexes 1 to 3
constexpr uint16_t exit_no_lookup = 6;
constexpr uint32_t mismatch_flags = 0x44;

// Whether the stock rows name more than one location or more than one lot.
bool rows_spread(buf_block* item) {
  // Links of 0 are left out, so rows with lots 7, 0 and 7 count as one lot, while 7 and 9 make
  // two.
  std::set<int64_t> lots, locations;
  const int rows = stock_row_count(item);
  for (int row = 1; row <= rows; ++row) {
    if (const int64_t lot = field::fld_num(item, item_field::lot_link, row)) lots.insert(lot);
    if (const int64_t place = field::fld_num(item, item_field::location_link, row))
      locations.insert(place);
  }
  return lots.size() > 1 || locations.size() > 1;
}

// The text need not end within its 20 bytes, so `strnlen` bounds the read. A typed key longer than
// 20 characters therefore cannot equal it.
std::string key_text(const index_key& key) {
  const char* const text = reinterpret_cast<const char*>(key.data());
  return std::string(text::text_trim(std::string_view(text, strnlen(text, key_text_size))));
}

// The search of one text: `run` widens the text step by step and `pass` tries each form on the
// indexes. The marks below last through all passes, so once `ambiguous` is set it also holds for
// the later, wider forms.
struct exact_search {
  PWS& pws;
  task_block& block;
  int db;
  uint32_t flags;
  bool aux;
  std::string filter;
  bool mismatch = false;
  bool ambiguous = false;
  bool shortened = false;
  bool taken = false;  // a record was taken at once

  // One pass over the indexes; `item` restricts the auxiliary keys of index 1 to that item.
  // Returns the record, 0 for none; `done` tells that the search has its answer.
  dma pass(const std::string& key, int64_t item, bool& done) {
    const file_table& table =
        gbl().file_tables[db].of(aux ? file_kind::inventory_aux : file_kind::inventory);
    const int file = table.file_number;
    done = false;
    for (int number = 1; number <= 3; ++number) {
      const index_handle handle = table.index(number);
      // Recorded even when null, so that no handle of an earlier search stays in this place.
      block.search_indexes[number - 1] = handle;
      if (!handle) continue;
      const bool keys_carry_item = aux && number == 1;
      record::wild_search search{};
      search.handle = handle;
      // `search` is zero-filled and its last byte is left alone, so a pattern that is cut still
      // ends in a zero.
      std::strncpy(search.pattern, key.c_str(), sizeof search.pattern - 1);
      int counted = 0;
      dma candidate = 0;
      while (const dma match = record::idxwld(db, &search)) {
        // The item is tested in the key, which spares reading the record of another item.
        if (keys_carry_item && item &&
            load_le<int64_t>(search.key->data() + aux_key_item) != item)
          continue;
        const unique_buf record(record::rcredf(db, match, file));
        if (!record) continue;
        if (aux) {
          const int64_t owner = field::fld_num(record.get(), aux_field::item_link, 1);
          // An element without an owner fits any item. One with a foreign owner is not counted,
          // only noted, so that `find_item_exact` can show the message.
          if (owner != 0 && block.aux_item != 0 && owner != block.aux_item) {
            mismatch = true;
            continue;
          }
        }
        // Counted before the filters: one record that they pass over still ends the search, with 0
        // as the answer.
        ++counted;
        bool passed_over = false;
        if (!aux) {
          const std::string category = field::fld_text(record.get(), item_field::category, 1);
          if (number == 2 && !filter.empty() && text::text_find_nocase(filter, category) == std::string::npos)
            passed_over = true;
          // The labour value is compared as a whole mask, so every bit of it must be set, and the
          // category must agree too.
          if ((flags & inventory_flags::labour_only) &&
              ((item_flags_of(record.get()) & item_flag::labour) != item_flag::labour ||
               text::text_upper(category) != labour_category))
            passed_over = true;
        }
        if (!passed_over) {
          // A key equal to the whole text wins at once, however many other records match. After
          // `ambiguous` is set only the item number test below can still do this.
          if (!ambiguous && key_text(*search.key) == key) {
            taken = true;
            done = true;
            return match;
          }
          if (number == 1 && text::text_upper(text::text_trim(number_of(record.get()))) == key) {
            taken = true;
            done = true;
            return match;
          }
          if (!aux && rows_spread(record.get())) ambiguous = true;
        }
        candidate = passed_over ? 0 : match;
        // Two records already show that the match is not unique, so the rest are not read.
        if (counted == 2) break;
      }
      if (counted >= 2) {
        done = true;
        if (pws.exit_code != exit_no_lookup && !(flags & inventory_flags::exact_only))
          return item_pick_list(pws, db, flags, key);
        return 0;
      }
      if (counted == 1) {
        done = true;
        if (ambiguous && !(flags & inventory_flags::exact_only))
          return item_pick_list(pws, db, flags, key);
        return candidate;
      }
      // Reached when an index with a handle counted no record; indexes without a handle do not
      // stop the search.
      if (flags & inventory_flags::stop_early) {
        done = true;
        return 0;
      }
    }
    return 0;
  }

  // Widens the text until a pass is done. "AB12" is tried as typed, for an auxiliary element again
  // without the item restriction, then as "AB12*", "AB1*", "AB*" and "A*", after which 0 is
  // returned. Each removed character makes the match a guess, hence `ambiguous` and `shortened`.
  dma run(std::string key) {
    int64_t item = aux ? block.aux_item : 0;
    for (;;) {
      bool done = false;
      const dma found = pass(key, item, done);
      if (done) return found;
      if (key.empty() || (key.size() > 1 && key[1] == '*')) return 0;
      const size_t star = key.find('*');
      if (star == std::string::npos) {
        if (aux && item) {
          item = 0;
        } else {
          key += '*';
        }
      } else if (star > 0) {
        key.erase(star - 1, 1);
        ambiguous = true;
        shortened = true;
      } else {
        return 0;
      }
    }
  }
};

}  // namespace

dma find_item_exact(PWS& pws, int db, uint32_t flags, std::string_view text) {
  const basecore::trace_scope trace(find_item_exact_id);
  task_block& block = *block_of(pws);
  const std::string screen_name = screen::get_screen_name(0);
  const std::string filter = category_screen(screen_name) ? category_filter() : std::string();
  const std::string key(text.substr(0, key_limit));
  // Runs at most twice: the second turn comes only after `aux_item` was cleared, and then a miss
  // returns 0.
  for (;;) {
    exact_search search{pws, block, db, flags, block.aux_mode != 0, filter};
    const dma found = search.run(key);
    if (found) {
      // A record found by a shortened text is returned without the mark of a unique match.
      if (!search.shortened) gbl().lookup_result.set(lookup_unique);
      return found;
    }
    if (screen_name == "ZK") return 0;
    if (search.mismatch) error::msg_show(mismatch_flags, "Item number doesn't match");
    if (!search.aux || block.aux_item == 0) return 0;
    block.aux_item = 0;
  }
}

}  // namespace get
