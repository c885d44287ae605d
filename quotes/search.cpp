// The search of stored quotes: which quotes match the keys typed into the screen's key prompts,
// `setkey` and `view`, the browse of `next`, `previous` and `group` over the quote index, and
// `quote_mmd` for other programs over the number index.
#include <algorithm>
#include <cstring>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/prompt_item.h"
#include "common/sales_order_record.h"
#include "get/name_lookup.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/search/search.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "quotes/handlers.h"
#include "quotes/lines.h"
#include "quotes/quote.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/customer_header.h"
#include "sales/document_browse.h"
#include "sales/money.h"
#include "sales/key_text.h"

namespace quotes {
namespace {

namespace so = sales_order;
namespace qs = quote_screen;

constexpr int module_code = 35;  // how the search library knows this module's key prompts
constexpr int name_users_field = 3;  // of a name record: its user names
// The bits of a prompt item's attribute word that setkey passes on as key options. The five column
// kinds add up to 0x1f00000, the upper part of the mask. name_key and status_key lie outside it,
// so those two come only from setkey's own choice by prompt.
constexpr uint64_t key_option_mask = 0x1f00480;
constexpr uint32_t name_key = 0x2000000, status_key = 0x4000000, item_key_word = 0x400;
// Indexed by the kind that key_search answers, less one: kind 3 takes 0x400000. The order is
// therefore part of the meaning.
constexpr uint32_t column_key_kinds[] = {0x100000, 0x200000, 0x400000, 0x800000, 0x1000000};
constexpr uint16_t record_value_kind = 8;
constexpr size_t key_limit = 100, link_key_limit = 39, row_name_limit = 30;
constexpr uint32_t show_label = 0x2000;
constexpr uint32_t abandon_question_flags = 0x100400;
constexpr int quantity_places = 4, price_places = 4;
// The quote index's key: a byte of 1, then the number.
constexpr uint8_t quote_key_mark = 1;

int quote_file(int db) { return record::dadfil(db, so::file_name); }

// Gives a null handle when the file does not resolve, so callers test it before reading through
// it. The returned buffer owns the opened index and closes its life with the caller's scope.
unique_buf open_index(int db, int which) {
  const int file = quote_file(db);
  return unique_buf(file > 0 ? indexes::index_open(db, file, which) : nullptr);
}

// Reads the first occurrence of one field of a linked record. A zero link and a record that cannot
// be read both give an empty text, so a key is then compared with nothing instead of the search
// stopping.
std::string record_text(int db, int64_t link, int field) {
  const unique_buf record(link ? record::rcred(db, link) : nullptr);
  return record ? field::fld_text(record.get(), field, 1) : std::string();
}

// The candidate borrows the text's characters without copying them, so the string has to outlive
// the match call; a temporary in the caller's expression does. per_line is written on every call,
// because the candidate is shared by successive prompts and would otherwise keep the last prompt's
// setting.
int text_answer(search::search_block& state, const std::string& value, bool per_line = false) {
  state.candidate.text = value.c_str();
  state.candidate.per_line = per_line;
  return search::key_match_value(state, search::match_kind::text);
}

int day_answer(search::search_block& state, int64_t day) {
  state.candidate.number = day;
  state.candidate.number_form = search::number_form::date;
  return search::key_match_value(state, search::match_kind::number);
}

// Matches numbers held as text, one to a line. The caller says how the text is written: quantities
// and line amounts go in as decimal text, the stored costs and prices do not. The scale in
// `places` has to agree with that form.
int number_text_answer(search::search_block& state, const std::string& lines, uint16_t places,
                       bool decimal) {
  state.candidate.text = lines.c_str();
  state.candidate.per_line = 1;
  state.candidate.places = places;
  state.candidate.decimal_text = decimal;
  return search::key_match_value(state, search::match_kind::amount);
}

// A name the quote links: the link itself for a number key, else its name and, when that does
// not decide, its user names.
int name_answer(search::search_block& state, int db, int64_t link) {
  // A key on the link is decided by the number alone, without reading the name record.
  if (search::key_wants_link(state)) {
    state.candidate.link = link;
    return search::key_match_value(state, search::match_kind::record);
  }
  const int by_name = text_answer(state, record_text(db, link, get::name_field::name));
  // A match by name settles the prompt and spares the second read of the record.
  if (by_name == search::key_matched) return by_name;
  const unique_buf name(link ? record::rcred(db, link) : nullptr);
  // Occurrence 0 takes the field whole, with its lines joined, which is why the user names are
  // then matched per line.
  const std::string users = name ? field::fld_text(name.get(), name_users_field, 0) : std::string();
  return search::either_answer(by_name, text_answer(state, users, true));
}

// The orders and invoices made from the quote, each in turn: its link for a number key, else its
// number. A quote without any is met once by nothing.
int cross_reference_answer(search::search_block& state, int db, buf_block* quote) {
  const int count = field::fld_count_num(quote, so::related_links);
  // The empty text lets a key be tested against a quote with no documents; leaving the loop unrun
  // would instead answer not_tested.
  if (count == 0) return text_answer(state, std::string());
  int result = search::not_tested;
  for (int n = 1; n <= count; ++n) {
    const int64_t link = field::fld_num(quote, so::related_links, n);
    int answer = 0;
    if (search::key_wants_link(state)) {
      state.candidate.link = link;
      answer = search::key_match_value(state, search::match_kind::record);
    } else {
      answer = text_answer(state, record_text(db, link, so::number));
    }
    // The answers are combined so that one matching document is enough. The loop stops at the
    // first match, which saves reading the remaining linked records.
    result = search::either_answer(result, answer);
    if (result == search::key_matched) break;
  }
  return result;
}

// Each priced line's amount as a decimal text (quantity, 1 when 0, times the unit price), the
// lines joined as a field's lines are.
std::string line_amounts(buf_block* quote) {
  std::string joined;
  // The count of unit prices sets the number of lines, so a quantity beyond the last price is not
  // looked at.
  for (int line = 1; line <= field::fld_count(quote, so::unit_price); ++line) {
    const std::string price = field::fld_text(quote, so::unit_price, line);
    const std::optional<int64_t> unit = sales::whole_of(price);
    // Lines without a readable price are left out entirely, with no empty place kept. A position
    // in the joined text is thus not a line number of the quote.
    if (price.empty() || !unit) continue;
    int64_t quantity = sales::quantity_of(field::fld_text(quote, so::qty_ordered, line), 0)
                           .value_or(0);
    if (quantity == 0) quantity = sales::quantity_one;
    // The product is taken in 128 bits because price times scaled quantity can exceed 64. Dividing
    // by quantity_one removes the quantity's scale and cuts toward zero: a unit price of 12345
    // with a quantity of 2 * quantity_one gives 24690.
    const __int128 amount = static_cast<__int128>(*unit) * quantity / sales::quantity_one;
    // An amount beyond 64 bits is skipped, since the cast below would turn it into a different
    // number.
    if (amount > INT64_MAX || amount < INT64_MIN) continue;
    char buffer[32];
    if (!joined.empty()) joined += '\xFF';
    joined += sales::quantity_text(static_cast<int64_t>(amount), buffer);
  }
  return joined;
}

// Picks the stored value that stands behind one key prompt and matches it in the form its kind
// needs: text, day, number text, linked name or status. Occurrence 0 reads a line field whole,
// while header values are read with header_width. Each branch fills the shared candidate and
// matches at once, so answers cannot be prepared ahead.
int answer_of(search::search_block& state, int db, buf_block* quote, uint16_t prompt) {
  const auto whole = [&](int field) { return field::fld_text(quote, field, 0); };
  const auto header = [&](int value) { return field::fld_num(quote, value, so::header_width); };
  switch (prompt) {
    case qs::cross_references: return cross_reference_answer(state, db, quote);
    case qs::date: return day_answer(state, header(so::date));
    case qs::customer: return name_answer(state, db, field::fld_num(quote, so::name_link, 1));
    case qs::ordered_by: return text_answer(state, whole(so::ordered_by), true);
    case qs::prospect: return text_answer(state, whole(so::name_text), true);
    case qs::expires: return day_answer(state, header(so::cd_date));
    case qs::salesman: return name_answer(state, db, field::fld_num(quote, so::salesman_link, 1));
    case qs::second_date: return day_answer(state, header(so::last_invoiced));
    case qs::qty_ordered:
      return number_text_answer(state, whole(so::qty_ordered), quantity_places, true);
    case qs::item: return search::key_match_field(state, db, quote, so::item_links);
    case qs::description: return text_answer(state, whole(so::description), true);
    case qs::price_code: return text_answer(state, whole(so::price_code), true);
    case qs::unit_cost: return number_text_answer(state, whole(so::unit_cost), price_places, false);
    case qs::unit_price:
      return number_text_answer(state, whole(so::unit_price), price_places, false);
    case qs::extension: return number_text_answer(state, line_amounts(quote), price_places, true);
    case qs::tax: return text_answer(state, whole(so::tax), true);
    case qs::status:
      state.candidate.status = static_cast<uint32_t>(header(so::status));
      return search::key_match_value(state, search::match_kind::status);
    default: return search::unknown_prompt;
  }
}

bool is_column_prompt(uint16_t prompt) { return prompt >= qs::first_col && prompt <= qs::last_col; }

// The prompts listed here are the same ones answer_of has cases for, and the two lists have to
// change together: a prompt accepted only here would be answered with unknown_prompt. Other
// prompts are left to the search library's own answer for this module.
bool is_key_prompt(search::search_block& state, uint16_t prompt) {
  if (prompt == 0) return false;
  switch (prompt) {
    case qs::cross_references:
    case qs::date:
    case qs::customer:
    case qs::ordered_by:
    case qs::prospect:
    case qs::expires:
    case qs::salesman:
    case qs::second_date:
    case qs::qty_ordered:
    case qs::item:
    case qs::description:
    case qs::price_code:
    case qs::unit_cost:
    case qs::unit_price:
    case qs::extension:
    case qs::tax:
    case qs::status: return true;
    default: return search::key_search(state, 3, prompt, module_code) != 0;
  }
}

// What the browse hands back to accepts_quote and quote_row through an untyped pointer. It lives
// on the stack of browse_quotes and so is valid only during that call.
struct browse_context {
  work_block* block;
  int db;
};

// With lsv_on unset no salesman is looked up and the quote passes. Otherwise the quote's first
// salesman link is checked against the station's user.
bool may_see(const work_block& block, int db, buf_block* quote) {
  return !block.lsv_on ||
         sales::salesman_may_view(db, field::fld_num(quote, so::salesman_link, 1),
                                  gbl().station.user_name);
}

bool accepts_quote(void* raw, buf_block* quote) {
  const browse_context& context = *static_cast<browse_context*>(raw);
  // The keys come first for two reasons: quote_matches turns down a null quote before may_see
  // reads it, and the salesman check is then made only for quotes that match.
  return quote_matches(*context.block, context.db, quote) &&
         may_see(*context.block, context.db, quote);
}

// Past the quotes: an entry of the quote index whose first byte is not a quote's.
bool past_quotes(void*, const index_key& key) { return key[0] != quote_key_mark; }

std::string listed_date(int64_t day) {
  // Day 0 stands for no date and gives an empty cell. Otherwise the first two pairs of digits and
  // the last two are kept: 03152024 becomes 03/15/24.
  if (!day) return {};
  const std::string digits = text::date_to_digits8(static_cast<uint16_t>(day));
  return text::join(digits.substr(0, 2), "/", digits.substr(2, 2), "/", digits.substr(6));
}

// A row of the pick list. The amount is the quote's total taxed at its own customer's rate.
std::vector<std::string> quote_row(void* raw, buf_block* quote) {
  // The cells are returned in the order of quote_columns, which has to change with them. The rate
  // uses the quote's own ship-to and date, not those on the screen, and falls back to the default
  // rate without a name link. A total that cannot be worked out leaves its cell empty.
  const browse_context& context = *static_cast<browse_context*>(raw);
  const int64_t day = field::fld_num(quote, so::date, so::header_width);
  const dma name_link = field::fld_num(quote, so::name_link, 1);
  const unique_buf name(name_link ? record::rcred(context.db, name_link) : nullptr);
  const int64_t rate =
      name_link ? tax_rate_at(context.block->default_tax_rate, context.db, name_link,
                              field::fld_num(quote, so::ship_to_link, 1), static_cast<uint16_t>(day))
                : context.block->default_tax_rate;
  const std::optional<int64_t> total = stored_quote_total(quote, rate);
  return {listed_date(day), field::fld_text(quote, so::number, 1),
          name ? field::fld_text(name.get(), get::name_field::name, 1).substr(0, row_name_limit)
               : std::string(),
          field::fld_text(quote, so::description, 1),
          total ? text::text_unscale(*total, 2) : std::string()};
}

// One column for each cell of quote_row, in the same order; the widths add up to 640.
constexpr sales::pick_column quote_columns[] = {
    {"Date", 60, sales::date_column},     {"Quote No.", 90, sales::text_column},
    {"Name", 160, sales::text_column},    {"Description", 240, sales::text_column},
    {"Amount", 90, sales::amount_column},
};

// Nothing more that way: the message, and a new quote on the screen.
void reached_end(PWS& task, work_block& block, int db, char direction) {
  sales::document_state& document = block.document;
  error::msg_show(msg_flags::refusal, direction == 'P' ? "At beginning of file - no more matches"
                                                       : "At end of file - no more matches");
  // The title is taken from the screen before the reset, because reset_quote_screen puts
  // title_text back into that slot. The cut leaves room for the closing null.
  const std::string title = slot_text(block, slot::title).substr(0, sizeof block.title_text - 1);
  std::snprintf(block.title_text, sizeof block.title_text, "%s", title.c_str());
  document.loaded_address = 0;
  basecore::buf_free(std::exchange(document.loaded_record, nullptr));
  reset_quote_screen(task, db);
  // The reset does not touch the browse's place. Cleared here, the next step starts from an end
  // again, or for 'P' from the number the reset has just proposed.
  document.search_key.fill(0);
}

// Where the browse starts: a key in the quote index's form. A number typed into QN left the key in
// the number index's form, which keeps its place; an empty key starts at the first quote, or for
// 'P' before the number on screen.
// `key_length` is the quote index's, where an entry's address follows its key.
void quote_index_key(const work_block& block, index_key& key, char direction, size_t key_length) {
  // The mark in the first byte tells a key already in this index's form, as left by an earlier
  // step, and such a key is kept as it is.
  if (key[0] == quote_key_mark) return;
  index_key converted{};
  converted[0] = quote_key_mark;
  // Without a number the bytes after the mark stay zero, which sorts ahead of the quotes' numbers.
  // For 'P' the number shown is trimmed and put in capitals like a typed one, then cut to
  // number_key_text.
  if (key[0] == 0) {
    if (direction == 'P') {
      const std::string shown = text::text_upper(text::text_trim(slot_text(block, qn)));
      std::memcpy(converted.data() + 1, shown.data(), std::min(shown.size(), so::number_key_text));
    }
  } else {
    // The quote shown from that number is the place: the next step goes past it.
    std::memcpy(converted.data() + 1, key.data(), so::number_key_text);
    dma place = 0;
    // In the number index's form the address follows at number_key_length; here it goes to
    // key_length, where the quote index keeps it. If the key carries none, the address of the last
    // loaded quote serves, so that the step starts from that very entry and not merely from its
    // number.
    std::memcpy(&place, key.data() + so::number_key_length, sizeof place);
    if (!place) place = block.document.loaded_address;
    std::memcpy(converted.data() + key_length, &place, sizeof place);
  }
  key = converted;
}

}  // namespace

bool quote_matches(work_block& block, int db, buf_block* quote) {
  search::search_block& state = block.document.search_state;
  if (!quote) return false;
  // The callback answers one prompt at a time, as record_passes asks for it, so only the values
  // that are needed get read from the quote. The block cannot be const: the answers write into its
  // search state.
  return search::record_passes(
      state, [&](uint16_t prompt) { return answer_of(state, db, quote, prompt); });
}

// The two uses answer in opposite senses. With probe set, 0 means the current prompt takes a key
// and 1 that it does not; without it, 1 means the loaded quote matches. A task with no work block
// gets the refusing answer in both cases.
uint16_t quote_key_filter(PWS& task, int db, int probe) {
  work_block* const block = block_of(task);
  if (!block) return probe ? 1 : 0;
  if (probe) return is_key_prompt(block->document.search_state, task.cur_prompt) ? 0 : 1;
  return block->document.loaded_record && quote_matches(*block, db, block->document.loaded_record);
}

void browse_quotes(PWS& task, int db, char direction) {
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  sales::document_state& document = block.document;
  if (document.change_mode) {
    // A refusal returns before anything is changed, so the edit goes on with its record and place
    // intact.
    if (!error::msg_ask(abandon_question_flags, "Abandon your changes", 0, 0)) return;
    basecore::buf_free(std::exchange(document.loaded_record, nullptr));
    document.change_mode = 0;
  }
  put_slot(block, mode_label, "Searching...");
  show_slot(task, block, mode_label, show_label);
  // Covers a record loaded outside change mode; after the branch above the pointer is already
  // null. loaded_address is left standing on purpose of the next steps, as quote_index_key may
  // need it for the place.
  basecore::buf_free(std::exchange(document.loaded_record, nullptr));
  const unique_buf index = open_index(db, so::quote_index);
  const size_t key_length = index ? descriptor_of(index.get()).key_length : 0;
  quote_index_key(block, document.search_key, direction, key_length);
  browse_context context{&block, db};
  sales::browse_rules rules{db,           index.get(),   quote_file(db), key_length,
                            nullptr,      accepts_quote, quote_row,      quote_columns,
                            &context};
  rules.past_bound = past_quotes;
  const sales::browse_result result =
      sales::browse_documents(task, direction, document.search_key, rules);
  if (result.outcome == sales::browse_outcome::found ||
      result.outcome == sales::browse_outcome::chosen) {
    document.change_mode = 0;
    clear_flag(task, data_changed);
    // load_quote is given no address, so loaded_address has to be set before the call.
    document.loaded_address = result.address;
    load_quote(task, db);
    task.cur_line = 1;
    // A quote picked from the list is where the browse goes on from.
    if (result.outcome == sales::browse_outcome::chosen && document.loaded_record) {
      const std::optional<std::vector<index_key>> keys =
          record::keys_of(document.loaded_record, index.get());
      if (keys && !keys->empty()) document.search_key = keys->front();
    }
    return;
  }
  // Here only the place is forgotten: there is no message and no reset of the screen, unlike the
  // remaining outcomes, which go on to reached_end.
  if (result.outcome == sales::browse_outcome::none_chosen) {
    document.search_key.fill(0);
    return;
  }
  reached_end(task, block, db, direction);
}

void setkey() {
  PWS* const task = find_pws();
  work_block* const block = task ? block_of(*task) : nullptr;
  // The probe answers nonzero for a prompt that takes no key, so such a prompt leaves the keys and
  // the browse's place as they were.
  if (!block || quote_key_filter(*task, task->dataset, 1) != 0) return;
  sales::document_state& document = block->document;
  search::search_block& search = document.search_state;
  // The old place belongs to the old set of keys; a browse with the new key starts over.
  document.search_key.fill(0);

  const uint16_t prompt = task->cur_prompt;
  const std::string key = sales::key_text_of(*task, document, prompt, module_code, key_limit);

  const prompt_item* const item = task->prompt_items[prompt];
  uint32_t options = item ? static_cast<uint32_t>(item->attribute_word & key_option_mask) : 0;
  uint32_t options2 = 0;
  if (prompt == qs::customer || prompt == qs::salesman) {
    options |= name_key;
  } else if (prompt == qs::status) {
    options |= status_key;
  } else if (prompt == qs::item) {
    // The item's bit goes into the second option word, where the name and status bits go into the
    // first.
    options2 = item_key_word;
  } else if (is_column_prompt(prompt)) {
    // Mode 1 asks for the column's kind. Kind 1 adds 0x100000 and kind 5 adds 0x1000000; a number
    // outside 1 to 5 adds no bit.
    const int kind = search::key_search(search, 1, prompt, module_code);
    if (kind >= 1 && kind <= 5) options |= column_key_kinds[kind - 1];
  }
  if (!search::key_set(search, key, options, options2)) return;

  std::string work;
  // Takes the typed key apart piece by piece: 0 asks for the first part, 1 for those after it. The
  // `continue` below still passes through the step that sets 1, so it cannot ask for the first
  // part again.
  for (int next_part = 0; search::key_part(search, prompt, next_part, work, options, options2);
       next_part = 1) {
    if (prompt == qs::cross_references) {
      // A document named by its number: the record it names.
      search.value_kind = 0;
      if (search.current_kind != search::id_key && search.current_kind != search::list_key) continue;
      const unique_buf index = open_index(task->dataset, so::number_index);
      index_key wanted{};
      std::memcpy(wanted.data(), text::text_upper(work).data(),
                  std::min({work.size(), link_key_limit, so::number_key_text}));
      // The lookup gets a copy, so the number asked for remains to be compared with the entry
      // reached. A search for Q200 that lands on Q2002 differs in the fifth byte, and its link is
      // dropped.
      index_key found = wanted;
      dma link = index ? record::ixbest(task->dataset, index.get(), found) : 0;
      if (!std::equal(wanted.begin(), wanted.begin() + so::number_key_text, found.begin())) {
        link = 0;  // no document of that number
      }
      search::set_part_link(search, link);
      search.value_kind = link ? record_value_kind : 0;
    } else if ((prompt == qs::customer || prompt == qs::salesman) &&
               search.current_kind == search::id_key) {
      // A customer or salesman typed by its number names its record.
      index_key wanted{};
      std::memcpy(wanted.data(), work.data(), std::min(work.size(), link_key_limit));
      // The exact lookup needs no comparison afterwards, unlike the one for documents above. A
      // failed lookup or an absent index sets link 0, and value_kind then does not claim a record.
      const index_handle names = gbl().file_tables[task->dataset].of(file_kind::name).index(1);
      search::set_part_link(search, names ? record::ixexac(task->dataset, names, wanted) : 0);
      search.value_kind = search.link ? record_value_kind : 0;
    } else if (is_column_prompt(prompt) &&
               search::key_search(search, 2, prompt, module_code) == 0) {
      search.value_kind = 0;
    }
  }
}

void view() {
  PWS* const task = find_pws();
  work_block* const block = task ? block_of(*task) : nullptr;
  if (block) search::search_view(block->document.search_state);
}

}  // namespace quotes

// Uses make_block, not block_of, because the calling program's task need not have a quote work
// block yet. The place between calls is kept in the block's stepper, so a nonzero start and the
// calls that follow it have to come from the same task.
buf_block* quote_mmd(int16_t start) {
  PWS* const task = find_pws();
  quotes::work_block* const block = task ? quotes::make_block(*task) : nullptr;
  if (!block) return nullptr;
  const int db = task->dataset;
  static constexpr auto accepts = [](buf_block* candidate, int db) {
    // The callback captures nothing, so it finds the task and its block again on each call. The
    // status bit is tested because the number index is not confined to quotes.
    PWS* const self = find_pws();
    quotes::work_block* const own = self ? quotes::block_of(*self) : nullptr;
    const uint16_t status = static_cast<uint16_t>(
        field::fld_num(candidate, sales_order::status, sales_order::header_width));
    return own && (status & sales_order::status_bit::quote) &&
           quotes::quote_matches(*own, db, candidate);
  };
  const unique_buf index = quotes::open_index(db, sales_order::number_index);
  return sales::step_documents(db, index.get(), quotes::quote_file(db), block->document.stepper,
                               start != 0, accepts);
}
