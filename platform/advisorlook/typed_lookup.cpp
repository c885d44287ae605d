/*
 * Turns what was typed at a prompt into a record number, through index 1 of the file that a
 * lookup_kind names. typed_lookup reads the work space's text and either asks find_exact for one
 * key or lets pick_from_list offer the matching records; listed_lookup goes straight to the list.
 * The kind supplies the columns and the row function that filters and describes a record. An
 * answer of 0 means no record, and typed_lookup also sets goto_prompt and exit_code to tell the
 * prompt whether to stay or go on.
 */
#include "platform/advisorlook/typed_lookup.h"

#include <algorithm>
#include <cstring>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/index_key.h"
#include "common/pick_list.h"
#include "common/task_flags.h"
#include "platform/advisorlook/advisorlook.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/dbselect/lookup_keys.h"
#include "platform/dbselect/pick_list.h"
#include "platform/dbselect/pick_wait.h"
#include "platform/error/messages.h"
#include "platform/index/index.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/compare.h"
#include "platform/string/key_compare.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"

namespace advisorlook {
namespace {

constexpr uint16_t list_key = 42;
constexpr int id_index = 1;

// Index 1 of the file, the caller's to free.
struct index_hold {
  // A file number of 0 opens nothing and leaves the handle null, so callers test the handle before
  // using it.
  index_hold(int db, int file) : handle(file ? indexes::index_open(db, file, id_index) : nullptr) {}
  ~index_hold() { basecore::buf_free(handle); }
  index_hold(const index_hold&) = delete;
  index_hold& operator=(const index_hold&) = delete;
  index_handle handle;
};

// The text as the index keeps it (its first segment's rules: blanks left out, upper case).
dma find_exact(int db, index_handle handle, std::string_view text) {
  const std::span<const key_segment> segments = descriptor_of(handle).key_segments();
  if (segments.empty()) return 0;
  // The key starts as zeros, so the bytes that the text does not fill have a fixed value in the
  // comparison.
  index_key key{};
  text::put_key_text(key.data(), segments[0], text);
  return record::ixexac(db, handle, key);
}

dma pick_from_list(PWS& pws, int db, int file, index_handle handle, const lookup_kind& kind,
                   std::string pattern, uint32_t flags, dma context) {
  pick_list_definition& list = dbselect::pick_list_of(pws);
  clear_pick_list(list);
  list.pick_columns = static_cast<uint16_t>(kind.columns.size());
  for (size_t column = 0; column < kind.columns.size(); ++column) {
    list.pick_titles[column] = kind.columns[column].title;
    list.pick_formats[column] = kind.columns[column].format;
    list.pick_widths[column] = kind.columns[column].width;
  }
  list.pick_flags = pick_standard;
  list.pick_rows = pick_standard_rows;

  std::erase(pattern, ' ');  // the keys leave blanks out
  // The text becomes a prefix search: "ab c" turns into "ABC*", and an empty text into "*", which
  // matches every key. A pattern that already ends in "*" is left as it is.
  if (!pattern.ends_with('*')) pattern += '*';
  record::wild_search search{};
  search.handle = handle;
  text::copy_text(search.pattern, sizeof search.pattern, text::text_upper(pattern));
  keyentry::interrupt_arm();
  bool open = true;
  std::vector<std::string> texts;
  while (const dma match = record::idxwld(db, &search)) {
    // An interrupt ends the search but leaves `open` true, so the list is finished with the rows
    // posted so far.
    if (keyentry::interrupt_requested()) break;
    // Posting a row can find the list closed; this test then saves reading further records.
    if (list.pick_state & pick_closed_early) {
      open = false;
      break;
    }
    const unique_buf found(record::rcredf(db, match, file));
    texts.clear();
    // A record that can't be read or that the row function refuses is passed over, and the search
    // goes on.
    if (!found || !kind.row(db, found.get(), flags, context, texts)) continue;
    for (size_t column = 0; column < texts.size() && column < max_pick_columns; ++column) {
      // The list borrows these pointers from `texts`, which the next match rewrites; they are
      // therefore set to null again once the row is posted.
      list.pick_texts[column] = texts[column].c_str();
    }
    list.pick_value = match;
    dbselect::list_post(list);
    list.pick_texts.fill(nullptr);
  }
  // The last match may have been the one that closed the list, and the test inside the loop does
  // not run after it.
  if (list.pick_state & pick_closed_early) open = false;
  return dbselect::finish_pick_list(list, open);
}

}  // namespace

dma typed_lookup(const lookup_kind& kind, uint32_t flags, dma context, bool listing) {
  PWS* const task = find_pws();
  if (!task) return 0;
  PWS& pws = *task;
  GBL& global = gbl();
  global.lookup_result.store(0);
  if (dbselect::skips_lookup(pws)) return 0;

  // strnlen bounds the read, because a text that fills the whole field has no NUL.
  std::string text(text::text_trim(
      std::string_view(pws.input_text, strnlen(pws.input_text, sizeof pws.input_text))));
  bool listed = text.find_first_of("*?") != text.npos;
  if (!listing) {
    // This return comes before goto_prompt and exit_code are touched, so the prompt's state stays
    // as it was.
    if (listed) return 0;
  } else if (pws.last_key == list_key) {
    // Unless the prompt keeps its text for the list key, the list shows all records instead of
    // those that begin with the text.
    if (!(pws.input_flags & list_key_keeps_text)) text.clear();
    listed = true;
    // The key is used up here, so that it does not open the list a second time.
    pws.last_key = 0;
    pws.exit_code = 1;
  }

  dma result = 0;
  bool hold = false;
  if (text.empty() && !listed) {
    // With empty_accepted an empty text gives 0 and lets the prompt go on; otherwise it counts as
    // a failed look-up and holds the prompt.
    if (!(flags & pick_flag::empty_accepted)) {
      global.lookup_result.set(lookup_failed);
      hold = true;
    }
  } else {
    const int db = dbselect::current_database();
    const int file = record::dadfil(db, kind.file);
    const index_hold index(db, file);
    if (!index.handle) {
      hold = true;
    } else if (listed) {
      result = pick_from_list(pws, db, file, index.handle, kind, text, flags, context);
      // Leaving the list without a pick keeps the user at the prompt.
      hold = result == 0;
    } else {
      result = find_exact(db, index.handle, text);
      if (!result && listing) {
        error::msg_show(not_found_message, text::join(kind.noun, " ", text, " not found"));
        hold = true;
      }
    }
  }
  assign_flag(pws, goto_prompt, hold);
  // An exit code that is already set, such as the list key's, is kept.
  if (!hold && pws.exit_code == 0) pws.exit_code = 1;
  return result;
}

dma listed_lookup(const lookup_kind& kind, uint32_t flags) {
  PWS* const task = find_pws();
  if (!task) return 0;
  gbl().lookup_result.store(0);
  const int db = dbselect::current_database();
  const int file = record::dadfil(db, kind.file);
  const index_hold index(db, file);
  if (!index.handle) return 0;
  return pick_from_list(*task, db, file, index.handle, kind, std::string(), flags, 0);
}

}  // namespace advisorlook
