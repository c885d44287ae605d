// The item pick list: items with their serial, lot and location rows, or auxiliary records, whose
// index keys match a pattern.
#include <algorithm>
#include <cstring>
#include <vector>

#include "common/find_pws.h"
#include "common/little_endian.h"
#include "common/pick_list.h"
#include "get/lookup_common.h"
#include "get/category_filter.h"
#include "get/inventory.h"
#include "get/inventory_fields.h"
#include "get/inventory_records.h"
#include "get/task_block.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/trace.h"
#include "platform/dbselect/pick_list.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/quantities.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "platform/using/using.h"
#include "record/indexes.h"
#include "record/records.h"
#include "screen/task/screen_start.h"

namespace get {
namespace {

// The limits below count characters, and the texts are cut to them before they are posted or
// compared.
constexpr uint16_t item_pick_list_id = 670;
constexpr size_t key_limit = 199;
constexpr size_t main_text_limit = 99;
constexpr size_t max_words = 19;
constexpr size_t number_limit = 39;
constexpr size_t part_limit = 21;
constexpr size_t description_limit = 41;
constexpr size_t location_limit = 19;
constexpr size_t category_limit = 132;
constexpr size_t sub_row_number_limit = 20;
constexpr int all_item_indexes = 5;
constexpr int labour_index = 5;
constexpr int64_t directory_row_value = 10'000;
constexpr int directory_columns = 6;
constexpr char dormant_mark[] = "[DORMANT] ";

// The tables below list the columns of each kind of window, and `set_columns` copies them into the
// parallel arrays of the list.
struct column {
  const char* title;
  uint16_t width;
  uint32_t format;
};
constexpr uint32_t text_column = pick_text_column;
constexpr uint32_t number_column = pick_quantity_column;

// `post_record` fills the columns by position, so a change of order here needs the same change
// there. The flower window, for one, takes the part text second and the description third.
constexpr column aux_columns[] = {{"Invent Aux#", 150, text_column},
                                  {"Description", 120, text_column},
                                  {"Serial#", 80, text_column},
                                  {"Location", 80, text_column},
                                  {"On Hand", 80, number_column}};
constexpr column flower_columns[] = {{"Invent#", 80, text_column},
                                     {"Type", 100, text_column},
                                     {"Description", 140, text_column},
                                     {"Available", 90, number_column}};
constexpr column directory_columns_of[] = {
    {"Location", 100, text_column}, {"Invent#", 120, text_column},
    {"Description", 180, text_column}, {"Part#", 120, text_column},
    {"On Hand", 80, number_column},   {"Available", 80, number_column}};
constexpr column item_columns[] = {{"Invent#", 140, text_column},
                                   {"Description", 200, text_column},
                                   {"Part#", 140, text_column},
                                   {"On Hand", 80, number_column},
                                   {"Available", 80, number_column}};

// The array is taken by reference so that its length is deduced, and `pick_columns` cannot differ
// from the table.
template <size_t N>
void set_columns(pick_list_definition& list, const column (&columns)[N]) {
  list.pick_columns = N;
  for (size_t i = 0; i < N; ++i) {
    list.pick_titles[i] = columns[i].title;
    list.pick_widths[i] = columns[i].width;
    list.pick_formats[i] = columns[i].format;
  }
}

std::string upper(std::string_view text) { return text::text_upper(text); }

// One word of a word search and its mode (see `text_match_at`).
struct word {
  std::string text;
  int mode;
};

struct word_search {
  bool on = false;
  bool test_main = true;  // a leading "$" turns the record test of the main text off
  std::string main;
  std::vector<word> words;
};

// Splits the text of a word search at its commas; the first piece is the main text and the others
// are words with marks in front. "$bolt,!steel,$!m8,zinc" gives the main text "BOLT" with its
// record test off, then steel with mode 5, m8 with mode 7 and zinc with mode 1.
word_search parse_words(std::string_view text) {
  word_search search;
  search.on = true;
  if (text.starts_with('$')) {
    search.test_main = false;
    text.remove_prefix(1);
  }
  while (text.starts_with(' ')) text.remove_prefix(1);
  const auto parts = text::split(text.substr(0, key_limit), ',');
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i == 0) {
      search.main = upper(text::text_trim(parts[0])).substr(0, main_text_limit);
      continue;
    }
    // Further words are dropped without a message.
    if (search.words.size() == max_words) break;
    std::string_view part = parts[i];
    while (part.starts_with(' ')) part.remove_prefix(1);
    bool bang = false, dollar = false;
    // The marks may come in either order and may repeat; only their presence counts.
    while (!part.empty() && (part.front() == '!' || part.front() == '$')) {
      (part.front() == '!' ? bang : dollar) = true;
      part.remove_prefix(1);
    }
    const int mode = bang && dollar ? 7 : bang ? 5 : dollar ? 3 : 1;
    search.words.push_back({std::string(part), mode});
  }
  return search;
}

