/*
 * Finds a customer's receipts with unapplied lines posted to a prepayment account, and warns of
 * them. FindPrepayReceipts counts a search and starts a detached thread, which shows what
 * prepay_message returns and then takes itself off the count. prepay_message walks the transaction
 * index over the keys that begin with the cash receipt source and the name, and add_lines checks
 * the lines of each receipt. The threads share the count, its mutex and the condition variable, on
 * which wait_for_prepay_searches sleeps.
 */
#include "get/prepay_search.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "common/file_tables.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "record/indexes.h"
#include "record/records.h"

namespace get {
namespace {

constexpr int source_receipts = 2;     // the transaction source of cash receipts
constexpr int by_source_and_name = 3;  // transaction index: source, name, date
constexpr size_t prefix_segments = 2;  // of that key: the source and the name
constexpr size_t list_limit = 99;
constexpr size_t message_limit = 199;
constexpr char applied_status = '4';  // status letter of a document that is fully applied
constexpr uint32_t prepayment_accounts = 0x2 | 0x4;
constexpr char message_start[] = "Customer has prepayments on receipt(s) ";

namespace transaction_field {
constexpr int source = -4;
constexpr int name = 2;
constexpr int document = 1;
constexpr int accounts = 3;
}  // namespace transaction_field

namespace receipt_field {
constexpr int status = -2;
constexpr int number = 1;
constexpr int entries = 5;  // the entry numbers of its lines, one list element per line
constexpr int applied_to = 2;  // per line: the document it was applied to, 0 for none
}  // namespace receipt_field

constexpr int gl_flags = -20;

std::mutex searches_lock;
std::condition_variable searches_ended;
int searches_running = 0;

// The leading bytes that the source and name give a key of the index, for this name.
std::string key_prefix(int db, const file_table& transactions, index_handle index, int64_t name) {
  // The prefix is cut from a key built out of a scratch record, so it has the same byte form as
  // the keys in the index, and the key layout need not be repeated here.
  const unique_buf scratch(record::rcalc(db, transactions.file_number));
  if (!scratch) return {};
  field::fld_put_num(scratch.get(), transaction_field::source, 2, source_receipts);
  field::fld_put_num(scratch.get(), transaction_field::name, 1, name);
  const std::vector<index_key> keys =
      record::keys_of(scratch.get(), index).value_or(std::vector<index_key>{});
  if (keys.empty()) return {};
  const auto segments = descriptor_of(index).key_segments();
  size_t length = 0;
  for (size_t at = 0; at < std::min(prefix_segments, segments.size()); ++at)
    length += segments[at].width();
  return {reinterpret_cast<const char*>(keys.front().data()), length};
}

int element_number(std::string_view element) {
  int number = 0;
  for (const char c : element) {
    if (c < '0' || c > '9') break;
    // The cap keeps a long run of digits from overflowing: at most 99,999 x 10 + 9 is formed
    // before it is cut back.
    number = std::min(number * 10 + (c - '0'), 99'999);
  }
  return number;
}

// Appends the receipt's number once for each of its unapplied lines posted to a prepayment account.
void add_lines(int db, buf_block* transaction, buf_block* receipt, std::string& list) {
  const std::string entries = field::fld_text(receipt, receipt_field::entries, 0);
  const std::string number = field::fld_text(receipt, receipt_field::number, 1);
  std::string_view rest = entries;
  // The line number also counts elements that are passed over, because applied_to is read by the
  // same position. If the second element is 5, element 2 of applied_to and account 5 of the
  // transaction are read.
  for (int line = 1; !rest.empty(); ++line) {
    const std::string_view element = field::fld_next_item(rest);
    if (element.empty() || static_cast<uint8_t>(element.front()) >= 0x80) continue;
    const int entry = element_number(element);
    if (entry == 0) continue;
    if (field::fld_num(receipt, receipt_field::applied_to, line) != 0) continue;
    const auto account = field::fld_num(transaction, transaction_field::accounts, entry);
    if (account == 0) continue;
    const unique_buf ledger(record::rcred(db, account));
    if (!ledger) continue;
    if (!(static_cast<uint32_t>(field::fld_num(ledger.get(), gl_flags, 4)) & prepayment_accounts))
      continue;
    list += number;
    list += ", ";
    if (list.size() >= list_limit) list.resize(list_limit);
  }
}

void search_thread(int db, int64_t name) {
  if (find_pws()) {
    const std::string message = prepay_message(db, name);
    if (!message.empty()) error::msg_show(msg_flags::warning, message);
  }
  // Reached also when no work space was found or there was nothing to tell: a search left on the
  // count would keep the waiters asleep.
  const std::lock_guard hold(searches_lock);
  --searches_running;
  searches_ended.notify_all();
}

}  // namespace

std::string prepay_message(int db, int64_t name) {
  const file_table& transactions = gbl().file_tables[db].of(file_kind::transaction);
  const index_handle index = transactions.index(by_source_and_name);
  if (!transactions.file_number || !index) return {};
  const std::string prefix = key_prefix(db, transactions, index, name);
  if (prefix.empty()) return {};
  index_key key{};
  std::memcpy(key.data(), prefix.data(), prefix.size());
  std::string list;
  const index_descriptor& descriptor = descriptor_of(index);
  // The key starts as the prefix followed by zeros, and the walk ends at the first key whose
  // leading bytes differ from the prefix.
  for (dma found = record::ixstep(db, index, key, 0);
       found && std::memcmp(key.data(), prefix.data(), prefix.size()) == 0;
       found = record::ixstep(db, index, key, 1)) {
    const unique_buf transaction(record::rcred(db, descriptor.address_in(key.data())));
    if (!transaction) continue;
    const auto document = field::fld_num(transaction.get(), transaction_field::document, 1);
    if (document == 0) continue;
    const unique_buf receipt(record::rcred(db, document));
    if (!receipt) continue;
    const auto status = static_cast<uint16_t>(field::fld_num(receipt.get(), receipt_field::status, 2));
    if (acctutil::flags_to_text(status).find(applied_status) != std::string::npos) continue;
    add_lines(db, transaction.get(), receipt.get(), list);
  }
  if (list.empty()) return {};
  if (list.ends_with(", ")) list.resize(list.size() - 2);
  // The opening has 39 characters and the list at most 99, so the text comes to 138 at most,
  // within the limit.
  return (message_start + list).substr(0, message_limit);
}

int32_t FindPrepayReceipts(PWS* pws, int64_t name) {
  if (!pws) return 0;
  const int db = pws->dataset;
  {
    // Counted before the thread exists; otherwise a waiter could see 0 while a search is starting,
    // or the thread could take itself off before it was added.
    const std::lock_guard hold(searches_lock);
    ++searches_running;
  }
  try {
    std::thread(search_thread, db, name).detach();
  } catch (const std::system_error&) {
    const std::lock_guard hold(searches_lock);
    --searches_running;
    searches_ended.notify_all();
    return 0;
  }
  return 1;
}

// Returns at once when nothing is running; a search started during the wait prolongs it.
void wait_for_prepay_searches() {
  std::unique_lock hold(searches_lock);
  searches_ended.wait(hold, [] { return searches_running == 0; });
}

}  // namespace get
