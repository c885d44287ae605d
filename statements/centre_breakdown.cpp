// Centre breakdowns: a form line with centre groups shows each of its lines once per centre the
// groups name, above the line itself, which becomes their total.
#include <algorithm>
#include <vector>

#include "common/index_key.h"
#include "platform/error/messages.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "statements/engine.h"

namespace statements {
namespace {

constexpr size_t groups_size = 79;
constexpr uint32_t invalid_database_flags = 0x420;

struct centre_key {
  dma address;
  std::string key;
};

// Walks the whole index from an empty key. Under index 1 a leading '.' marks a centre; under
// another index the key alone does not tell, so description_key_is decides.
std::vector<centre_key> centres_of(const statement_block& block, int db) {
  std::vector<centre_key> centres;
  index_key cursor{};
  for (dma address = record::ixstep(db, block.account_index, cursor, 1); address != 0;
       address = record::ixstep(db, block.account_index, cursor, 1)) {
    const std::string key = key_text(cursor.data());
    const bool centre = block.account_index_no == 1 ? key.starts_with('.')
                                                    : description_key_is(db, address, key, true);
    if (centre) centres.push_back({address, key});
  }
  return centres;
}

bool matches(std::string_view item, std::string_view key) {
  std::string_view low, high;
  if (split_range(item, low, high)) {
    low = text::text_trim(low);
    high = text::text_trim(high);
    // The lower bound is cut at its first wildcard, and the upper one is compared over its own
    // length only. A range from A10 to A19 therefore takes A195 as well.
    const std::string_view from = low.substr(0, low.find_first_of("?*"));
    return text::text_compare(key, from) >= 0 && text::text_compare_n(key, high, high.size()) <= 0;
  }
  return text::text_order(item, key) == 0;
}

// The centres that the groups name, in key order, each once.
std::vector<dma> named_centres(const std::vector<centre_key>& centres, std::string_view groups) {
  // Splits the text into names to include and, between '<' and '>', names to leave out.
  // "A*,B1<A3,A4>" includes A* and B1 and leaves out A3 and A4. Exclusions apply to all includes,
  // not just the one before them.
  std::vector<std::string> includes, exclusions;
  std::string item;
  const auto end_item = [&](std::vector<std::string>& into) {
    const std::string_view text = text::text_trim(item);
    if (!text.empty()) into.push_back(text::text_upper(text));
    item.clear();
  };
  for (size_t i = 0; i < groups.size(); ++i) {
    if (groups[i] == ',') {
      end_item(includes);
    } else if (groups[i] == '<') {
      end_item(includes);
      const size_t close = groups.find('>', i + 1);
      const std::string_view inside =
          groups.substr(i + 1, (close == groups.npos ? groups.size() : close) - i - 1);
      for (std::string_view each : text::split(inside, ',')) {
        item = each;
        end_item(exclusions);
      }
      // Without a closing '>' the rest of the text has been read as exclusions.
      if (close == groups.npos) break;
      i = close;
    } else {
      item += groups[i];
    }
  }
  end_item(includes);
  std::vector<centre_key> collected;
  for (const std::string& include : includes) {
    for (const centre_key& each : centres) {
      if (matches(include, each.key)) collected.push_back(each);
    }
  }
  std::erase_if(collected, [&](const centre_key& each) {
    return std::ranges::any_of(exclusions,
                               [&](const std::string& out) { return matches(out, each.key); });
  });
  std::ranges::stable_sort(collected, [](const centre_key& a, const centre_key& b) {
    return text::text_compare(a.key, b.key) < 0;
  });
  std::vector<dma> addresses;
  for (const centre_key& each : collected) {
    // Overlapping includes collect the same centre more than once; the address decides what is a
    // repeat.
    if (std::ranges::find(addresses, each.address) == addresses.end()) {
      addresses.push_back(each.address);
    }
  }
  return addresses;
}

}  // namespace

bool make_centre_breakdowns(statement_block& block) {
  int counted_db = 0;
  std::vector<centre_key> centres;
  // Runs from the last line up, so that lines inserted at i shift only those already dealt with.
  for (uint32_t i = line_count(block); i-- > 0;) {
    // A copy, not a reference: the insertion below moves the table's entries, and this line is the
    // pattern for the new ones.
    const line_entry line = block.line_table[i];
    const std::string groups(text::text_trim(
        text_of(block.form, form_field::centre_groups, line.form_line, groups_size)));
    if (groups.empty()) continue;
    uint16_t company = line.company == 0 ? 1 : line.company;
    if (block.company_list && block.company_count && company > block.company_count) {
      error::msg_box(invalid_database_flags, "Invalid database in STATEX1.DLL", 16, 18);
      company = 1;
    }
    const int db = select_company(block, company);
    if (db == 0) continue;
    // The centres are read again only when the database changes. The starting 0 matches none, as
    // database 0 has been passed over.
    if (db != counted_db) {
      centres = centres_of(block, db);
      counted_db = db;
      block.centre_count = static_cast<uint16_t>(std::min<size_t>(centres.size(), 0xFFFF));
    }
    const std::vector<dma> named = named_centres(centres, groups);
    // Groups that name no centre of this database leave the line as it was.
    if (named.empty()) continue;
    if (!insert_lines(block, i, static_cast<uint32_t>(named.size()))) return false;
    for (size_t n = 0; n < named.size(); ++n) {
      line_entry& each = block.line_table[i + n];
      each = line;
      each.level = static_cast<uint8_t>(line.level + 1);
      each.centre = named[n];
      each.company = block.current_company;
      each.group_line = 0;
    }
    block.line_table[i + named.size()].centre = total_centre;
  }
  return true;
}

}  // namespace statements
