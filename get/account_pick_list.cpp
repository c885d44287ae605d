// The pick lists of the account look-up: ledger accounts and centres, and jobs.
#include <cstring>
#include <functional>
#include <span>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "get/ledger_lookup.h"
#include "get/ledger_parts.h"
#include "get/ledger_records.h"
#include "get/lookup_common.h"
#include "get/task_block.h"
#include "platform/basecore/trace.h"
#include "platform/dbselect/pick_list.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "platform/using/using.h"
#include "record/indexes.h"
#include "record/records.h"

namespace get {
namespace {

constexpr uint16_t account_pick_list_id = 665;

constexpr uint32_t pick_mark_column = 34;
constexpr char check_mark[] = "{{v4,b=checkmark,w.16,d.08}}";
constexpr char dormant_mark[] = "[DORMANT] ";
constexpr char balance_picture[] = "###,###,###,###^##";
constexpr size_t account_number_limit = 39;
constexpr size_t description_limit = 59;
constexpr size_t job_number_limit = 29;

// Right 1 of program 3 in menu group 1 shows the balances; `flag_word_3` can hide them.
constexpr int balance_group = 1;
constexpr int balance_program = 3;
constexpr uint32_t balance_right = 0x1;
constexpr task_flag balance_hidden{&PWS::flag_word_3, 0x10000};
constexpr task_flag asking_right{&PWS::flag_word_0, 0x20000000};
constexpr task_flag list_opened{&PWS::flag_word_2, 0x1};

struct list_column {
  const char* title;
  uint32_t format;
  uint16_t width;
};

constexpr list_column account_columns[] = {
    {"Account", pick_text_column, 140},
    {"Description", pick_text_column, 260},
    {"Balance", pick_quantity_column, 140},
};
constexpr size_t columns_without_balance = 2;

constexpr list_column job_columns[] = {
    {"Number", pick_text_column, 140},
    {"Class", pick_mark_column, 40},
    {"Sub", pick_mark_column, 40},
    {"Description", pick_text_column, 500},
};

enum class entry_verdict { post, skip, end_index };
using entry_maker = std::function<entry_verdict(buf_block*, std::vector<std::string>&)>;

struct list_filler {
  gl_search& search;
  pick_list_definition& list;
  file_kind file;
  bool second_index;
  const entry_maker& make_entry;
  int posted = 0;

