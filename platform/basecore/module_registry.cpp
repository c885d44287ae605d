/*
 * Maps module numbers and names to handler tables, and loads a module's library the first time a
 * look-up reaches it. A look-up searches the registry from the newest entry back and passes what
 * it finds to load, which fills the entry's `loaded` once. For a library, load_library checks the
 * file, the exported table and where its pointers lie; take_table then checks the contents and
 * sets `usable`. A step that fails leaves its reason in `state`. Look-ups answer unusable modules
 * too, so callers must test `usable`, and null means that no entry matches.
 */
#include "platform/basecore/module_registry.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <mutex>
#include <set>
#include <span>

#include "common/lib_slots.h"
#include "platform/basecore/dispatcher.h"
#include "platform/funcnames/funcnames.h"
#include "platform/string/text.h"
#include "platform/tooltip/tooltip.h"

namespace basecore {
namespace {

constexpr int16_t by_name_only = -1;
constexpr size_t max_modules = 64;
constexpr size_t max_handlers = 1000;
constexpr size_t max_name = 32;

// The first four members are fixed when the entry is made. `loaded` is written only under
// `loading`, so it must be reached through load, not read straight from the entry.
struct module_entry {
  int16_t number;
  std::string name;
  bool builtin;
  const module_handler_table* table;  // a built-in module's
  std::once_flag loading;
  loaded_module loaded;
};

// Entries are added, never changed or removed; a later entry stands in for an earlier one of the
// same number or name. So a reader needs no lock.
struct module_registry {
  std::mutex adding;
  std::array<std::atomic<module_entry*>, max_modules> entries{};
  std::atomic<size_t> count{0};

  // The lock keeps two writers from taking the same place. The entry is stored before the count is
  // raised with release order, so a reader that sees the new count with acquire also sees the
  // finished entry. Entries are not freed, because look-ups hand out pointers into them. A full
  // table answers false.
  bool add(int16_t number, std::string_view name, bool builtin, const module_handler_table* table) {
    const std::scoped_lock guard(adding);
    const size_t used = count.load();
    if (used == max_modules) return false;
    entries[used] = new module_entry{number, std::string(name), builtin, table, {}, {}};
    count.store(used + 1, std::memory_order_release);
    return true;
  }