// These are the two modes that `parse_words` gives to a word marked with "!".
bool starts_group(int mode) { return mode == 5 || mode == 7; }

// The record passes when a word matches and every later group has a matching word too.
bool words_match(buf_block* record, const std::vector<word>& words) {
  size_t i = 0;
  while (i < words.size()) {
    // One match settles its group, so the search jumps to the next word that starts a group. With
    // the words a, b, !c and d, a match of a skips b and goes on at c.
    if (text::text_match_at(record, words[i].text, words[i].mode)) {
      ++i;
      while (i < words.size() && !starts_group(words[i].mode)) ++i;
      if (i == words.size()) return true;
    } else {
      ++i;
      if (i == words.size()) return false;
    }
  }
  // Reached only with an empty list, which is why `search` calls this only when there are words.
  return false;
}

// Carries the settings of one window while its rows are searched and posted. It is set up as an
// aggregate, so the order of the members must agree with the initialiser in `item_pick_list`.
struct filler {
  PWS& pws;
  task_block& block;
  pick_list_definition& list;
  int db;
  uint32_t flags;
  bool aux;
  bool flower;
  bool hiding;
  std::string filter;  // of a document screen; empty otherwise
  word_search words;
  // Stays 0 until a row is posted; `item_pick_list` shortens its pattern only while it is 0.
  int posted = 0;
  bool closed = false;

  // The list is given pointers into `texts`, not copies. They are cleared after the post because
  // they would dangle once the caller's strings are gone. Columns without a text get null.
  void post(const std::vector<std::string>& texts) {
    for (size_t i = 0; i < max_pick_columns; ++i)
      list.pick_texts[i] = i < texts.size() ? texts[i].c_str() : nullptr;
    dbselect::list_post(list);
    list.pick_texts.fill(nullptr);
    ++posted;
  }

  // A first test on the key alone, made before the record is read. In a word search the main text
  // decides when there is one, and otherwise a single word found in the key is enough.
  bool key_wanted(const index_key& key) const {
    if (words.on) {
      const std::string found = upper(std::string_view(
          reinterpret_cast<const char*>(key.data()),
          strnlen(reinterpret_cast<const char*>(key.data()), max_key_length)));
      // The main text was put in upper case by `parse_words`, so a plain find on the upper-case
      // key ignores case.
      if (!words.main.empty()) return found.find(words.main) != std::string::npos;
      return std::ranges::any_of(words.words,
                                 [&](const word& w) { return text::text_find_nocase(found, w.text) != std::string::npos; });
    }
    if (!aux) return true;
    const auto key_item = load_le<int64_t>(key.data() + aux_key_item);
    const uint8_t kind = key[aux_key_kind];
    // Once an item is known, keys of other items are refused. Keys without an item are kept,
    // except those of serial numbers.
    if (block.item_found != 0) {
      if (key_item != 0 && key_item != block.item_found) return false;
      if (kind == aux_kind::serial && key_item == 0) return false;
    }
    if (has_flag(pws, aux_serials_only) && kind != aux_kind::serial) return false;
    if (has_flag(pws, aux_lots_only) && kind != aux_kind::lot) return false;
    if (has_flag(pws, aux_locations_only) && kind != aux_kind::location) return false;
    return true;
  }

  // Looks for the address in the prompt after the current one, on every line but the current.
  // Skipping the current line lets a serial number be listed again when its own line is edited.
  bool serial_on_another_line(dma address) const {
    const int lines = field::fld_count_num(field::screen_data, pws.cur_prompt + 1);
    for (int line = 1; line <= lines; ++line) {
      if (line == pws.cur_line) continue;
      if (static_cast<dma>(field::fld_num(field::screen_data, pws.cur_prompt + 1, line)) ==
          address)
        return true;
    }
    return false;
  }

