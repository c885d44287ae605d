/*
 * Opens a help or maintenance screen for the prompt the user is on and can bring the record picked
 * there back into it. `superhelp` works from a code for the kind of record, `shelp_any` from the
 * record the prompt links or else from the entry's argument. Both choose a screen name, leave a
 * record to show in `handover_record` and end in `open_help`, which runs the screen through a
 * replaceable runner. The handover members carry data both into the screen and out of it, so the
 * order of searching, saving, running and restoring matters.
 */
#include "get/super_help.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/little_endian.h"
#include "common/record_layout.h"
#include "common/task_flags.h"
#include "get/add_offer.h"
#include "get/inventory_fields.h"
#include "get/lookup_common.h"
#include "get/name_lookup.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"

namespace get {
namespace {

constexpr uint16_t help_key = 311;
constexpr uint16_t exit_help = 33;
constexpr int64_t help_screen_running = 4;
constexpr size_t typed_limit = 99;
constexpr size_t input_fill_limit = 2'049;
constexpr int document_kind = -14;  // header word of sales documents
constexpr uint16_t quote_bit = 0x20;
constexpr uint16_t memo_bits = 0x120;
constexpr int entry_kind = -2;  // header word of journal entries
constexpr uint16_t inventory_count = 0x10, allocated_to_job = 0x100;
constexpr int contract_flags = 78;  // text of a purchase order
constexpr int process_flags = 69;   // text of a process record

void run_in_child_task(PWS& opener, const std::string& name) { run_in_child(opener, name.c_str()); }
std::atomic<help_screen_runner> runner{run_in_child_task};

std::string typed_text(const PWS& pws) {
  return text::text_upper(text::text_trim(input_of(pws).substr(0, typed_limit)));
}

// The part of a text before the first `mark`.
std::string cut_at(const std::string& text, char mark) { return text.substr(0, text.find(mark)); }

// `open_help` zeroes both members after the screen; otherwise the same key press would count as a
// new request.
bool help_requested(const PWS& pws) {
  return pws.last_key == help_key || pws.exit_code == exit_help;
}

int file_named(int db, std::string_view name) { return db ? record::dadfil(db, name) : 0; }

// The file number of a record, 0 when it cannot be read.
int file_of_record(int db, dma address) {
  if (!address) return 0;
  const unique_buf record(record::rcred(db, address));
  return record ? file_number_of(record.get()) : 0;
}

// A missing or unreadable record gives 0, so each bit test on the result fails and the caller
// falls back to its plain screen.
uint16_t header_word(int db, dma address, int word) {
  const unique_buf record(address ? record::rcred(db, address) : nullptr);
  return record ? static_cast<uint16_t>(field::fld_num(record.get(), word, 2)) : 0;
}

// An index of a file by number, from the file tables when they hold it, else opened for one use.
class index_use {
 public:
  // A handle found in the file tables is borrowed; one opened here is owned and freed by the
  // destructor, which is why `owned_` is set only on that path and copies are ruled out. File 0,
  // or an index that does not open, leaves the handle null: test `get()` first, or pass it to
  // `search`, which does so itself.
  index_use(int db, int file, int number) {
    if (!file) return;
    for (const file_table& table : gbl().file_tables[db]) {
      if (table.file_number == file && table.index(number)) {
        handle_ = table.index(number);
        return;
      }
    }
    handle_ = indexes::index_open(db, file, number);
    owned_ = handle_ != nullptr;
  }
  ~index_use() {
    if (owned_) basecore::buf_free(handle_);
  }
  index_use(const index_use&) = delete;
  index_use& operator=(const index_use&) = delete;
  index_handle get() const { return handle_; }