  // Walks from the last entry to the first: with a count of 3 it tests 2, 1, 0. This order is what
  // lets a later entry stand in for an earlier one.
  template <typename Match>
  module_entry* find(Match match) const {
    for (size_t i = count.load(std::memory_order_acquire); i-- > 0;) {
      module_entry* const entry = entries[i].load(std::memory_order_acquire);
      if (match(*entry)) return entry;
    }
    return nullptr;
  }
};

constexpr int16_t sitescreens_module = 97;  // the installation's screens

// The modules of the system. The numbers are the modules' places in `lib_slots` where they have
// one; 0 is the global functions and 96 the screen runtime's own handlers, both built in.
module_registry& registry() {
  // A static local is set up once, even when several threads arrive together. The registry is
  // never deleted, so it can still be used while other static objects are being destroyed at exit.
  static module_registry* const instance = [] {
    auto* made = new module_registry;
    made->add(0, "funcnames", true, &funcnames::global_functions());
    for (const auto& [number, name] : std::initializer_list<std::pair<size_t, const char*>>{
             {lib_slot::get.position, "get"},
             {lib_slot::job, "job"},
             {lib_slot::purchase_invoices, "zk"},
             {lib_slot::printers.position, "printers"},
             {lib_slot::order_processing, "proc_zr"},
             {lib_slot::quotes, "quote"},
             {lib_slot::sales_invoices, "_wynzb"},
             {lib_slot::sales_orders, "zr"},
             {lib_slot::time_tickets, "zw"},
             {lib_slot::seed_orders, "_glnzr"},
             {lib_slot::recommendations, "advisory"},
         }) {
      made->add(static_cast<int16_t>(number), name, false, nullptr);
    }
    // Without a table this entry loads as "not built yet" and is not usable. A later
    // register_builtin_module call with the same number takes its place.
    made->add(96, "screen", true, nullptr);
    made->add(sitescreens_module, "sitescreens", false, nullptr);
    for (const char* name : {"zb", "statex1", "statex2", "tailorcode", "_glnzb"}) {
      made->add(by_name_only, name, false, nullptr);
    }
    made->add(by_name_only, "tooltip", true, &tooltips::tooltip_exports());
    return made;
  }();
  return *instance;
}

// The name becomes part of a library's file name. Allowing neither '/' nor '.' keeps that file
// inside the library folder.
bool is_module_name(std::string_view name) {
  return !name.empty() && name.size() <= max_name && std::ranges::all_of(name, [](char c) {
    return c == '_' || (c >= '0' && c <= '9') ||
           (text::to_upper(c) >= 'A' && text::to_upper(c) <= 'Z');
  });
}

// Changes only the ASCII letters, so the file name and the comparison do not depend on the locale.
std::string lower_case(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
  return lower;
}

// The folder of libplatform.so, where the module libraries are.
const std::filesystem::path& library_folder() {
  static const std::filesystem::path folder = [] {
    // Asks the loader which file holds run_prompt_handler, so the folder follows the library
    // wherever it is installed.
    Dl_info info{};
    dladdr(reinterpret_cast<const void*>(&run_prompt_handler), &info);
    return std::filesystem::path(info.dli_fname ? info.dli_fname : "").parent_path();
  }();
  return folder;
}

// Whether an address lies in the library, and not in one it depends on.
bool lies_in(const void* address, const link_map* library) {
  Dl_info info{};
  link_map* map = nullptr;
  // dlsym also searches the libraries that a module depends on, so finding a symbol does not show
  // whose it is. Comparing link maps does. A null address answers false, which lets callers pass a
  // failed dlsym result straight in.
  return address && dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) &&
         map == library;
}

// The entry array, the names and the functions are each tested, since a table inside the library
// can still hold pointers to somewhere else.
bool table_lies_in(const module_handler_table& table, const link_map* library) {
  if (!lies_in(table.entries, library)) return false;
  return std::all_of(table.entries, table.entries + table.count, [&](const module_handler& each) {
    return lies_in(each.name, library) && lies_in(reinterpret_cast<const void*>(each.run), library);
  });
}

void take_table(loaded_module& loaded, const module_handler_table& table) {
  // On failure table_is_sound has already written the reason into `state`, and `usable` is not
  // set.
  if (!table_is_sound(table, loaded.state)) return;
  loaded.handlers.assign(table.entries, table.entries + table.count);
  loaded.usable = true;
  loaded.state = "present";
}

// An absent library sets only `state`. One that is there but fails to load also sets `load_error`,
// the text that run_prompt_handler and call_export show.
void load_library(const module_entry& entry, loaded_module& loaded) {
  const std::filesystem::path path = library_folder() / ("lib" + lower_case(entry.name) + ".so");
  std::error_code ignored;
  // With an error code, exists does not throw; a path that can't be examined counts as absent.
  loaded.present = std::filesystem::exists(path, ignored);
  if (!loaded.present) {
    loaded.state = "absent";
    return;
  }
  // Never closed: handlers and the texts they leave behind stay valid for the whole run.
  void* const handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror clears its message when read, so it is called once and the result kept.
    const char* const why = dlerror();
    loaded.load_error = why ? why : "?Can't load " + path.string();
    loaded.state = "fails to load";
    return;
  }
  loaded.handle = handle;
  link_map* library = nullptr;
  const auto* table =
      static_cast<const module_handler_table*>(dlsym(handle, module_handlers_symbol));
  // lies_in must come before the table is dereferenced, because it also refuses the null that
  // dlsym gives for a missing symbol.
  if (dlinfo(handle, RTLD_DI_LINKMAP, &library) != 0 || !lies_in(table, library)) {
    loaded.state = "has no handler table";
  } else if (!table_lies_in(*table, library)) {
    loaded.state = "its handler table points outside it";
  } else {
    // Set only once the table has passed the address tests; module_table needs it to check further
    // symbols.
    loaded.library = library;
    take_table(loaded, *table);
  }
}

const loaded_module* load(module_entry* entry) {
  if (!entry) return nullptr;
  // Threads that arrive during the load wait for it to finish. A failed load counts as done too,
  // so a library added later is not noticed until the next run.
  std::call_once(entry->loading, [entry] {
    loaded_module& loaded = entry->loaded;
    if (!entry->builtin) return load_library(*entry, loaded);
    loaded.present = true;
    loaded.state = "not built yet";
    if (entry->table) take_table(loaded, *entry->table);
  });
  return &entry->loaded;
}

}  // namespace

// The pointer stays valid for the whole run, because the handler list does not change after
// loading and entries are not removed.
const module_handler* loaded_module::by_number(int16_t function) const {
  const auto found = std::ranges::find(handlers, function, &module_handler::function);
  return found == handlers.end() ? nullptr : &*found;
}

