// Defining files, and copying their definitions from the libraries.
#include <mutex>
#include <vector>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/index/index_definition.h"
#include "platform/string/text.h"
#include "record/database_files.h"
#include "record/dictionary.h"
#include "record/file_format.h"
#include "record/multi_list.h"
#include "record/records.h"

namespace dbselect {
namespace {

namespace definition = record::definition;

// Returns false so that callers can refuse in one statement; where the caller returns an int, this
// becomes 0, the "no file" answer.
bool refuse(std::string_view name, std::string_view reason) {
  error::msg_show(msg_flags::internal, text::join("Can't define file ", name, ": ", reason));
  return false;
}

// A number is free only if it has neither a definition nor records, as leftover records would
// otherwise turn up in the new file. A failed look-up counts as not free.
bool is_free(int db, int file) {
  const record::definition_place place = record::locate_file(db, file);
  return !place.failed && place.address == 0 && record::mlfirst(db, file) == 0;
}

// The wanted number is a preference: if it is taken or not above the dictionary's own, the search
// starts at the lowest number instead. Returns 0 after a message when none is left.
int choose_number(int db, std::string_view name, int wanted) {
  if (name == "DD") return dictionary_file;
  if (wanted > dictionary_file && record::has_chain(wanted) && is_free(db, wanted)) return wanted;
  for (int file = dictionary_file + 1; file <= record::max_file_number; ++file) {
    if (is_free(db, file)) return file;
  }
  return refuse(name, "all file numbers are taken");
}

// Stops at the first index that fails. The new roots are in the buffer `defined` only, so the
// caller has to write that record afterwards.
bool build_indexes(int db, int file, buf_block* defined) {
  const std::string name = field::fld_text(defined, definition::name_field, 1);
  for (int number = 1; number <= indexes::index_count(defined); ++number) {
    if (!indexes::index_define(db, file, defined, number, name)) return false;
  }
  return true;
}

// The definition is written last, with its roots: nobody finds the file before it has its indexes.
bool add_definition(int db, const std::string& name, int file, std::span<const std::string> texts) {
  const unique_buf owner(record::rcalc(db, dictionary_file));
  buf_block* const defined = owner.get();
  bool filled = field::fld_put(defined, definition::name_field, 1, name) &&
                field::fld_put_num(defined, definition::kind_value, 2, definition::file_kind) &&
                field::fld_put_num(defined, definition::number_value, 2, file);
  for (size_t i = 0; filled && i < texts.size(); ++i) {
    // The root is set to 0 because texts copied from a library carry roots that belong to that
    // library's database. Occurrences count from 1, hence `i + 1`.
    filled =
        field::fld_put(defined, definition::indexes_field, i + 1, indexes::with_root(texts[i], 0));
  }
  // The order of the operands matters: a failed index build ends the expression before the record
  // is written, so no definition appears.
  return filled && build_indexes(db, file, defined) && record::rcwrt(db, defined) != 0;
}

// A library, open for the length of a scope. The system library stays open in its own slot.
class open_library {
 public:
  // Needs a calling task, which `file_def_from_lib` checks before it gets here. After a failed
  // open `db()` is 0, and the task's dataset and the global current database are put back in that
  // case too.
  explicit open_library(std::string_view name) {
    const bool is_system = name.empty();
    if (is_system && record::get_hdl_number(system_library_slot) != os::no_handle) {
      db_ = system_library_slot;
      return;
    }
    // Opening the system library makes it current, which the task in hand must not notice.
    const int dataset = find_pws()->dataset;
    const uint16_t dbcur = gbl().dbcur;
    db_ = record::obxopen(is_system ? system_library_name : name);
    select_database(dataset);
    gbl().dbcur = dbcur;
  }
  ~open_library() {
    if (db_ != 0 && db_ != system_library_slot) record::obxclose(db_);
  }
  open_library(const open_library&) = delete;
  open_library& operator=(const open_library&) = delete;

  int db() const { return db_; }

 private:
  int db_ = 0;
};

// The lock is declared before the library, so the library is closed before the next caller gets
// in; this also keeps two callers from mixing up their saved `dbcur`. The record is read into the
// returned buffer while the library is still open. Null if the library or the definition is not
// found.
unique_buf read_from_library(std::string_view name, std::string_view library_name) {
  static spin_lock one_at_a_time;
  const std::scoped_lock guard(one_at_a_time);
  const open_library library(library_name);
  const dma address = library.db() != 0 ? record::locate_file(library.db(), name).address : 0;
  return unique_buf(address != 0 ? record::rcred(library.db(), address) : nullptr);
}

}  // namespace

int define_file(int db, std::string_view given, int wanted_number,
                std::span<const std::string> index_definitions) {
  PWS* const task = find_pws();
  if (!task) return 0;
  const flag_scope callers_request_kept(*task, lock_new_record, false);
  // Names are compared and stored trimmed and in upper case, so " cust " and "CUST" are the same
  // file.
  const std::string name = text::text_upper(text::text_trim(given));
  if (name.empty()) return refuse(name, "it has no name");
  if (index_definitions.size() > max_indexes_per_file) return refuse(name, "too many indexes");

  int file = 0;
  // Looking for the name, choosing a number and writing the definition happen in one
  // `while_defining` call, so that another definer cannot take the name or number in between.
  const bool defined = record::while_defining(db, dictionary_file, [&] {
    if (!record::ensure_dictionary(db)) return false;
    const record::definition_place existing = record::locate_file(db, name);
    file = existing.file_number;
    // For a file already defined, the wanted number and the index definitions given are ignored
    // and its existing number is returned.
    if (existing.failed || existing.address != 0) return !existing.failed;
    file = choose_number(db, name, wanted_number);
    return file != 0 && add_definition(db, name, file, index_definitions);
  });
  return defined && indexes::load_file_tables(db) ? file : 0;
}

bool rebuild_indexes(int db, int file) {
  // The dictionary's two indexes have a builder of their own and do not go through a definition
  // record.
  if (file == dictionary_file) {
    return record::build_dictionary_index(db, 1) && record::build_dictionary_index(db, 2);
  }
  const dma address = record::locate_file(db, file).address;
  if (address == 0) return refuse(std::to_string(file), "it is not in the dictionary");
  // The record's lock comes first, as it does for everyone who writes a definition.
  const unique_buf defined(record::rcredl(db, address));
  return defined && record::while_defining(db, file, [&] {
           // The result is kept aside so that the record is written even after a failed build:
           // indexes rebuilt before the failure may have new roots, which would otherwise be lost.
           // The function still returns false then.
           const bool built = build_indexes(db, file, defined.get());
           return record::rcwrt(db, defined.get()) != 0 && indexes::load_file_tables(db) && built;
         });
}

bool file_def_from_lib(int db, std::string_view name, std::string_view library) {
  const unique_buf original = find_pws() ? read_from_library(name, library) : nullptr;
  if (!original) return false;
  std::vector<std::string> texts;
  for (int number = 1; number <= indexes::index_count(original.get()); ++number) {
    texts.push_back(field::fld_text(original.get(), definition::indexes_field, number));
  }
  // The library's number is passed on as the wanted one, so the file keeps it here if it is free.
  const int number = field::fld_num(original.get(), definition::number_value, sizeof(uint16_t));
  return define_file(db, field::fld_text(original.get(), definition::name_field, 1), number,
                     texts) != 0;
}

}  // namespace dbselect
