/*
 * Serves document screens with screen checks, control records, payment terms and dates. Terms pass
 * through one word table in both directions: parse_terms fills a block from text, terms_text names
 * its flags again, and terms_due_date counts the due day from the block. Control records are
 * shared between threads through atomics, while the default date belongs to one thread. The due
 * date and the default date both pass check_date before their text is converted.
 */
#include "platform/acctutil/documents.h"
#include "platform/acctutil/acctutil.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>

#include "common/database.h"
#include "common/find_pws.h"
#include "platform/os/clock.h"
#include "platform/string/text.h"

namespace acctutil {
namespace {

// A kind matches only when all of its bits are set, so it may carry several.
struct kind_word {
  std::string_view word;
  uint32_t flags;
};

// The most specific first, so that `terms_text` names a debit card "DC", not "CC".
constexpr std::array<kind_word, 7> kind_words{{
    {"GC", terms_flag::gift_card},
    {"DC", terms_flag::debit_card},
    {"CC", terms_flag::card},
    {"CASH", terms_flag::cash},
    {"CHECK", terms_flag::cash},
    {"CRMEMO", terms_flag::credit_memo},
    {"DBMEMO", terms_flag::debit_memo},
}};

std::array<std::atomic<buf_block*>, slot_count> control_records{};

// The whole text must be a number from 0 up: "", "10X", "-5" and a value too large for 32 bits
// give nothing.
std::optional<int32_t> number_of(std::string_view text) {
  int32_t value = 0;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (fault != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

int screen_is(int which, std::string_view name, int) {
  const std::string wanted = text::text_upper(text::text_trim(name));
  const auto runs = [&](const PWS* task) {
    return text::text_upper(text::text_trim(task->screen_name)) == wanted;
  };
  const PWS* task = find_pws();
  if (!task) return 0;
  // Any other `which` tests the current screen alone. The walk below is bounded by
  // max_caller_depth, so it ends even on a circular chain.
  if (which != any_caller) return runs(task);
  // This screen or one of those that called it, up to the root task.
  for (size_t depth = 0; task && depth < max_caller_depth; ++depth, task = task->pws_parent) {
    if (runs(task)) return 1;
  }
  return 0;
}

std::string now_time_text() {
  const uint16_t minutes = now_time();
  char text[8];
  // 605 minutes give "10:05"; the remainder by 24 keeps the hour to two digits, so the text fits.
  std::snprintf(text, sizeof text, "%02u:%02u", minutes / 60u % 24u, minutes % 60u);
  return text;
}

void set_control_rec(int db, buf_block* record) {
  // An index that is no slot is ignored here and reads back as null. Replacing a record does not
  // free the old one.
  if (is_slot(db)) control_records[db] = record;
}

buf_block* control_rec(int db) { return is_slot(db) ? control_records[db].load() : nullptr; }

bool parse_terms(int mode, std::string_view text, terms_block& block) {
  if (mode == terms_mode::from_flags) {
    // Copied first, because the nested from_text call below clears the block.
    const uint32_t wanted = block.flags;
    std::string made;
    uint32_t named = 0;
    for (const std::string_view part : text::split(text::text_upper(text::text_trim(text)), ',')) {
      const std::string_view trimmed = text::text_trim(part);
      const auto kind = std::ranges::find(kind_words, trimmed, &kind_word::word);
      if (kind != kind_words.end()) {
        if ((wanted & kind->flags) != kind->flags) continue;  // a kind the block lacks
        named |= kind->flags;
      }
      if (trimmed.empty()) continue;
      if (!made.empty()) made += ',';
      made += trimmed;
    }
    // Only flags that no kept word covered are added, so a text with "CHECK" does not gain a
    // "CASH" for the same flag.
    const std::string missing = terms_text(wanted & ~named);
    if (!missing.empty()) made += made.empty() ? missing : "," + missing;
    const bool sound = parse_terms(terms_mode::from_text, made, block);
    // Puts back wanted bits that have no word in the table and were lost in the reparse.
    block.flags |= wanted;
    return sound;
  }
  block = {};
  const std::string upper = text::text_upper(text::text_trim(text));
  // The last byte stays zero from the clearing above, so a long text is cut but still terminated.
  // The parse itself reads the full text.
  const size_t kept = std::min(upper.size(), terms_text_size - 1);
  std::memcpy(block.text, upper.data(), kept);
  bool sound = true;
  std::string_view rest = upper;
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string_view part = text::text_trim(rest.substr(0, comma));
    rest = comma == rest.npos ? std::string_view() : rest.substr(comma + 1);
    const auto kind = std::ranges::find(kind_words, part, &kind_word::word);
    if (kind != kind_words.end()) {
      block.flags |= kind->flags;
    } else if (const size_t percent = part.find('%'); percent != part.npos) {
      // For "2% 10 NET 30" the value is 2 and the rest "10 NET 30", which then splits into 10
      // discount days and 30 net days. A fraction such as "2.5%" is refused.
      const std::optional<int32_t> value = number_of(text::text_trim(part.substr(0, percent)));
      std::string_view days_text = text::text_trim(part.substr(percent + 1));
      // "2% 10 NET 30": the net days may follow the discount's days in the same part.
      if (const size_t net = days_text.find("NET"); net != days_text.npos) {
        const std::optional<int32_t> net_days =
            number_of(text::text_trim(days_text.substr(net + 3)));
        if (!net_days) {
          sound = false;
        } else {
          block.net_days = *net_days;
        }
        days_text = text::text_trim(days_text.substr(0, net));
      }
      const std::optional<int32_t> days = days_text.empty() ? 0 : number_of(days_text);
      // The limit keeps the multiplication by 100 within 32 bits. On failure the discount stays as
      // it was, but net days already read remain and later parts are still parsed.
      if (!value || !days || *value > INT32_MAX / 100) {
        sound = false;
        continue;
      }
      block.discount = *value * 100;
      block.discount_days = *days;
    } else if (part.starts_with("NET")) {
      const std::optional<int32_t> days = number_of(text::text_trim(part.substr(3)));
      if (!days)
        sound = false;
      else
        block.net_days = *days;
    }
  }
  // A part of no known form sets nothing and does not make the result false.
  return sound;
}

std::string terms_text(uint32_t flags) {
  std::string text;
  for (const kind_word& kind : kind_words) {
    if (kind.word == "CHECK" || (flags & kind.flags) != kind.flags) continue;
    if (!text.empty()) text += ',';
    text += kind.word;
    // Clearing the bits keeps a later, broader kind that shares them from being named as well.
    flags &= ~kind.flags;
  }
  return text;
}

std::string terms_due_date(const terms_block& block, std::string_view date) {
  if (!check_date(date)) return {};
  const uint16_t day = text::text_to_date(text::text_trim(date));
  // Terms paid at the sale, or without net days, fall due on the document's own date.
  const bool dayless = (block.flags & terms_flag::paid_at_sale) || block.net_days <= 0;
  const int32_t due = dayless ? day : day + block.net_days;
  // A due day beyond the 16-bit day number falls back to the document's date.
  if (due > UINT16_MAX) return text::date_to_digits8(day);
  return text::date_to_digits8(static_cast<uint16_t>(due));
}

int check_date(std::string_view text) {
  const std::string_view typed = text::text_trim(text);
  const auto digits = [](std::string_view part, size_t low, size_t high) {
    return part.size() >= low && part.size() <= high &&
           std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; });
  };
  bool form = false;
  if (typed.find('/') == typed.npos) {
    form = digits(typed, 8, 8);
  } else {
    const std::vector<std::string_view> parts = text::split(typed, '/');
    form = parts.size() == 3 && digits(parts[0], 1, 2) && digits(parts[1], 1, 2) &&
           (digits(parts[2], 2, 2) || digits(parts[2], 4, 4));
  }
  // The form alone is not enough: text_to_date must also give a day other than 0.
  return form && text::text_to_date(typed) != 0 ? 1 : 0;
}

namespace {
// 0 stands for unset, and default_date then asks for today at each call.
thread_local uint16_t thread_default_date = 0;
}  // namespace

int set_default_date(std::string_view text) {
  // A bad text leaves the earlier default in place.
  if (!check_date(text)) return 0;
  thread_default_date = text::text_to_date(text::text_trim(text));
  return 1;
}

uint16_t default_date() { return thread_default_date ? thread_default_date : today(); }

}  // namespace acctutil
