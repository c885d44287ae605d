/*
 * Reads the stored printer profiles and turns them into the process's printer list. The show-all
 * build copies each profile into a new list, marks whether its printer is installed here and which
 * one is the default, and then sorts. Sorting works on the list held in `GBL`, so the new list
 * must be in place there first. The smaller methods parse numbers, shorten names and make profile
 * ids.
 */
#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstring>
#include <vector>

#include "common/gbl.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/spooler/spooler.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "printers/printer_list.h"
#include "record/records.h"

namespace printers {
namespace {

using field::fld_store;
using field::fld_text;

// Printer types 2 to 13; 11 shares the bit of 5.
constexpr std::array<uint32_t, 12> type_bits = {0x8000,    0x10000,  0x20000,   0x80000,
                                                0x100000,  0x200000, 0x400000,  0x800000,
                                                0x1000000, 0x80000,  0x2000000, 0x4000000};

// Names that agree in their first 119 characters count as equal and keep their old order.
constexpr size_t sort_name_size = 119;

std::atomic<bool> show_all_notice_shown{false};

}  // namespace

// Reads the leading digits after blanks and tabs, so "12 in" gives 12. Empty text, a leading plus
// sign or a number too large for 64 bits gives 0.
int64_t text_number(buf_block* record, int field, int occurrence) {
  const std::string text = fld_text(record, field, occurrence);
  int64_t value = 0;
  const char* first = text.data();
  while (first < text.data() + text.size() && (*first == ' ' || *first == '\t')) ++first;
  const auto [end, failure] = std::from_chars(first, text.data() + text.size(), value);
  (void)end;
  return failure == std::errc() ? value : 0;
}

uint32_t type_bit(int64_t type) {
  if (type < 2 || type > 13) return attr_default;
  return type_bits[type - 2];
}

// Cuts at the earliest suffix found: "Office (from DESK) in session 2" becomes "Office". The
// result is a view into `name`, so the caller's text must outlive it.
std::string_view cut_session_suffix(std::string_view name, bool selection_form) {
  static constexpr std::array<std::string_view, 4> suffixes = {" (FROM ", " IN SESSION ",
                                                               "/SESSION ", " (REDIRECTED "};
  size_t cut = name.size();
  for (const auto suffix : suffixes) cut = std::min(cut, text::text_find_nocase(name, suffix));
  if (selection_form) cut = std::min(cut, text::text_find_nocase(name, " IN SESSION"));
  return name.substr(0, cut);
}

int32_t new_profile_id(std::string_view user_name, int64_t time) {
  return static_cast<int32_t>(text::text_hash(user_name) + static_cast<uint32_t>(time));
}

// Skips 0, which stands for no profile. With 7 and 8 stored, 7 becomes 9. Without a record the id
// is returned unchecked, even if it is 0.
int32_t unique_profile_id(const buf_block* profiles, int32_t id) {
  if (!profiles) return id;
  auto* record = const_cast<buf_block*>(profiles);
  const auto taken = [&](int32_t candidate) {
    for (int k = 1; !fld_text(record, profile_field::printer, k).empty(); ++k) {
      if (text_number(record, profile_field::id, k) == candidate) return true;
    }
    return false;
  };
  while (id == 0 || taken(id)) ++id;
  return id;
}

int list_count() {
  buf_block* list = gbl().printer_list;
  return list ? field::fld_count(list, list_field::listed_name) : 0;
}

// Entries are renumbered, so an entry number taken before the sort may name another printer after
// it.
void sort_printer_list() {
  GBL& g = gbl();
  buf_block* list = g.printer_list;
  if (!list) return;
  struct entry {
    std::string name;
    int old;
  };
  const int n = list_count();
  std::vector<entry> entries;
  entries.reserve(n);
  for (int k = 1; k <= n; ++k) {
    std::string name = fld_text(list, list_field::listed_name, k);
    if (name.size() > sort_name_size) name.resize(sort_name_size);
    entries.push_back({std::move(name), k});
  }
  // The arguments are exchanged to give descending order, and the stable sort keeps equal names as
  // they were.
  std::stable_sort(entries.begin(), entries.end(), [](const entry& a, const entry& b) {
    return text::text_compare_n(b.name, a.name, sort_name_size + 1) < 0;
  });
  // The list is cleared before it is refilled, so a new list field must be added here or sorting
  // loses it.
  static constexpr std::array<int, 24> carried = {
      list_field::listed_name, list_field::device,      list_field::description,
      list_field::station,     list_field::attributes,  list_field::bin,
      list_field::font,        list_field::font_size,   list_field::length,
      list_field::width,       list_field::top,         list_field::bottom,
      list_field::left,        list_field::right,       list_field::copies,
      list_field::lpi,         list_field::pitch,       list_field::quality,
      list_field::font_width,  list_field::font_weight, list_field::own_settings,
      list_field::present,     list_field::id,          list_field::cached_dc};
  // Refilling reads from a copy, because writing entry 1 in place could destroy a row that is
  // still to be moved. If no copy can be made, the list stays unsorted and the flag is not set.
  const unique_buf copy(record::rctmp());
  if (!copy) return;
  record::rccpy(list, copy.get());
  record::rcclr(list);
  for (int i = 1; i <= n; ++i) {
    for (const int f : carried) {
      fld_store(list, f, i, fld_text(copy.get(), f, entries[i - 1].old));
    }
  }
  g.printer_list_sorted = 1;
}

std::string spooler_default_printer() {
  char name[600];
  uint32_t size = sizeof name;
  return spooler::GetDefaultPrinterA(name, &size) ? std::string(name) : std::string();
}

void build_show_all_list(int db) {
  GBL& g = gbl();
  // The exchange lets just one caller in the process show the notice, even if several arrive
  // together.
  if (!show_all_notice_shown.exchange(true)) {
    error::msg_show(0x44,
                    "You have checked the Show All Printers checkbox.\rYou will see ALL Vexil "
                    "printer definitions for all users\rand workstations. Some of these printers "
                    "don't\rbelong to you, and they will fail if you attempt to\rprint to them.");
  }
  // The spooler's default matters only when no default profile is known.
  const std::string spooler_default = g.default_profile_id == 0 ? spooler_default_printer() : "";
  const unique_buf profiles(record::rcone(db, printer_profiles_record));
  if (!profiles) return;  // an unreadable profile record leaves the list as it is
  buf_block* list = record::rctmp();
  if (!list) return;
  // The old list is freed only once its replacement exists, so a failure above leaves it usable.
  if (g.printer_list) basecore::buf_free(g.printer_list);
  g.printer_list = list;
  const std::vector<std::string> installed = spooler::EnumPrintersA();
  buf_block* p = profiles.get();
  for (int k = 1;; ++k) {
    const std::string printer = fld_text(p, profile_field::printer, k);
    if (printer.empty()) break;
    const bool here = std::any_of(installed.begin(), installed.end(), [&](const std::string& name) {
      return text::text_equal_nocase(name, printer);
    });
    store_profile_entry(p, k, list, k);
    // Must follow `store_profile_entry`, which writes the entry as present.
    fld_store(list, list_field::present, k, here ? "1" : "0");
    fld_store(list, list_field::cached_dc, k, "");
    fld_store(list, list_field::unused, k, "");
    uint32_t bits = static_cast<uint32_t>(text_number(p, profile_field::attributes, k));
    const bool is_default =
        g.default_profile_id != 0
            ? text_number(p, profile_field::id, k) == g.default_profile_id
            : !spooler_default.empty() && text::text_equal_nocase(printer, spooler_default);
    // The stored default bit is not relied on: 0x108 on a printer that is not the default becomes
    // 0x8, and 0x8 on the default becomes 0x108.
    bits = is_default ? bits | attr_default : bits & ~attr_default;
    fld_store(list, list_field::attributes, k, std::to_string(bits));
  }
  sort_printer_list();
}

}  // namespace printers
