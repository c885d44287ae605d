/*
 * Gives each test a private directory and task, and on request a database in it, then takes them
 * down again. The base fixture is built first, because the database's path lies in its directory.
 * Helpers reach the data by two ways: through the record and field calls, or straight through the
 * file with streams of their own. Leftover messages are checked during teardown, so a test has to
 * take those it expects with `shown`.
 */
#include "tests/support/fixtures.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/os/directory.h"
#include "record/locks.h"

texts shown() {
  texts lines;
  for (const error::message& each : error::take_transcript()) {
    std::ostringstream line;
    // Flags of 16 with the text "Saved" give "10 Saved".
    line << std::hex << each.flags << ' ' << each.text;
    lines.push_back(line.str());
  }
  return lines;
}

std::string read_whole_file(const std::string& path) {
  std::ostringstream bytes;
  // A missing file and an empty one both come back as an empty string.
  bytes << std::ifstream(path, std::ios::binary).rdbuf();
  return bytes.str();
}

void write_whole_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

size_t count_of(const std::string& text, const std::string& part) {
  size_t count = 0;
  // Advancing by one finds overlaps: "aa" in "aaa" is found at 0 and at 1, which counts 2.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

task_test::task_test() : task(*screen::CreatePWS(nullptr)) {
  int error = 0;
  directory = os::make_private_directory(os::temp_directory(), error);
  gbl().station = {};
  gbl().station.data_directory = directory;
  gbl().station.user_name = "ANN";
  screen::use_pws(&task);
}

task_test::~task_test() {
  screen::PutPWS(&task);
  // Goes through the slots rather than one handle, so that databases a test opened itself are
  // closed before their directory is removed.
  for (int db = 1; db < slot_count; ++db) record::obxclose(db);
  screen::release_pws(&task);
  gbl().dbcur = 0;
  gbl().run_state = run_state_running;
  // Comes after the closing, so that messages left by it count too.
  EXPECT_THAT(shown(), IsEmpty()) << "messages that the test did not expect";
  std::filesystem::remove_all(directory);
}

database_test::database_test() : path(path_of("test.db")) {
  record::create_database(path);
  db = dbselect::open_database(path);
}

void database_test::reopen() {
  record::obxclose(db);
  db = dbselect::open_database(path);
}

std::string database_test::peek_bytes(int64_t position, size_t size) const {
  // The zero fill stays wherever the read runs past the end of the file.
  std::string bytes(size, '\0');
  std::ifstream(path, std::ios::binary).seekg(position).read(bytes.data(), size);
  return bytes;
}

void database_test::poke_bytes(int64_t position, std::string_view bytes) const {
  // Opening for input as well keeps the existing contents; output alone would truncate the file.
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(position).write(bytes.data(), bytes.size());
}

dma database_test::add(int file, const texts& fields) const {
  buf_block* const buffer = record::rcalc(db, file);
  // Fields are numbered from 1, so `fields[0]` goes to field 1.
  for (size_t i = 0; i < fields.size(); ++i) field::fld_put(buffer, i + 1, 0, fields[i]);
  return record::rcwrtd(db, buffer);
}

dma database_test::rewrite(dma address, int field, std::string_view text) const {
  buf_block* const buffer = record::rcredl(db, address);
  field::fld_put(buffer, field, 0, text);
  return record::rcwrtd(db, buffer);
}

std::string database_test::text_of(dma address, int field) const {
  return field::fld_text(unique_buf(record::rcred(db, address)).get(), field, 0);
}

void database_test::create_defaults() const {
  const unique_buf defaults(record::rctmp());
  field::fld_put(defaults.get(), 1, 1, std::string(200, 'd'));
  EXPECT_TRUE(record::create_defaults_record(db, defaults.get()));
}

int database_test::define_names(const texts& indexes) {
  return names = dbselect::define_file(db, "NAME", 5, indexes);
}

index_handle database_test::name_index(int number) const {
  return gbl().file_tables[db].of(file_kind::name).index(number);
}

std::vector<dma> database_test::scan(index_handle index) const {
  std::vector<dma> addresses;
  // The key carries the position from one step to the next; all zeros starts the scan, and an
  // address of 0 ends it.
  index_key key{};
  while (const dma address = record::ixstep(db, index, key, 1)) addresses.push_back(address);
  return addresses;
}

texts database_test::keys_in(index_handle index) const {
  texts keys;
  for (index_key key{}; record::ixstep(db, index, key, 1) != 0;) keys.push_back(text_in(key));
  return keys;
}

index_key key_of(std::string_view text) {
  // The zeros behind the text let `text_in` find its end, so the text must be shorter than the
  // key.
  index_key key{};
  std::ranges::copy(text, key.begin());
  return key;
}

// Stops at the first zero byte; whatever the key holds after that is left out.
std::string text_in(const index_key& key) { return reinterpret_cast<const char*>(key.data()); }
