// The outputs of one key script typed through the two builds of the invoicing module, lined up
// entry by entry so that the two can be compared: a screen's values by prompt code and line (the
// builds number the prompts of their screens differently), its messages by text, in sorted order
// (a thread shows some of them whenever it is done), everything else in the order it came.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace builds {

// One thing a run showed: what it is, and what it said of it.
struct entry {
  std::string key, value;
};

// The codes of a screen's prompts by number, from the prompt lines of `dbtool screen`
// (`prompt "CODE"`, in order from 1).
std::map<int, std::string> prompt_codes(std::string_view screen_text);

// The entries of an `ombrix` run's output. The time of day is shown as "(clock)".
std::vector<entry> screen_entries(std::string_view output, const std::map<int, std::string>& codes);

// The entries of a `dbtool` output under `title`: "NAME = VALUE" lines by their name, others by
// their first word. Fields that hold the time of filing are shown as "(clock)".
std::vector<entry> tool_entries(std::string_view title, std::string_view output);

// Where the builds differ: the key, and what each build showed ("(none)" when it showed nothing).
struct difference {
  std::string what, customer, standard;
  bool operator==(const difference&) const = default;
};
inline constexpr std::string_view nothing_shown = "(none)";

// Every key whose values differ, in the order of the customer build's entries and then the
// standard build's own.
std::vector<difference> differences(const std::vector<entry>& customer,
                                    const std::vector<entry>& standard);

// The differences as a table of three columns, a heading first.
std::string table_of(const std::vector<difference>& rows);

}  // namespace builds
