/*
 * Builds the choice list of a prompt from an INI file beside the company database. The file is
 * read line by line: a section header opens an entry, the key lines below it give its description,
 * owner and access lists, and the next header or the end of the file closes it. Entries open to
 * the user are gathered, sorted in descending order, joined with a separator and stored in the
 * screen record. The user's name and both access lists are upper-cased before they are compared.
 */
#include "get/style_box.h"

#include <algorithm>
#include <vector>

#include "common/find_pws.h"
#include "common/prompt_item.h"
#include "platform/batchwork/batchwork.h"
#include "platform/field/field.h"
#include "platform/seqfile/seqfile.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"

namespace get {
namespace {

constexpr int list_field = 32;  // of the screen record: per prompt its default value, here its list
constexpr uint64_t style_reading = 0x8000;  // of `flag_word_10`
constexpr size_t max_entries = 201;
constexpr size_t entry_limit = 199;
constexpr size_t joined_limit = 3'999;
constexpr size_t description_limit = 199, owner_limit = 99, access_limit = 999;

struct section_keys {
  std::string description, owner, allowed, denied;
};

// The value of a key line: the text after its first "@", trimmed, without one "|" at either end.
// Nothing when the line has no "@".
bool key_value(std::string_view line, size_t limit, std::string& value) {
  const size_t at = line.find('@');
  if (at == line.npos) return false;
  // Blanks are trimmed outside and inside the bars: "@ | Plain form | " gives "Plain form".
  std::string_view rest = text::text_trim(line.substr(at + 1));
  if (rest.starts_with('|')) rest.remove_prefix(1);
  if (rest.ends_with('|')) rest.remove_suffix(1);
  value = std::string(text::text_trim(rest).substr(0, limit));
  return true;
}

// The key is matched on an upper-cased copy while the value comes from the line itself, so a
// description keeps its case. The first value that is not empty wins; a repeated key then changes
// nothing.
void read_key(std::string_view line, section_keys& keys) {
  struct key_spec {
    std::string_view key;
    std::string section_keys::*value;
    size_t limit;
    bool upper;
  };
  static constexpr key_spec specs[] = {
      {"FORM_DESCRIPTION_RW=", &section_keys::description, description_limit, false},
      {"FORM_OWNER_RW=", &section_keys::owner, owner_limit, false},
      {"WHO_CAN_RW=", &section_keys::allowed, access_limit, true},
      {"WHO_CANT_RW=", &section_keys::denied, access_limit, true},
  };
  const std::string start = text::text_upper(text::text_trim(line));
  for (const key_spec& spec : specs) {
    if (!start.starts_with(spec.key)) continue;
    std::string& value = keys.*spec.value;
    if (value.empty() && key_value(line, spec.limit, value) && spec.upper)
      value = text::text_upper(value);
    return;
  }
}

// The slot text of a section that the user may use, or nothing.
std::string entry_of(const std::string& entry, const section_keys& keys, const std::string& user) {
  // An empty allowed list admits everybody. The denied list is checked even for a user who is
  // allowed by name, so a denial wins.
  if (!keys.allowed.empty() && !text::list_has(text::text_prepare_list(keys.allowed), user))
    return {};
  if (!keys.denied.empty() && text::list_has(text::text_prepare_list(keys.denied), user))
    return {};
  std::string description = keys.description;
  // "Plain" owned by "Sales" becomes "Plain [Sales]"; without a description the trimming leaves
  // "[Sales]".
  if (!keys.owner.empty()) {
    description = std::string(text::text_trim(description + " [" + keys.owner + "]"));
    description.resize(std::min(description.size(), entry_limit));
  }
  if (description.empty()) return entry;
  return (entry + "; - " + description).substr(0, entry_limit);
}

// The entry text of a section's first line when the section belongs to `name`, else nothing.
std::optional<std::string> section_entry(std::string_view line, std::string_view name) {
  if (!line.starts_with('[')) return std::nullopt;
  line = line.substr(0, line.find(';'));
  const size_t slash = line.find('/');
  if (slash == line.npos || text::text_upper(line.substr(0, slash)) != name) return std::nullopt;
  std::string_view entry = line.substr(slash + 1);
  entry = entry.substr(0, entry.find(']'));
  return std::string(text::text_trim(entry));
}

// The entries of one pass over the file for `name`.
void collect(int file, std::string_view name, const std::string& user,
             std::vector<std::string>& entries) {
  std::string line;
  std::optional<std::string> entry;
  section_keys keys;
  // Runs at each header and once more after the loop, since the last section has no header behind
  // it. A section for another name leaves `entry` unset and adds nothing.
  const auto finish = [&] {
    if (entry && !entry->empty()) {
      std::string text = entry_of(*entry, keys, user);
      if (!text.empty() && entries.size() < max_entries) entries.push_back(std::move(text));
    }
    entry.reset();
    keys = {};
  };
  while (seqfile::seq_read_line(file, line)) {
    if (line.starts_with('[')) {
      // Must come before `section_entry`, as it resets `entry` and would wipe the new section's.
      finish();
      entry = section_entry(line, name);
      continue;
    }
    if (entry) read_key(std::string_view(line).substr(0, line.find(';')), keys);
  }
  finish();
}

}  // namespace

// The cut is at the first point of the file name: "/data/main.old.db" gives "/data/main.INI".
// Points in directory names do not count, and a name without a point just gets the ending.
std::string style_file_of(std::string_view database_path) {
  const size_t name_start = database_path.find_last_of('/') + 1;  // npos + 1 is 0
  const size_t point = database_path.find('.', name_start);
  return std::string(database_path.substr(0, point)) + ".INI";
}

int32_t FillStyleBox(std::string_view name, uint16_t prompt) {
  PWS* const task = find_pws();
  if (!task) return -1;
  PWS& pws = *task;
  const std::string user = text::text_upper(batchwork::get_system_path(batchwork::path_user_name));
  const std::string path =
      style_file_of(batchwork::get_system_path(batchwork::path_company_database));
  pws.flag_word_10.set(style_reading);
  // Emptied first, so that a file that cannot be opened, or a name with no usable entry, does not
  // leave the former list in place.
  field::fld_put(pws.screen_record, list_field, prompt, "");
  const int file = seqfile::seq_open(path);
  if (file < 0) return -1;
  std::string key(name.substr(0, 99));
  std::vector<std::string> entries;
  collect(file, key, user, entries);
  const std::string trimmed(text::text_trim(key));
  // A name with blanks at its ends gets a second pass in its trimmed form, from the start of the
  // file again. Both passes add to the same entries and share their limit.
  if (trimmed != key) {
    seqfile::seq_rewind(file);
    collect(file, trimmed, user, entries);
  }
  seqfile::seq_close(file);
  if (entries.empty()) return 0;
  std::ranges::stable_sort(entries, std::greater<>());
  std::string joined;
  for (const std::string& each : entries) {
    if (!joined.empty()) joined += style_separator;
    joined += each;
  }
  // The cut may fall right behind a separator, which would then stand for an empty last entry.
  joined.resize(std::min(joined.size(), joined_limit));
  if (!joined.empty() && joined.back() == style_separator) joined.pop_back();
  field::fld_put(pws.screen_record, list_field, prompt, joined);
  if (prompt < pws.prompt_items.size() && pws.prompt_items[prompt]) {
    // A prompt that has either of these two bits keeps its attributes; it gets the list but does
    // not become an automatic list box.
    uint64_t& attributes = pws.prompt_items[prompt]->attribute_word;
    if (!(attributes & (attribute::no_default | attribute::list_box_bit)))
      attributes |= attribute::auto_list_box;
  }
  return 0;
}

void AdjustJob(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}

}  // namespace get
