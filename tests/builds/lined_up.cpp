/*
 * Turns the text that two runs print into key and value entries, then pairs the entries of both
 * sides by key and reports those whose values differ. Prompt codes must be read first, since the
 * screen entries replace each build's own prompt numbers by them. Whatever may differ between runs
 * for no interesting reason is replaced by a fixed word or dropped while the entries are made, so
 * the comparison itself is plain string equality. Repeated messages and tool lines get a count in
 * their key, because the comparison looks values up by key.
 */
#include "tests/builds/lined_up.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace builds {
namespace {

constexpr std::string_view clock_value = "(clock)";
// Where a record lies: the standard build's demo company holds one invoice more, so that what
// both files write later lies elsewhere in it.
constexpr std::string_view address_value = "(address)";
// The screen's time of day, and the stored record's time of filing (header word -18).
constexpr std::string_view clock_labels[] = {"@T"};
// The station's name, which the screen shows once a paint has asked for it: a run may end before.
constexpr std::string_view left_out_labels[] = {"SID"};
constexpr std::string_view clock_fields[] = {"header -18"};

// A newline at the end adds no empty last line, but a blank line in the middle is kept as an empty
// string.
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool starts(std::string_view text, std::string_view with) { return text.starts_with(with); }

// A number without a code still gives a usable key, such as "prompt 7", instead of failing.
std::string code_of(const std::map<int, std::string>& codes, int number) {
  const auto found = codes.find(number);
  return found == codes.end() ? "prompt " + std::to_string(number) : found->second;
}

// A key made unique by its count: the second message of one text is "TEXT #2".
std::string counted(std::map<std::string, int>& seen, const std::string& key) {
  const int count = ++seen[key];
  return count == 1 ? key : key + " #" + std::to_string(count);
}

// "ZB 1004 at 332418" and "transaction 319742" without the address.
std::string without_address(const std::string& line) {
  // Only the first marker followed by digits is replaced, and text after the digits stays: "ZB
  // 1004 at 332418" becomes "ZB 1004 at (address)", with the 1004 still compared.
  for (std::string_view before : {" at ", "transaction "}) {
    const size_t at = line.find(before);
    if (at == std::string::npos) continue;
    const size_t digits = at + before.size();
    const size_t end = line.find_first_not_of("0123456789", digits);
    if (end == digits) continue;
    return line.substr(0, digits) + std::string(address_value) +
           (end == std::string::npos ? "" : line.substr(end));
  }
  return line;
}

}  // namespace

std::map<int, std::string> prompt_codes(std::string_view screen_text) {
  std::map<int, std::string> codes;
  int number = 0;
  for (const std::string& line : lines_of(screen_text)) {
    if (!starts(line, "prompt \"")) continue;
    // The code starts at 8, the length of the opening word, blank and quote. Without a closing
    // quote the rest of the line is taken.
    const size_t close = line.find('"', 8);
    codes[++number] = line.substr(8, close == std::string::npos ? std::string::npos : close - 8);
  }
  return codes;
}

std::vector<entry> screen_entries(std::string_view output,
                                  const std::map<int, std::string>& codes) {
  std::vector<entry> in_order, values;
  std::multiset<std::pair<std::string, std::string>> messages;  // text, flags
  std::map<std::string, int> seen;
  int step = 0, question = 0;
  for (const std::string& line : lines_of(output)) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "message" || word == "box") {
      std::string flags, rest;
      words >> flags;
      if (word == "box") words >> std::ws >> rest;  // the row and column
      std::getline(words >> std::ws, rest);
      messages.emplace(word + " " + rest, flags);
    } else if (word == "question") {
      std::string rest;
      std::getline(words >> std::ws, rest);
      // Questions are keyed by their place, so one that a single build asks shifts the number of
      // each later one.
      in_order.push_back({"question " + std::to_string(++question), rest});
    } else if (starts(line, "  cursor ")) {
      int number = 0, at = 0;
      std::string cursor;
      words >> number >> at;
      // With code 2 being NM, "cursor 2 1" gives "NM 1", which equals "cursor 3 1" of a build
      // where NM is prompt 3.
      values.push_back({"cursor", code_of(codes, number) + " " + std::to_string(at)});
    } else if (starts(line, "  hidden ")) {
      // The run lists hidden prompts by number up to a bound, and the builds number their
      // screens' prompts differently: the lists cover different prompts, and are left out.
      continue;
    } else if (starts(line, "  ") && line.find(" = ") != std::string::npos &&
               std::isdigit(static_cast<unsigned char>(word.front()))) {
      // The prompt's number is already in word and goes no further: "  2 NM 1 = C100" gives the
      // key "NM 1" and the value "C100".
      std::string label, at;
      words >> label >> at;
      if (std::ranges::find(left_out_labels, label) != std::end(left_out_labels)) continue;
      const std::string value = line.substr(line.find(" = ") + 3);
      const bool clock = std::ranges::find(clock_labels, label) != std::end(clock_labels);
      values.push_back({label + " " + at, clock ? std::string(clock_value) : value});
    } else {
      // Steps too are keyed by place, and a blank line counts as one.
      in_order.push_back({"step " + std::to_string(++step), line});
    }
  }
  // Counting waits until the set has sorted the messages by text and then flags, so the order of
  // arrival cannot change which one gets "#2".
  for (const auto& [text, flags] : messages) in_order.push_back({counted(seen, text), flags});
  in_order.insert(in_order.end(), values.begin(), values.end());
  return in_order;
}

