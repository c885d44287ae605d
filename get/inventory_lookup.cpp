// `getinv`: an item text of the form ITEM[.AUX[.AUX[.AUX]]] turned into the item and its serial,
// lot and location records.
#include <algorithm>
#include <array>
#include <cstring>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "get/add_offer.h"
#include "get/frame.h"
#include "get/inventory.h"
#include "get/lookup_common.h"
#include "get/inventory_fields.h"
#include "get/inventory_records.h"
#include "get/task_block.h"
#include "platform/basecore/trace.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/records.h"

namespace get {
namespace {

constexpr uint16_t getinv_id = 674;
constexpr uint16_t resolve_item_text_id = 675;
constexpr size_t typed_limit = 199;
constexpr size_t item_part_limit = 81;
constexpr size_t aux_part_limit = 80;
constexpr size_t element_limit = 29;
constexpr size_t number_limit = 80;
constexpr size_t rebuilt_limit = 600;
constexpr size_t item_message_limit = 39;
// One element for each place of the `aux` array in `getinv`; a fourth typed element is ignored.
constexpr size_t max_elements = 3;
// An item is not looked up after these either.
constexpr uint16_t item_keys_without_lookup[] = {312, 313, 316, 329, 330, 331, 332,
                                                 333, 362, 365};
constexpr int aux_right_group = 8, aux_right_program = 11;
constexpr uint32_t aux_right = 1;
constexpr uint32_t ask_flags = 0x420;
constexpr uint32_t refusal_flags = 0x44;
constexpr uint32_t notice_flags = 0x800;

// The number of a record found, or of one added through the maintenance screen.
struct offered {
  std::string number;
  dma added = 0;  // a record that the maintenance screen filed
};

// Reads the record into `item_buffer` and returns its number; for 0 offers to add one.
offered item_or_offer_add(PWS& pws, task_block& block, uint32_t flags, int db, dma address) {
  // Once the list or screen is to stop, nothing is read and no question is asked; the caller gets
  // an empty number.
  if (pws.flag_word_2.has(stop_function_list.mask | end_screen_now.mask)) return {};
  const bool aux = block.aux_mode != 0;
  if (address) {
    // `item_buffer` owns its record through a raw pointer, so the old one is freed before the new
    // one is taken over with release(). The exchange leaves null behind, which keeps a later
    // cleanup from freeing it twice.
    if (block.item_buffer) basecore::buf_free(std::exchange(block.item_buffer, nullptr));
    block.item_buffer = (aux ? read_aux(db, address) : read_item(db, address)).release();
    if (!block.item_buffer) return {};
    // Keeps the item that the auxiliary record belongs to; `getinv` compares it with the item
    // typed.
    if (aux) block.aux_item = field::fld_num(block.item_buffer, aux_field::item_link, 1);
    return {number_of(block.item_buffer).substr(0, number_limit)};
  }
  if (has_flag(pws, no_add_offer) || has_flag(pws, no_add_screen)) return {};
  if (!error::msg_ask((flags & ~inventory_flags::no_box) | ask_flags,
                      aux ? "?Aux item not found - add it now" : "?Item not found - add it now",
                      0, 0))
    return {};
  // The mode is put back after the screen has run, because the call below reads it to choose
  // between the item and the auxiliary file.
  const int16_t aux_mode = block.aux_mode;
  const dma added = run_marked_add_screen(pws, aux ? "INVENTORY AUX" : "INVENTORY");
  block.aux_mode = aux_mode;
  if (!added) return {};
  // The address is not 0 this time, so the second call reads the new record and cannot ask again.
  offered result = item_or_offer_add(pws, block, flags, db, added);
  result.added = added;
  return result;
}

// One item part, or one auxiliary element in `aux_mode`; `text` becomes the number resolved.
dma resolve_item_text(PWS& pws, task_block& block, int db, uint32_t flags, std::string& text) {
  const basecore::trace_scope trace(resolve_item_text_id);
  dma result = 0;
  // Under `exact_only` a '?' or '*' is an ordinary character: "AB*" is then searched as typed, and
  // otherwise opens the pick list.
  if ((flags & inventory_flags::exact_only) || text.find_first_of("?*") == std::string::npos) {
    result = find_item_exact(pws, db, flags, text);
  } else if (pws.exit_code == exit_no_lookup) {
    text.clear();
    return 0;
  } else {
    result = item_pick_list(pws, db, flags, text);
  }
  offered found = item_or_offer_add(pws, block, flags, db, result);
  // The text becomes the full number of the record, or empty when nothing was found or read;
  // `getinv` builds the prompt's new text from it.
  text = found.number;
  if (!result && found.added) {
    // The maintenance screen filed a record: it is searched once by its number, and otherwise
    // taken as it was handed back.
    result = find_item_exact(pws, db, flags, found.number);
    if (!result) result = found.added;
    text = item_or_offer_add(pws, block, flags, db, result).number;
  }
  if (!gbl().lookup_result.has(lookup_unique)) set_flag(pws, goto_prompt);
  if (result) {
    // The item's flag word outlives the buffer in `name_type`, where `getinv` later tests
    // `aux_required`. Auxiliary records are passed over so that they do not replace it.
    if (!block.aux_mode && block.item_buffer) block.name_type = item_flags_of(block.item_buffer);
    if (block.item_buffer) basecore::buf_free(std::exchange(block.item_buffer, nullptr));
  }
  return result;
}

// The list key: the typed text becomes a pattern, and the bits of the list are set.
void apply_list_key(PWS& pws, uint32_t flags, std::string& text, bool& set_all,
                    bool& set_filters) {
  // Unless the key keeps the text, the list starts from everything: the text becomes "*". A
  // leading point survives when auxiliary records are wanted, giving ".*", an empty item part and
  // the pattern "*" for the first element.
  if (!(pws.input_flags & list_key_keeps_text)) {
    const bool point = text.starts_with('.') &&
                       ((flags & inventory_flags::any_aux_item) || pws.flag_word_4.has(aux_limits));
    text = point ? "." : "";
  }
  clear_flag(pws, box_filter);
  if (text.ends_with('*')) {
    const size_t star = text.size() - 1;
    if (star >= 1 && text[star - 1] == '/') {
      text.erase(star - 1, 1);
      // The answer of set_flag decides whether `getinv` clears the bit at its end. A caller such
      // as `showinv` holds `list_all` over the whole call, and its bit must not be taken away.
      set_all = !set_flag(pws, list_all);
    } else if (star >= 2 && text[star - 2] == '/' && text[star - 1] == 'B') {
      text.erase(star - 2, 2);
      set_flag(pws, box_filter);
      set_filters = true;
    } else if (star >= 2 && text[star - 2] == '/' && text[star - 1] == 'C') {
      text.erase(star - 2, 2);
      set_flag(pws, case_filter);
      set_filters = true;
    }
  } else if (text.ends_with('/')) {
    text.back() = '*';
    set_all = !set_flag(pws, list_all);
  } else {
    text += '*';
  }
  // The key is used up here, so it does not turn a later text into a pattern as well.
  pws.last_key = 0;
  pws.exit_code = 1;
}

// Moves each auxiliary record to the place of its kind.
void classify(int db, std::array<int64_t, 3>& places) {
  // The values are indexes into `places`, in the order in which `getinv` hands out serial, lot and
  // location.
  enum { serial_place, lot_place, location_place };
  std::array<int64_t, 3> moved{};
  std::array<bool, 3> received{};
  std::array<int, 3> target{serial_place, lot_place, location_place};
  for (int i = 0; i < 3; ++i) {
    // An empty place is skipped, and a record that cannot be read keeps the place it has.
    if (!places[i]) continue;
    const unique_buf aux = read_aux(db, static_cast<dma>(places[i]));
    if (!aux) continue;
    const uint16_t kind = aux_kind_of(aux.get());
    const bool serial = kind & aux_kind::serial;
    const bool location = !serial && (kind & aux_kind::location);
    // The serial bit wins over the location bit, and a record with neither counts as a lot.
    target[i] = serial ? serial_place : location ? location_place : lot_place;
  }
  // The result is built in a second array, since writing into `places` could overwrite a record
  // not yet moved. A lot in place 0 and a serial in place 1 thus change places.
  for (int i = 0; i < 3; ++i) {  // records that stay, then those that move in
    if (places[i] && target[i] == i) moved[i] = places[i];
  }
  for (int i = 0; i < 3; ++i) {
    if (!places[i] || target[i] == i) continue;
    moved[target[i]] = places[i];
    received[target[i]] = true;
  }
  (void)received;
  places = moved;
}

// Joins the numbers in the order of the places and skips those that are 0. Without an item the
// text begins with the first auxiliary number, not with a point.
std::string rebuilt_text(int db, dma item, const std::array<int64_t, 3>& aux) {
  std::string text = item ? item_number(db, item) : "";
  for (const int64_t part : aux) {
    if (!part) continue;
    if (!text.empty()) text += ".";
    text += aux_number(db, static_cast<dma>(part));
  }
  return text.substr(0, rebuilt_limit);
}

}  // namespace

// Works in a fixed order: resolve the text, let the clerk choose a stock row, sort the records by
// kind, show the box, then fill the addresses and undo the task bits set for the list key.
dma getinv(uint32_t flags, int64_t* item_out, int64_t* serial_out, int64_t* lot_out,
           int64_t* location_out, const int64_t* quantity) {
  PWS* const task = find_pws();
  if (!task) return 0;
  const basecore::trace_scope trace(getinv_id);
  PWS& pws = *task;
  const int db = dbselect::current_database();
  ini_G_get();
  task_block* const found_block = block_of(pws);
  if (!found_block) return 0;
  task_block& block = *found_block;
  GBL& global = gbl();
  // Starts from zero, so the tests of `lookup_failed` and `lookup_list_open` below do not see the
  // outcome of an earlier look-up.
  global.lookup_result.store(0);
  block.search_indexes.fill(nullptr);
  // Read before the end of the function overwrites `*item_out`; it serves as the item for
  // auxiliary searches under `aux_uses_line_item`.
  const int64_t line_item = item_out ? *item_out : 0;
  dma item = 0, result = 0;
  std::array<int64_t, 3> aux{};
  bool cursor_stays = false, set_all = false, set_filters = false;
  // All four bits must be present; `exact_only` by itself, for example, does not let a missing
  // part stand.
  const bool never_refused =
      (flags & inventory_flags::never_refused) == inventory_flags::never_refused;

  // A lambda, so that its early return on empty text still leads through the cleanup and the
  // writing of the addresses below.
  const auto resolve = [&] {
    std::string text = input_of(pws);
    if (pws.last_key == list_key && !(flags & inventory_flags::exact_only))
      apply_list_key(pws, flags, text, set_all, set_filters);
    block.aux_item = 0;
    block.item_found = 0;
    if (text.empty()) {
      if (!(flags & inventory_flags::empty_accepted)) global.lookup_result.set(lookup_failed);
      return;
    }
    // " ab12.s1.l2 " becomes "AB12.S1.L2", with item part "AB12" and auxiliary part "S1.L2".
    // Without a point, `point` is npos and the item part is simply the first 81 characters.
    const std::string typed = text::text_upper(text::text_trim(text)).substr(0, typed_limit);
    const size_t point = typed.find('.');
    std::string item_part = typed.substr(0, std::min(point, item_part_limit));
    std::string aux_part =
        point == std::string::npos ? "" : typed.substr(point + 1, aux_part_limit);
    {
      // A user without this right has the auxiliary part dropped, and the item is looked up as if
      // it had been typed alone.
      const flag_scope asking(pws, mods_running);
      if (!userprefs::user_right(aux_right_group, aux_right_program, aux_right)) aux_part.clear();
    }
    // Text without a point moves over whole, so "S1" becomes the auxiliary part; of "AB12.S1" only
    // "S1" is kept.
    if (flags & inventory_flags::aux_alone) {
      if (aux_part.empty()) aux_part = item_part;
      item_part.clear();
    }
    block.aux_mode = 0;

    if (!item_part.empty()) {
      item = resolve_item_text(pws, block, db, flags, item_part);
      // Both start at the item found, so the owner check below stays quiet until an auxiliary
      // record puts another item into `aux_item`.
      block.aux_item = block.item_found = static_cast<int64_t>(item);
      if (!item && !never_refused) cursor_stays = true;
    }

    block.aux_mode = 1;
    const auto elements = text::split(aux_part, '.');
    size_t n = 0;
    bool refused = false;
    // The test of `aux_part` keeps the loop from running for an empty part, whatever split returns
    // for it.
    for (size_t e = 0; e < elements.size() && e < max_elements && !aux_part.empty(); ++e) {
      if (has_flag(pws, aux_uses_line_item) && block.item_found == 0)
        block.item_found = line_item;
      std::string element(elements[e].substr(0, element_limit));
      // An empty element is not searched but still takes a place: in "AB12..L7" the first place
      // holds 0 and L7 goes to the second.
      const bool given = !element.empty();
      const dma found = given ? resolve_item_text(pws, block, db, flags, element) : 0;
      if (!found && given && !never_refused) cursor_stays = true;
      if (!(flags & inventory_flags::any_aux_item) && block.aux_item != 0 &&
          static_cast<dma>(block.aux_item) != item) {
        const unique_buf owner = read_item(db, static_cast<dma>(block.aux_item));
        // With no item typed, the record's owner becomes the item. If S1 belongs to AB12, ".S1"
        // yields item AB12 and, after the element is added below, the text "AB12.S1".
        if (!item && owner) {
          item = static_cast<dma>(block.aux_item);
          block.item_found = block.aux_item;
          item_part = number_of(owner.get());
        } else {
          std::string message = "Wrong serial record";
          if (owner)
            message += ". This serial number\nbelongs to item " +
                       number_of(owner.get()).substr(0, item_message_limit);
          error::msg_show(refusal_flags, message);
          refused = true;
          break;
        }
      }
      if (!element.empty()) {
        // Only the first n places are filled. A record typed twice is skipped before n grows, so
        // it takes no second place and does not appear twice in the text.
        const bool repeated =
            found && std::find(aux.begin(), aux.begin() + n, static_cast<int64_t>(found)) !=
                         aux.begin() + n;
        if (repeated) continue;
        item_part += item_part.empty() ? element : "." + element;
      }
      aux[n++] = static_cast<int64_t>(found);
      if (item_part.ends_with('*')) item_part.pop_back();
      // Still no item here means that no owner was taken over; the record then stands only under
      // `any_aux_item` or `aux_optional`.
      if (!item) {
        if (found && !(flags & (inventory_flags::any_aux_item | inventory_flags::aux_optional))) {
          error::msg_show(notice_flags, "Auxiliary record may not be used alone");
          refused = true;
          break;
        }
        continue;
      }
      // `found` is 0 for an empty element or one not found; read_aux then gives null and the
      // `aux_required` test below applies.
      const unique_buf record = read_aux(db, found);
      if (record) {
        const auto owner = static_cast<dma>(field::fld_num(record.get(), aux_field::item_link, 1));
        // A record whose item link is 0 belongs to no item in particular and draws no message.
        if (!(flags & inventory_flags::aux_optional) && owner != 0 && owner != item)
          error::msg_show(notice_flags, "Auxiliary record may not be used with this item");
        if (global.lookup_result.has(lookup_failed)) {
          refused = true;
          break;
        }
      } else if ((block.name_type & item_flag::aux_required) &&
                 !(flags & inventory_flags::aux_optional)) {
        error::msg_show(refusal_flags, "Auxiliary record required");
        refused = true;
        break;
      }
    }
    // Back to item mode, since the searches and `item_or_offer_add` choose their file by this
    // field.
    block.aux_mode = 0;
    if (refused) {
      cursor_stays = true;
      // Only the result becomes 0. `item` and `aux` keep what was found and still reach the
      // caller's addresses, so a refusal shows in the return value.
      result = 0;
    } else {
      result = item;
    }
    // The prompt receives the resolved numbers in place of the pattern or short text that was
    // typed.
    if (!(flags & inventory_flags::no_write_back) && !item_part.empty())
      field::fld_put(field::screen_data, pws.cur_prompt, pws.cur_line, item_part);
    if (!result && !(flags & (inventory_flags::any_aux_item | inventory_flags::aux_optional)))
      global.lookup_result.set(lookup_failed);
  };

  // When the look-up is skipped, item and records stay 0, and the addresses receive those zeros.
  if (!skips_lookup(pws, item_keys_without_lookup)) resolve();

  assign_flag(pws, goto_prompt, global.lookup_result.has(lookup_failed) || cursor_stays);
  if ((quantity && *quantity > 0) || aux[0] || aux[1] || aux[2]) {
    // A copy, because choose_stock_row takes a quantity it may change while the caller's is const.
    int64_t needed = quantity ? *quantity : 0;
    const int64_t item_value = static_cast<int64_t>(item);
    // Any answer but 0 rebuilds the text, including 1, where no row was chosen. `input_text` and
    // the prompt are both rewritten so that they agree with the records.
    if (choose_stock_row(pws, db, flags, &item_value, &aux[0], &aux[1], &aux[2], &needed) != 0) {
      const std::string text = rebuilt_text(db, item, aux);
      set_input(pws, text);
      if (!(flags & inventory_flags::no_write_back) && !text.empty())
        field::fld_put(field::screen_data, pws.cur_prompt, pws.cur_line, text);
    }
  }
  // The typed order says nothing about the kind: "AB12.L7" puts lot L7 in the serial place, and it
  // must move before the box and the addresses use the places.
  if (aux[0] || aux[1] || aux[2]) classify(db, aux);
  if (!(flags & inventory_flags::no_box)) {
    const int64_t item_value = static_cast<int64_t>(item);
    item_box(pws, db, flags, &item_value, &aux[0], &aux[1], &aux[2]);
  }
  if (global.lookup_result.has(lookup_list_open)) set_flag(pws, goto_prompt);
  if (item_out) *item_out = static_cast<int64_t>(item);
  if (serial_out) *serial_out = aux[0];
  if (lot_out) *lot_out = aux[1];
  if (location_out) *location_out = aux[2];
  // Clears just the bits that the list key set in this call.
  if (set_all) clear_flag(pws, list_all);
  if (set_filters) {
    clear_flag(pws, box_filter);
    clear_flag(pws, case_filter);
  }
  if (block.item_buffer) basecore::buf_free(std::exchange(block.item_buffer, nullptr));
  // An accepted item leaves an exit code other than 0; `showinv` does nothing while it is 0.
  if (!has_flag(pws, goto_prompt) && pws.exit_code == 0) pws.exit_code = 1;
  return result;
}

}  // namespace get
