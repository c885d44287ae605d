#include "get/category_filter.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "common/gbl.h"
#include "get/task_block.h"
#include "platform/string/text.h"

namespace get {
namespace {

// Under the lock; the first use takes the setting.
void load(GBL& global, const std::string& initial) {
  if (global.category_filter_loaded) return;
  const size_t size = std::min(initial.size(), sizeof global.category_filter - 1);
  std::memcpy(global.category_filter, initial.data(), size);
  global.category_filter[size] = '\0';
  global.category_filter_loaded = true;
}

}  // namespace

std::string category_filter() {
  GBL& global = gbl();
  // The settings are read before the lock is taken: their reading takes locks of its own.
  const std::string initial = get_settings().inventory_category_key;
  const std::scoped_lock guard(global.category_filter_lock);
  load(global, initial);
  return global.category_filter;
}

void set_category_filter(std::string_view text) {
  GBL& global = gbl();
  const std::scoped_lock guard(global.category_filter_lock);
  global.category_filter_loaded = true;
  const size_t size = std::min(text.size(), sizeof global.category_filter - 1);
  std::memcpy(global.category_filter, text.data(), size);
  global.category_filter[size] = '\0';
}

bool category_screen(std::string_view screen_name) {
  const std::string name = text::text_upper(screen_name);
  return name == "PO" || name == "ZK" || name == "ZR" || name == "ZB" || name == "QUOTE";
}

}  // namespace get
