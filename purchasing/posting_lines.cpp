// The ledger transaction of a purchase invoice and its lines' receipts: an entry per line amount,
// the freight, the payable total and, when the payable has no centre, the split of the payable and
// the freight over the lines' centres; each received line into stock through `invmod`.
#include <utility>
#include <vector>

#include "common/gbl.h"
#include "common/purchasing_records.h"
#include "get/aux_records.h"
#include "get/inventory_fields.h"
#include "get/invmod.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/muldiv.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/journal/entry_list.h"
#include "platform/journal/transactions.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "purchasing/lines.h"
#include "purchasing/posting.h"
#include "purchasing/records.h"
#include "purchasing/work_block.h"
#include "record/library.h"
#include "record/locks.h"
#include "record/records.h"

namespace purchasing {
namespace {

namespace pi = purchasing_records::purchase_invoice;
using journal::transaction_entry;

// Goes into the flag word of the transaction posted here, together with `paid`.
constexpr uint16_t always = 0x8;
constexpr uint32_t lot_by_factor_price = 0x80;  // low byte of the item's price flags
constexpr uint32_t serial_refusal_flags = 0x800;

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

// An entry's account with its empty levels filled from PC: level 1 from PC's own link, levels 2
// to 4 and the job from the four links after it.
account_value with_centre(account_value value, const account_value& pc) {
  if (value.levels[0] == 0) value.levels[0] = pc.main;
  // PC's links sit one place lower than an entry's levels, because PC's `main` is itself level 1:
  // `levels[2]` is filled from `pc.levels[1]`, and the last of PC's levels holds the job. A level
  // the entry already has is kept.
  for (size_t level = 1; level < account_levels; ++level) {
    if (value.levels[level] == 0) value.levels[level] = pc.levels[level - 1];
  }
  if (value.job == 0) value.job = pc.levels[account_levels - 1];
  return value;
}

using journal::centre_only;
using journal::entry_list;

// Whether `invmod` refused an item that is there: a gone item is passed over.
bool refused(int db, dma item, int64_t result) {
  // A result of 0 alone doesn't tell a refusal from a missing item, so the item is read again:
  // only one that can still be read counts as refused.
  if (result != 0 || item == 0) return false;
  return unique_buf(record::rcredf(db, item, file_of(db, file_kind::inventory))) != nullptr;
}

// The number a line's IN text names after its first '.', up to the next '.'; empty without one.
std::string number_after_dot(std::string_view typed) {
  // "AB12.7734.X" gives "7734" and "AB12.7734" gives the same; "AB12" and "AB12." both give an
  // empty text.
  const size_t dot = typed.find('.');
  if (dot == std::string_view::npos) return {};
  const std::string_view rest = typed.substr(dot + 1);
  return std::string(rest.substr(0, rest.find('.')));
}

// Only `text` is put into capitals, so `marker` has to be given in capitals to be found.
bool contains(std::string_view text, std::string_view marker) {
  return text::text_upper(std::string(text)).find(marker) != std::string::npos;
}

// The serial, lot and location records named by the line's description and item number, made
// when new, into IN + 1 to IN + 3.
void find_line_numbers(int db, const work_block& block, int line, dma item) {
  const std::string description = text_at(block, ds, line);
  const std::string number = number_after_dot(text_at(block, in, line));
  if (number.empty()) return;
  const int first = prompt_of(block, in);
  // The item's record is held only inside the inner block, to choose between the two lot kinds,
  // and is let go before any number record is made.
  uint16_t lot_kind = serial_kind::lot;
  {
    const unique_buf record(record::rcredf(db, item, file_of(db, file_kind::inventory)));
    if (record && (static_cast<uint32_t>(field::fld_num(record.get(), get::item_field::stock_mode,
                                                        4)) &
                   lot_by_factor_price)) {
      lot_kind = serial_kind::lot_by_factor;
    }
  }
  const struct {
    int offset;
    std::string_view marker;
    uint16_t kind;
  } numbers[] = {{1, "S/N:", serial_kind::serial}, {2, "LOT:", lot_kind},
                 {3, "LOC:", serial_kind::location}};
  // One number serves each marker that the description holds: with "S/N:" and "LOC:" both present,
  // a serial and a location are looked up under the same number. A link already on the line is
  // kept.
  for (const auto& each : numbers) {
    if (field::fld_num(0, first + each.offset, line) != 0 || !contains(description, each.marker))
      continue;
    field::fld_put_num(0, first + each.offset, line,
                       write_serial_records(db, item, number, each.kind));
  }
}

// A line's receipt into stock. False when `invmod` refused it.
bool receive_line(PWS& task, int db, const work_block& block, int line, int64_t links[4]) {
  const int64_t price = whole_at(block, up, line).value_or(0);
  // A quantity that yields no value counts as `one`, both here and for the ordered quantity below.
  const int64_t received = quantity_at(block, qr, line, one).value_or(one);
  const int64_t ordered = quantity_at(block, qo, line, one).value_or(one);
  // 10 ordered and 7 received leave 3 on backorder; receiving 12 of 10 leaves 0, not -2.
  int64_t backorder = ordered > received ? ordered - received : 0;
  int64_t freight = 0;  // a quantity of 0 carries no freight per unit
  if (received != 0) {
    basecore::int64_muldiv(whole_at(block, ad, line).value_or(0), price_scale, received, freight);
  }
  int64_t quantity = received;
  int64_t cost = price;
  // Item and serial are passed in place, so a change `invmod` makes to them reaches the caller's
  // `links`. Lot and location are passed as copies, so `links[2]` and `links[3]` stay as the
  // caller set them.
  int64_t lot = links[2], location = links[3];
  // The invoice's own address names the source of the movement, passed as its low and high 32
  // bits. The invoice must therefore have been written before its lines are received.
  const dma source = block.document.loaded_address;
  const int64_t result =
      get::invmod(receive_flags, &links[0], &links[1], &lot, &location, &quantity, &backorder,
                  nullptr, &cost, &freight, nullptr, static_cast<int32_t>(source & 0xFFFFFFFF),
                  static_cast<int32_t>(source >> 32));
  (void)task;
  if (!refused(db, links[0], result)) return true;
  record::abort_delayed_write();
  return false;
}

// The line's entry number into a text of the stored invoice.
void put_entry(buf_block* record, int field_number, int line, int number) {
  // A number of 0 is stored as an empty text, not as "0".
  field::fld_put(record, field_number, line, number ? text::join(number) : std::string());
}

}  // namespace

// Amounts go in as positive entries and the payable as their negative sum, so the entries balance.
// Stock is received line by line while the entries are still being gathered, and the transaction
// is posted last; a failure at any of these steps therefore has to give up the whole group.
bool post_purchase_lines(PWS& task, int db, uint16_t paid) {
  work_block* const found = block_of(task);
  if (!found || !found->document.loaded_record) return false;
  work_block& block = *found;
  buf_block* const record = block.document.loaded_record;
  // Each thread keeps one list and reuses its storage from posting to posting, so a second posting
  // must not start on the same thread while this one is still gathering entries.
  thread_local std::vector<transaction_entry> entries;
  entries.reserve(journal::max_entries);
  entry_list tx(entries);
  const account_value centre = account_links(block, pc, 1);

  // The block gives up its `tx_record` to `head.previous` here, so the failing returns ahead of
  // `post_transaction` free it themselves.
  journal::transaction_block head{link_at(block, nm, 1),
                                  block.document.loaded_address,
                                  static_cast<uint16_t>(paid | always),
                                  text::text_to_date(text_at(block, dt)),
                                  purchase_source_kind,
                                  nullptr,
                                  std::exchange(block.document.tx_record, nullptr)};
  int64_t payable = 0;
  const int lines = lines_on_screen(block);
  std::vector<std::pair<dma, int64_t>> line_centres;  // each line's first centre and amount
  // The first line with AM, DS and JAM all empty ends the invoice; anything below such a gap is
  // not posted.
  for (int line = 1; line <= lines; ++line) {
    if (text_at(block, am, line).empty() && text_at(block, ds, line).empty() &&
        text_at(block, jam, line).empty())
      break;
    const int64_t amount = whole_at(block, am, line).value_or(0);
    const account_value account = with_centre(account_links(block, ac, line), centre);
    line_centres.emplace_back(account.levels[0], amount);
    // A line with an account but no amount still gets its entry, and so an entry number on the
    // stored invoice.
    if (link_at(block, ac, line) != 0 || amount != 0) {
      put_entry(record, pi::line_entries, line, tx.add(amount, account));
      payable -= amount;
    }
    const dma item = link_at(block, in, line);
    if (item == 0) continue;
    // This has to come before `links` is read, since it fills the prompts after IN from which the
    // serial, lot and location are taken.
    find_line_numbers(db, block, line, item);
    const int first = prompt_of(block, in);
    int64_t links[4] = {item, field::fld_num(0, first + 1, line), field::fld_num(0, first + 2, line),
                        field::fld_num(0, first + 3, line)};
    // A line marked unchanged still has its earlier receipt in stock, and receiving it again would
    // count it twice. Its ledger entry and its links are written all the same.
    if (!block.unchanged_lines.test(static_cast<size_t>(line)) &&
        !receive_line(task, db, block, line, links)) {
      // `receive_line` has already given up the group, so only the buffer is left to free.
      basecore::buf_free(head.previous);
      return false;
    }
    field::fld_put_num(record, pi::item_links, line, links[0]);
    const std::pair<int, int64_t> stored[] = {
        {pi::serial_links, links[1]}, {pi::lot_links, links[2]}, {pi::location_links, links[3]}};
    for (const auto& [field_number, link] : stored) {
      if (link != 0) field::fld_put_num(record, field_number, line, link);
    }
  }

  const int64_t freight = whole_at(block, fa, 1).value_or(0);
  const account_value freight_account = with_centre(account_links(block, fc, 1), centre);
  if (freight != 0) {
    put_entry(record, pi::freight_entry, 1, tx.add(freight, freight_account));
    payable -= freight;
  }
  const account_value payable_account = with_centre(account_links(block, tn, 1), centre);
  // This must follow the lines and the freight: lines of 60 and 40 with freight of 10 have brought
  // `payable` to -110 by now.
  put_entry(record, pi::payable_line, 1, tx.add(payable, payable_account));

  // PC names no first centre either when this runs, since `with_centre` would have filled it in.
  if (payable_account.levels[0] == 0) {
    // The payable has no centre: each centre of the lines carries its part of the payable and,
    // unless the freight has its own centre, its share of the freight.
    const int64_t total = -payable;
    const int64_t spread = freight_account.levels[0] != 0 ? 0 : freight;
    // Example: centre A has 60, centre B 40, and freight of 10 has no centre, so `base` is 100. A
    // takes 6 of the freight and -66 of the payable, B takes 4 and -44. The closing entries, -10
    // on freight and 110 on the payable, clear the amounts posted without a centre.
    const int64_t base = total - spread;
    int64_t allocated = 0, moved = 0;
    for (size_t i = 0; i < line_centres.size(); ++i) {
      const dma c = line_centres[i].first;
      bool earlier = false;
      for (size_t j = 0; j < i && !earlier; ++j) earlier = line_centres[j].first == c;
      // A centre is handled once, at its first line, with the amounts of its later lines summed
      // in. Lines without a centre are skipped, and their part stays on the accounts without one.
      if (c == 0 || earlier) continue;
      int64_t sum = 0;
      for (size_t j = i; j < line_centres.size(); ++j) {
        if (line_centres[j].first == c) sum += line_centres[j].second;
      }
      int64_t share = 0;
      if (spread != 0) {
        if (base != 0) basecore::int64_muldiv(sum, spread, base, share);  // no base, no shares
        tx.add(share, centre_only(freight_account.main, c));
        allocated += share;
      }
      if (sum != 0) {
        tx.add(-(share + sum), centre_only(payable_account.main, c));
        moved += sum;
      }
    }
    // The sum of the shares actually posted is taken back, not `spread`, so a remainder from
    // rounding stays on the account without a centre and the entries still balance.
    if (allocated != 0) tx.add(-allocated, centre_only(freight_account.main, 0));
    if (allocated != 0 || moved != 0) tx.add(allocated + moved, centre_only(payable_account.main, 0));
  }
  // Checked once, after the last entry. The lines' receipts have been made by then, so the group
  // is given up along with the ledger part.
  if (tx.full()) {
    basecore::buf_free(head.previous);
    error::msg_show(refusal_flags, "The invoice has too many ledger entries");
    record::abort_delayed_write();
    return false;
  }
  head.entries = tx.finish();
  const int64_t address =
      journal::post_transaction(db, file_of(db, file_kind::transaction), head);
  if (address == 0) {
    record::abort_delayed_write();
    return false;
  }
  block.document.tx_address = address;
  field::fld_put_num(record, pi::transaction_link, pi::filing_transaction, address);
  return true;
}

dma write_serial_records(int db, dma item, std::string_view number, uint16_t kind) {
  const std::string_view trimmed = text::text_trim(number);
  if (trimmed.empty()) return 0;
  constexpr uint16_t any_kind = get::aux_kind::serial | get::aux_kind::lot | get::aux_kind::location;
  // A lot counted by factor is searched for as a lot, while the unmasked `kind` is what a new
  // record stores.
  const uint16_t wanted = kind & any_kind;
  // Serials and lots belong to their item; a location has no owner, so one location record serves
  // all items.
  const dma owner = (wanted & get::aux_kind::location) ? 0 : item;
  if (const dma found = get::find_aux(db, trimmed, owner, wanted)) return found;
  if (get::find_aux(db, trimmed, owner, any_kind)) return 0;  // a number of another kind
  // Asked only after the searches, so a user without the right can still receive against a number
  // that exists.
  if (!userprefs::user_right(8, 11, 2)) {
    error::msg_show(serial_refusal_flags,
                    text::join("Lot ", trimmed,
                               " was not added: you may not add serial, lot or location numbers"));
    return 0;
  }
  // Two stations receiving one new number make it once: look again under the file's lock.
  const int file = file_of(db, file_kind::inventory_aux);
  const int64_t key = record::lock_key::whole_file(file);
  if (record::rcdlok(db, key) <= 0) {
    record::abort_delayed_write();
    return 0;
  }
  dma made = get::find_aux(db, trimmed, owner, wanted);
  if (made == 0) {
    const unique_buf record(record::rcalc(db, file));
    if (record) {
      const std::string text(trimmed.substr(0, get::aux_number_size));
      const std::string_view label =
          (kind & get::aux_kind::serial) ? "S/N: " : (kind & get::aux_kind::lot) ? "Lot: " : "Loc: ";
      field::fld_put(record.get(), get::aux_field::number, 1, text);
      field::fld_put(record.get(), get::aux_field::description, 1, text::join(label, text));
      field::fld_put_num(record.get(), get::aux_field::item_link, 1, owner);
      field::fld_put_num(record.get(), get::aux_field::kind, 2, kind);
      made = record::rcwrtd(db, record.get());
    }
  }
  // Passed whether the record was found on the second look, made, or could not be made (`made` is
  // then 0), so the file's lock is let go in each case.
  record::rcdunlok(db, key);
  return made;
}

bool unpost_purchase_line(PWS& task, int line, int64_t* item, int64_t* serial, int64_t* lot,
                          int64_t* location) {
  work_block* const block = block_of(task);
  if (!block || !block->document.loaded_record) return false;
  buf_block* const stored = block->document.loaded_record;
  const int db = task.dataset;
  // The quantities come from the stored invoice, not from the screen, which may have been changed
  // since the receipt was posted.
  int64_t received = quantity_received(stored, line);
  const std::string ordered_text = field::fld_text(stored, pi::qty_ordered, line);
  const int64_t ordered = ordered_text.empty() ? one : text::text_scale(ordered_text, quantity_places);
  // The mirror of `receive_line`: 10 ordered and 7 received put 3 on backorder then, so -3 goes in
  // now, with a quantity of -7.
  int64_t backorder = ordered > received ? -(ordered - received) : 0;
  int64_t freight = 0;
  if (received != 0) {
    // The freight per unit is worked out as at the receipt and keeps its sign; the negative
    // quantity is what turns the movement round.
    const int64_t stored_freight =
        basecore::text_to_int64(field::fld_text(stored, pi::freight, line));
    basecore::int64_muldiv(stored_freight, price_scale, received, freight);
  }
  int64_t quantity = -received;
  int64_t cost = 0;
  const dma source = block->document.loaded_address;
  const int64_t result =
      get::invmod(reverse_flags, item, serial, lot, location, &quantity, &backorder, nullptr,
                  &cost, &freight, nullptr, static_cast<int32_t>(source & 0xFFFFFFFF),
                  static_cast<int32_t>(source >> 32));
  // A null `item` counts as no item, so a result of 0 is then not taken as a refusal.
  if (!refused(db, item ? *item : 0, result)) return true;
  record::abort_delayed_write();
  return false;
}

}  // namespace purchasing