// Export names are found without regard to case, as task names are typed.
const module_handler* loaded_module::by_name(std::string_view name) const {
  const std::string wanted = text::text_upper(name);
  const auto found = std::ranges::find_if(
      handlers, [&](const module_handler& each) { return text::text_upper(each.name) == wanted; });
  return found == handlers.end() ? nullptr : &*found;
}

bool table_is_sound(const module_handler_table& table, std::string& why) {
  // The count is checked before the span is built, so a damaged count can't send the loop far past
  // the table.
  if (table.count > max_handlers || (table.count && !table.entries)) {
    why = "its handler table is damaged";
    return false;
  }
  std::set<int16_t> numbers;
  std::set<std::string> names;
  for (const module_handler& each : std::span(table.entries, table.count)) {
    // Function numbers begin at 1 because handler_number answers 0 for "none".
    if (each.function < 1 || !each.name || !each.run) {
      why = text::join("its handler ", each.function, " is not valid");
      return false;
    }
    // Names are compared in upper case, as by_name does, so "Run" and "RUN" count as a repeat;
    // otherwise by_name could reach only the first of them.
    if (!numbers.insert(each.function).second ||
        !names.insert(text::text_upper(each.name)).second) {
      why = text::join("its handler table repeats ", each.function, " or ", each.name);
      return false;
    }
  }
  return true;
}

const loaded_module* module_by_number(int16_t number) {
  // Modules reached by name only all carry -1, so without this test a search for -1 would answer
  // one of them.
  if (number < 0) return nullptr;
  return load(registry().find([&](const module_entry& each) { return each.number == number; }));
}

const loaded_module* module_by_name(std::string_view name) {
  const std::string lower = lower_case(name);
  return load(
      registry().find([&](const module_entry& each) { return lower_case(each.name) == lower; }));
}

bool register_module(int16_t number, std::string_view name) {
  // Number 0 is turned into -1, so a module added this way can't take the place of the global
  // functions. False also comes back when the table is full.
  return number >= 0 && is_module_name(name) &&
         registry().add(number == 0 ? by_name_only : number, name, false, nullptr);
}

// The table is kept by pointer and read at the first look-up, so it must stay valid until then,
// and its names and functions for as long as the handlers are used.
void register_builtin_module(int16_t number, std::string_view name,
                             const module_handler_table* table) {
  registry().add(number, name, true, table);
}

int16_t handler_number(int16_t module, std::string_view export_name) {
  const loaded_module* const loaded = module_by_number(module);
  const module_handler* const handler = loaded ? loaded->by_name(export_name) : nullptr;
  return handler ? handler->function : 0;
}

int16_t module_number(std::string_view name) {
  const std::string lower = lower_case(name);
  // Entries without a number are skipped, so a numbered module is found even when a later
  // name-only entry bears its name. Nothing is loaded here.
  const module_entry* const entry = registry().find([&](const module_entry& each) {
    return each.number != by_name_only && lower_case(each.name) == lower;
  });
  return entry ? entry->number : by_name_only;
}

const void* module_table(std::string_view module, const char* symbol) {
  const loaded_module* const loaded = module_by_name(module);
  // A built-in module has neither handle nor library, so it answers null here even when it is
  // usable.
  if (!loaded || !loaded->usable || !loaded->handle || !loaded->library || !symbol) return nullptr;
  const void* const table = dlsym(loaded->handle, symbol);
  return lies_in(table, static_cast<const link_map*>(loaded->library)) ? table : nullptr;
}

std::vector<module_listing> list_modules() {
  std::vector<module_listing> listing;
  module_registry& all = registry();
  for (size_t i = 0; i < all.count.load(std::memory_order_acquire); ++i) {
    module_entry* const entry = all.entries[i];
    // An entry is hidden when the newest match for its number or its name is another entry. If
    // number 96 is registered again, the search answers the later entry and the first one is
    // skipped. Numbers are compared only for numbered entries, as the -1 of the others would make
    // them all hide one another.
    const bool shadowed = entry != all.find([&](const module_entry& each) {
      return (entry->number != by_name_only && each.number == entry->number) ||
             lower_case(each.name) == lower_case(entry->name);
    });
    if (shadowed) continue;
    const loaded_module& loaded = *load(entry);
    listing.push_back({entry->number, entry->name, loaded.state, loaded.handlers});
  }
  return listing;
}

}  // namespace basecore
