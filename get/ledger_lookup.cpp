/*
 * Resolves the account text of the current prompt into links to a main account, its levels and a
 * job. `getgl` prepares the text and passes it to `resolve_text`, which splits it, looks up each
 * part, adds the centres of the job and applies the posting rules. The rebuilt text goes back to
 * the input and, unless the flags forbid it, to the screen. The outcome is told in three ways: the
 * returned main account, the value in `out`, and the marks `lookup_failed` and `goto_prompt`,
 * which `getgl` sets last because they depend on everything before.
 */
#include "get/ledger_lookup.h"

#include <algorithm>
#include <array>
#include <string>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "get/account_value.h"
#include "get/frame.h"
#include "get/ledger_parts.h"
#include "get/ledger_records.h"
#include "get/lookup_common.h"
#include "get/task_block.h"
#include "platform/basecore/notices.h"
#include "platform/basecore/trace.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/records.h"

namespace get {
namespace {

constexpr uint16_t getgl_id = 662;
constexpr char level_mark = '.';
constexpr char job_mark = '+';
constexpr size_t printed_size = 2050;
constexpr uint32_t box_flags = 0xC00;

constexpr char used_with_account[] = "Profit center may not be used with this account";
constexpr char centre_required[] = "Profit/cost center required";
constexpr char non_postable[] = "This account is non-postable";
constexpr char used_alone[] = "Profit center may not be used alone";

// The texts of the parts of an account text.
struct account_text {
  std::string main;
  std::array<std::string, account_levels> levels;
  std::string job;
  bool has_job = false;

  // Splits "MAIN.L1.L2+JOB": each level keeps its leading "."; an empty piece ends the levels, and
  // pieces past the fourth level are ignored.
  static account_text split(std::string_view text) {
    // "4000.10.20+J5" gives the main text "4000", the levels ".10" and ".20" and the job "J5". In
    // "4000..20" the second piece is a bare ".", so the levels end there and ".20" is dropped.
    account_text parts;
    if (const size_t plus = text.find(job_mark); plus != text.npos) {
      parts.job = std::string(text.substr(plus + 1));
      parts.has_job = true;
      text = text.substr(0, plus);
    }
    size_t at = text.find(level_mark);
    parts.main = std::string(text.substr(0, at));
    for (size_t level = 0; level < account_levels && at != text.npos; ++level) {
      const size_t next = text.find(level_mark, at + 1);
      const std::string_view piece = text.substr(at, next == text.npos ? text.npos : next - at);
      if (piece.size() <= 1) break;
      parts.levels[level] = std::string(piece);
      at = next;
    }
    return parts;
  }

