/*
 * Splits an order's lines into pallets or single units and gives each one a numbered tag.
 * post_pallet_tags drives the work: it collects the figures of each line, has pallet_items cut
 * them into pallets, lets mix_pallets combine the incomplete ones, and numbers the result. Between
 * these steps a pallet is a text of line and unit pairs such as "3,18", with a marker at the end
 * while it is not full. The tag counter is read and stored under one filing lock.
 */
#include "seed_orders/pallet_list.h"

#include <numeric>
#include <optional>
#include <string_view>

#include "common/gbl.h"
#include "common/seed_order_records.h"
#include "platform/_glnzb/variety_line.h"
#include "platform/acctutil/acctutil.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/records.h"
#include "sales/money.h"
#include "seed_orders/filing.h"
#include "seed_orders/link_lists.h"

namespace seed_orders {
namespace {

constexpr size_t most_single_unit_chains = 4;
constexpr int64_t one = 10'000;
constexpr int64_t parcel_pounds = 350 * one;  // below it a parcel chain always ships by parcel
constexpr int64_t parcel_asked_pounds = 400 * one;  // below it the user is asked
constexpr int64_t rest_that_ships_whole = 16;       // a rest of 16 or more of a pallet of 18
constexpr int64_t pallet_shipped_whole = 18;
// A tag: two leading digits, the kind ('1' pallets, '0' single units), a serial of at least one
// digit, the check digit.
constexpr size_t kind_at = 2;
// Two digits, the kind, one serial digit and the check digit; anything shorter is filled up by
// first_tag.
constexpr size_t shortest_tag = 5;
constexpr uint32_t question_flags = 0x100400;
constexpr char partial_mark[] = ",I";
constexpr char mixed_mark[] = ",X";

std::string join_items(const std::vector<std::string>& items, char separator) {
  std::string joined;
  for (const std::string& item : items) {
    if (!joined.empty()) joined += separator;
    joined += item;
  }
  return joined;
}

struct partial_pallet {
  std::string line;
  int64_t rest = 0;
  int64_t size = 0;
};

// "k,r,Ip": the line, its rest and the pallet size.
std::optional<partial_pallet> partial_of(const std::string& item) {
  const std::vector<std::string_view> parts = text::split(item, ',');
  if (parts.size() != 3 || !parts[2].starts_with('I')) return std::nullopt;
  return partial_pallet{std::string(parts[0]), text::text_to_long(parts[1]),
                        text::text_to_long(parts[2].substr(1))};
}

// The parts of a mixed pallet that did not fill, "k,r,k,r,Xp": each with the pallet size.
std::vector<partial_pallet> parts_of_unfilled(const std::string& item) {
  const size_t mark = item.rfind(mixed_mark);
  const int64_t size = text::text_to_long(std::string_view(item).substr(mark + 2));
  const std::vector<std::string_view> parts =
      text::split(std::string_view(item).substr(0, mark), ',');
  std::vector<partial_pallet> pallets;
  for (size_t k = 0; k + 1 < parts.size(); k += 2) {
    pallets.push_back({std::string(parts[k]), text::text_to_long(parts[k + 1]), size});
  }
  return pallets;
}

// The digit is worked out over everything before the last character, which it then replaces. If
// none can be worked out, the last character stays '0'.
void set_check_digit(std::string& tag) {
  tag.back() = '0';
  const int digit = acctutil::check_digit(std::string_view(tag).substr(0, tag.size() - 1));
  if (digit >= 0) tag.back() = static_cast<char>('0' + digit);
}

// An empty name would match every address, which is why read_pallet_chains leaves blank names out.
bool starts_with_nocase(std::string_view text, std::string_view name) {
  return text.size() >= name.size() &&
         text::text_upper(text.substr(0, name.size())) == text::text_upper(name);
}

// Here an empty name matches nothing, so a chain that is not set up has no effect.
bool contains_nocase(std::string_view text, std::string_view name) {
  return !name.empty() && text::text_find_nocase(text, name) != std::string_view::npos;
}

}  // namespace

pallet_chains read_pallet_chains() {
  const auto setting = [](std::string_view key) {
    return std::string(
        text::text_trim(userprefs::user_setting(0, userprefs::installation_scope, key)));
  };
  pallet_chains chains;
  const std::string single_unit = setting("PALLET SINGLE UNIT CHAINS");
  for (const std::string_view name : text::split(single_unit, ';')) {
    const std::string trimmed(text::text_trim(name));
    // Blank entries between semicolons do not use up one of the four places; names after the
    // fourth are ignored.
    if (!trimmed.empty() && chains.single_unit.size() < most_single_unit_chains) {
      chains.single_unit.push_back(trimmed);
    }
  }
  chains.parcel = setting("PALLET PARCEL CHAIN");
  chains.double_mix = setting("PALLET DOUBLE MIX CHAIN");
  return chains;
}

std::vector<std::string> pallet_items(const std::vector<pallet_line>& lines) {
  std::vector<std::string> items;
  for (const pallet_line& each : lines) {
    // A size of zero or less counts as 1, which keeps the division valid and puts each unit on its
    // own.
    const int64_t per_pallet = each.per_pallet > 0 ? each.per_pallet : 1;
    const std::string k = std::to_string(each.line);
    for (int64_t whole = each.units / per_pallet; whole > 0; --whole) {
      items.push_back(text::join(k, ",", per_pallet));
    }
    const int64_t rest = each.units % per_pallet;
    if (rest == 0) continue;
    if (per_pallet == pallet_shipped_whole && rest >= rest_that_ships_whole) {
      items.push_back(text::join(k, ",", rest));
    } else {
      items.push_back(text::join(k, ",", rest, partial_mark, per_pallet));
    }
  }
  return items;
}

// Works in two passes: first partial pallets of equal size are put together, then whatever is
// still not full is combined across sizes. Full pallets come first in the result.
std::vector<std::string> mix_pallets(std::vector<std::string> items, int mix) {
  // Partial pallets of one size onto mixed pallets of `mix` times that size, in list order.
  for (size_t i = 0; i < items.size(); ++i) {
    const std::optional<partial_pallet> first = partial_of(items[i]);
    if (!first) continue;
    const int64_t capacity = mix * first->size;
    int64_t total = first->rest;
    std::string pallet = text::join(first->line, ",", first->rest);
    for (size_t j = i + 1; j < items.size();) {
      const std::optional<partial_pallet> next = partial_of(items[j]);
      // With mix 1, "1,10,I18" and "2,8,I18" reach 18 and become the full pallet "1,10,2,8". With
      // 5 in place of 8 the total is 15, and the result is marked "1,10,2,5,X18" for the second
      // pass.
      if (next && next->size == first->size && total + next->rest <= capacity) {
        pallet += text::join(",", next->line, ",", next->rest);
        total += next->rest;
        // After the erase the next item already stands at j, so j moves on only in the other
        // branch.
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(j));
      } else {
        ++j;
      }
    }
    items[i] = total == capacity ? pallet : text::join(pallet, mixed_mark, first->size);
  }
  // The mixed pallets that did not fill, packed again by the share of a pallet each part takes.
  std::vector<std::string> kept;
  std::vector<partial_pallet> unfilled;
  for (const std::string& item : items) {
    if (item.find(mixed_mark) == std::string::npos) {
      kept.push_back(item);
    } else {
      for (const partial_pallet& part : parts_of_unfilled(item)) unfilled.push_back(part);
    }
  }
  std::string current;
  int64_t share = 0, whole = 1;  // the pallet filled so far: share / whole
  for (const partial_pallet& part : unfilled) {
    const int64_t size = part.size * mix;
    // Adds the part as an exact fraction, so no rounding can overfill a pallet. Half a pallet plus
    // 10 of 40 is (1*40 + 10*2) / (2*40) = 60/80, reduced to 3/4; reducing also keeps the products
    // small.
    int64_t next_share = share * size + part.rest * whole, next_whole = whole * size;
    const int64_t common = std::gcd(next_share, next_whole);
    if (common > 1) next_share /= common, next_whole /= common;
    // A part that does not fit closes the pallet and starts the next with its own share; closed
    // pallets are not filled further. At 3/4, another 20 of 40 would make 5/4, so the new pallet
    // starts at 1/2.
    if (!current.empty() && next_share > next_whole) {
      kept.push_back(current);
      current.clear();
      next_share = part.rest / std::gcd(part.rest, size);
      next_whole = size / std::gcd(part.rest, size);
    }
    if (!current.empty()) current += ',';
    current += text::join(part.line, ",", part.rest);
    share = next_share;
    whole = next_whole;
  }
  if (!current.empty()) kept.push_back(current);
  for (std::string& item : kept) {
    if (const size_t at = item.find(partial_mark); at != std::string::npos) item.resize(at);
    while (!item.empty() && item.back() == ',') item.pop_back();
  }
  return kept;
}

