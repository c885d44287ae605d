#include "tools/mkcompany/company.h"
#include "tools/mkcompany/job_demo.h"
#include "tools/mkcompany/processing_demo.h"

#include <functional>

#include "common/gbl.h"
#include "platform/acctutil/acctutil.h"
#include "platform/dbselect/dbselect.h"
#include "platform/os/directory.h"
#include "printers/listing.h"
#include "record/database_files.h"
#include "tools/mkcompany/demo_data.h"
#include "tools/mkcompany/demo_forms.h"
#include "tools/mkcompany/demo_pictures.h"
#include "tools/mkcompany/demo_screens.h"
#include "tools/mkcompany/file_definitions.h"
#include "tools/mkcompany/installation_pictures.h"
#include "tools/mkcompany/palettes.h"
#include "tools/mkcompany/record_editor.h"
#include "tools/mkcompany/screens.h"
#include "tools/mkcompany/seed_demo.h"
#include "tools/mkcompany/seed_quantities_demo.h"
#include "tools/mkcompany/standard_demo.h"

namespace mkcompany {
namespace {

namespace fs = std::filesystem;

bool exists_in_any_case(const fs::path& path) { return fs::exists(os::existing_spelling(path)); }

// The file of intents that an open of the database for writing makes beside it.
fs::path intents_of(const fs::path& database) {
  fs::path intents = database;
  intents += ".intents";
  return intents;
}

// A working copy goes with its intents file. Once the copy is closed no write of it is left
// unfinished, so the file is not needed; and it must not take the place of the intents file of
// the database that the copy replaces, which stations that have that one open still hold.
void remove_working(const fs::path& working) {
  fs::remove(working);
  fs::remove(intents_of(working));
}

// The working name is also what lets a library be written. A new database starts empty, a changed
// one as a copy of `original`.
void make_database(const fs::path& path, const std::function<void(int db)>& fill,
                   const fs::path& original = {}) {
  const fs::path working = path.parent_path() / "unfinished.db";
  remove_working(working);
  if (original.empty()) {
    require(record::create_database(working));
  } else {
    fs::copy_file(original, working);
  }
  const int db = dbselect::open_database(working.string());
  try {
    require(db != 0);
    fill(db);
  } catch (...) {
    if (db != 0) record::obxclose(db);
    remove_working(working);
    throw;
  }
  require(record::obxclose(db));
  fs::rename(working, path);
  fs::remove(intents_of(working));
}

void define_files(int db, const std::vector<file_definition>& files) {
  for (const auto& [name, number, indexes] : files) {
    require(dbselect::define_file(db, name, number, indexes) == number);
  }
}

void fill_library(int db, const std::vector<screen_text::screen_file>& screens) {
  define_files(db, file_definitions());
  write_installation_pictures(db);
  write_screens(db, screens);
  write_library_palettes(db);
}

// Every file of the company: a definition asked for is copied in from the libraries, the
// edition's first while the seed edition is active.
void take_definitions(int db, bool seed) {
  for (const file_definition& file : file_definitions())
    require(record::dadfil(db, file.name) != 0);
  if (!seed) return;
  for (const file_definition& file : edition_file_definitions()) {
    require(record::dadfil(db, file.name) != 0);
  }
}

// The files are found in the directory, and the system library is the one there.
void work_in(const fs::path& directory) {
  station_settings& station = gbl().station;
  station.data_directory = station.share_directory = directory;
  station.second_directory.clear();
}

void write_defaults(int db, const std::string& password) {
  using namespace defaults;
  record_editor record(db, record::rctmp());
  record.text(settings_field, "NET 30", purchase_terms)
      .text(settings_field, "NET 30", sales_terms)
      .text(settings_field, "A", price_code)
      .text(settings_field, "New Company", company_title)
      .text(settings_field, "1", costing_mode)  // first in, first out
      .link(accounts_field, 0, last_account_link);
  if (!password.empty()) {
    const std::string hash = acctutil::hash_password(password);
    require(!hash.empty());
    record.text(settings_field, hash, supervisor_password);
  }
  require(record::create_defaults_record(db, record.buffer()));
}

}  // namespace

void make_company(const company_options& options) {
  const fs::path directory = fs::absolute(options.directory);
  const fs::path company = directory / company_file_name;
  if (exists_in_any_case(company)) throw std::runtime_error(company.string() + " exists already.");
  // The screens are made first: a table that does not fit its screens stops before anything is
  // written.
  std::vector<screen_text::screen_file> screens =
      options.seed ? edition_screens() : built_in_screens();
  if (options.standard_invoicing) make_standard_invoice_screens(screens);
  fs::create_directories(directory);

  work_in(directory);
  if (const fs::path library = directory / system_library_name; !exists_in_any_case(library)) {
    make_database(library, [&](int db) { fill_library(db, screens); });
  }
  // The seed edition's definitions are found in its own library, before the system library's.
  gbl().station.seed_edition = options.seed;
  if (const fs::path edition = directory / edition_library_file;
      options.seed && !exists_in_any_case(edition)) {
    make_database(edition, [](int db) { define_files(db, edition_file_definitions()); });
  }

  make_database(company, [&](int db) {
    take_definitions(db, options.seed);
    if (options.demo) write_demo_pictures(db);  // first: the later rewrites leave free blocks
    write_defaults(db, options.supervisor_password);
    require(unique_buf(record::rcone(db, printer_profiles_record)) != nullptr);  // made empty
    if (options.demo) {
      // printers: two profiles on the built-in PDF printer.
      const unique_buf profiles(record::rconel(db, printer_profiles_record));
      require(profiles != nullptr);
      printers::store_demo_profiles(profiles.get(), gbl().station.user_name);
      require(record::rcwrt(db, profiles.get()) != 0);
      fill_demo_data(db, options.seed, options.standard_invoicing);
      if (!options.seed) fill_processing_demo(db);  // the seed edition's orders differ
      if (!options.seed) fill_job_demo(db);
      if (options.seed) fill_seed_demo(db);
      if (options.seed) fill_seed_quantities_demo(db);
      if (options.seed && options.copy_sources) fill_seed_copy_sources(db);
      if (options.seed && options.site_sources) fill_seed_site_sources(db);
      write_forms(db, read_forms({}));
      write_demo_company_list(db);
      write_demo_screens(db);
      write_demo_palettes(db);
      write_demo_settings(directory, options.seed);
      if (options.standard_invoicing) {
        add_standard_invoicing_settings(directory);
        add_standard_print_options(directory);
      }
      write_pos_station(directory);
      write_demo_style(directory);
    }
  });
  // The demo's second company, which its company list names.
  if (options.demo && !exists_in_any_case(directory / branch_file_name)) {
    make_database(directory / branch_file_name, [&](int db) {
      take_definitions(db, options.seed);
      write_defaults(db, "");
      fill_branch(db);
    });
  }
}

void rewrite_forms(const fs::path& directory, const std::vector<fs::path>& files) {
  const std::vector<form_text::form> forms = read_forms(files);  // all sound before any change
  const fs::path company = os::existing_spelling(fs::absolute(directory) / company_file_name);
  if (!fs::exists(company)) throw std::runtime_error(company.string() + " does not exist.");
  work_in(company.parent_path());
  make_database(
      company, [&](int db) { write_forms(db, forms); }, company);
}

void rewrite_screens(const fs::path& directory, const std::optional<fs::path>& screen_directory,
                     bool standard_invoicing) {
  std::vector<screen_text::screen_file> files =
      screen_directory ? screens_in(*screen_directory) : built_in_screens();
  // The table is applied before the library is opened: a row that does not fit writes nothing.
  const fs::path own_table =
      screen_directory ? *screen_directory / standard_table_name : fs::path();
  if (standard_invoicing && screen_directory && fs::exists(own_table)) {
    const auto table = screen_text::read_screen_file(own_table);
    if (!table) throw std::runtime_error(own_table.string() + " cannot be read.");
    make_standard_invoice_screens(files, table->text, own_table.string());
  } else if (standard_invoicing) {
    make_standard_invoice_screens(files);
  }
  const fs::path library = os::existing_spelling(fs::absolute(directory) / system_library_name);
  if (!fs::exists(library)) throw std::runtime_error(library.string() + " does not exist.");
  work_in(library.parent_path());
  make_database(
      library,
      [&](int db) {
        write_screens(db, files);
        write_missing_radio_pictures(db);
      },
      library);
}

}  // namespace mkcompany