std::vector<entry> tool_entries(std::string_view title, std::string_view output) {
  std::vector<entry> entries;
  std::map<std::string, int> seen;
  for (const std::string& line : lines_of(output)) {
    const size_t equals = line.find(" = ");
    if (equals == std::string::npos) {
      // By its first word (an entry's number, "sum", "transaction"), and its count.
      std::istringstream words(line);
      std::string first;
      words >> first;
      entries.push_back({counted(seen, std::string(title) + " " + first), without_address(line)});
      continue;
    }
    const std::string name = line.substr(0, equals), value = line.substr(equals + 3);
    const bool clock = std::ranges::find(clock_fields, name) != std::end(clock_fields);
    // A link of 0 stays as it is, so a link that one build sets and the other leaves at 0 still
    // shows, while 319742 against 320134 does not.
    const bool link = starts(name, "number ") && value != "0";
    entries.push_back({counted(seen, std::string(title) + " " + name),
                       clock  ? std::string(clock_value)
                       : link ? std::string(address_value)
                              : value});
  }
  return entries;
}

std::vector<difference> differences(const std::vector<entry>& customer,
                                    const std::vector<entry>& standard) {
  std::map<std::string, std::string> theirs;
  // If a key comes twice, the standard build's last value is the one compared.
  for (const entry& each : standard) theirs[each.key] = each.value;
  std::set<std::string> ours;
  std::vector<difference> found;
  for (const entry& each : customer) {
    ours.insert(each.key);
    const auto other = theirs.find(each.key);
    const std::string value = other == theirs.end() ? std::string(nothing_shown) : other->second;
    if (value != each.value) found.push_back({each.key, each.value, value});
  }
  for (const entry& each : standard) {
    if (!ours.contains(each.key)) {
      found.push_back({each.key, std::string(nothing_shown), each.value});
    }
  }
  return found;
}

std::string table_of(const std::vector<difference>& given) {
  const difference heading{"what", "customer build", "standard build"};
  constexpr size_t widest = 60;
  const auto cut = [](const std::string& cell) {
    // A cell of 61 characters or more keeps its first 57 and the dots, 60 in all. Only the table's
    // copies are cut; the caller's differences stay whole.
    return cell.size() <= widest ? cell : cell.substr(0, widest - 3) + "...";
  };
  std::vector<difference> rows;
  for (const difference& row : given) rows.push_back({cut(row.what), cut(row.customer), cut(row.standard)});
  size_t what = heading.what.size(), customer = heading.customer.size();
  for (const difference& row : rows) {
    what = std::max(what, row.what.size());
    customer = std::max(customer, row.customer.size());
  }
  std::string table;
  const auto add = [&](const difference& row) {
    // The widths are the maxima over the heading and the cut rows, so these unsigned subtractions
    // cannot wrap. With "what" the widest cell, "a" is followed by 4 - 1 + 2 = 5 blanks.
    table += row.what + std::string(what - row.what.size() + 2, ' ') + row.customer +
             std::string(customer - row.customer.size() + 2, ' ') + row.standard + "\n";
  };
  add(heading);
  for (const difference& row : rows) add(row);
  return table;
}

}  // namespace builds