std::string first_tag(std::string base, bool single_units) {
  while (base.size() < shortest_tag) base.insert(base.begin(), '0');
  // Whatever the base has in third place and at its end is overwritten: "12" is filled up to
  // "00012", becomes "00112", and its last digit then gives way to the check digit.
  base[kind_at] = single_units ? '0' : '1';
  set_check_digit(base);
  return base;
}

std::string next_tag(const std::string& tag) {
  // A tag too short to have all its parts is started afresh as a pallet tag. In "12100457" the
  // serial is "0045"; it counts on to "0046", and a new check digit follows "1210046".
  if (tag.size() < shortest_tag) return first_tag(tag, false);
  // Only the serial part counts on: a carry never reaches the kind.
  std::string serial = tag.substr(kind_at + 1, tag.size() - kind_at - 2);
  acctutil::next_number(serial);
  std::string next = tag.substr(0, kind_at + 1) + serial + '0';
  set_check_digit(next);
  return next;
}

void post_pallet_tags(const work_block& pass, int db, buf_block* source, buf_block* target) {
  const uint16_t pt_prompt = prompt_of(pass, pt);
  if (!pt_prompt) return;
  const std::string listed = source_text(pass, source, pt);
  if (listed.empty()) return;
  // A comma shows that the prompt already holds a tag list and not just a number; declining the
  // question keeps that list.
  if (listed.find(',') != std::string::npos &&
      !error::msg_ask(question_flags, "Re-create pallet tag list", 0, 0)) {
    return;
  }
  // The counter is read and moved under the filing lock: no tag is given out twice.
  const filing_lock numbering(db);
  if (!numbering.held()) return;  // the group is given up: nothing of the filing stays
  const std::string station = gbl().station_text.get();
  std::string base = docnumber::next_doc_number(db, seed_order::counter_file,
                                                seed_order::pallet_counter, 0, station);
  // Without a number from the counter, the text in the prompt up to its first comma serves as the
  // start.
  if (base.empty()) base = listed.substr(0, listed.find(','));

  const pallet_chains chains = read_pallet_chains();
  const std::string address = source_text(pass, source, address_line);
  bool single_units = false;
  for (const std::string& name : chains.single_unit) {
    if (starts_with_nocase(address, name)) single_units = true;
  }
  // The lines with an item and a second quantity, and the order's weight.
  struct line_figures {
    int line;
    glnzb::variety_line figures;
  };
  std::vector<line_figures> lines;
  int64_t pounds = 0;
  for (int k = 1; k <= seed_order::max_lines; ++k) {
    const dma item = source_link(pass, source, in, k);
    // A line without item, quantity and description ends the order; one that merely lacks the item
    // or has no second quantity is passed over below.
    if (!item && source_text(pass, source, qo, k).empty() &&
        source_text(pass, source, de, k).empty()) {
      break;
    }
    const int64_t quantity =
        sales::quantity_of(text::text_trim(source_text(pass, source, oq, k)), 0).value_or(0);
    if (!item || quantity == 0) continue;
    const unique_buf item_record(record::rcred(db, item));
    const glnzb::variety_line figures = glnzb::post_variety_line(
        source_text(pass, source, um, k), source_text(pass, source, pa, k), item_record.get(),
        unit_figures_of(db, source_link(pass, source, in, k, 1)), quantity);
    pounds += figures.pounds;
    lines.push_back({k, figures});
  }
  const auto items_of = [&](bool single) {
    std::vector<pallet_line> pallets;
    for (const line_figures& each : lines) {
      const int64_t size = each.figures.unit_size ? each.figures.unit_size : 1;
      // The pallet figure divided by the unit size gives the units per pallet: 2,000 by 50 is 40.
      // A missing unit size counts as 1, and so does a quotient of 0. As single units, 3 units
      // become three items of one.
      const int64_t per_pallet = single ? 1 : each.figures.pallet / size;
      pallets.push_back({each.line, each.figures.units, per_pallet ? per_pallet : 1});
    }
    return pallet_items(pallets);
  };
  std::vector<std::string> items = items_of(single_units);
  if (!single_units && contains_nocase(address, chains.parcel)) {
    const bool bracket = source_text(pass, source, sv).find('[') != std::string::npos;
    // Below 350 pounds the order goes by parcel without asking. From 350 to just under 400 the
    // user is asked, unless SV contains '['; from 400 on it stays on pallets.
    if (pounds < parcel_pounds ||
        (pounds < parcel_asked_pounds && !bracket &&
         error::msg_ask(question_flags, "Ship by parcel carrier", 0, 0))) {
      single_units = true;
      items = items_of(true);
    }
  }
  // Single units are not combined. For a double mix chain a mixed pallet may hold twice the normal
  // size.
  if (!single_units)
    items = mix_pallets(items, contains_nocase(address, chains.double_mix) ? 2 : 1);

  std::string tag = first_tag(base, single_units);
  std::vector<std::string> tagged;
  for (const std::string& item : items) {
    tagged.push_back(text::join(tag, ",", item));
    tag = next_tag(tag);
  }
  const std::string list = join_items(tagged, pallet_item_separator);
  field::fld_put(source_of(source), pt_prompt, 0, list);
  field::fld_put(target, seed_order::pallet_tags, 0, list);
  // With no items no tag was used, so the counter stays where it is.
  if (tagged.empty()) return;
  // The counter holds the next tag, never one given out.
  tag[kind_at] = '1';
  docnumber::store_doc_number(db, seed_order::counter_file, seed_order::pallet_counter, 0, station,
                              tag);
}

}  // namespace seed_orders