  // The levels bring their own dots, so an empty one leaves no gap: "4000", an empty level and
  // ".20" make "4000.20". A "+" without a job is not written.
  std::string joined() const {
    std::string text = main;
    for (const std::string& level : levels) text += level;
    if (!job.empty()) text += job_mark + job;
    return text;
  }
};

// For flags that may consist of several bits, where a plain `&` would be true for any one of them.
bool has_all(uint32_t flags, uint32_t set) { return (flags & set) == set; }

// Fills the empty levels with the centres of the job and its masters that the value lacks; when
// any was added, the level texts are those of the printed value.
void add_job_centres(int db, account_value& value, account_text& parts) {
  // With the levels {7, 0, 0, 0} and the job centres 7 and 9, the 7 is skipped and the 9 takes the
  // second place. Centres that find no free place are dropped.
  bool added = false;
  for (const dma centre : job_centres(db, value.job)) {
    if (std::ranges::find(value.levels, centre) != value.levels.end()) continue;
    const auto free = std::ranges::find(value.levels, 0);
    if (free == value.levels.end()) break;
    *free = centre;
    added = true;
  }
  if (!added) return;
  char printed[printed_size];
  // The whole value is printed and split again, so that each level text belongs to the link in the
  // same place.
  dspaccount(&value, printed, sizeof printed);
  const account_text reprinted = account_text::split(printed);
  if (value.main == 0) parts.main.clear();
  parts.levels = reprinted.levels;
}

// Whether the main account's list of allowed centres, when it has one, holds one of the levels.
bool centres_allowed(int db, const account_value& value) {
  // Without a readable main account there is no list to break, so the centres pass.
  const unique_buf main(read_in_file(db, value.main, ledger_file(db).file_number));
  if (!main) return true;
  bool listed = false;
  for (int at = 1, count = field::fld_count_num(main.get(), gl_field::allowed_centres); at <= count;
       ++at) {
    const dma allowed = field::fld_num(main.get(), gl_field::allowed_centres, at);
    // Empty entries do not make a list: an account with nothing but zeros allows every centre.
    // Otherwise one matching level is enough.
    if (allowed == 0) continue;
    listed = true;
    if (std::ranges::find(value.levels, allowed) != value.levels.end()) return true;
  }
  return !listed;
}

// The posting rules; false, after the message, when the value may not be posted to.
bool posting_allowed(const gl_search& search, const account_value& value) {
  // Only the first level is looked at to tell whether the value has a centre.
  const bool has_level = value.levels[0] != 0;
  const uint32_t flags = search.flags;
  // A main account with a centre is settled here, by the list of allowed centres; the two flags
  // tested below concern a main account without one.
  if (value.main && has_level) {
    if (flags & gl_flags::no_posting_rules || centres_allowed(search.db, value)) return true;
    error::msg_show(msg_flags::notice, used_with_account);
    return false;
  }
  if (value.main) {
    if (flags & gl_flags::no_posting_rules) return true;
    const uint32_t main_flags = search.block.main_account_flags;
    if (main_flags & gl_flag::centre_required) {
      error::msg_show(msg_flags::warning, centre_required);
      return false;
    }
    if (main_flags & gl_flag::non_postable) {
      error::msg_show(msg_flags::warning, non_postable);
      return false;
    }
    return true;
  }
  // A centre without a main account needs one of these two flags. A job alone, or nothing at all,
  // passes.
  if (has_level && !(flags & (gl_flags::centre_alone | gl_flags::no_posting_rules))) {
    error::msg_show(msg_flags::notice, used_alone);
    return false;
  }
  return true;
}

// The look-up of a text that is not empty; false when the entry is refused.
bool resolve_text(gl_search& search, std::string text, account_value& value, dma& result) {
  PWS& pws = search.pws;
  const uint32_t flags = search.flags;
  const bool lenient = has_all(flags, gl_flags::never_refused);
  bool refused = false;
  account_text parts = account_text::split(text);

  if (!parts.main.empty()) {
    // A main text that is not found stays in the rebuilt entry, unlike the refused levels and jobs
    // below, whose texts are cleared.
    value.main = resolve_account_part(search, parts.main, false);
    if (!value.main && !lenient) refused = true;
  }
  for (size_t level = 0; level < account_levels; ++level) {
    if (parts.levels[level].empty()) continue;
    value.levels[level] = resolve_account_part(search, parts.levels[level], true);
    if (!value.levels[level] && !lenient) {
      parts.levels[level].clear();
      refused = true;
    }
  }
  if (!parts.job.empty()) {
    value.job = resolve_job_part(search, parts.job);
    // A job that is not found is refused even when `lenient` is set.
    if (!value.job) {
      parts.job.clear();
      refused = true;
    }
  }
  if (value.job && !(flags & gl_flags::closed_job_accepted)) {
    const unique_buf job(record::rcred(search.db, value.job));
    if (job && (job_flags_of(job.get()) & job_flag::closed)) {
      error::msg_show(msg_flags::warning,
                      text::join("Job ", parts.job, " is closed. Select a different job"));
      // A closed job discards the whole entry, main account included, so the text written back is
      // empty.
      value = {};
      parts = {};
      refused = true;
    }
  }
  if (value.job && value.main && !(flags & gl_flags::no_job_centres))
    add_job_centres(search.db, value, parts);

  // From here on the entry is what the parts now hold; with ".99" refused, "4000.99+J5" loses that
  // level. A star left at the end from a pattern is removed.
  text = parts.joined();
  if (!parts.main.empty() && text.ends_with('*')) text.pop_back();
  set_input(pws, text);
  // An empty text is written only after a refusal, where it has to wipe the entry from the screen.
  if (!(flags & gl_flags::no_write_back) && (!text.empty() || refused))
    field::fld_put(field::screen_data, pws.cur_prompt, pws.cur_line, text);

  // An entry refused already gets no second complaint: a main account that was not found would
  // otherwise leave its levels "alone".
  if (refused || !posting_allowed(search, value)) return false;
  if (!(flags & gl_flags::no_box)) {
    if (const std::string box = account_info_box(search.db, value); !box.empty())
      error::msg_box(flags | box_flags, box, 0, 0);
  }
  // Stays 0 for a centre or a job alone, although the entry is accepted; `getgl` decides whether
  // that counts as a failure.
  result = value.main;
  return true;
}

}  // namespace

// On the two early returns `out` is left untouched. On every later way it is written, with zeros
// if the lookup is skipped.
dma getgl(uint32_t flags, account_value* out) {
  PWS* const task = find_pws();
  if (!task) return 0;
  const basecore::trace_scope trace(getgl_id);
  PWS& pws = *task;
  ini_G_get();
  task_block* const block = block_of(pws);
  if (!block) return 0;
  GBL& global = gbl();
  global.lookup_result.store(0);
  account_value value{};
  dma result = 0;

  if (!skips_lookup(pws)) {
    std::string text = text::text_upper(text::text_trim(input_of(pws))).substr(0, pattern_limit);
    if (pws.last_key == list_key && !(flags & gl_flags::direct_only)) {
      // The list key normally drops what was typed and lists everything: "4000" becomes "*". Text
      // that starts with a level or job mark is kept, so ".10" becomes ".10*".
      if (!(pws.input_flags & list_key_keeps_text) && !text.starts_with(level_mark) &&
          !text.starts_with(job_mark))
        text.clear();
      if (!text.ends_with('*')) text += '*';
      pws.last_key = 0;
      pws.exit_code = 1;
    }
    block->search_indexes.fill(nullptr);
    bool refused = false;
    if (text.empty()) {
      if (!(flags & gl_flags::empty_accepted)) global.lookup_result.set(lookup_failed);
    } else {
      gl_search search{pws, *block, dbselect::current_database(), flags};
      refused = !resolve_text(search, text, value, result);
      // Only the returned link is cleared; `value` keeps the parts that were found.
      if (refused) result = 0;
    }
    const uint32_t excusing =
        flags & (gl_flags::empty_accepted | gl_flags::no_posting_rules | gl_flags::centre_alone);
    // A result of 0 is no failure when one of these flags allows it. `centre_alone` by itself does
    // so only if a first level was really found.
    const bool excused =
        excusing != 0 && !(excusing == gl_flags::centre_alone && value.levels[0] == 0);
    if (result == 0 && !has_all(flags, gl_flags::never_refused) && !excused)
      global.lookup_result.set(lookup_failed);
    // A refusal sends the user back to the prompt even where the flags excuse the missing account.
    assign_flag(pws, goto_prompt, global.lookup_result.has(lookup_failed) || refused);
  }
  if (out) *out = value;
  // The pointer is set to null as the buffer is freed, so the next call cannot free it twice.
  if (block->item_buffer) basecore::buf_free(std::exchange(block->item_buffer, nullptr));
  block->centre_lookup = 0;
  if (!has_flag(pws, goto_prompt) && pws.exit_code == 0) pws.exit_code = 1;
  basecore::rt_misc_45(0, 1);
  return result;
}

}  // namespace get
