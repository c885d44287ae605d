/*
 * Keeps named rows and the words of their notes in an SQLite database, behind the name_store
 * interface. The constructor opens the file, creates the tables and prepares each statement once;
 * the other calls bind new values to those statements and step them through run. The tables are
 * created unconditionally, so the path must not lead to a database that already has them. A failed
 * step ends in an exception with SQLite's own message.
 */
#include <sqlite3.h>

#include <stdexcept>
#include <vector>

#include "bench/name_store.h"
#include "platform/string/text.h"

namespace {

// Without a journal and without flushing, as the engine works, and with a cache as large as its.
constexpr char schema[] = R"(
  PRAGMA journal_mode = OFF;
  PRAGMA synchronous = OFF;
  PRAGMA cache_size = -65534;
  CREATE TABLE names(id INTEGER PRIMARY KEY, name TEXT, link INTEGER, note TEXT);
  CREATE INDEX by_name ON names(name);
  CREATE INDEX by_link ON names(link);
  CREATE TABLE words(word TEXT, id INTEGER, PRIMARY KEY(word, id)) WITHOUT ROWID;
)";

class sqlite_store final : public name_store {
 public:
  explicit sqlite_store(const std::string& path) {
    require(sqlite3_open(path.c_str(), &db_) == SQLITE_OK);
    require(sqlite3_exec(db_, schema, nullptr, nullptr, nullptr) == SQLITE_OK);
    begin_ = prepare("BEGIN");
    commit_ = prepare("COMMIT");
    add_name_ = prepare("INSERT INTO names(name, link, note) VALUES(?, ?, ?)");
    add_word_ = prepare("INSERT INTO words VALUES(?, ?)");
    set_link_ = prepare("UPDATE names SET link = ? WHERE id = ?");
    look_up_ = prepare("SELECT note, link FROM names WHERE name = ?");
    scan_ = prepare("SELECT note, link FROM names WHERE name >= ? AND name < ? ORDER BY name");
  }
  // Asked with a null statement, SQLite gives the first one still open, so the loop ends when none
  // is left. The connection can only be closed after that, as sqlite3_close refuses while
  // statements remain.
  ~sqlite_store() override {
    while (sqlite3_stmt* statement = sqlite3_next_stmt(db_, nullptr)) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }

  // The row and its words go in as one transaction, which spares a commit for each word.
  int64_t insert(const name_row& row) override {
    run(begin_);
    run(add_name_, row.name, row.link, row.note);
    const int64_t id = sqlite3_last_insert_rowid(db_);
    for (const std::string_view word : text::split(row.note, ' ')) run(add_word_, word, id);
    run(commit_);
    return id;
  }

  void set_link(int64_t id, int64_t link) override { run(set_link_, link, id); }
  size_t look_up(const std::string& name) override { return run(look_up_, name); }
  // The upper bound works because '~' sorts after ASCII letters and digits: the prefix "AB" reads
  // names from "AB" up to, but not including, "AB~".
  size_t scan(const std::string& prefix) override { return run(scan_, prefix, prefix + '~'); }

 private:
  void require(bool done) const {
    if (!done) throw std::runtime_error(sqlite3_errmsg(db_));
  }

  sqlite3_stmt* prepare(const char* sql) const {
    sqlite3_stmt* statement = nullptr;
    require(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK);
    return statement;
  }

  static void bind(sqlite3_stmt* statement, int place, int64_t value) {
    sqlite3_bind_int64(statement, place, value);
  }
  // SQLITE_STATIC means that SQLite keeps the pointer and makes no copy, so the text must live
  // until the statement has been stepped. The arguments of run do.
  static void bind(sqlite3_stmt* statement, int place, std::string_view value) {
    sqlite3_bind_text(statement, place, value.data(), value.size(), SQLITE_STATIC);
  }

  // Returns the number of rows read.
  template <typename... Values>
  size_t run(sqlite3_stmt* statement, const Values&... values) const {
    // Places count from 1 in the order of the arguments, which must follow the question marks in
    // the SQL: set_link passes the link before the id.
    [[maybe_unused]] int place = 0;
    (bind(statement, ++place, values), ...);
    size_t rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      // Only a row with a note and a link other than 0 is counted. Both columns are fetched, so
      // the row itself is read and not just its index entry.
      rows += sqlite3_column_text(statement, 0) && sqlite3_column_int64(statement, 1) != 0;
    }
    // The loop also stops on an error, and the reset reports the error of the last step, so this
    // is where a failed step is caught.
    require(sqlite3_reset(statement) == SQLITE_OK);
    return rows;
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt *begin_, *commit_, *add_name_, *add_word_, *set_link_, *look_up_, *scan_;
};

}  // namespace

std::unique_ptr<name_store> make_sqlite_store(const std::string& path) {
  return std::make_unique<sqlite_store>(path);
}
