/*
 * Picks the screen for a link from its kind and, for some kinds, from the record at its address.
 * The public function sends the kind to a helper for name roles, invoices or journal items and
 * handles contracts itself; the record's file, a header value or a code field then decides. Only
 * the role and journal helpers take the address by reference and may replace it. When the linked
 * record cannot be read, the kind comes back as written.
 */
#include "screen/mouse/link_kinds.h"

#include "common/file_tables.h"
#include "common/gbl.h"
#include "common/record_layout.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"

namespace screen {
namespace {

// Header values and fields that the kinds read.
constexpr int status_value = -14, kind_value = -2, word_width = 2;
constexpr uint64_t memo_status = 0x120, hay_status = 0x8000;
constexpr uint64_t ic_kind = 0x10;
constexpr int customer_link = 1, vendor_link = 2, employee_link = 3, name_link = 1;
constexpr int item_number = 1, process_codes = 69, contract_codes = 78;
constexpr size_t item_number_length = 199;

bool seed_edition() { return gbl().install_options2.has(edition_lookups_present); }

int file_named(int db, std::string_view name) { return record::locate_file(db, name).file_number; }

int name_file(int db) {
  // `db` indexes `file_tables`, so only 1 to `slot_count` - 1 may get past here; the answer 0
  // stands for no name file.
  if (db <= 0 || db >= static_cast<int>(slot_count)) return 0;
  return gbl().file_tables[db].of(file_kind::name).file_number;
}

// "AP", "AR" and "EMP": the name screen for a name without that role, else the kind with the
// name handed over.
std::string role_screen(std::string_view kind, int db, dma& address, int role_link) {
  const unique_buf found(record::rcred(db, address));
  if (!found) return std::string(kind);
  const int names = name_file(db);
  if (names != 0 && file_number_of(found.get()) == names) {
    // A name record whose `role_link` field is 0 lacks the role. With the role, the address stays,
    // since it already points to the name.
    return field::fld_num(found.get(), role_link, 0) == 0 ? "NAME" : std::string(kind);
  }
  // Reached for a record of another file, and also when the database has no name file number.
  address = field::fld_num(found.get(), name_link, 0);
  return std::string(kind);
}

std::string invoice_screen(std::string_view kind, int db, dma address, std::string_view file,
                           std::string_view memo_screen, bool hay) {
  const int number = file_named(db, file);
  if (number == 0) return std::string(kind);
  const unique_buf found(record::rcredf(db, address, number));
  if (!found) return std::string(kind);
  const uint64_t status =
      static_cast<uint64_t>(field::fld_num(found.get(), status_value, word_width));
  // Either bit of the mask is enough, and the memo test comes first: a status of 0x8020 opens the
  // memo screen, not the hay one.
  if (status & memo_status) return std::string(memo_screen);
  if (hay && gbl().install_options2.has(hay_invoices) && (status & hay_status)) return "HAYZK";
  return std::string(kind);
}

// The process record of a seed item: the record itself when it is one, else the one whose key is
// the item's number.
unique_buf process_record(int db, unique_buf item, dma& address) {
  // `item` is owned here: handed back when it is the process record itself, freed on the other
  // ways out.
  if (acctutil::dma_in_file(address, process_file)) return item;
  const int process = file_named(db, process_file);
  if (process == 0) return nullptr;
  const unique_buf index(indexes::index_open(db, process, 1));
  if (!index) return nullptr;
  std::string number = field::fld_text(item.get(), item_number, 0);
  if (number.size() > item_number_length) number.resize(item_number_length);
  // The key starts zeroed and takes at most its own size, so a shorter number leaves zeros behind
  // it and a longer one is cut.
  index_key key{};
  std::copy(number.begin(),
            number.begin() + static_cast<std::ptrdiff_t>(std::min(number.size(), key.size())),
            key.begin());
  const dma found = record::ixexac(db, index.get(), key);
  if (found == 0) return nullptr;
  unique_buf record(record::rcred(db, found));
  // Set only once the record is read, so a failed lookup leaves the caller's address on the item.
  if (record) address = found;
  return record;
}

std::string journal_screen(std::string_view kind, int db, dma& address) {
  unique_buf found(record::rcred(db, address));
  if (!found) return std::string(kind);
  std::string screen(kind);
  if (seed_edition()) {
    if (unique_buf process = process_record(db, std::move(found), address)) {
      return text::set_has(field::fld_text(process.get(), process_codes, 0), "0,B") ? "BLEND"
                                                                                    : "PROCESS";
    }
    // The lookup took `found` over, so the record is read again; the address still names it, as
    // the lookup failed.
    found.reset(record::rcred(db, address));
    if (!found) return screen;
  }
  if (static_cast<uint64_t>(field::fld_num(found.get(), kind_value, word_width)) & ic_kind) {
    return "IC";
  }
  return screen;
}

}  // namespace

std::string link_screen_name(std::string_view kind, int db, dma& address) {
  if (kind == "AP") return role_screen(kind, db, address, vendor_link);
  if (kind == "AR") return role_screen(kind, db, address, customer_link);
  if (kind == "EMP") return role_screen(kind, db, address, employee_link);
  if (kind == "ZK") return invoice_screen(kind, db, address, purchase_invoice_file, "APMEMO", true);
  if (kind == "ZB") return invoice_screen(kind, db, address, sales_invoice_file, "ARMEMO", false);
  if (kind == "GJ" || kind == "IC") return journal_screen(kind, db, address);
  // Outside the seed edition both kinds fall through to the end and are returned without a read.
  if ((kind == "CONTRACT" || kind == "PO") && seed_edition()) {
    const unique_buf found(record::rcred(db, address));
    if (!found) return std::string(kind);
    if (kind == "PO") {
      return text::set_has(field::fld_text(found.get(), contract_codes, 0), "5") ? "GROWER CONTRACT"
                                                                                 : "PO";
    }
    const int contracts = file_named(db, purchase_contract_file);
    // A file number of 0 means the file was not located and must not count as a match.
    return contracts != 0 && file_number_of(found.get()) == contracts ? "AP MULTI CONTRACT"
                                                                      : "SALES CONTRACT";
  }
  return std::string(kind);
}

}  // namespace screen
