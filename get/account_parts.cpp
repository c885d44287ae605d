// Resolving the parts of an account text: the main account and the centre levels, with the add
// offer, and the job.
#include <cstring>
#include <functional>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "get/add_offer.h"
#include "get/ledger_lookup.h"
#include "get/ledger_parts.h"
#include "get/ledger_records.h"
#include "get/lookup_common.h"
#include "get/task_block.h"
#include "platform/basecore/trace.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "record/indexes.h"
#include "record/records.h"

namespace get {
namespace {

constexpr uint16_t resolve_account_part_id = 663;
constexpr uint16_t find_account_id = 664;
constexpr uint16_t account_found_text_id = 666;

constexpr size_t account_number_limit = 100;
constexpr size_t job_number_limit = 150;
constexpr uint32_t ask_flags = 0x420;
constexpr char add_question[] = "?Account not found - add it now";
constexpr char add_screen[] = "GL";
constexpr char filter_mark = ',';

// `flag_word_2` bits under which a resolver gives back no text.
constexpr uint32_t resolvers_stopped = stop_function_list.mask | end_screen_now.mask;

bool has_wildcards(std::string_view text) { return text.find_first_of("*?") != text.npos; }

// How one kind of part is searched directly.
struct part_search {
  file_kind file;
  bool exact_number_ends;  // on index 1, a match whose number is the pattern ends the search
  bool dot_off_on_index2;  // index 2 is searched without the pattern's leading "."
  std::function<bool(buf_block*)> accepted;
  std::function<dma(const std::string&)> pick_list;
};

// Both indexes in turn; with no match on either, the pattern is widened with "*", then shortened
// one character at a time down to its first character and "*". A match found after shortening is
// shown in the pick list, as is a pattern that matches several.
dma direct_search(gl_search& search, std::string pattern, const part_search& kind) {
  const file_table& file = gbl().file_tables[search.db].of(kind.file);
  bool shortened = false;
  pattern.resize(std::min(pattern.size(), pattern_limit));
  for (;;) {
    for (int number = 1; number <= 2; ++number) {
      const index_handle handle = file.index(number);
      if (!handle) continue;
      search.block.search_indexes[number - 1] = handle;
      std::string_view searched = pattern;
      if (number == 2 && kind.dot_off_on_index2 && searched.starts_with('.'))
        searched.remove_prefix(1);
      record::wild_search wild{};
      wild.handle = handle;
      std::memcpy(wild.pattern, searched.data(),
                  std::min(searched.size(), sizeof wild.pattern - 1));
      int counted = 0;
      dma first = 0;
      while (const dma match = record::idxwld(search.db, &wild)) {
        const unique_buf found(record::rcredf(search.db, match, file.file_number));
        if (!found || !kind.accepted(found.get())) continue;
        if (number == 1 && kind.exact_number_ends &&
            field::fld_text(found.get(), 1, 1) == pattern) {
          first = match;
          counted = 1;
          break;
        }
        if (counted++ == 0) first = match;
        if (counted == 2) break;
      }
      const bool lists_allowed =
          search.pws.exit_code != exit_no_lookup && !(search.flags & gl_flags::direct_only);
      if (counted == 1) {
        if (shortened) return lists_allowed ? kind.pick_list(pattern) : 0;
        gbl().lookup_result.set(lookup_unique);
        return first;
      }
      if (counted == 2) {
        return lists_allowed ? kind.pick_list(pattern) : 0;
      }
      if (search.flags & gl_flags::stop_early) return 0;
    }
    if (pattern.empty() || (pattern.size() > 1 && pattern[1] == '*')) return 0;
    if (!pattern.ends_with('*')) {
      if (has_wildcards(pattern)) return 0;
      pattern += '*';
    } else if (pattern.size() < 3) {
      return 0;
    } else {
      pattern.erase(pattern.size() - 2, 1);
      shortened = true;
    }
  }
}

bool resolvers_hold_back(const PWS& pws) { return pws.flag_word_2.has(resolvers_stopped); }

// The part's text becomes the found account's number; a main part keeps its flags for the posting
// rules. False when the record does not read.
bool account_found_text(gl_search& search, dma found, std::string& part, bool level) {
  const basecore::trace_scope trace(account_found_text_id);
  if (resolvers_hold_back(search.pws)) return false;
  task_block& block = search.block;
  if (block.item_buffer) basecore::buf_free(block.item_buffer);
  block.item_buffer = read_in_file(search.db, found, ledger_file(search.db).file_number);
  if (!block.item_buffer) return false;
  part = field::fld_text(block.item_buffer, gl_field::number, 1).substr(0, account_number_limit);
  if (!level) block.main_account_flags = gl_flags_of(block.item_buffer);
  basecore::buf_free(std::exchange(block.item_buffer, nullptr));
  return true;
}

// Offers to add the account; the record the "GL" screen filed, 0 for none.
dma offer_to_add(gl_search& search) {
  PWS& pws = search.pws;
  if (has_flag(pws, no_add_offer) || has_flag(pws, no_add_screen)) return 0;
  if (!error::msg_ask((search.flags & ~gl_flags::no_box) | ask_flags, add_question, 0, 0)) return 0;
  const bool changed = has_flag(pws, data_changed);
  const dma added = run_add_screen(pws, add_screen);
  assign_flag(pws, data_changed, changed);
  return added;
}

}  // namespace

bool account_accepted(const gl_search& search, uint32_t flags, bool level) {
  if ((flags & gl_flag::dormant) && !has_flag(search.pws, list_all)) return false;
  const bool centre = (flags & gl_flag::centre) != 0;
  if (level) return centre;
  return !centre || (search.flags & gl_flags::centre_alone);
}

bool job_accepted(uint32_t flags, uint16_t job_flags) {
  const bool is_class = (job_flags & job_flag::job_class) != 0;
  if (flags & gl_flags::job_classes_only) return is_class;
  return !is_class || (flags & gl_flags::job_classes_too);
}

dma find_account(gl_search& search, std::string pattern, bool level) {
  const basecore::trace_scope trace(find_account_id);
  return direct_search(
      search, std::move(pattern),
      {file_kind::ledger, true, true,
       [&](buf_block* account) { return account_accepted(search, gl_flags_of(account), level); },
       [&](const std::string& shown) { return account_pick_list(search, shown, level); }});
}

dma find_job(gl_search& search, std::string pattern, std::string_view filter) {
  return direct_search(
      search, std::move(pattern),
      {file_kind::job, false, false,
       [&](buf_block* job) { return job_accepted(search.flags, job_flags_of(job)); },
       [&](const std::string& shown) { return job_pick_list(search, shown, filter); }});
}

dma resolve_account_part(gl_search& search, std::string& part, bool level) {
  const basecore::trace_scope trace(resolve_account_part_id);
  search.block.centre_lookup = level ? 1 : 0;
  const int lists_before = search.lists_opened;
  dma found = 0;
  if (!has_wildcards(part) || (search.flags & gl_flags::direct_only)) {
    found = find_account(search, part, level);
  } else if (search.pws.exit_code != exit_no_lookup) {
    found = account_pick_list(search, part, level);
  }
  if (found) return account_found_text(search, found, part, level) ? found : 0;
  if (search.lists_opened != lists_before || resolvers_hold_back(search.pws)) return 0;
  found = offer_to_add(search);
  // What the screen filed is taken as found, with its number in the text.
  if (found && !account_found_text(search, found, part, level)) found = 0;
  return found;
}

dma resolve_job_part(gl_search& search, std::string& part) {
  const size_t comma = part.find(filter_mark);
  const std::string pattern = part.substr(0, comma);
  const std::string filter = comma == part.npos ? std::string() : part.substr(comma + 1);
  dma found = 0;
  if (!has_wildcards(pattern) || (search.flags & gl_flags::direct_only)) {
    found = find_job(search, pattern, filter);
  } else if (search.pws.exit_code != exit_no_lookup) {
    found = job_pick_list(search, pattern, filter);
  }
  if (!found || resolvers_hold_back(search.pws)) return 0;
  const unique_buf job(read_in_file(search.db, found, job_file(search.db).file_number));
  if (!job) return 0;
  part = field::fld_text(job.get(), job_field::number, 1).substr(0, job_number_limit);
  return found;
}

}  // namespace get
