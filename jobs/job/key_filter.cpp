// The search of stored jobs: which jobs match the keys typed into the job screen's key prompts,
// and `setkey`, which stores a key with the marks the filter reads.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/index_key.h"
#include "common/job_records.h"
#include "common/prompt_item.h"
#include "jobs/job/commands.h"
#include "jobs/job/job.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/search_keys.h"

namespace jobs {
namespace {

namespace jr = job_record;
namespace kind = search::match_kind;

// The module code goes along with each request to key_search about the prompts themselves;
// setkey's fallback for an empty key uses lookup_module_code instead.
constexpr int module_code = 37;
constexpr int lookup_module_code = 8;
constexpr size_t key_text_limit = 100;

// Key options of `setkey`.
constexpr uint32_t key_option_mask = 0x1F00480;
// Both bits lie outside key_option_mask, so a prompt's attribute word can't raise them; setkey
// adds them by prompt.
constexpr uint32_t name_key = 0x2000000, status_key = 0x4000000;
// This word goes into options2. The mask also lets a 0x80 through from the attribute word, but
// that one lands in options, so the two must not be mixed.
constexpr uint32_t account_key_word = 0x80;
// Indexed by key_search's answer 1 to 5, with entry 0 as a filler: an answer of 3 gives 0x400000.
constexpr uint32_t column_key_kinds[] = {0, 0x100000, 0x200000, 0x400000, 0x800000, 0x1000000};

// The name prompts and the number field each compares.
struct name_key_prompt {
  uint16_t prompt;
  int field;
};
constexpr name_key_prompt name_prompts[] = {{job_screen::owner, jr::owner_link},
                                            {job_screen::lo, jr::lo_link},
                                            {job_screen::ar, jr::ar_link},
                                            {job_screen::gc, jr::gc_link}};

bool is_name_prompt(uint16_t prompt) {
  return std::ranges::any_of(name_prompts, [&](const name_key_prompt& p) { return p.prompt == prompt; });
}

// The candidate only borrows the characters of `text`, so the string must live until
// key_match_value returns. per_line is put back to 0 because test_key_prompt sets it to 1 for
// whole fields in the same search block.
int match_text(search::search_block& search, const std::string& text) {
  search.candidate.text = text.c_str();
  search.candidate.per_line = 0;
  return search::key_match_value(search, kind::text);
}

// A linked record: by its address for a number key, else by two of its texts.
int match_linked(search::search_block& search, int db, dma link, int first_text, int second_text) {
  // A number key is compared with the link itself, so no record is read, and a link of 0 is
  // compared like any other.
  if (search::key_wants_link(search)) {
    search.candidate.link = static_cast<int64_t>(link);
    return search::key_match_value(search, kind::record);
  }
  // A link of 0, or one that does not read, still goes through the match with an empty text, so
  // the key gets an answer for an empty prompt too.
  const unique_buf linked(link ? record::rcred(db, link) : nullptr);
  const std::string first = linked ? field::fld_text(linked.get(), first_text, 1) : std::string();
  const int answer = match_text(search, first);
  // The second text is tried only when the first did not match and there is a record to take it
  // from; either_answer then joins the two answers.
  if (answer == search::key_matched || !linked) return answer;
  return search::either_answer(answer,
                               match_text(search, field::fld_text(linked.get(), second_text, 1)));
}

// Every occurrence of the job's work-in-process account.
int match_accounts(search::search_block& search, int db, buf_block* job) {
  const int count = field::fld_count_num(job, jr::wip_account);
  int answer = search::no_answer;
  // Empty occurrences are skipped and the first match ends the loop. With links 0, A and B, where
  // only B matches, A's answer is kept, then B returns key_matched at once.
  for (int n = 1; n <= count; ++n) {
    const dma link = field::fld_num(job, jr::wip_account, n);
    if (link == 0) continue;
    const int one = match_linked(search, db, link, 1, 2);
    if (one == search::key_matched) return one;
    // The first real answer is taken as it is, because no_answer only means that nothing was
    // compared yet and must not be joined with it.
    answer = answer == search::no_answer ? one : search::either_answer(answer, one);
  }
  if (answer != search::no_answer) return answer;
  // Reached when the job has no account at all or only zero links: the key is then matched once
  // against an empty text, or against link 0 for a number key.
  return match_linked(search, db, 0, 1, 2);
}

// A prompt whose whole text is a text field of the job (NU, TI, DE, ...): its field, else 0.
int mapped_field(const work_block& block, uint16_t prompt) {
  for (uint32_t n = 0; n < block.map_count; ++n) {
    if (block.map_prompts[n] == prompt) return static_cast<int>(block.map_fields[n]);
  }
  return 0;
}

// The branches go from the most particular prompt to the general one, and the first that knows the
// prompt answers. is_key_prompt accepts the same groups, so a new kind of prompt has to be added
// to both.
int test_key_prompt(work_block& block, int db, buf_block* job, uint16_t prompt) {
  search::search_block& search = block.search_state;
  for (const name_key_prompt& p : name_prompts) {
    // Names are compared by texts 2 and 3 of the linked record, where accounts use 1 and 2.
    if (p.prompt == prompt) return match_linked(search, db, field::fld_num(job, p.field, 1), 2, 3);
  }
  if (prompt == job_screen::status) {
    search.candidate.status = static_cast<uint16_t>(field::fld_num(job, jr::flags.field, jr::flags.width));
    return search::key_match_value(search, kind::status);
  }
  if (prompt == job_screen::wip_account) return match_accounts(search, db, job);
  if (const int text_field = mapped_field(block, prompt)) {
    // Occurrence 0 takes the whole field, not one line of it, and `whole` has to outlive the match
    // because the candidate points into it.
    const std::string whole = field::fld_text(job, text_field, 0);
    search.candidate.text = whole.c_str();
    search.candidate.per_line = 1;
    return search::key_match_value(search, kind::text);
  }
  // A prompt of the search library's own: it rejects what it does not know.
  return search::key_search(search, 3, prompt, module_code) != 0 ? search::key_matched
                                                                 : search::unknown_prompt;
}

bool is_key_prompt(work_block& block, uint16_t prompt) {
  if (prompt == 0) return false;
  if (is_name_prompt(prompt) || prompt == job_screen::status || prompt == job_screen::wip_account ||
      mapped_field(block, prompt) != 0) {
    return true;
  }
  return search::key_search(block.search_state, 3, prompt, module_code) != 0;
}

}  // namespace

bool job_passes(work_block& block, int db, buf_block* job) {
  return search::record_passes(block.search_state, [&](uint16_t prompt) {
    return test_key_prompt(block, db, job, prompt);
  });
}

// The two modes answer in opposite senses. With a mode other than 0, an answer of 0 means the
// current prompt takes a key and 1 that it doesn't; with mode 0, an answer of 1 means the loaded
// job passes. Without a work block both answers mean no.
uint16_t job_key_filter(PWS& task, int mode) {
  work_block* const block = block_of(task);
  if (mode != 0) return block && is_key_prompt(*block, task.cur_prompt) ? 0 : 1;
  if (!block || !block->loaded_record) return 0;
  return job_passes(*block, task.dataset, block->loaded_record) ? 1 : 0;
}

void setkey() {
  const auto [task, block] = context();
  if (!block || job_key_filter(*task, 1) != 0) return;
  search::search_block& search = block->search_state;
  // The old key goes before the new one is known, so it is lost even when key_set refuses below;
  // on a prompt that takes no key it stays, as the return above comes first.
  std::memset(block->search_key, 0, sizeof block->search_key);

  const uint16_t prompt = task->cur_prompt;
  // The key comes from the first source that has one: the temporary record, the text typed on the
  // screen in capitals, then the lookup, which is run for what it leaves in that same temporary
  // field.
  std::string key = field::fld_text(block->temp_record, search::temp_key_field, prompt);
  if (key.empty()) {
    const std::string typed = field::fld_text(0, prompt, task->cur_line);
    // The cast is needed where char is signed: a byte 0xFF would read as -1 there and never equal
    // 0xFF.
    if (!typed.empty() && static_cast<uint8_t>(typed[0]) != 0xFF) key = text::text_upper(typed);
  }
  if (key.empty()) {
    search::key_search(search, 1, prompt, lookup_module_code);
    key = field::fld_text(block->temp_record, search::temp_key_field, prompt);
  }
  key = key.substr(0, key_text_limit);

  // prompt_items is indexed by prompt number, so the count is tested first; a prompt beyond it, or
  // one without an item, starts with no options.
  const prompt_item* const item = prompt <= task->prompt_count ? task->prompt_items[prompt] : nullptr;
  uint32_t options = item ? static_cast<uint32_t>(item->attribute_word & key_option_mask) : 0;
  uint32_t options2 = 0;
  if (is_name_prompt(prompt)) options |= name_key;
  if (prompt == job_screen::status) options |= status_key;
  if (prompt == job_screen::wip_account) options2 |= account_key_word;
  const bool billing_column =
      prompt >= job_screen::first_billing && prompt <= job_screen::last_billing;
  if (billing_column) {
    const int column_kind = search::key_search(search, 1, prompt, module_code);
    // The range test also guards the table of six entries; another answer adds no bit.
    if (column_kind >= 1 && column_kind <= 5) options |= column_key_kinds[column_kind];
  }
  if (!search::key_set(search, key, options, options2)) return;

  std::string work;
  const int db = task->dataset;
  // next_part is 0 for the first call and 1 for the later ones, and the loop ends when key_part
  // has no further part in `work`.
  for (int next_part = 0; search::key_part(search, prompt, next_part, work, options, options2);
       next_part = 1) {
    if (billing_column && search::key_search(search, 2, prompt, module_code) == 0) {
      search.current_kind = 0;
    }
    if (is_name_prompt(prompt)) sales::link_name_part(search, db, work);
  }
}

}  // namespace jobs
