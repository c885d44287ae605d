// Stored records against the keys that are set: the comparisons of each kind of value.
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/search/answers.h"
#include "platform/search/search.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/records.h"

namespace search {
namespace {

constexpr uint16_t default_places = 2;  // hundredths, the unit of the ledger's amounts
constexpr char line_separator = '\xFF';
constexpr uint32_t low_status_bits = 0xFFFF;

// A ledger account's texts as the account records hold them.
constexpr int account_number_field = 1;
constexpr int account_description_field = 2;
constexpr char centre_mark = '.';

// The sign of value minus key: 5 against the key 7 gives -2 and so `below_key`.
int sign_of(int64_t difference) {
  return difference < 0 ? below_key : difference > 0 ? above_key : 0;
}

// Two answers taken together: 0 when either holds the value; 2 says nothing; below only when
// both are below.
int combine(int sofar, int answer) {
  if (sofar == key_matched || answer == key_matched) return key_matched;
  // `not_tested` is the neutral start of every chain of answers: it gives way to whatever else
  // comes and remains only when nothing could be compared.
  if (answer == not_tested) return sofar;
  if (sofar == not_tested) return answer;
  // Mixed sides count as above. For the key "5,9" the value 7 answers 1 and then -1, which
  // together give 1.
  return sofar == below_key && answer == below_key ? below_key : above_key;
}

// The byte-wise order of two texts, '?' of the key standing for any one byte.
int wild_order(std::string_view value, std::string_view key) {
  const size_t common = std::min(value.size(), key.size());
  for (size_t i = 0; i < common; ++i) {
    if (key[i] == '?') continue;
    // Bytes are compared unsigned, as `string_view::compare` does in `plain_order`, so both orders
    // agree on bytes from 0x80 up even where plain `char` is signed.
    const auto v = static_cast<unsigned char>(value[i]), k = static_cast<unsigned char>(key[i]);
    if (v != k) return v < k ? below_key : above_key;
  }
  // With no difference over the common length, the length decides: "SM?TH" holds "SMITH", but
  // "SMITHS" is one byte longer and lies above.
  return sign_of(static_cast<int64_t>(value.size()) - static_cast<int64_t>(key.size()));
}

int plain_order(std::string_view value, std::string_view key) {
  const int order = value.compare(key);
  return order < 0 ? below_key : order > 0 ? above_key : key_matched;
}

// The key whose place `candidate` wrote, or null when that place is not below `key_count`. Callers
// turn null into an answer of 2 or false, so a stale place reads no unused slot.
const parsed_key* tested_key(const search_block& state) {
  const uint16_t key = state.candidate.key;
  return key < state.key_count ? &state.keys[key] : nullptr;
}

// Each part of the key being tested, the answers taken together.
template <typename Answer>
int over_parts(const search_block& state, Answer&& answer) {
  const parsed_key* const key = tested_key(state);
  if (!key) return not_tested;
  int result = not_tested;
  // The loop goes on after a match, which is harmless because `combine` keeps a 0 whatever the
  // later parts answer.
  for (uint16_t p = 0; p < key->count; ++p) result = combine(result, answer(key->parts[p]));
  return result;
}

// The texts of a value: the lines of a whole field, or the one text. Empty lines are passed over
// unless every line is empty, which is met once as the empty text.
std::vector<std::string_view> value_texts(const candidate_slots& slots) {
  const std::string_view whole = slots.text ? slots.text : "";
  if (!slots.per_line) return {whole};
  std::vector<std::string_view> lines;
  for (const std::string_view line : text::split(whole, line_separator)) {
    if (!line.empty()) lines.push_back(line);
  }
  // Without this line a blank field would get no comparison and answer 2. Met as the empty text,
  // it matches "*" and lies below "A".
  if (lines.empty()) lines.push_back({});
  return lines;
}

int text_value_answer(const search_block& state, std::string_view value) {
  return over_parts(state, [&](const key_part_value& part) { return text_answer(part, value); });
}

int over_texts(const search_block& state, const auto& answer) {
  int result = not_tested;
  for (const std::string_view value : value_texts(state.candidate)) {
    result = combine(result, answer(value));
  }
  return result;
}

bool digits_only(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// A whole number, a sign allowed.
std::optional<int64_t> whole_number(std::string_view text) {
  text = text::text_trim(text);
  const std::string_view digits = !text.empty() && text[0] == '-' ? text.substr(1) : text;
  // Eighteen digits stay below 10^18 and fit `int64_t`, which nineteen may not. A lone "-" leaves
  // no digits and is refused here too.
  if (!digits_only(digits) || digits.size() > 18) return std::nullopt;
  return text::text_to_long(text);
}

// A decimal as typed ("-12.5", ".25", "30"), scaled to `places`.
std::optional<int64_t> decimal_number(std::string_view text, int places) {
  text = text::text_trim(text);
  std::string_view digits = !text.empty() && text[0] == '-' ? text.substr(1) : text;
  const size_t point = digits.find('.');
  const std::string_view whole = digits.substr(0, point);
  const std::string_view fraction =
      point == digits.npos ? std::string_view() : digits.substr(point + 1);
  // One side of the point may be missing, as in ".25" or "30.", but not both, so "." and "-" are
  // no numbers.
  if (whole.empty() && fraction.empty()) return std::nullopt;
  // The second point of "1.2.3" ends up in `fraction` and fails the digit test. Fourteen whole
  // digits and four decimals make 18 digits, which still fit `int64_t`.
  if ((!whole.empty() && !digits_only(whole)) || (!fraction.empty() && !digits_only(fraction)) ||
      whole.size() > 14) {
    return std::nullopt;
  }
  return text::text_scale(text, places);
}

// How a number lies against a part whose texts `read` turns into numbers of the value's unit.
template <typename Read>
int number_answer(const key_part_value& part, int64_t value, Read&& read) {
  // A key text that `read` cannot turn into a number answers 2, so a name typed where the value is
  // a number neither matches nor rejects it. The same goes for a prefix such as "12*", since
  // leading digits say nothing about size.
  switch (part.kind) {
    case prefix_key: return part.low[0] == 0 ? key_matched : not_tested;  // "*": every value
    case text_key:
    case id_key: {
      if (std::strchr(part.low, '?')) return not_tested;
      const std::optional<int64_t> key = read(part.low);
      return key ? sign_of(value - *key) : not_tested;
    }
    case range_key: {
      const std::optional<int64_t> low = read(part.low), high = read(part.high);
      if (!low || !high) return not_tested;
      return value < *low ? below_key : value > *high ? above_key : key_matched;
    }
    case compare_key: {
      const std::optional<int64_t> key = read(part.low);
      if (!key) return not_tested;
      // The compared number itself is outside: the value 100 answers -1 to ">100" and 1 to "<100".
      if (part.op == '>') return value > *key ? key_matched : below_key;
      return value < *key ? key_matched : above_key;
    }
    default: return not_tested;
  }
}

int day_or_number_answer(const search_block& state) {
  const uint16_t form = state.candidate.number_form;
  const auto read = [form](std::string_view text) -> std::optional<int64_t> {
    if (form != number_form::whole) {
      // A result of 0 is taken as no date. The date is tried first, so with `date_or_number` a
      // text that reads as a day is compared as a day, and only the others go on to
      // `whole_number`.
      if (const uint16_t day = text::text_to_date2(text)) return day;
      if (form == number_form::date) return std::nullopt;
    }
    return whole_number(text);
  };
  return over_parts(state, [&](const key_part_value& part) {
    return number_answer(part, state.candidate.number, read);
  });
}

int amount_answer(const search_block& state) {
  const candidate_slots& slots = state.candidate;
  const int places = slots.places;
  // The key is read as a typed decimal even when the value is a plain integer text, and is scaled
  // to the value's `places`. At four places "12.5" becomes 125000 and so matches the stored text
  // "125000".
  const auto typed = [places](std::string_view text) { return decimal_number(text, places); };
  const auto against = [&](int64_t value) {
    return over_parts(
        state, [&](const key_part_value& part) { return number_answer(part, value, typed); });
  };
  if (!slots.text) return against(slots.amount);
  return over_texts(state, [&](std::string_view line) {
    const std::optional<int64_t> value =
        slots.decimal_text ? decimal_number(line, places) : whole_number(line);
    // A line that holds no number adds nothing to the result, while the other lines still count.
    return value ? against(*value) : not_tested;
  });
}

int status_answer(const search_block& state, uint32_t mask) {
  const uint32_t status = state.candidate.status & mask;
  return over_parts(state, [&](const key_part_value& part) {
    if (part.kind == prefix_key && part.low[0] == 0) return key_matched;
    if (part.kind != text_key && part.kind != id_key) return not_tested;
    // The mask is applied to the key as well. With kind 14, a key that names only flags above the
    // low 16 bits therefore answers 2 rather than rejecting the record.
    const uint32_t bits = acctutil::flags_from_text(part.low) & mask;
    if (bits == 0) return not_tested;  // a text that names no flag
    // All the flags named must be set: key bits 0x3 against status 0x1 leave 0x1, which is not
    // 0x3, so the answer is 1. Flags have no order, so nothing here answers `below_key`.
    return (status & bits) == bits ? key_matched : above_key;
  });
}

int code_answer(const search_block& state) {
  // Parsed key texts are already upper case, so the codes have to be brought to the same case
  // before they are compared.
  const std::string codes = text::text_upper(state.candidate.text ? state.candidate.text : "");
  return over_parts(state, [&](const key_part_value& part) {
    switch (part.kind) {
      case prefix_key:
        if (part.low[0] == 0) return key_matched;
        return not_tested;
      case text_key:
      case id_key: return text::set_has(codes, part.low) ? key_matched : above_key;
      case range_key: {
        // A range of codes needs exactly one character at each end. "A..C" holds the set "XB"
        // because of its B, while "AA..C" answers 2.
        if (std::strlen(part.low) != 1 || std::strlen(part.high) != 1) return not_tested;
        const bool any = std::ranges::any_of(
            codes, [&](char code) { return code >= part.low[0] && code <= part.high[0]; });
        return any ? key_matched : above_key;
      }
      default: return not_tested;
    }
  });
}

// A part against records: its found record against the links, else `text` of the records.
template <typename Text>
int link_part_answer(const key_part_value& part, std::span<const int64_t> links, Text&& text) {
  // A found record decides alone: if it is not among the links, the texts are not tried. Links of
  // 0 may stay in the span, because `part.link` is not 0 here and cannot equal them.
  if (part.link) {
    return std::ranges::find(links, part.link) != links.end() ? key_matched : above_key;
  }
  return text(part);
}

int record_answer(const search_block& state) {
  const candidate_slots& slots = state.candidate;
  const std::array<int64_t, 2> links = {slots.link, slots.link2};
  const std::span<const int64_t> offered(links.data(), slots.link2 ? 2 : 1);
  return over_parts(state, [&](const key_part_value& part) {
    return link_part_answer(part, offered, [&](const key_part_value& unfound) {
      if (slots.text) {
        return over_texts(state,
                          [&](std::string_view value) { return text_answer(unfound, value); });
      }
      // A number whose record does not exist names none of the records; other keys want a text.
      return unfound.kind == id_key ? above_key : not_tested;
    });
  });
}

std::string record_text(int db, int64_t link, int field) {
  // No link, or a record that cannot be read, gives the empty text, so callers go on and compare
  // it as a blank value.
  if (!link) return {};
  const unique_buf record(record::rcred(db, link));
  return record ? field::fld_text(record.get(), field, 1) : std::string();
}

// The texts by which a key meets an account.
std::vector<std::string> account_texts(int db, const account_value& account, bool centre_key) {
  if (centre_key) {
    return {record_text(db, account.levels[0], account_number_field),
            record_text(db, account.levels[0], account_description_field)};
  }
  std::string whole = record_text(db, account.main, account_number_field);
  const std::string main = whole;
  // Joining stops at the first empty level. Main number "4010" and level ".20" give "4010.20", and
  // a level behind a gap is left out.
  for (const dma level : account.levels) {
    if (!level) break;
    whole += record_text(db, level, account_number_field);
  }
  return {main, whole, record_text(db, account.main, account_description_field)};
}

int counted(search_block& state, int answer) {
  // `record_passes` rejects a record whose `tested` is 0, so an answer of 2 must not count.
  // Stopping at the maximum keeps the counter from wrapping round to that 0.
  if (answer != not_tested && state.tested < UINT16_MAX) ++state.tested;
  return answer;
}

parsed_key* prompt_key(search_block& state, uint16_t prompt) {
  for (uint16_t i = 0; i < state.key_count; ++i) {
    if (state.key_prompts[i] == prompt) return &state.keys[i];
  }
  return nullptr;
}

}  // namespace

int text_answer(const key_part_value& part, std::string_view value) {
  // Only the value is trimmed and upper-cased here. The part must come from `parse_key`, which
  // leaves its texts in that form.
  const std::string upper = text::text_upper(text::text_trim(value));
  const std::string_view low = part.low, high = part.high;
  switch (part.kind) {
    case text_key: return wild_order(upper, low);
    // The value is cut to the prefix's length, so what follows does not matter. The empty prefix
    // of "*" cuts it to nothing and matches blank values too.
    case prefix_key: return plain_order(std::string_view(upper).substr(0, low.size()), low);
    case range_key:  // the end takes every value that begins with it: "A..M" holds "MILLER"
      if (std::string_view(upper) < low) return below_key;
      // Only the end of the range cuts the value: with "MI..P" the value "PRICE" is cut to "P" and
      // matches, while "M" is compared whole with "MI" and lies below.
      return std::string_view(upper).substr(0, high.size()) > high ? above_key : key_matched;
    case compare_key:
      // The whole value is compared, so "MILLER" lies above "M" and matches ">M", although the
      // range "A..M" holds it as well.
      if (part.op == '>') return std::string_view(upper) > low ? key_matched : below_key;
      return std::string_view(upper) < low ? key_matched : above_key;
    case id_key: return plain_order(upper, low);
    default: return not_tested;
  }
}

int either_answer(int first, int second) { return combine(first, second); }

void keep_part_link(search_block& state) {
  if (state.link_part && state.link) {
    // `link_part` counts from 1 so that 0 can mean no part. The link goes into both copies of the
    // key: `key`, which `key_part` walks, and the entry in `keys`, which the record tests read.
    const uint16_t part = state.link_part - 1;
    if (part < state.key.count) state.key.parts[part].link = state.link;
    parsed_key* const stored = prompt_key(state, state.key_prompt);
    if (stored && part < stored->count) stored->parts[part].link = state.link;
  }
  state.link_part = 0;
}

void set_part_link(search_block& state, int64_t link) {
  state.link = link;
  const uint16_t part = state.link_part;
  keep_part_link(state);
  state.link_part = part;  // the part given last stays the one a later link is for
}

candidate_slots& candidate(search_block& state, uint16_t key) {
  // A module may leave the last part's record in `link` without calling `key_part` again, so it is
  // stored before any comparison needs it. This clears `link_part`, so the calls that follow for
  // other keys and records store nothing.
  keep_part_link(state);
  // Emptying all slots keeps a text pointer or link of the previous key or record from being
  // compared with this one.
  state.candidate = {};
  state.candidate.places = default_places;
  state.candidate.key = key;
  state.candidate.key_kind = key < state.key_count ? state.keys[key].kind : 0;
  return state.candidate;
}

int key_match_value(search_block& state, int kind) {
  switch (kind) {
    case match_kind::start:
      state.tested = 0;
      candidate(state, 0);
      return key_matched;
    case match_kind::number: return counted(state, day_or_number_answer(state));
    case match_kind::amount: return counted(state, amount_answer(state));
    case match_kind::text:
      // Each line of the value is taken against all parts of the key, so one line that fits one
      // part is enough for 0.
      return counted(state, over_texts(state, [&](std::string_view value) {
                       return text_value_answer(state, value);
                     }));
    case match_kind::status: return counted(state, status_answer(state, low_status_bits));
    case match_kind::status_bits: return counted(state, status_answer(state, UINT32_MAX));
    case match_kind::record: return counted(state, record_answer(state));
    case match_kind::line_codes: return counted(state, code_answer(state));
    default: return not_tested;
  }
}

bool key_wants_link(const search_block& state) {
  const parsed_key* const key = tested_key(state);
  // The parts are examined rather than the key's own kind, because a list has the kind `list_key`
  // even when it contains number keys.
  return key && std::any_of(key->parts, key->parts + key->count,
                            [](const key_part_value& part) { return part.kind == id_key; });
}

int key_match_link(search_block& state, int db, std::span<const account_value> accounts) {
  static constexpr account_value none{};
  // No accounts are treated as one account without links, so a key without a found record meets
  // empty texts instead of answering 2 untested.
  if (accounts.empty()) accounts = std::span(&none, 1);
  int result = not_tested;
  for (const account_value& account : accounts) {
    const std::array<int64_t, account_links> links = {account.main,      account.levels[0],
                                                      account.levels[1], account.levels[2],
                                                      account.levels[3], account.job};
    result = combine(result, over_parts(state, [&](const key_part_value& part) {
                       return link_part_answer(part, links, [&](const key_part_value& unfound) {
                         int answer = not_tested;
                         for (const std::string& value :
                              account_texts(db, account, unfound.low[0] == centre_mark)) {
                           answer = combine(answer, text_answer(unfound, value));
                         }
                         return answer;
                       });
                     }));
  }
  return counted(state, result);
}

int key_match_field(search_block& state, int db, buf_block* record, int number_field,
                    int text_field) {
  std::vector<int64_t> links;
  const int count = record ? field::fld_count_num(record, number_field) : 0;
  for (int n = 1; n <= count; ++n) {
    // Occurrences without a link are passed over, so a gap in the field is not compared as a blank
    // number.
    if (const int64_t link = field::fld_num(record, number_field, n)) links.push_back(link);
  }
  const int answer = over_parts(state, [&](const key_part_value& part) {
    return link_part_answer(part, links, [&](const key_part_value& unfound) {
      // A null `record` also ends up here, since its count is 0. "*" then matches, and a text key
      // such as "1001" answers -1.
      if (links.empty()) return text_answer(unfound, "");
      int result = not_tested;
      for (const int64_t link : links) {
        result = combine(result, text_answer(unfound, record_text(db, link, text_field)));
      }
      return result;
    });
  });
  return counted(state, answer);
}

}  // namespace search
