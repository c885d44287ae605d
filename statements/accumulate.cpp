// The amounts of the ledger's transactions into a data column: each entry into the cells of the
// statement lines of its account, as the run's and the column's restrictions admit it.
#include <algorithm>
#include <charconv>

#include "common/general_journal_record.h"
#include "common/index_key.h"
#include "common/little_endian.h"
#include "platform/basecore/int64.h"
#include "platform/batchwork/batchwork.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"
#include "statements/grid.h"

namespace statements {
namespace {

namespace tx = transaction_field;

constexpr size_t centres_size = 99;
constexpr uint32_t progress_step = 100;
constexpr uint32_t interrupt_step = 5;
constexpr int levels = tx::last_level - tx::first_level + 1;
constexpr int receipt_entries = 5;    // text field of a receipt or payment: the entries it settles
constexpr int settled_documents = 2;  // number field: the document each of those settles
// These restrict only when one stands alone: take_entry compares for equality, so a sign value of
// 0 lets both positive and negative entries through.
constexpr uint8_t admits_positive = 1;
constexpr uint8_t admits_negative = 2;

// An amount text as a whole number of hundredths; nothing when it is none.
std::optional<int64_t> whole_amount(std::string_view text) {
  text = text::text_trim(text);
  // std::from_chars takes a leading minus but not a plus, so the plus is removed first.
  if (text.starts_with('+')) text.remove_prefix(1);
  int64_t value = 0;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "1250" gives 1250, while "12.50" stops at the point and gives
  // nothing, as does a number too large for 64 bits.
  if (text.empty() || fault != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

struct entry {
  dma account;
  dma centres[levels];
  int64_t amount;
  bool negative;  // the text begins with '-'
};

// The per-call tables: what each form line admits, and the column's centres.
struct column_call {
  grid_run& run;
  int d;
  bool subtract;
  std::vector<uint8_t> sign;    // by form line
  std::vector<uint8_t> source;  // by form line
  std::vector<dma> centres;     // of the column's centre heading, in the current company
  // Tells a column without a centre heading, which takes entries of any centre, from one whose
  // heading selects no centre here, which takes none.
  bool has_centre_list = false;
  // This and journal_kind describe the transaction in hand. take_transaction sets both before any
  // entry is taken, because source_admits reads them from here.
  uint16_t source_type = 0;
  uint16_t journal_kind = 0;
};

// The text is cut at "LEVEL" first, because the V in that word would otherwise count as a flag. "U
// LEVEL" thus admits positive entries only; U and V together lift the restriction, and neither
// keeps the column's default.
uint8_t sign_of_flags(std::string_view flags, uint8_t start) {
  flags = flags.substr(0, flags.find("LEVEL"));
  const bool u = flags.find('U') != flags.npos, v = flags.find('V') != flags.npos;
  if (v) return u ? 0 : admits_negative;
  if (u) return admits_positive;
  return start;
}

// Builds a mask with one bit per digit: "13" sets bits 1 and 3, giving 10. A '0' anywhere gives
// mask 0, which source_admits takes as no restriction; an empty text keeps the column's options.
uint8_t source_of_text(std::string_view digits, uint8_t start) {
  if (digits.empty()) return start;
  if (digits.find('0') != digits.npos) return 0;
  uint8_t bits = 0;
  for (const char c : digits) {
    if (c >= '1' && c <= '7') bits |= static_cast<uint8_t>(1u << (c - '0'));
  }
  return bits;
}

void make_line_tables(column_call& call) {
  const statement_block& block = call.run.block;
  const column_entry& column = block.columns[call.d];
  uint16_t form_lines = 0;
  for (uint32_t i = 0; i < line_count(block); ++i) {
    form_lines = std::max(form_lines, block.line_table[i].form_line);
  }
  // One slot more than the highest form line, since form lines count from 1 and index the tables
  // directly. Each slot starts with the column's default, which stands wherever the form gives
  // nothing of its own.
  call.sign.assign(form_lines + 1u, column.sign_default);
  call.source.assign(form_lines + 1u, column.source_options);
  if (block.sign_filters_used) {
    for (int line = 1; line <= form_lines; ++line) {
      const std::string flags = field::fld_text(block.form, form_field::line_flags, line);
      // The first form line without flags ends the reading, so later lines keep the default. The
      // sources loop below has no such stop.
      if (flags.empty()) break;
      call.sign[line] = sign_of_flags(flags, column.sign_default);
    }
  }
  if (block.source_options_used) {
    for (int line = 1; line <= form_lines; ++line) {
      call.source[line] = source_of_text(
          field::fld_text(block.form, form_field::line_sources, line), column.source_options);
    }
  }
}

// The centres that field 49 of the column's centre heading selects in the current company, with
// the centres below them.
void make_centre_list(column_call& call, int db) {
  const statement_block& block = call.run.block;
  const int heading = block.columns[call.d].centre_heading;
  call.has_centre_list = heading != 0;
  // Record addresses hold within one database only, so the list is made anew for each company.
  call.centres.clear();
  if (!heading) return;
  const std::string selection(
      text::text_trim(text_of(block.form, form_field::column_centres, heading, centres_size)));
  walk_centres(block, db, [&](dma address, const std::string& key) {
    if (select_test(selection, key)) call.centres.push_back(address);
    return true;
  });
  const auto collected = [&](dma link) {
    return std::ranges::find(call.centres, link) != call.centres.end();
  };
  // Gathered apart from call.centres so that the test for a selected centre gives the same answers
  // throughout the walk, whatever order the centres come in.
  std::vector<dma> below;
  walk_centres(block, db, [&](dma address, const std::string&) {
    if (!collected(address) && centre_below(db, address, collected)) below.push_back(address);
    return true;
  });
  call.centres.insert(call.centres.end(), below.begin(), below.end());
}

bool has_centre(const entry& each, dma centre) {
  return std::ranges::find(each.centres, centre) != std::end(each.centres);
}

bool in_selected_centres(const statement_block& block, const entry& each) {
  for (uint16_t i = 0; i < block.selected_count; ++i) {
    const centre_entry& centre = block.selected_centres[i];
    if (centre.company == block.current_company && has_centre(each, centre.address)) return true;
  }
  return false;
}

// Tests the bit numbered by the source type: mask 10 admits types 1 and 3. A journal has a second
// way in, through the inventory count bit, when its kind is marked as such.
bool source_admits(const column_call& call, uint8_t mask) {
  if (mask == 0 || (mask & (1u << call.source_type))) return true;
  return call.source_type == source_type::journal && (mask & inventory_count_source) &&
         (call.journal_kind & gj_record::inventory_count);
}

// One entry into the lines of its account.
void take_entry(column_call& call, int db, const entry& each) {
  statement_block& block = call.run.block;
  // On a cash basis these accounts are left out here; take_settled brings in the entries of the
  // settled document in their place.
  if (block.cash_basis && (call.run.flags_of_account(db, each.account) & cash_never)) return;
  if (block.selected_count && !in_selected_centres(block, each)) return;
  if (call.has_centre_list &&
      std::ranges::none_of(call.centres, [&](dma c) { return has_centre(each, c); })) {
    return;
  }
  int64_t* const cells = column_cells(block, call.d);
  // Drops the lowest bit and keeps the ten above it, so slots run from 0 to 1023: address 0x1236
  // gives 0x236, then slot 283. The chains must have been filled by the same formula, or lines
  // would not be found.
  const size_t slot = (static_cast<uint64_t>(each.account) & 0x7FF) >> 1;
  // Links are line index plus one, so that 0 can end the chain. Accounts sharing a slot share its
  // chain, hence the comparison of addresses inside. The walk goes on after a hit, as one account
  // may stand on several lines.
  for (uint16_t at = block.account_hash[slot]; at != 0;
       at = block.line_table[at - 1].next_same_account) {
    const line_entry& line = block.line_table[at - 1];
    if (line.account != each.account) continue;
    // Only a line of one particular centre is tested here. Lines with centre 0 or total_centre
    // take the entry whatever its centre, so one entry can count in a centre's line and in the
    // total line too.
    if (call.run.breakdowns && line.centre != 0 && line.centre != total_centre &&
        !has_centre(each, line.centre)) {
      continue;
    }
    const uint8_t sign = call.sign[line.form_line];
    if (sign == admits_positive && each.negative) continue;
    if (sign == admits_negative && !each.negative) continue;
    if (!source_admits(call, call.source[line.form_line])) continue;
    if (block.company_list && block.company_count && line.company != block.current_company) {
      continue;
    }
    cells[at - 1] += call.subtract ? -each.amount : each.amount;
  }
}

// Entry k of a transaction; nothing past the last, and an unread note for an amount that is no
// whole number.
std::optional<entry> entry_of(grid_run& run, buf_block* transaction, int k, bool& end) {
  end = false;
  const std::optional<dma> account = field::fld_next_link(transaction, tx::accounts, k);
  // Both this case and an unreadable amount return nothing; end tells them apart, so callers must
  // test it before they skip an entry and go on.
  if (!account) {
    end = true;
    return std::nullopt;
  }
  const std::string text = field::fld_text(transaction, tx::amounts, k);
  const std::optional<int64_t> amount = whole_amount(text);
  if (!amount) {
    run.unread(text::join("the amount \"", text, "\" of entry ", k, " of transaction ",
                          ml_dma_of(transaction)));
    return std::nullopt;
  }
  // The lowest bit of the link is cleared because the address is compared with the line table's
  // and used to read the account. The sign comes from the text, so "-0" counts as negative.
  entry each{*account & ~dma{1}, {}, *amount, text::text_trim(text).starts_with('-')};
  for (int level = 0; level < levels; ++level) {
    each.centres[level] = field::fld_num(transaction, tx::first_level + level, k);
  }
  return each;
}

bool links_a_listed_account(const statement_block& block, buf_block* transaction) {
  const auto listed = [&](dma link) {
    for (uint32_t i = 0; i < block.listed_count; ++i) {
      // The list lies in two pieces: the first max_listed_accounts entries in the block's own
      // array, the rest in more_listed, counted from 0 again.
      const listed_account& each = i < max_listed_accounts
                                       ? block.listed_accounts[i]
                                       : block.more_listed[i - max_listed_accounts];
      if (each.address == link && each.company == block.current_company) return true;
    }
    return false;
  };
  // Searches all link fields in this range, not just the accounts, so a transaction also passes
  // when a listed address stands in one of the later link fields.
  for (int f = tx::accounts; f <= tx::last_link_field; ++f) {
    for (int k = 1;; ++k) {
      const std::optional<dma> link = field::fld_next_link(transaction, f, k);
      if (!link) break;
      if (*link != 0 && listed(*link & ~dma{1})) return true;
    }
  }
  return false;
}

// A receipt's (or payment's) settling of the documents it pays: for each entry n of it that its
// document lists, the income (or expense) entries of the document settled there, in entry order,
// until the amount of entry n is used.
void take_settled(column_call& call, int db, buf_block* transaction) {
  grid_run& run = call.run;
  const unique_buf document(
      record::rcred(db, field::fld_num(transaction, tx::document, 1) & ~dma{1}));
  if (!document) return;
  const bool receipt = call.source_type == source_type::receipt;
  for (int k = 1;; ++k) {
    const std::string listed = field::fld_text(document.get(), receipt_entries, k);
    if (listed.empty()) break;
    const int64_t n = basecore::text_to_int64(listed);
    const dma settled_link = field::fld_num(document.get(), settled_documents, k) & ~dma{1};
    if (n < 1 || settled_link == 0) continue;
    bool end = false;
    const std::optional<entry> paid = entry_of(run, transaction, static_cast<int>(n), end);
    // Only entries that take_entry left out for their account's cash_never flag are replaced, so
    // no amount is counted both directly and through the settled document.
    if (!paid || !(run.flags_of_account(db, paid->account) & cash_never)) continue;
    int64_t left = paid->amount < 0 ? -paid->amount : paid->amount;
    const unique_buf settled(record::rcred(db, settled_link));
    // The way leads from the settled document to its transaction, whose entries are needed. A
    // break at either step leaves invoice empty, and the settlement is noted as unread.
    const dma settled_transaction =
        settled ? field::fld_num(settled.get(), tx::document, 1) & ~dma{1} : 0;
    const unique_buf invoice(settled_transaction ? record::rcred(db, settled_transaction)
                                                 : nullptr);
    if (!invoice) {
      run.unread(text::join("the document settled by transaction ", ml_dma_of(transaction)));
      continue;
    }
    // Uses up the paid amount entry by entry. If 1000 is paid on income entries of -600 and -700,
    // the first is taken whole, leaving 400, and the second as -400. A document with too few
    // entries ends the loop with the rest unused.
    for (int e = 1; left > 0; ++e) {
      const std::optional<entry> part = entry_of(run, invoice.get(), e, end);
      if (end) break;
      if (!part || part->negative != receipt || part->amount == 0) continue;
      if (!(run.flags_of_account(db, part->account) & cash_settled)) continue;
      // The copy keeps the account, centres and sign of the settled entry, so line restrictions
      // apply to those, while the source type is still that of the receipt or payment.
      entry covered = *part;
      const int64_t size = std::min(left, part->amount < 0 ? -part->amount : part->amount);
      covered.amount = part->amount < 0 ? -size : size;
      left -= size;
      take_entry(call, db, covered);
    }
  }
}

void take_transaction(column_call& call, int db, buf_block* transaction) {
  statement_block& block = call.run.block;
  if (field::fld_num(transaction, tx::kind, tx::width) & tx::not_counted) return;
  if ((block.form_flags & entry_link_scan) && !links_a_listed_account(block, transaction)) return;
  call.source_type = static_cast<uint16_t>(field::fld_num(transaction, tx::source_type, tx::width));
  // Cleared for each transaction, so that the kind of an earlier journal cannot linger and admit
  // or exclude this one.
  call.journal_kind = 0;
  if (call.source_type == source_type::journal) {
    call.journal_kind =
        call.run.journal_kind(db, field::fld_num(transaction, tx::document, 1) & ~dma{1});
    if (call.run.exclude_marked && (call.journal_kind & gj_record::marked)) return;
  }
  if (block.cash_basis && (call.source_type == source_type::sales_invoice ||
                           call.source_type == source_type::purchase_invoice)) {
    return;  // counted when it is paid
  }
  bool end = false;
  for (int k = 1;; ++k) {
    const std::optional<entry> each = entry_of(call.run, transaction, k, end);
    if (end) break;
    // An entry with an unreadable amount is passed over, and those after it still count.
    if (each) take_entry(call, db, *each);
  }
  if (block.cash_basis &&
      (call.source_type == source_type::payment || call.source_type == source_type::receipt)) {
    take_settled(call, db, transaction);
  }
}

}  // namespace

// Reads each account once per run and keeps its flags by database and address. An account that
// cannot be read is kept with flags 0, so it is neither cash_never nor cash_settled.
uint32_t grid_run::flags_of_account(int db, dma address) {
  const auto [at, added] = account_flags.try_emplace({db, address}, 0);
  if (added) {
    const unique_buf account(record::rcredf(db, address, ledger_file(db)));
    at->second =
        account ? static_cast<uint32_t>(field::fld_num(account.get(), gl_field::flags, 4)) : 0;
  }
  return at->second;
}

uint16_t grid_run::journal_kind(int db, dma document) {
  const auto [at, added] = journal_kinds.try_emplace({db, document}, 0);
  // Document 0 is kept as kind 0 without a read.
  if (added && document != 0) {
    const unique_buf entry(record::rcred(db, document));
    at->second = entry ? static_cast<uint16_t>(
                             field::fld_num(entry.get(), gj_record::kind, gj_record::kind_width))
                       : 0;
  }
  return at->second;
}

void grid_run::unread(std::string_view what) {
  // Every failure is counted, but only the first one's description is kept.
  if (block.entries_unread++ == 0)
    text::copy_text(block.first_unread, sizeof block.first_unread, what);
}

bool walk_interrupted(statement_block& block, uint32_t& read) {
  ++read;
  // The block's counts grow in whole steps only: after 250 transactions of one walk they have
  // risen by 200.
  if (read % progress_step == 0) {
    block.transaction_count += progress_step;
    block.progress_count += progress_step;
    batchwork::show_status(text::join(block.transaction_count));
  }
  if (read % interrupt_step != 0) return false;
  if (!keyentry::interrupt_requested()) return false;
  block.interrupted = 1;
  return true;
}

std::vector<uint16_t> column_companies(const statement_block& block, int d) {
  // Without a company list the single entry 0 stands for the run's one company; enter_company
  // turns it into company 1 without asking is_skipped.
  if (!block.company_list || !block.company_count) return {0};
  return companies_in_list(
      block, text_of(block.form, form_field::column_companies, block.columns[d].heading, 65));
}

int enter_company(statement_block& block, uint16_t company) {
  if (company == 0) {
    block.current_company = 1;
    return select_company(block, 1);
  }
  if (is_skipped(block, company)) return 0;
  return select_company(block, company);
}

void accumulate_column(grid_run& run, bool subtract, uint16_t from, uint16_t to, int d) {
  if (from > to) return;
  statement_block& block = run.block;
  column_call call{run, d, subtract, {}, {}, {}};
  make_line_tables(call);
  for (const uint16_t company : column_companies(block, d)) {
    // The company must be entered before the centre list is made and transactions are read, since
    // the filters compare with block.current_company.
    const int db = enter_company(block, company);
    if (db == 0) continue;
    make_centre_list(call, db);
    const file_table& transactions = gbl().file_tables[db].of(file_kind::transaction);
    const index_handle by_date = transactions.index(tx::date_index);
    if (!by_date) continue;
    index_key cursor{};
    // The index key begins with the date as two little-endian bytes, so the walk starts from the
    // first day of the period.
    store_le(cursor.data(), from);
    uint32_t read = 0;
    for (dma address = record::ixbest(db, by_date, cursor); address != 0;
         address = record::ixstep(db, by_date, cursor, 1)) {
      // Keys come in date order, so the first date past the period ends this company's walk.
      if (load_le<uint16_t>(cursor.data()) > to) break;
      const unique_buf transaction(record::rcredf(db, address, transactions.file_number));
      if (!transaction) {
        run.unread(text::join("transaction ", address));
      } else {
        take_transaction(call, db, transaction.get());
      }
      if (walk_interrupted(block, read)) break;
    }
  }
}

}  // namespace statements
