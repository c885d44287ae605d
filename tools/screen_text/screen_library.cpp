#include "tools/screen_text/screen_library.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/string/key_compare.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"
#include "tools/screen_text/screen_fields.h"
#include "tools/screen_text/screen_text.h"

namespace screen_text {
namespace {

namespace definition = record::definition;

constexpr std::string_view file_ending = ".screen";

// A handle on dictionary index 1 or 2; null when the database has none.
unique_buf dictionary_handle(int db, int number) {
  const auto descriptor = record::stored_dictionary_index(db, number);
  return unique_buf(descriptor && descriptor->root != 0 ? indexes::make_handle(*descriptor)
                                                        : nullptr);
}

// The first screen whose key begins with the first `significant` bytes of `wanted`.
dma find_first(int db, int index_number, const index_key& wanted, size_t significant) {
  const unique_buf index = dictionary_handle(db, index_number);
  if (!index) return 0;
  index_key key = wanted;
  const dma found = record::ixbest(db, index.get(), key);
  return found != 0 && std::equal(key.data(), key.data() + significant, wanted.data()) ? found : 0;
}

// A name as the name index holds it: in capitals, without blanks.
std::string key_name(std::string_view name) {
  std::array<uint8_t, definition::name_length> key{};
  text::put_key_text(key.data(), record::dictionary_descriptor(1).segments[0], name);
  const auto* begin = reinterpret_cast<const char*>(key.data());
  return {begin, std::find(begin, begin + key.size(), '\0')};
}

int prompt_count(buf_block* screen) {
  return std::max(field::fld_count(screen, fields::label), field::fld_count(screen, fields::mask));
}

struct parsed_file {
  std::string name;
  int number;
  unique_buf record;
};

int number_of(buf_block* screen) {
  return static_cast<int>(field::fld_num(screen, fields::number, fields::header_width));
}

// The names and numbers of the files come first, with every `screen:` entry let through; then
// each file is read again with its `screen:` entries resolved over the files and the database.
bool parse_all(int db, std::span<const screen_file> files, std::vector<parsed_file>& parsed,
               std::string& fault) {
  std::map<std::string, std::string> by_name;
  std::map<int, std::string> by_number;
  std::map<std::string, int> numbers;  // by key name
  const screen_resolver any_screen = [](std::string_view) { return std::optional(0); };
  for (const screen_file& file : files) {
    const parsed_screen screen = parse(file.text, file.name, any_screen);
    if (!screen.record) {
      fault = screen.fault;
      return false;
    }
    const std::string name = field::fld_text(screen.record.get(), fields::name, 1);
    const int number = number_of(screen.record.get());
    if (text::text_upper(file.name) != text::text_upper(name + std::string(file_ending))) {
      fault = text::join(file.name, ": screen \"", name, "\" belongs in ", name, file_ending);
      return false;
    }
    if (const auto [other, added] = by_name.emplace(key_name(name), file.name); !added) {
      fault = text::join(file.name, ": ", other->second, " has the screen \"", name, "\" too");
      return false;
    }
    if (const auto [other, added] = by_number.emplace(number, file.name); !added) {
      fault = text::join(file.name, ": ", other->second, " has screen number ", number, " too");
      return false;
    }
    numbers.emplace(key_name(name), number);
  }

  // A file's screen takes the place of the database's of the same name.
  const screen_resolver known_screens = [&](std::string_view name) -> std::optional<int> {
    if (const auto found = numbers.find(key_name(name)); found != numbers.end()) {
      return found->second;
    }
    const dma stored = find_screen(db, name);
    const unique_buf screen(stored != 0 ? record::rcred(db, stored) : nullptr);
    return screen ? std::optional(number_of(screen.get())) : std::nullopt;
  };
  for (const screen_file& file : files) {
    parsed_screen screen = parse(file.text, file.name, known_screens);
    if (!screen.record) {
      fault = screen.fault;
      return false;
    }
    parsed.push_back({field::fld_text(screen.record.get(), fields::name, 1),
                      number_of(screen.record.get()), std::move(screen.record)});
  }
  return true;
}

// A screen of the database that another name holds the number of a new screen would be found by
// number in its place.
bool numbers_are_free(int db, const std::vector<parsed_file>& parsed, std::string& fault) {
  for (const parsed_file& screen : parsed) {
    const dma holder = find_screen(db, screen.number);
    if (holder == 0) continue;
    const unique_buf held(record::rcred(db, holder));
    const std::string name = held ? field::fld_text(held.get(), fields::name, 1) : "";
    if (key_name(name) != key_name(screen.name)) {
      fault = text::join("screen \"", screen.name, "\" has number ", screen.number,
                         ", which screen \"", name, "\" has in the database");
      return false;
    }
  }
  return true;
}

}  // namespace

std::vector<stored_screen> list_screens(int db) {
  std::vector<stored_screen> screens;
  const unique_buf index = dictionary_handle(db, 2);
  if (!index) return screens;
  index_key key{};
  definition::by_number_kind.store(key.data(), definition::screen_kind);
  for (dma address = record::ixbest(db, index.get(), key);
       address != 0 && definition::by_number_kind.load(key.data()) == definition::screen_kind;
       address = record::ixstep(db, index.get(), key, 1)) {
    const unique_buf screen(record::rcredf(db, address, dictionary_file));
    if (!screen) continue;
    screens.push_back({address, field::fld_text(screen.get(), fields::name, 1),
                       number_of(screen.get()), prompt_count(screen.get())});
  }
  return screens;
}

dma find_screen(int db, std::string_view name) {
  index_key key{};
  text::put_key_text(key.data(), record::dictionary_descriptor(1).segments[0], name);
  definition::by_name_kind.store(key.data(), definition::screen_kind);
  return find_first(db, 1, key, definition::by_name_kind.end());
}

dma find_screen(int db, int number) {
  index_key key{};
  definition::by_number_kind.store(key.data(), definition::screen_kind);
  definition::by_number_number.store(key.data(), static_cast<uint16_t>(number));
  return find_first(db, 2, key, definition::by_number_number.end());
}

std::optional<screen_file> read_screen_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();  // an empty file sets only the failure bit of `text`
  if (file.bad()) return std::nullopt;
  return screen_file{path.filename().string(), text.str()};
}

bool write_screens(int db, std::span<const screen_file> files, std::string& fault) {
  std::vector<parsed_file> parsed;
  if (!parse_all(db, files, parsed, fault) || !numbers_are_free(db, parsed, fault)) return false;
  if (!record::ensure_dictionary(db)) {  // a new database may not have its indexes yet
    fault = "the dictionary's indexes could not be built";
    return false;
  }
  for (const parsed_file& screen : parsed) {
    const dma existing = find_screen(db, screen.name);
    const unique_buf target(existing != 0 ? record::rcredl(db, existing)
                                          : record::rcalc(db, dictionary_file));
    if (target) record::rccpy(screen.record.get(), target.get());
    if (!target || record::rcwrt(db, target.get()) == 0) {
      fault = text::join("screen \"", screen.name, "\" could not be written");
      return false;
    }
  }
  return true;
}

}  // namespace screen_text