  // The tests that decide whether an item is listed. The first chain takes one branch only: an
  // item flagged `excluded_a` or `excluded_b` is judged by its own flag and does not meet the
  // labour or category filter.
  bool item_wanted(buf_block* item) const {
    const uint16_t item_flags = item_flags_of(item);
    const std::string category = field::fld_text(item, item_field::category, 1);
    if (item_flags & item_flag::excluded_a) {
      if (flags & inventory_flags::without_kind_a) return false;
    } else if (item_flags & item_flag::excluded_b) {
      if (flags & inventory_flags::without_kind_b) return false;
    } else if (flags & inventory_flags::labour_only) {
      if ((item_flags & item_flag::labour) != item_flag::labour ||
          upper(category) != labour_category)
        return false;
    } else if (!filter.empty()) {
      // A leading "!" turns the filter round: "!BOX" refuses the categories that match "BOX",
      // whereas "BOX" refuses those that do not.
      if (filter.starts_with('!')) {
        if (category_matches(filter.substr(1), category)) return false;
      } else if (!category_matches(filter, category)) {
        return false;
      }
    }
    // The category is cut first, then both sides are compared in upper case. An empty `entry_arg`
    // sets no limit.
    if (has_flag(pws, category_from_entry) && pws.entry_arg[0] != '\0' &&
        upper(category.substr(0, category_limit)) != upper(pws.entry_arg))
      return false;
    if (hiding) {
      int64_t whole = 0;
      // The rows have no count here; the sum ends at the first empty text or at one whose first
      // byte is 0x80 or more. Without the cast, that comparison would fail where `char` is signed.
      // An item without any quantity row sums to 0 and is hidden.
      for (int row = 1;; ++row) {
        const std::string quantity = field::fld_text(item, item_field::quantity, row);
        if (quantity.empty() || static_cast<uint8_t>(quantity[0]) >= 0x80) break;
        whole += text::text_to_long(quantity);
      }
      if (whole == 0) return false;
    }
    return true;
  }

  // Builds the row of one item or auxiliary record. The caller must have set `pick_value` already,
  // since only texts are filled in here.
  void post_record(buf_block* record, dma address) {
    const bool dormant = aux ? (aux_kind_of(record) & aux_kind::dormant) != 0
                             : (item_flags_of(record) & item_flag::dormant) != 0;
    std::string description = field::fld_text(record, item_field::description, 1);
    // The mark goes in front before the cut, so its 10 characters leave 31 of the 41 for the
    // description.
    if (dormant) description = dormant_mark + description;
    description = description.substr(0, description_limit);
    const std::string number = number_of(record).substr(0, number_limit);
    const std::string part = field::fld_text(record, item_field::part, 1).substr(0, part_limit);
    if (aux) {
      const int64_t on_hand = field::fld_num(record, aux_field::quantity, 4);
      // The item already found is preferred to the link in the record.
      const dma item = block.item_found ? static_cast<dma>(block.item_found)
                                        : static_cast<dma>(field::fld_num(record, aux_field::item_link, 1));
      // Appended after the cut, so the item number in brackets is shown whole even behind a long
      // description.
      description += " (" + item_number(db, item) + ")";
      const unique_buf place = read_aux(
          db, static_cast<dma>(field::fld_num(record, aux_field::location_link, 1)));
      const std::string location =
          place ? field::fld_text(place.get(), aux_field::description, 1).substr(0, location_limit)
                : "";
      post({number, description, part, location, shown_quantity(on_hand, true)});
      return;
    }
    const int64_t on_hand = stock_on_hand(record);
    // With 12 on hand and 5 ordered, 7 are shown as available; the result may be negative.
    const int64_t available = on_hand - ordered_quantity(db, record, address);
    if (flower) {
      post({number, part, description, shown_quantity(available, true)});
    } else {
      post({number, description, part, shown_quantity(on_hand, true),
            shown_quantity(available, true)});
    }
  }

  // The rows of the item's serial numbers, lots and locations that hold stock.
  void post_stock_rows(buf_block* item, dma address) {
    // The walk relies on the keys of this index beginning a run of rows for one item. Without the
    // index the item keeps its main row and gets no others.
    const index_handle stock = gbl().file_tables[db].of(file_kind::inventory_aux).index(4);
    if (!stock) return;
    const std::string number = number_of(item).substr(0, number_limit);
    index_key key{};
    store_le(key.data() + stock_key_item, static_cast<int64_t>(address));
    for (dma row = record::ixstep(db, stock, key, 0); row != 0;
         row = record::ixstep(db, stock, key, 1)) {
      // Each step puts the key it found into `key`, so a different item address means that the
      // rows of this item are finished.
      if (load_le<int64_t>(key.data() + stock_key_item) != static_cast<int64_t>(address)) break;
      // Rows with a zero here are left out, as are kinds without a label further down.
      if (load_le<int32_t>(key.data() + stock_key_shown) == 0) continue;
      const uint8_t kind = key[stock_key_kind];
      const char* label = kind == aux_kind::serial ? "{{c=green}}S/N: "
                          : kind == aux_kind::lot  ? "{{c=green}}Lot: "
                          : kind == aux_kind::location ? "{{c=green}}Loc: "
                                                       : nullptr;
      if (!label) continue;
      (kind == aux_kind::serial ? list.pick_serial
       : kind == aux_kind::lot  ? list.pick_lot
                                : list.pick_location) = static_cast<int64_t>(row);
      const char* const stored = reinterpret_cast<const char*>(key.data() + stock_key_number);
      const std::string aux_text(stored, strnlen(stored, sub_row_number_limit));
      // The row answers with the address of the item; which serial number, lot or location it
      // stands for is told by the one link set above.
      list.pick_value = static_cast<int64_t>(address);
      post({number, label + aux_text, "", "",
            shown_quantity(load_le<int32_t>(key.data() + stock_key_quantity), false)});
      // Cleared at once, or the next row posted would carry the link of this one.
      list.pick_serial = list.pick_lot = list.pick_location = 0;
      if (list.pick_state & pick_closed_early) return;
    }
  }