  // Posts the matches of the pattern; false when the window was closed.
  bool fill(const std::string& pattern) {
    const file_table& table = gbl().file_tables[search.db].of(file);
    for (int number = 1; number <= (second_index ? 2 : 1); ++number) {
      const index_handle handle = table.index(number);
      if (!handle) continue;
      record::wild_search wild{};
      wild.handle = handle;
      std::memcpy(wild.pattern, pattern.data(), std::min(pattern.size(), sizeof wild.pattern - 1));
      while (const dma match = record::idxwld(search.db, &wild)) {
        if (keyentry::interrupt_requested()) break;
        if (list.pick_state & pick_closed_early) return false;
        if (dbselect::list_has(list, match)) continue;
        const unique_buf found(record::rcredf(search.db, match, table.file_number));
        if (!found) continue;
        std::vector<std::string> texts;
        const entry_verdict verdict = make_entry(found.get(), texts);
        if (verdict == entry_verdict::end_index) break;
        if (verdict == entry_verdict::skip) continue;
        for (size_t column = 0; column < texts.size(); ++column)
          list.pick_texts[column] = texts[column].c_str();
        list.pick_value = match;
        dbselect::list_post(list);
        list.pick_texts.fill(nullptr);
        ++posted;
        if (list.pick_state & pick_closed_early) return false;
      }
    }
    return true;
  }
};

// Fills the task's pick list with the matches of the pattern (with "*" at its end), shortening it
// one character at a time while nothing matches, and waits for the choice: the chosen record, 0
// for none.
dma run_pick_list(gl_search& search, std::string pattern, std::span<const list_column> columns,
                  file_kind file, bool second_index, const entry_maker& make_entry) {
  PWS& pws = search.pws;
  pick_list_definition& list = dbselect::pick_list_of(pws);
  clear_pick_list(list);
  list.pick_columns = static_cast<uint16_t>(columns.size());
  for (size_t column = 0; column < columns.size(); ++column) {
    list.pick_titles[column] = columns[column].title;
    list.pick_formats[column] = columns[column].format;
    list.pick_widths[column] = columns[column].width;
  }
  list.pick_flags = pick_standard;
  list.pick_rows = pick_standard_rows;
  gbl().lookup_result.set(lookup_list_open);
  set_flag(pws, list_opened);
  ++search.lists_opened;
  if (!pattern.ends_with('*')) pattern += '*';
  keyentry::interrupt_arm();

  list_filler filler{search, list, file, second_index, make_entry};
  bool open = true;
  for (;;) {
    open = filler.fill(pattern);
    if (!open || filler.posted != 0 || pattern.size() < 3 || pattern[0] == '*' || pattern[1] == '*')
      break;
    pattern.erase(pattern.size() - 2, 1);
  }
  return finish_pick_list(list, open);
}

bool balance_shown(PWS& pws) {
  if (has_flag(pws, balance_hidden)) return false;
  const flag_scope asking(pws, asking_right);
  return userprefs::user_right(balance_group, balance_program, balance_right);
}

// A balance in hundredths as the list shows it; a negative one between "<" and ">".
std::string balance_text(int64_t balance) {
  std::string shown;
  const uint64_t size = balance < 0 ? 0 - static_cast<uint64_t>(balance) : balance;
  pictures::picture_format(balance_picture, std::to_string(size), shown);
  shown = std::string(text::text_trim(shown));
  return balance < 0 ? "<" + shown + ">" : shown;
}

// The words of a job and of its masters, with their labels, that a "," filter looks through.
std::string filter_text(int db, dma job) {
  std::string words;
  for (const dma each : job_chain(db, job)) {
    const unique_buf record(record::rcred(db, each));
    if (!record) break;
    for (int text_field = 1; text_field <= 3; ++text_field)
      words += field::fld_text(record.get(), text_field, 1) + ' ';
    const dma label_link = field::fld_num(record.get(), job_field::label_link, 1);
    if (const unique_buf label(label_link ? record::rcred(db, label_link) : nullptr); label) {
      words += field::fld_text(label.get(), 1, 1) + ' ';
      words += field::fld_text(label.get(), 2, 1) + ' ';
    }
  }
  return text::text_upper(words);
}

std::vector<std::string> filter_words(std::string_view filter) {
  std::vector<std::string> words;
  for (const std::string_view word : text::split(filter, ',')) {
    const std::string_view trimmed = text::text_trim(word);
    if (!trimmed.empty()) words.push_back(text::text_upper(trimmed));
  }
  return words;
}

}  // namespace

dma account_pick_list(gl_search& search, std::string pattern, bool level) {
  const basecore::trace_scope trace(account_pick_list_id);
  const bool with_balance = balance_shown(search.pws);
  const bool all = has_flag(search.pws, list_all);
  const uint32_t flags = search.flags;
  const bool centres_only =
      level || ((flags & gl_flags::centre_alone) && (flags & gl_flags::centres_only_list));
  const entry_maker entry = [&](buf_block* account, std::vector<std::string>& texts) {
    const uint32_t bits = gl_flags_of(account);
    const bool dormant = (bits & gl_flag::dormant) != 0;
    if (dormant && !all) return entry_verdict::skip;
    const bool centre = (bits & gl_flag::centre) != 0;
    if (centres_only && !centre) return entry_verdict::end_index;
    if (!centres_only && centre && !(flags & gl_flags::centre_alone)) return entry_verdict::skip;
    texts.push_back(field::fld_text(account, gl_field::number, 1).substr(0, account_number_limit));
    texts.push_back(
        (dormant ? dormant_mark : "") +
        field::fld_text(account, gl_field::description, 1).substr(0, description_limit));
    if (with_balance)
      texts.push_back(
          balance_text(field::fld_num(account, gl_field::balance, gl_field::balance_width)));
    return entry_verdict::post;
  };
  const std::span<const list_column> columns(
      account_columns, with_balance ? std::size(account_columns) : columns_without_balance);
  return run_pick_list(search, std::move(pattern), columns, file_kind::ledger, true, entry);
}

dma job_pick_list(gl_search& search, std::string pattern, std::string_view filter) {
  const std::vector<std::string> words = filter_words(filter);
  const int db = search.db;
  const entry_maker entry = [&](buf_block* job, std::vector<std::string>& texts) {
    if (!job_accepted(search.flags, job_flags_of(job))) return entry_verdict::skip;
    const dma address = ml_dma_of(job);
    if (!words.empty()) {
      const std::string searched = filter_text(db, address);
      const bool any = std::ranges::any_of(
          words, [&](const std::string& word) { return searched.find(word) != searched.npos; });
      if (!any) return entry_verdict::skip;
    }
    const bool is_class = (job_flags_of(job) & job_flag::job_class) != 0;
    const bool has_master = field::fld_num(job, job_field::master_link, 1) != 0;
    texts.push_back(field::fld_text(job, job_field::number, 1).substr(0, job_number_limit));
    texts.push_back(is_class ? check_mark : "");
    texts.push_back(has_master ? check_mark : "");
    std::string description = job_description(job);
    for (const std::string& label : master_labels(db, address)) {
      if (label.empty()) continue;
      description += description.empty() ? label : ", " + label;
    }
    texts.push_back(description);
    return entry_verdict::post;
  };
  if (!pattern.ends_with('*')) pattern += '*';
  const bool second_index = pattern.size() >= 2;
  return run_pick_list(search, std::move(pattern), job_columns, file_kind::job, second_index,
                       entry);
}

}  // namespace get
