/*
 * Sets up the look-up library for each task and keeps one set of settings for the whole process.
 * ini_G_get makes the task's block and asks get_settings, which reads the values on the first call
 * with a company open and afterwards hands out copies. forget_settings makes the next such call
 * read them again.
 */
#include "get/frame.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "common/find_pws.h"
#include "get/task_block.h"
#include "platform/basecore/dispatcher.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"

namespace get {
namespace {

// The block lives in a slot of fixed size, so a task_block that outgrows it must stop the build.
static_assert(sizeof(task_block) <= lib_slot::get.size);

const library_entry entry(get_module);

constexpr char version[] = "10.3(A)";
constexpr char tag[] = "GET";
constexpr uint16_t version_answered = 0x1;

std::mutex settings_lock;
bool settings_read = false;  // under `settings_lock`, with `process_settings`
std::atomic<int> reads{0};
settings process_settings;

std::string setting(std::string_view key) {
  return userprefs::user_setting(0, userprefs::installation_scope, key);
}

// Case does not matter: yes and Y both begin with 'Y'. An empty value gives false.
bool begins_with(std::string_view key, char letter) {
  const std::string value = text::text_upper(setting(key));
  return value.starts_with(letter);
}

// Database 0 does not count as a company, and the upper bound keeps the index inside `slots`.
bool company_open() {
  const int db = dbselect::current_database();
  return db > 0 && db < static_cast<int>(slot_count) && gbl().slots[db].is_open();
}

// Call with `settings_lock` held, as it writes `process_settings` field by field.
void read_settings() {
  reads.fetch_add(1);
  settings& kept = process_settings;
  kept.inventory_category_key = setting("INVENTORY CATEGORY KEY").substr(0, category_key_size - 1);
  kept.dir_zero_on_hand = begins_with("DIR ZERO ON HAND", 'N');
  kept.dir_flower = begins_with("DIR FLOWER", 'Y');
  kept.hide_dormant = begins_with("HIDE DORMANT", 'Y');
  kept.zero_lot_dormant = begins_with("ZERO LOT DORMANT", 'Y');
  kept.cve_only = begins_with("CVE ONLY", 'Y');
}

}  // namespace

settings get_settings() {
  // Reading them needs the thread's work space, whose making asks for them: make it first.
  find_pws();
  const std::scoped_lock guard(settings_lock);
  // They belong to the company: until one is open there is nothing to read, and they stay unread.
  if (!settings_read && company_open()) {
    read_settings();
    settings_read = true;
  }
  // The copy is made while the lock is still held, so a caller cannot see half-read settings.
  return process_settings;
}

int settings_reads() { return reads.load(); }

void forget_settings() {
  {
    const std::scoped_lock guard(settings_lock);
    settings_read = false;
    reads = 0;
  }
  // The settings lock has been released by now, so the two locks are not held together. Clearing
  // the mark makes the next category_filter call take its text from the setting again.
  GBL& global = gbl();
  const std::scoped_lock guard(global.category_filter_lock);
  global.category_filter_loaded = false;
}

void ini_G_get() {
  auto* block = static_cast<task_block*>(make_library_block(lib_slot::get));
  if (!block) return;
  error::version_register(version, tag);
  block->show_dormant = get_settings().hide_dormant ? 1 : 0;
}

void version_info() {
  basecore::call_export(tag, "", "");
  GBL& global = gbl();
  std::strncpy(global.variant_code, "NONE", sizeof global.variant_code - 1);
  global.version_answer |= version_answered;
}

void detach_from_parent(void* copy) {
  auto& block = *static_cast<task_block*>(copy);
  // The copy starts with the parent's pointers. Dropping them here leaves the buffers to the
  // parent, whose own block is not touched.
  block.item_buffer = nullptr;
  block.face_list = nullptr;
}

}  // namespace get