  // Searches one index; false when the window was closed.
  bool search(index_handle handle, const std::string& pattern) {
    const int file = aux ? aux_file(db) : item_file(db);
    record::wild_search search{};
    search.handle = handle;
    std::strncpy(search.pattern, pattern.c_str(), sizeof search.pattern - 1);
    while (const dma match = record::idxwld(db, &search)) {
      // The window can be closed while the search still runs, so the state is looked at before
      // each match and again after posting.
      if (list.pick_state & pick_closed_early) return false;
      if (!key_wanted(*search.key)) continue;
      // An item can be reached through several indexes or several keys of one index; it is listed
      // once.
      if (dbselect::list_has(list, static_cast<int64_t>(match))) continue;
      // Set before the record is read; a record that is then refused posts nothing, and the next
      // match overwrites the value.
      list.pick_value = static_cast<int64_t>(match);
      const unique_buf record(record::rcredf(db, match, file));
      if (!record) continue;
      if (words.on) {
        // The key test only showed that the text occurs in a key. The record is tested too, unless
        // the search began with "$".
        if (!words.main.empty() && words.test_main &&
            !text::text_match_at(record.get(), words.main, 0))
          continue;
        if (!words.words.empty() && !words_match(record.get(), words.words)) continue;
      }
      const bool dormant = aux ? (aux_kind_of(record.get()) & aux_kind::dormant) != 0
                               : (item_flags_of(record.get()) & item_flag::dormant) != 0;
      // Dormant records appear only while `list_all` is set, and `post_record` then marks them.
      if (dormant && !has_flag(pws, list_all)) continue;
      if (aux) {
        if ((aux_kind_of(record.get()) & aux_kind::serial) && serial_on_another_line(match))
          continue;
      } else if (!item_wanted(record.get())) {
        continue;
      }
      post_record(record.get(), match);
      // Looked at again here so that no stock rows are posted to a window that the main row's post
      // found closed.
      if (list.pick_state & pick_closed_early) return false;
      if (!aux) post_stock_rows(record.get(), match);
      if (list.pick_state & pick_closed_early) return false;
    }
    // Needed after the loop too, as the window may have been closed during the last match.
    return !(list.pick_state & pick_closed_early);
  }
};

// Posts the rows that `fetch_directory` put into a temporary record, one field for each column, up
// to the first row whose first column is empty. These rows bypass `filler::post` and are not
// counted in `posted`.
void post_directory_rows(pick_list_definition& list, std::string_view text) {
  const unique_buf answer(record::rctmp());
  if (!answer) return;
  fetch_directory(answer.get(), text);
  for (int row = 1;; ++row) {
    std::vector<std::string> texts;
    for (int column = 1; column <= directory_columns; ++column)
      texts.push_back(field::fld_text(answer.get(), column, row));
    if (texts[0].empty()) break;
    for (size_t i = 0; i < texts.size(); ++i) list.pick_texts[i] = texts[i].c_str();
    // The value is the same for all rows, so it does not tell them apart.
    list.pick_value = directory_row_value;
    dbselect::list_post(list);
    list.pick_texts.fill(nullptr);
    if (list.pick_state & pick_closed_early) return;
  }
}

}  // namespace