 private:
  index_handle handle_ = nullptr;
  bool owned_ = false;
};

// `exact` and `key_text` can disagree: a key may read as the searched text while the bytes behind
// that text, such as an item address, are not the ones searched.
struct found {
  dma address = 0;  // of the first element at or after the key
  dma behind = 0;   // the record address behind the key left in the buffer
  bool exact = false;
  std::string key_text;
};

size_t key_length(index_handle index) { return descriptor_of(index).key_length; }

// `ixbest` with a key of the text and, from `item_at` on, an item address. Exact when the element
// left in the buffer equals the key over the bytes searched.
found search(int db, index_handle index, std::string_view text, int64_t item = 0,
             size_t item_at = 0) {
  // The key is zero-filled, and without an item the whole of it is compared, so "AB" is not exact
  // against "ABC". With `item_at` 20 and a key length of 28, the text "77" takes bytes 0 and 1,
  // zeros follow up to 19, the item address fills 20 to 27, and all 28 bytes are compared. Text
  // longer than its room is cut.
  found result;
  if (!index || text.empty()) return result;
  const size_t length = key_length(index);
  index_key key{};
  const size_t text_room = item ? std::min(item_at, length) : length;
  const size_t copied = std::min(text.size(), text_room);
  std::memcpy(key.data(), text.data(), copied);
  size_t compared = text_room;
  if (item && item_at + sizeof item <= length) {
    store_le<int64_t>(key.data() + item_at, item);
    compared = item_at + sizeof item;
  }
  // `ixbest` leaves the element it found in `key`, so the searched bytes must be kept aside for
  // the comparison.
  const index_key searched = key;
  result.address = record::ixbest(db, index, key);
  if (!result.address) return result;
  result.behind = descriptor_of(index).address_in(key.data());
  result.exact = std::memcmp(key.data(), searched.data(), compared) == 0;
  // The length is bounded, since a text that fills its room has no zero behind it.
  result.key_text.assign(reinterpret_cast<const char*>(key.data()),
                         strnlen(reinterpret_cast<const char*>(key.data()), text_room));
  return result;
}

found search_file(int db, std::string_view file_name, std::string_view text, int number = 1) {
  const index_use index(db, file_named(db, file_name), number);
  return search(db, index.get(), text);
}

// The walk of codes 9 and 17 over the documents that carry the typed number, to the one whose
// party (number field 2 of the record that number field 1 links) is `lookup_code`.
dma walk_to_party(int db, std::string_view file_name, int number, const std::string& typed) {
  const index_use index(db, file_named(db, file_name), number);
  if (!index.get()) return 0;
  const size_t length = key_length(index.get());
  index_key key{};
  std::memcpy(key.data(), typed.data(), std::min(typed.size(), length));
  // Has to be read before `open_help` runs, which puts its own value into `lookup_code`.
  const int64_t party = gbl().lookup_code;
  dma at = 0;
  // Step 0 starts from the typed key; each later step goes on from the key that the last call left
  // in the buffer.
  for (int step = 0;; step = 1) {
    if (!record::ixstep(db, index.get(), key, step)) return 0;
    at = descriptor_of(index.get()).address_in(key.data());
    const std::string key_text(reinterpret_cast<const char*>(key.data()),
                               strnlen(reinterpret_cast<const char*>(key.data()), length));
    // A party without a document is not reported as a miss. With "100" held by parties 7 and 9 and
    // "101" as the next key, party 9 gets its own document, while party 8 gets the record behind
    // "101". A document or link that cannot be read also ends the walk with the record reached. 0
    // means no index or no further element.
    if (key_text != typed) return at;
    const unique_buf document(record::rcred(db, at));
    if (!document) return at;
    const dma link = static_cast<dma>(field::fld_num(document.get(), 1, 1));
    const unique_buf linked(link ? record::rcred(db, link) : nullptr);
    if (!linked) return at;
    if (field::fld_num(linked.get(), 2, 1) == party) return at;
  }
}

dma prompt_record(const PWS& pws) {
  return static_cast<dma>(field::fld_num(0, pws.cur_prompt, pws.cur_line));
}

// Clears `silent_file_lookups` on every way out of `shelp_any`.
struct silent_lookups {
  // Called only once a linked record is in hand, yet the destructor clears the flag even when this
  // never ran.
  void hold() { gbl().run_flags.set(silent_file_lookups); }
  ~silent_lookups() { gbl().run_flags.clear(silent_file_lookups); }
};

struct opening {
  std::string screen;
  int16_t role_code = 0;  // 4, 5 or 6: the screen becomes "Name" for a name without that role
  bool from_any = false;  // `shelp_any`: no bracket rule, and the typed text is not filled
};

// The write-back text of an entry's argument: trimmed, or after the first "]" when it holds both
// brackets.
std::string write_back_text(const PWS& pws, bool bracket_rule) {
  // "[AR]Invoice" gives "Invoice"; a text with only one of the brackets stays whole.
  std::string text(text::text_trim(std::string_view(pws.entry_arg, strnlen(pws.entry_arg, sizeof pws.entry_arg))));
  if (bracket_rule && text.find('[') != text.npos) {
    const size_t close = text.find(']');
    if (close != text.npos) text = text.substr(close + 1);
  }
  return text;
}

// The record in `handover_record` at entry decides what follows the screen. With one, the screen
// shows it and the prompt stays as it is. With none, a record found there on return is the user's
// choice and goes into the prompt.
void open_help(PWS& pws, int db, const opening& how) {
  GBL& global = gbl();
  global.lookup_code = help_screen_running;
  const bool skips = has_flag(pws, navigation_skips);
  const dma shown = pws.handover_record;
  pws.button_held = 0;
  pws.exit_code = 0;
  std::string name = how.screen;
  if (how.role_code >= help_code::customer && how.role_code <= help_code::employee && shown) {
    const int names = global.file_tables[db].of(file_kind::name).file_number;
    const unique_buf record(names ? record::rcredf(db, shown, names) : nullptr);
    // The role links of a name record lie side by side in the order of the codes: for code 5 the
    // field is 5 - 4 + `customer_link`, one above the customer's. A zero there means that the name
    // lacks the role.
    const int link = how.role_code - help_code::customer + name_field::customer_link;
    if (record && field::fld_num(record.get(), link, 1) == 0) name = "Name";
  }
  char text1[sizeof pws.handover_text], text2[sizeof pws.handover_text2];
  // The screen that runs may overwrite both handover texts; these copies bring back the opener's
  // own.
  std::memcpy(text1, pws.handover_text, sizeof text1);
  std::memcpy(text2, pws.handover_text2, sizeof text2);
  pws.opener_prompt = {pws.cur_prompt, pws.cur_line};
  // Taken now: the help screen's own entries leave other arguments behind.
  const std::string text = write_back_text(pws, !how.from_any);
  runner.load()(pws, name);
  std::memcpy(pws.handover_text, text1, sizeof text1);
  std::memcpy(pws.handover_text2, text2, sizeof text2);
  pws.exit_code = 0;
  pws.last_key = 0;
  if (skips) set_flag(pws, navigation_skips);
  // No help screen runs any more, whatever the way out: a later maintenance screen is not one.
  if (shown || !pws.handover_record) {
    global.lookup_code = 0;
    return;
  }
  // The number stored with the text is what `prompt_record` reads at the next help request, so
  // that request can start from this record.
  field::fld_put(0, pws.cur_prompt, pws.cur_line, text);
  field::fld_put_num(0, pws.cur_prompt, pws.cur_line, static_cast<int64_t>(pws.handover_record));
  set_flag(pws, value_changed);
  if (!how.from_any && input_of(pws).empty()) {
    set_input(pws, text.substr(0, input_fill_limit));
    set_flag(pws, prompt_list_twice_once);
  }
  // The choice has been used up; left in place, the next call could take it for a record to show.
  pws.handover_record = 0;
  global.lookup_result.store(0);
  global.lookup_code = 0;
}

struct help_word {
  std::string_view word, screen;
  int16_t role_code;
};

// The typed text is compared as it stands, without upper-casing, so a word must match letter for
// letter. "INVAUX" and "ZW" are second words for screens that another word opens too.
constexpr help_word help_words[] = {
    {"AP", "AP", help_code::vendor},
    {"AR", "AR", help_code::customer},
    {"EMP", "Emp", help_code::employee},
    {"NAME", "Name", 0},
    {"CD", "CD", 0},
    {"CR", "CR", 0},
    {"GJ", "GJ", 0},
    {"GL", "GL", 0},
    {"JOB", "Job", 0},
    {"INVENTORYAUX", "InventoryAux", 0},
    {"INVAUX", "InventoryAux", 0},
    {"INVENTORY", "Inventory", 0},
    {"IC", "IC", 0},
    {"LOT", "LOT", 0},
    {"ZK", "ZK", 0},
    {"PJ", "PJ", 0},
    {"PO", "PO", 0},
    {"ZB", "ZB", 0},
    {"ZR", "ZR", 0},
    {"QUOTE", "Quote", 0},
    {"TIMETICKET", "TimeTicket", 0},
    {"ZW", "TimeTicket", 0},
    {"TJ", "TJ", 0},
};

// Codes 2 and 7: an item, or with a point an item and its serial, lot or location record.
void inventory_search(PWS& pws, int db, const std::string& typed, int16_t code, opening& how) {
  auto& tables = gbl().file_tables[db];
  const index_handle items = tables.of(file_kind::inventory).index(1);
  const index_handle auxes = tables.of(file_kind::inventory_aux).index(1);
  const size_t point = typed.find('.');
  // Without a point, code 7 keeps even an inexact result: the first element at or after the text
  // goes to the screen. Items are treated more strictly below, where only an exact key sets the
  // record.
  if (code == help_code::inventory_aux && point == typed.npos) {
    how.screen = "InventoryAux";
    const found aux = search(db, auxes, typed);
    pws.handover_record = aux.address;
    if (aux.key_text == typed) pws.handover_record = aux.behind;
    return;
  }
  const auto take_item_search = [&] {
    how.screen = "Inventory";
    const found item = search(db, items, cut_at(typed, '.'));
    if (item.exact) pws.handover_record = item.behind;
  };
  // A point at the very start leaves no item text, so that search finds nothing and the handover
  // record stays as it was.
  if (point == typed.npos || point == 0) return take_item_search();
  const found item = search(db, items, typed.substr(0, point));
  how.screen = "Inventory";
  if (!item.exact) return;
  how.screen = "InventoryAux";
  const std::string aux_part = typed.substr(point + 1, typed_limit);
  // For "AB.77" with AB found, 77 is first sought as a record of item AB, then with owner 0. For
  // that `search` compares the whole key, so only a key with nothing but zeros behind the text is
  // exact. If neither search is exact, `take_item_search` below puts AB itself in place of the
  // inexact address that the loop left.
  for (const int64_t owner : {static_cast<int64_t>(item.behind), int64_t{0}}) {
    const found aux = search(db, auxes, aux_part, owner, aux_key_item);
    pws.handover_record = aux.address;
    if (aux.exact) {
      pws.handover_record = aux.behind;
      return;
    }
  }
  take_item_search();
}

}  // namespace

// A null replacement brings back the default, so `open_help` can call the runner without a test.
void set_help_screen_runner(help_screen_runner replacement) {
  runner = replacement ? replacement : run_in_child_task;
}

int32_t superhelp(uint16_t database, int16_t code) {
  PWS* const task = find_pws();
  if (!task) return 0;
  PWS& pws = *task;
  const int db = database;
  opening how;
  how.role_code = code;
  // This code asks for no help key and makes no search: the screen gets whatever record
  // `handover_record` already holds.
  if (code == help_code::by_help_word) {
    const std::string typed = input_of(pws);
    const auto word = std::ranges::find(help_words, std::string_view(typed), &help_word::word);
    if (word == std::end(help_words)) return 0;
    how.screen = std::string(word->screen);
    how.role_code = word->role_code;
    open_help(pws, db, how);
    return 0;
  }
  if (code < help_code::ledger || code > help_code::journal) return 0;
  if (!help_requested(pws)) return 0;
  pws.button_held = 0;
  const std::string typed = typed_text(pws);
  // A failed `take` leaves the handover record alone, so with nothing typed an old one must be
  // dropped here, or the screen could open on it.
  if (typed.empty()) pws.handover_record = 0;
  auto& tables = gbl().file_tables[db];

  // A search of index 1 of a file: an exact element gives the record; codes 3 to 6 also take a
  // key that reads as the text.
  const auto take = [&](std::string_view file_name, const std::string& text) {
    const found result = search_file(db, file_name, text);
    // A name key may hold bytes behind its text that differ from the zeros searched; for those
    // codes the same text is enough.
    if (result.exact || (code >= help_code::name && code <= help_code::employee &&
                         !text.empty() && result.key_text == text)) {
      pws.handover_record = result.behind;
      return true;
    }
    return false;
  };
  // Needs a record in hand: with none, and with a file that has no number, both sides are 0 and
  // would count as linked.
  const auto linked_to = [&](std::string_view file_name) {
    return file_of_record(db, pws.handover_record) == file_named(db, file_name);
  };

  switch (code) {
    case help_code::ledger: {
      // The argument "job" turns the ledger code to jobs, and the suffix that is cut differs:
      // "J10+2" searches for "J10", "4000.10" for "4000".
      const bool job = text::text_equal_nocase(text::text_trim(pws.entry_arg), "job");
      how.screen = job ? "Job" : "GL";
      if (job) {
        const found result =
            search(db, tables.of(file_kind::job).index(1), cut_at(typed, '+'));
        if (result.exact) pws.handover_record = result.behind;
      } else {
        take("GL", cut_at(typed, '.'));
      }
      break;
    }
    case help_code::inventory:
    case help_code::inventory_aux:
      inventory_search(pws, db, typed, code, how);
      break;
    case help_code::name:
    case help_code::customer:
    case help_code::vendor:
    case help_code::employee: {
      constexpr std::string_view screens[] = {"Name", "AR", "AP", "Emp"};
      // Code 5 gives index 5 - 3 = 2, which is "AP"; `open_help` may still change it to "Name" for
      // a name without that role.
      how.screen = std::string(screens[code - help_code::name]);
      take("NAME", typed);
      break;
    }
    case help_code::payable:
      pws.handover_record = prompt_record(pws);
      how.screen = pws.handover_record && linked_to("ZB") ? "ZB" : "ZK";
      break;
    case help_code::payable_of_vendor:
      how.screen = "ZK";
      pws.handover_record = walk_to_party(db, "ZK", 4, typed);
      break;
    case help_code::purchase_order:
      how.screen = "PO";
      pws.handover_record = prompt_record(pws);
      break;
    case help_code::sales_order:
      pws.handover_record = prompt_record(pws);
      how.screen =
          header_word(db, pws.handover_record, document_kind) & quote_bit ? "Quote" : "ZR";
      break;
    case help_code::disbursement:
    case help_code::receipt: {
      const bool disbursement = code == help_code::disbursement;
      std::string_view file = disbursement ? "CD" : "CR";
      const std::string_view other = disbursement ? "CR" : "CD";
      pws.handover_record = prompt_record(pws);
      // The linked record decides the file, so a CR record under the disbursement code turns both
      // the screen and the search that follows to CR.
      if (pws.handover_record && !linked_to(file)) file = other;
      how.screen = std::string(file);
      if (!take(file, typed) && disbursement) {
        how.screen = "PJ";
        take("PJ", typed);
      }
      break;
    }
    case help_code::receivable: {
      pws.handover_record = prompt_record(pws);
      const dma shown = pws.handover_record;
      if (!shown) {
        how.screen = "ZB";
      } else if (linked_to("CR")) {
        how.screen = "CR";
      } else if (!linked_to("ZB")) {
        how.screen = "ZK";
      } else {
        // `memo_bits` joins 0x100 and 0x20, and either one is enough for the memo screen: 0x20 &
        // 0x120 is 0x20, not zero.
        how.screen = header_word(db, shown, document_kind) & memo_bits ? "ARMEMO" : "ZB";
      }
      break;
    }
    case help_code::paycheck:
      how.screen = "PJ";
      take("PJ", typed);
      break;
    case help_code::time_ticket:
      how.screen = "TimeTicket";
      pws.handover_record = prompt_record(pws);
      // Unlike the other cases, this one opens no screen when the prompt links no record.
      if (!pws.handover_record) return 0;
      break;
    case help_code::receivable_of_customer:
      how.screen = "ZB";
      pws.handover_record = walk_to_party(db, "ZB", 1, typed);
      break;
    case help_code::journal:
      how.screen = "GJ";
      pws.handover_record = prompt_record(pws);
      // A typed number that is found replaces the prompt's record; otherwise that record stays.
      take("GJ", typed);
      break;
  }
  open_help(pws, db, how);
  return 0;
}

namespace {

int32_t help_of_task(int16_t code) {
  const PWS* const task = find_pws();
  return task ? superhelp(task->dataset, code) : 0;
}

// `drop_record` is set when the argument names the file itself: `shelp_any` then forgets the
// linked record and goes on to search by the typed text.
struct linked_screen {
  std::string_view file;
  std::string (*screen)(int db, dma record, const std::string& argument, bool& drop_record);
};

bool flag_in(int db, dma address, int text_field, std::string_view flags) {
  const unique_buf record(record::rcred(db, address));
  if (!record) return false;
  return text::set_has(field::fld_text(record.get(), text_field, 1).substr(0, typed_limit), flags);
}

// The screens that `shelp_any` opens by the file of the record that the prompt links.
const linked_screen linked_screens[] = {
    {"NAME",
     [](int, dma, const std::string& argument, bool&) -> std::string {
       if (argument == "AR" || argument == "AP") return argument;
       return argument == "EMP" ? "Emp" : "Name";
     }},
    {"GL",
     [](int, dma, const std::string& argument, bool& drop) -> std::string {
       drop = argument == "GL";
       return "GL";
     }},
    {"INVENTORY",
     [](int, dma, const std::string& argument, bool& drop) -> std::string {
       drop = argument == "INVENTORY";
       return "Inventory";
     }},
    {"CD", [](int, dma, const std::string&, bool&) -> std::string { return "CD"; }},
    {"CR", [](int, dma, const std::string&, bool&) -> std::string { return "CR"; }},
    {"PJ", [](int, dma, const std::string&, bool&) -> std::string { return "PJ"; }},
    {"PO",
     [](int db, dma record, const std::string& argument, bool&) -> std::string {
       // The argument is tested first and spares the read of the record; without it the order's
       // own flag text decides.
       return argument == "GROWERCONTRACT" || flag_in(db, record, contract_flags, "5")
                  ? "GROWERCONTRACT"
                  : "PO";
     }},
    {"ZR", [](int, dma, const std::string&, bool&) -> std::string { return "ZR"; }},
    {"ZK",
     [](int db, dma record, const std::string&, bool&) -> std::string {
       return header_word(db, record, document_kind) & memo_bits ? "APMemo" : "ZK";
     }},
    {"ZB",
     [](int db, dma record, const std::string&, bool&) -> std::string {
       return header_word(db, record, document_kind) & memo_bits ? "ARMemo" : "ZB";
     }},
    {"GJ",
     [](int db, dma record, const std::string&, bool&) -> std::string {
       const uint16_t kind = header_word(db, record, entry_kind);
       // The count bit is tested first, so an entry with both bits, 0x110, opens "IC".
       return kind & inventory_count ? "IC" : kind & allocated_to_job ? "INVJOB" : "GJ";
     }},
    {"TIMETICKET", [](int, dma, const std::string&, bool&) -> std::string { return "Timeticket"; }},
    {"PROCESS",
     [](int db, dma record, const std::string&, bool&) -> std::string {
       if (flag_in(db, record, process_flags, "0,B")) return "Blend";
       const unique_buf process(record::rcred(db, record));
       // `flag_in` answers only yes or no and keeps no record, so it is read again here. If that
       // fails, the flags are empty and "Process" opens.
       const std::string flags =
           process ? field::fld_text(process.get(), process_flags, 1).substr(0, typed_limit) : "";
       return flags.find("CMP") != flags.npos ? "Compose" : "Process";
     }},
    {"CONTRACT",
     [](int, dma, const std::string&, bool&) -> std::string { return "APMultiContract"; }},
};

// The file searched by the first two letters of the entry's argument, when the prompt links none.
std::string_view searched_file(std::string_view letters) {
  // Four different starts lead to the one NAME file. Letters that are not in the table give an
  // empty name, and `shelp_any` then makes no search.
  constexpr std::pair<std::string_view, std::string_view> files[] = {
      {"AP", "NAME"}, {"AR", "NAME"}, {"EM", "NAME"}, {"NA", "NAME"}, {"CD", "CD"},
      {"CR", "CR"},   {"GJ", "GJ"},   {"GL", "GL"},   {"IN", "INVENTORY"}, {"ZK", "ZK"},
      {"PJ", "PJ"},   {"PO", "PO"},   {"ZB", "ZB"},   {"ZR", "ZR"}};
  for (const auto& [start, file] : files)
    if (letters == start) return file;
  return {};
}

}  // namespace

// Entry points without arguments: each binds one code and works on the dataset of the task that
// `find_pws` gives. Without a task they return 0.
int32_t shelp_gl() { return help_of_task(help_code::ledger); }
int32_t shelp_inv() { return help_of_task(help_code::inventory); }
int32_t shelp_name() { return help_of_task(help_code::name); }
int32_t shelp_cust() { return help_of_task(help_code::customer); }
int32_t shelp_vend() { return help_of_task(help_code::vendor); }
int32_t shelp_emp() { return help_of_task(help_code::employee); }
int32_t shelp_invaux() { return help_of_task(help_code::inventory_aux); }
int32_t shelp_zk() { return help_of_task(help_code::payable); }
int32_t shelp_zkv() { return help_of_task(help_code::payable_of_vendor); }
int32_t shelp_po() { return help_of_task(help_code::purchase_order); }
int32_t shelp_zr() { return help_of_task(help_code::sales_order); }
int32_t shelp_cd() { return help_of_task(help_code::disbursement); }
int32_t shelp_zb() { return help_of_task(help_code::receivable); }
int32_t shelp_pj() { return help_of_task(help_code::paycheck); }
int32_t shelp_zw() { return help_of_task(help_code::time_ticket); }
int32_t shelp_cr() { return help_of_task(help_code::receipt); }
int32_t shelp_zbv() { return help_of_task(help_code::receivable_of_customer); }
int32_t shelp_gj() { return help_of_task(help_code::journal); }

int32_t shelp_any() {
  PWS* const task = find_pws();
  // Built before the test for a task, so the flag is cleared on that return as well.
  silent_lookups silent;
  if (!task) return 0;
  PWS& pws = *task;
  if (!help_requested(pws)) return 0;
  const int db = pws.dataset;
  opening how;
  how.from_any = true;
  const std::string argument = text::text_upper(
      text::text_trim(std::string_view(pws.entry_arg, strnlen(pws.entry_arg, sizeof pws.entry_arg)))
          .substr(0, typed_limit));
  pws.handover_record = prompt_record(pws);
  const int linked_file = file_of_record(db, pws.handover_record);
  if (pws.handover_record && linked_file) {
    silent.hold();
    bool drop = false;
    // `linked_file` is not 0 here, so a table entry whose file has no number cannot match by
    // accident.
    const auto known = std::ranges::find_if(linked_screens, [&](const linked_screen& each) {
      return file_named(db, each.file) == linked_file;
    });
    if (known != std::end(linked_screens)) {
      how.screen = known->screen(db, pws.handover_record, argument, drop);
    } else if (linked_file == gbl().file_tables[db].of(file_kind::job).file_number) {
      how.screen = "JOB";
    } else {
      // A linked record of a file without a screen here opens nothing, even when the argument
      // names a screen.
      return 0;
    }
    if (drop) pws.handover_record = 0;
    if (pws.handover_record) {
      open_help(pws, db, how);
      return 0;
    }
  }
  pws.handover_record = 0;
  if (argument.empty()) return 0;
  how.screen = argument;
  std::string typed = input_of(pws);
  if (!typed.empty()) {
    for (size_t at = 0; at < argument.size() && at < sizeof pws.entry_arg - 1; ++at)
      pws.entry_arg[at] = text::to_upper(pws.entry_arg[at]);
    const std::string letters = argument.substr(0, 2);
    const size_t point = typed.find('.');
    if (point != typed.npos && point > 0) {
      if (letters == "GL") typed = typed.substr(point);
      if (letters == "IN") typed = typed.substr(point + 1);
    }
    typed = typed.substr(0, typed_limit);
    const std::string_view file = searched_file(letters);
    if (!file.empty()) {
      const found result = search_file(db, file, typed);
      // Equal text is enough, as `exact` is not asked for. A key with other text is discarded, so
      // the screen opens with no record rather than on a neighbouring one.
      pws.handover_record = result.key_text == typed ? result.address : 0;
      if (letters == "GJ" && pws.handover_record &&
          header_word(db, pws.handover_record, entry_kind) & inventory_count) {
        // Inventory counts lie in the GJ file but open under their own screen; the entry's
        // argument is changed along with the screen name so that the two agree.
        how.screen = "IC";
        text::copy_text(pws.entry_arg, sizeof pws.entry_arg, "IC");
      }
    }
  }
  open_help(pws, db, how);
  return 0;
}

}  // namespace get
