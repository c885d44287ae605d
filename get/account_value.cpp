/*
 * Turns the text of an account into links to ledger and job records and back, and moves such
 * values between the two layouts in which other records hold them. Copying and silent printing
 * work on numbered places that link_at maps to the members of the value. The rel and subrel
 * functions differ in how they turn a place into a field and an occurrence; read_links and
 * write_links do the rest. dspaccount shows messages and may move links, while print_links is
 * silent. Both can change the value, so callers copy it out after printing.
 */
#include "get/account_value.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/index_key.h"
#include "get/ledger_records.h"
#include "platform/acctutil/acctutil.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"

namespace get {

namespace {

constexpr size_t parsed_limit = 99;
constexpr size_t job_text_limit = 39;
constexpr char ledger_file_name[] = "GL";
constexpr char level_mark = '.';
constexpr char job_mark = '+';

constexpr char invalid_centre[] =
    "A GL account in this record references an invalid profit center.";
constexpr char not_a_centre[] = "GL can't be used as a profit center.";
constexpr char layout_refused[] = "The account links do not fit in the record.";

// The six links by place: 0 the main account, 1 to 4 the levels, 5 the job.
constexpr size_t job_place = account_links - 1;
// Place 1 is levels[0] and place 4 is levels[3], hence the - 1. Callers assign through the
// reference, and must keep the place within 0 to 5.
dma& link_at(account_value& value, size_t place) {
  if (place == 0) return value.main;
  if (place == job_place) return value.job;
  return value.levels[place - 1];
}

// Which places a mode reads and writes.
size_t places_of(int mode) {
  // The result is a count from place 0, so a mode can only drop places from the end: 5 leaves out
  // the job, 2 keeps main and level 1. An unknown mode counts as all six.
  switch (mode) {
    case link_mode::no_job: return account_links - 1;
    case link_mode::main_and_first: return 2;
    default: return account_links;
  }
}

// Text that is too long is cut to leave room for the closing zero byte: a size of 40 holds 39
// characters. With a null `out` or a size of 0 or less nothing is written.
void put_text(std::string_view text, char* out, int size) {
  if (!out || size <= 0) return;
  const size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
}

// The record of index 1 whose key is the part's text, cut to the index's key length; 0 for an
// empty part or none.
dma exact_number(int db, index_handle index, std::string_view part) {
  if (part.empty() || !index) return 0;
  // Starts as zero bytes, so that what follows a short part in the key is defined and an exact
  // comparison can succeed.
  index_key key{};
  const std::string upper = text::text_upper(part);
  const size_t length = std::min<size_t>(upper.size(), descriptor_of(index).key_length);
  std::memcpy(key.data(), upper.data(), length);
  return record::ixexac(db, index, key);
}

std::string number_of(buf_block* record, int field) { return field::fld_text(record, field, 1); }

// Whether a layout of `places` links from `first` on fits below `last`; refused with a message.
bool fits(int first, size_t places, int last) {
  // The sum is made in 64 bits, so a `first` near the largest int cannot overflow and pass. With 6
  // places and a `last` of 100, the highest `first` is 95: 95 + 6 - 1 = 100.
  if (first >= 1 && static_cast<int64_t>(first) + static_cast<int64_t>(places) - 1 <= last)
    return true;
  error::msg_show(msg_flags::internal, layout_refused);
  return false;
}

// The printing of the Get functions: every link that does not read is cleared, each on its own.
void print_links(int db, account_value& value, char* text) {
  if (!text) return;
  const int ledger = ledger_file(db).file_number;
  std::string printed;
  for (size_t place = 0; place < job_place; ++place) {
    dma& link = link_at(value, place);
    const unique_buf account(read_in_file(db, link, ledger));
    if (account) {
      printed += number_of(account.get(), gl_field::number);
    } else {
      link = 0;
    }
  }
  const unique_buf job(value.job ? record::rcred(db, value.job) : nullptr);
  if (job) {
    printed += job_mark + number_of(job.get(), job_field::number);
  } else {
    value.job = 0;
  }
  put_text(printed, text, static_cast<int>(account_text_size));
}

// Reads the links of one layout: place k lies at (field of k, occurrence of k).
template <typename Where>
void read_links(int mode, record_selector record, account_value& out, Where where) {
  // Cleared first because the loop fills just the places of the mode; old links would otherwise
  // stay in the rest.
  out = {};
  const size_t places = places_of(mode);
  for (size_t place = 0; place < places; ++place) {
    const auto [field_number, occurrence] = where(place);
    link_at(out, place) = field::fld_num(record, field_number, occurrence);
  }
}

template <typename Where>
void write_links(int mode, record_selector record, const account_value& value, Where where) {
  // link_at needs a value it may change, so the links come from a copy. The record keeps what it
  // had in places beyond the mode's count.
  account_value copy = value;
  const size_t places = places_of(mode);
  for (size_t place = 0; place < places; ++place) {
    const auto [field_number, occurrence] = where(place);
    field::fld_put_num(record, field_number, occurrence, link_at(copy, place));
  }
}

struct field_place {
  int field;
  int occurrence;
};

}  // namespace

// Takes the job off first, then splits the rest at the points. For 4010.20.5+J1001 the keys are
// J1001 for the job, 4010 for main, .20 and .5 for the levels. The point stays part of a level's
// key, and dspaccount accordingly adds none when it joins the numbers.
dma defaccount(const char* text, account_value* out) {
  account_value value{};
  const int db = dbselect::current_database();
  std::string typed(text ? text : "", text ? strnlen(text, parsed_limit) : 0);
  if (const size_t plus = typed.find(job_mark); plus != typed.npos) {
    const std::string job = typed.substr(plus + 1, job_text_limit);
    typed.resize(plus);
    value.job = exact_number(db, job_file(db).index(1), job);
  }
  const index_handle numbers = ledger_file(db).index(1);
  size_t at = typed.find(level_mark);
  value.main = exact_number(db, numbers, std::string_view(typed).substr(0, at));
  // `at` stands on the point that opens the level. In 4010.20.5 it is 4, then 7, then npos, which
  // ends the loop. Parts after the last level are ignored.
  for (size_t level = 0; level < account_levels && at != typed.npos; ++level) {
    const size_t next = typed.find(level_mark, at + 1);
    const std::string_view part = std::string_view(typed).substr(at, next - at);
    // A lone point is an empty level: 4010..5 leaves level 1 at 0 and looks up .5 for level 2.
    if (part.size() > 1) value.levels[level] = exact_number(db, numbers, part);
    at = next;
  }
  if (out) *out = value;
  return value.main;
}

char* dspaccount(account_value* value, char* out, int size) {
  if (!value) {
    put_text("", out, size);
    return out;
  }
  const int db = dbselect::current_database();
  const int ledger = ledger_file(db).file_number;
  std::string printed;
  if (const unique_buf main(read_in_file(db, value->main, ledger)); main) {
    if (gl_flags_of(main.get()) & gl_flag::centre) {
      // Shifts the levels down by one, from the back because the ranges overlap; the fourth level
      // falls away. Main 7 with levels 8, 9, 0, 0 becomes main 0 with levels 7, 8, 9, 0. The loop
      // below then prints the moved link.
      std::copy_backward(value->levels.begin(), value->levels.end() - 1, value->levels.end());
      value->levels[0] = std::exchange(value->main, 0);
    } else {
      printed = number_of(main.get(), gl_field::number);
    }
  }
  for (size_t level = 0; level < account_levels; ++level) {
    // Levels must be unbroken from the first: a 0, or a link that does not read, clears everything
    // after it too. Levels 5, 0, 6, 0 become 5, 0, 0, 0.
    if (value->levels[level] == 0) {
      std::fill(value->levels.begin() + static_cast<std::ptrdiff_t>(level), value->levels.end(), 0);
      break;
    }
    const unique_buf centre(read_in_file(db, value->levels[level], ledger));
    if (!centre) {
      if (level == 0) error::msg_show(msg_flags::warning, invalid_centre);
      std::fill(value->levels.begin() + static_cast<std::ptrdiff_t>(level), value->levels.end(), 0);
      break;
    }
    // Added before the flag test, so an ordinary account draws the refusal yet stays in the text
    // and in the value.
    printed += number_of(centre.get(), gl_field::number);
    if (!(gl_flags_of(centre.get()) & gl_flag::centre))
      error::msg_show(msg_flags::refusal, not_a_centre);
  }
  const unique_buf job(value->job ? record::rcred(db, value->job) : nullptr);
  if (job) {
    printed += job_mark + number_of(job.get(), job_field::number);
  } else {
    value->job = 0;
  }
  put_text(printed, out, size);
  return out;
}

char* straccount(account_value* value, char* out, int size) { return dspaccount(value, out, size); }

char* trnaccount(record_selector record, int occurrence, account_value* out, char* text, int size,
                 char* amount, int amount_size) {
  constexpr int main_field = 3;
  constexpr int job_field_number = 8;
  account_value value{};
  value.main = field::fld_num(record, main_field, occurrence);
  if (value.main) {
    for (size_t level = 0; level < account_levels; ++level) {
      const dma link = field::fld_num(record, main_field + 1 + static_cast<int>(level), occurrence);
      // The first level that is 0 or lies outside the ledger file ends the reading. It is left at
      // 0, so dspaccount shows no message for it.
      if (link == 0 || !acctutil::dma_in_file(link, ledger_file_name)) break;
      value.levels[level] = link;
    }
  }
  value.job = field::fld_num(record, job_field_number, occurrence);
  // Must come before the copy to `out`, so that the caller gets the normalised links. The
  // transaction record itself is not changed.
  dspaccount(&value, text, size);
  if (out) *out = value;
  if (amount) put_text(field::fld_text(record, 1, occurrence), amount, amount_size);
  return text;
}

char* GetRelGL(int mode, record_selector record, int field_number, int occurrence,
               account_value* out, char* text) {
  account_value value{};
  // After a refusal the value is still all zeros, and that is what the caller gets instead of its
  // former links.
  if (fits(field_number, places_of(mode), field::max_field)) {
    read_links(mode, record, value, [&](size_t place) {
      return field_place{field_number + static_cast<int>(place), occurrence};
    });
  }
  print_links(dbselect::current_database(), value, text);
  if (out) *out = value;
  return text;
}

void PutRelGL(int mode, record_selector record, int field_number, int occurrence,
              const account_value* value) {
  if (!value || !fits(field_number, places_of(mode), field::max_field)) return;
  write_links(mode, record, *value, [&](size_t place) {
    return field_place{field_number + static_cast<int>(place), occurrence};
  });
}

namespace {

// The first occurrence of the n-th value of a subrel field, with the check that the field is one
// and that the value's occurrences fit.
bool subrel_fits(int field_number, int n, size_t places, int& first) {
  // `n` is bounded before the multiplication, which keeps it from overflowing. With six links a
  // value, n = 1 starts at occurrence 1, n = 2 at 7 and n = 3 at 13. A bad `n` or field gives 0,
  // which fits refuses, so these cases end in the same message.
  first = n >= 1 && n <= field::max_occurrence ? static_cast<int>(account_links) * (n - 1) + 1 : 0;
  if (field_number < 1 || field_number > field::max_field) first = 0;
  return fits(first, places, field::max_occurrence);
}

}  // namespace

char* GetSubrelGL(int mode, record_selector record, int field_number, int n, account_value* out,
                  char* text) {
  account_value value{};
  if (int first = 0; subrel_fits(field_number, n, places_of(mode), first)) {
    read_links(mode, record, value, [&](size_t place) {
      return field_place{field_number, first + static_cast<int>(place)};
    });
  }
  print_links(dbselect::current_database(), value, text);
  if (out) *out = value;
  return text;
}

void PutSubrelGL(int mode, record_selector record, int field_number, int n,
                 const account_value* value) {
  int first = 0;
  if (!value || !subrel_fits(field_number, n, places_of(mode), first)) return;
  // A mode with fewer places leaves the rest of this value's six occurrences alone; the next value
  // still starts six further on.
  write_links(mode, record, *value, [&](size_t place) {
    return field_place{field_number, first + static_cast<int>(place)};
  });
}

}  // namespace get
