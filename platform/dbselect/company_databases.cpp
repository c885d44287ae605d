// Company databases that a task opens beside its own, as a statement over several companies does.
//
// A company database stays open while some task uses it. A task that finds one open already uses
// it too; the last task to give it back closes it, and only if it was opened here, so that a
// database that the station opened for other work is never closed under it.
#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "common/find_pws.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/string/text.h"
#include "record/database_files.h"

namespace dbselect {
namespace {

struct company_use {
  std::set<const PWS*> users;
};

std::mutex companies_lock;
std::map<int, company_use>& companies() {  // by database, those opened here
  static auto* const instance = new std::map<int, company_use>;
  return *instance;
}

std::string normal_path(const std::filesystem::path& path) {
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
  return std::filesystem::weakly_canonical(absolute, ignored).lexically_normal().string();
}

// A relative path lies beside the database the task works in.
std::filesystem::path company_path(std::string_view path) {
  const std::filesystem::path given(path);
  if (given.is_absolute()) return given;
  const int own = current_database();
  if (!is_slot(own) || !gbl().slots[own].is_open()) return given;
  return std::filesystem::path(gbl().slots[own].path).parent_path() / given;
}

int open_slot_of(const std::string& wanted) {
  for (int db = 1; db <= last_ordinary_slot; ++db) {
    if (gbl().slots[db].is_open() && normal_path(gbl().slots[db].path) == wanted) return db;
  }
  return 0;
}

}  // namespace

int open_company_database(std::string_view name, std::string_view path) {
  PWS* const task = find_pws();
  if (!task) return 0;
  const std::filesystem::path full = company_path(path);
  const std::string wanted = normal_path(full);
  const std::scoped_lock guard(companies_lock);
  if (const int db = open_slot_of(wanted)) {
    const auto known = companies().find(db);
    if (known != companies().end()) known->second.users.insert(task);
    return db;
  }
  std::error_code ignored;
  if (path.empty() || !std::filesystem::is_regular_file(full, ignored)) {
    error::msg_show(msg_flags::internal,
                    text::join("The database of company ", name, " (", std::string(path),
                               ") cannot be opened: no such file"));
    return 0;
  }
  // Opening makes a database the task's current one; the task keeps its own.
  const uint16_t own = task->dataset;
  const int db = open_database(full.string());
  task->dataset = own;
  if (db == 0) return 0;
  companies()[db].users.insert(task);
  return db;
}

void close_company_databases() {
  PWS* const task = find_pws();
  if (!task) return;
  const std::scoped_lock guard(companies_lock);
  for (auto each = companies().begin(); each != companies().end();) {
    each->second.users.erase(task);
    if (!each->second.users.empty()) {
      ++each;
      continue;
    }
    if (task->dataset == each->first) task->dataset = 0;
    record::obxclose(each->first);
    each = companies().erase(each);
  }
}

}  // namespace dbselect