dma item_pick_list(PWS& pws, int db, uint32_t flags, std::string_view text) {
  const basecore::trace_scope trace(item_pick_list_id);
  task_block& block = *block_of(pws);
  pick_list_definition& list = dbselect::pick_list_of(pws);
  clear_pick_list(list);
  const std::string screen_name = screen::get_screen_name(0);
  const bool document = category_screen(screen_name);
  const settings kept = get_settings();
  const bool aux = block.aux_mode != 0;
  // Items without stock are hidden on two screens only, and not while all items are asked for.
  bool hiding = kept.dir_zero_on_hand && !has_flag(pws, list_all) &&
                (screen_name == "ZB" || screen_name == "ZR");
  // Must come before `filler` is built, because that reads the category filter. The box and case
  // flags serve one call: they are cleared as they are tested, and either one also shows items
  // without stock.
  if (kept.dir_flower) {
    if (clear_flag(pws, box_filter)) {
      set_category_filter("BOX");
      hiding = false;
    } else if (clear_flag(pws, case_filter)) {
      set_category_filter("CASE");
      hiding = false;
    } else if (!has_flag(pws, list_all)) {
      set_category_filter("!BOX");
    }
  }

  // Worked out once, since `directory_fill` is cleared after the rows are posted.
  const bool directory_rows = has_flag(pws, directory_fill) && !has_flag(pws, directory_search);
  if (aux) {
    set_columns(list, aux_columns);
  } else if (kept.dir_flower) {
    set_columns(list, flower_columns);
  } else if (has_flag(pws, directory_fill)) {
    set_columns(list, directory_columns_of);
  } else {
    set_columns(list, item_columns);
  }
  set_flag(pws, value_changed);
  list.pick_flags = pick_standard;
  list.pick_extra = 0;
  list.pick_rows = pick_standard_rows;

  filler fill{pws,   block, list,   db, flags, aux, kept.dir_flower && !aux, hiding,
              document ? category_filter() : std::string()};
  bool open = true;
  if (directory_rows) {
    post_directory_rows(list, text);
    clear_flag(pws, directory_fill);
    open = !(list.pick_state & pick_closed_early);
  } else {
    std::string key(text.substr(0, key_limit));
    // The list shows everything that begins with the text, so "AB" is searched as "AB*".
    if (!key.ends_with('*')) key += '*';
    // True for one character and its star, or for the star alone; such a broad pattern is searched
    // on the first index only.
    const bool single = key.size() <= 2;
    const int count = aux || single || (flags & inventory_flags::labour_only) ? 1 : all_item_indexes;
    const file_table& table = gbl().file_tables[db].of(aux ? file_kind::inventory_aux
                                                           : file_kind::inventory);
    std::vector<index_handle> handles;
    for (int i = 0; i < count; ++i) {
      const int number = aux ? 1 : (flags & inventory_flags::labour_only) ? labour_index : i + 1;
      const index_handle handle = table.index(number);
      // More indexes can be searched than the task block has places for, so the surplus handles
      // are not recorded.
      if (i < static_cast<int>(search_index_count)) block.search_indexes[i] = handle;
      handles.push_back(handle);
    }
    keyentry::interrupt_arm();
    if (has_flag(pws, directory_search)) fill.words = parse_words(text);
    // A word search for "$" alone has neither main text nor words. It is not run, and the window
    // gets only its closing row.
    const bool searchable =
        !fill.words.on || !fill.words.main.empty() || !fill.words.words.empty();
    // A word may stand anywhere in a key, so all keys are walked and `key_wanted` picks among
    // them.
    std::string pattern = fill.words.on ? std::string("*") : key;
    while (open && searchable) {
      for (const index_handle handle : handles) {
        if (!handle) continue;
        open = fill.search(handle, pattern);
        if (!open) break;
      }
      // Another turn is taken only if no row was posted. A word search has just one turn, and the
      // shortening stops when one character is left before the star.
      if (!open || fill.posted != 0 || fill.words.on || pattern.size() < 3 || pattern[0] == '*' ||
          pattern[1] == '*')
        break;
      // Removes the character before the final star: "AB1*" becomes "AB*", then "A*".
      pattern.erase(pattern.size() - 2, 1);
    }
  }
  // The closing row ends the list and is not sent to a window that was closed early.
  if (open) {
    list.pick_flags |= pick_closing;
    list.pick_value = 0;
    dbselect::list_post(list);
  }

  const auto chosen = static_cast<dma>(await_choice(list));
  GBL& global = gbl();
  if (chosen) {
    global.lookup_result.set(lookup_unique);
  } else {
    // Takes away a `lookup_unique` left by an earlier search, so that a list left without a choice
    // does not look like a match.
    global.lookup_result.store(global.lookup_result.bits() & 0xFFFF'FFFFu & ~lookup_unique);
  }
  return chosen;
}

}  // namespace get
