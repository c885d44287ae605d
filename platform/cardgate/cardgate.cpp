/*
 * Answers card requests locally: it checks the block's merchant, user and password against
 * CARDGATE.CFG, tests the card or the earlier operation referred to, and writes the result into
 * the block. The request functions differ only in the kind they hand to `run`, which does the
 * work. What must outlast an operation is in CARDGATE.LOG, one line of nine tab-separated fields
 * each, and in CARDGATE.SEQ, the reference counter. One file lock is held from before the log is
 * read until the outcome is appended, so what was checked still holds when it is recorded.
 */
#include "platform/cardgate/cardgate.h"

#include <strings.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/gbl.h"
#include "platform/acctutil/acctutil.h"
#include "platform/os/file.h"
#include "platform/os/range_lock.h"

namespace cardgate {
namespace {

// One flag per thread: `card_init` sets it for the calling thread alone, so a thread that asks
// `card_ready` must have run `card_init` itself.
thread_local bool ready = false;
std::atomic<settings_source> source{nullptr};

constexpr std::string_view log_name = "CARDGATE.LOG", config_name = "CARDGATE.CFG",
                           counter_name = "CARDGATE.SEQ";
constexpr size_t shortest_number = 13, longest_number = 19;
// This number passes `is_card_number` (the leading 4 doubles to 8, and 8 + 2 = 10), so it gets as
// far as its own test in `run` and is answered DECLINED, not INVALID.
constexpr std::string_view declined_number = "4000000000000002";
constexpr std::string_view declined_cents = "51";
constexpr int64_t most_cash_back = 20'000;  // 200.00
// One agreed byte stands for the whole log: the lock works because each `locked_log` takes the
// same range.
constexpr uint64_t log_lock_offset = 0, log_lock_length = 1;
constexpr auto lock_retry = std::chrono::milliseconds(2);
constexpr int reference_digits = 8;

namespace result {
constexpr std::string_view invalid = "INVALID", declined = "DECLINED", expired = "EXPIRED",
                           authfail = "AUTHFAIL", notfound = "NOTFOUND";
}

// A text that is wiped when it goes: card numbers, expiries and passwords live in these only.
class secret {
 public:
  explicit secret(std::string text) : text_(std::move(text)) {}
  ~secret() {
    // A plain memset just before the text is freed could be optimized away; `explicit_bzero` is
    // not.
    if (!text_.empty()) explicit_bzero(text_.data(), text_.size());
  }
  // Not copyable, so that a text is not doubled by accident.
  secret(const secret&) = delete;
  secret& operator=(const secret&) = delete;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

std::string directory_of(std::string_view directory) {
  // With no directory given, the station's data directory is used, and the current directory if
  // that is empty too.
  if (!directory.empty()) return std::string(directory);
  const std::string& data = gbl().station.data_directory;
  return data.empty() ? std::string(".") : data;
}

// Hundredths of a decimal text with at most two decimals; none for anything else.
std::optional<int64_t> cents_of(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int64_t whole = 0, fraction = 0;
  // -1 until the point is seen, then the number of decimals read. For "-26.5" whole is 26,
  // fraction 5 and decimals 1; the fraction is raised to 50 and the result is -2650.
  int decimals = -1;
  for (const char c : text) {
    if (c == '.') {
      if (decimals >= 0) return std::nullopt;
      decimals = 0;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    if (decimals < 0) {
      // Tested before each digit is added, so whole stays near 10^13 at most and the later
      // multiplication by 100 fits in 64 bits.
      if (whole > 1'000'000'000'000) return std::nullopt;
      whole = whole * 10 + (c - '0');
    } else {
      if (++decimals > 2) return std::nullopt;
      fraction = fraction * 10 + (c - '0');
    }
  }
  if (decimals == 1) fraction *= 10;
  const int64_t value = whole * 100 + fraction;
  return negative ? -value : value;
}

std::string cents_text(int64_t cents) {
  const bool negative = cents < 0;
  // The sign is taken off first because / and % would both carry it: -2650 gives "-26.50", and -5
  // gives "-0.05", whose whole part alone would lose the minus.
  const int64_t magnitude = negative ? -cents : cents;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%s%lld.%02lld", negative ? "-" : "",
                static_cast<long long>(magnitude / 100), static_cast<long long>(magnitude % 100));
  return buffer;
}

std::string card_type_of(std::string_view number) {
  const auto starts = [&](std::string_view prefix) { return number.starts_with(prefix); };
  if (starts("4")) return "VISA";
  if (starts("34") || starts("37")) return "AMEX";
  if (starts("6011") || starts("65")) return "DISC";
  if (number.size() >= 2 && number[0] == '5' && number[1] >= '1' && number[1] <= '5') return "MC";
  if (number.size() >= 4) {
    // The range 2221 to 2720 cannot be told by one prefix, so the first four digits are compared
    // as a number. `run` calls this only after `is_card_number` has shown that there are nothing
    // but digits.
    const int head = std::atoi(std::string(number.substr(0, 4)).c_str());
    if (head >= 2221 && head <= 2720) return "MC";
  }
  return "CARD";
}

bool expired(std::string_view expiry) {
  // No expiry at all counts as not expired, while one that is not four digits or names no real
  // month counts as expired.
  if (expiry.empty()) return false;
  if (expiry.size() != 4) return true;
  for (const char c : expiry) {
    if (c < '0' || c > '9') return true;
  }
  const int month = (expiry[0] - '0') * 10 + (expiry[1] - '0');
  const int year = 2000 + (expiry[2] - '0') * 10 + (expiry[3] - '0');
  if (month < 1 || month > 12) return true;
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  const int this_month = (today.tm_year + 1900) * 12 + today.tm_mon;
  // Months are counted from year 0, so a card holds through its whole month: "0826" gives 2026 *
  // 12 + 7 = 24319, which equals August 2026 and is first less in September, 24320.
  return year * 12 + (month - 1) < this_month;
}

// The settings of CARDGATE.CFG.
struct config {
  std::string merchant, user, password_hash;
};
std::optional<config> read_config(const std::string& directory) {
  std::ifstream in(directory + "/" + std::string(config_name));
  if (!in) return std::nullopt;
  config read;
  std::string line;
  while (std::getline(in, line)) {
    // Files with CRLF line ends would otherwise leave a '\r' at the end of each value, and no
    // comparison would match.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    // Split at the first '=' only, so a value may itself contain that sign. Keys must match
    // exactly, without blanks around them, and a later line replaces an earlier one with the same
    // key.
    const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
    if (key == "MERCHANT") read.merchant = value;
    if (key == "USER") read.user = value;
    if (key == "PASSWORD") read.password_hash = value;
  }
  return read;
}

// The last password that matched its stored hash: checking a hash takes tens of milliseconds, and
// a counter checks the same password at every sale. The password is in the task's settings
// anyway; it is compared in constant time.
struct verified_password {
  std::mutex lock;
  std::string stored_hash, password;
};
verified_password& last_verified() {
  static auto* const verified = new verified_password();  // to the process's end
  return *verified;
}

bool same_text(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  // Differences are gathered over the whole length instead of stopping at the first, so the time
  // taken does not tell how many leading characters were right.
  for (size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

bool password_holds(const std::string& password, const std::string& stored_hash) {
  verified_password& verified = last_verified();
  {
    const std::scoped_lock guard(verified.lock);
    // The stored hash is compared as well, so a password changed in the settings file makes the
    // remembered one worthless at once.
    if (verified.stored_hash == stored_hash && same_text(verified.password, password)) return true;
  }
  // The slow check runs without the lock, so other tasks need not wait for it. Two tasks may then
  // check the same password side by side, and both store the same pair.
  if (!acctutil::password_matches(password, stored_hash)) return false;
  const std::scoped_lock guard(verified.lock);
  // The old password is wiped before the assignment, which may free its buffer or overwrite only
  // part of it.
  if (!verified.password.empty())
    explicit_bzero(verified.password.data(), verified.password.size());
  verified.stored_hash = stored_hash;
  verified.password = password;
  return true;
}

bool authenticated(const card_request& block, const std::string& directory) {
  const std::optional<config> held = read_config(directory);
  const secret password(request_text(block, request::password));
  const std::string merchant = request_text(block, request::merchant_id);
  const std::string user = request_text(block, request::user_id);
  if (!held || merchant.empty() || user.empty() || password.text().empty()) return false;
  // Settings without a merchant or a password hash let nobody in. An empty user needs no test
  // here, since the block's user is not empty and must equal it.
  if (held->merchant.empty() || held->password_hash.empty()) return false;
  return merchant == held->merchant && user == held->user &&
         password_holds(password.text(), held->password_hash);
}

// One line of the log.
struct log_line {
  std::string reference, operation, amount, cash_back, type, last_four, result, station, target;
};

std::string format(const log_line& line) {
  // An empty field is written as "-", which `read_log` turns back into an empty text. The order of
  // the nine fields must stay the same here, in `log_line` and in `read_log`.
  const auto field = [](const std::string& text) { return text.empty() ? std::string("-") : text; };
  return field(line.reference) + '\t' + field(line.operation) + '\t' + field(line.amount) + '\t' +
         field(line.cash_back) + '\t' + field(line.type) + '\t' + field(line.last_four) + '\t' +
         field(line.result) + '\t' + field(line.station) + '\t' + field(line.target) + '\n';
}

std::vector<log_line> read_log(os::handle file) {
  std::string all;
  const int64_t size = os::length(file);
  if (size > 0) {
    all.resize(static_cast<size_t>(size));
    const os::transfer got = os::read_at(file, 0, all.data(), all.size());
    all.resize(got.count);
  }
  std::vector<log_line> lines;
  std::istringstream in(all);
  std::string text;
  while (std::getline(in, text)) {
    std::vector<std::string> parts;
    std::istringstream fields(text);
    std::string part;
    while (std::getline(fields, part, '\t')) parts.push_back(part == "-" ? std::string() : part);
    // A short line is filled up with empty fields and a long one is cut, so the nine indexes below
    // exist for whatever the file holds.
    parts.resize(9);
    lines.push_back(
        {parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6], parts[7], parts[8]});
  }
  return lines;
}

// The log, open and locked against every other station and task, for one operation.
class locked_log {
 public:
  explicit locked_log(const std::string& directory) : directory_(directory) {
    os::open_options options;
    options.write = true;
    options.create = os::creation::if_missing;
    file_ = os::open(directory + "/" + std::string(log_name), options).file;
    if (file_ == os::no_handle) return;
    // Waits without a limit while another holder has the lock, trying again every 2 ms. A lock
    // call that fails outright closes the file, and `open` then tells the caller that there is no
    // log.
    while (true) {
      const os::lock_result taken = os::lock_range(file_, log_lock_offset, log_lock_length);
      if (taken == os::lock_result::taken) break;
      if (taken == os::lock_result::failed) {
        os::close(file_);
        file_ = os::no_handle;
        return;
      }
      std::this_thread::sleep_for(lock_retry);
    }
  }
  ~locked_log() {
    // Without a handle no lock is held either, since the constructor gives up the one together
    // with the other.
    if (file_ == os::no_handle) return;
    os::unlock_range(file_, log_lock_offset, log_lock_length);
    os::close(file_);
  }
  locked_log(const locked_log&) = delete;
  locked_log& operator=(const locked_log&) = delete;

  bool open() const { return file_ != os::no_handle; }
  std::vector<log_line> lines() const { return read_log(file_); }

  // The next reference: the counter beside the log, raised under the log's lock.
  std::optional<std::string> next_reference() const {
    const std::string path = directory_ + "/" + std::string(counter_name);
    os::open_options options;
    options.write = true;
    options.create = os::creation::if_missing;
    const os::open_result counter = os::open(path, options);
    if (counter.file == os::no_handle) return std::nullopt;
    char text[32] = {};
    const os::transfer got = os::read_at(counter.file, 0, text, sizeof text - 1);
    // The buffer is zero-filled and its last byte is never read into, so the text ends in a NUL. A
    // counter file just created is empty and counts as 0, which makes the first reference number
    // 1.
    long long last = got.count ? std::atoll(text) : 0;
    ++last;
    char next[32];
    const int length = std::snprintf(next, sizeof next, "%0*lld\n", reference_digits, last);
    // The number is given out only after it has been written and synced, so a crash afterwards
    // does not bring the same reference again. Setting the length drops what a longer earlier text
    // would leave behind the new one.
    const bool written =
        os::write_at(counter.file, 0, next, static_cast<size_t>(length)).error == 0 &&
        os::set_length(counter.file, length) && os::sync_data(counter.file);
    os::close(counter.file);
    if (!written) return std::nullopt;
    // The last character is the newline and is left off: after 41 the file holds "00000042" and
    // the reference is "CG00000042".
    return "CG" + std::string(next, static_cast<size_t>(length - 1));
  }

  void append(const log_line& line) const {
    const std::string text = format(line);
    // Finding the end and writing there are two steps; the log's lock keeps another station from
    // appending between them.
    os::write_at(file_, os::length(file_), text.data(), text.size());
    os::sync_data(file_);
  }

 private:
  std::string directory_;
  os::handle file_ = os::no_handle;
};

bool is_sale(std::string_view operation) {
  // An accepted FORCE is a sale like the others, so it can be voided, adjusted or returned by its
  // reference. A PREAUTH is not one.
  return operation == "PURCHASE" || operation == "FORCE" || operation == "DEBITPURCHASE";
}

// The approved operation of a reference, and whether a later one has used it up.
const log_line* approved(const std::vector<log_line>& lines, std::string_view reference) {
  for (const log_line& line : lines) {
    if (line.reference == reference && line.result == accepted) return &line;
  }
  return nullptr;
}
bool used_by(const std::vector<log_line>& lines, std::string_view reference,
             std::string_view operation) {
  for (const log_line& line : lines) {
    // An operation names the one it acts on in its target. Only accepted lines count, so a refused
    // void does not stop a second try.
    if (line.target == reference && line.operation == operation && line.result == accepted)
      return true;
  }
  return false;
}

void answer(card_request& block, std::string_view result) {
  put_request_text(block, request::result, result);
}

// One operation, by its kind.
enum class kind { sale, refund, void_sale, preauth, adjust, debit, setup };

void run(card_request& block, kind what) {
  const std::string directory = directory_of({});
  std::string operation = request_text(block, request::operation);
  switch (what) {
    // Of the operation texts a caller can send, only FORCE in a sale has an effect; otherwise the
    // kind decides and the text is replaced.
    case kind::sale: operation = operation == "FORCE" ? "FORCE" : "PURCHASE"; break;
    case kind::refund: operation = "RETURN"; break;
    case kind::void_sale: operation = "VOID"; break;
    case kind::preauth: operation = "PREAUTH"; break;
    case kind::adjust: operation = "ADJUSTMENT"; break;
    case kind::debit: operation = "DEBITPURCHASE"; break;
    case kind::setup: operation = "SETUP"; break;
  }
  // The password is read from the block here, and the number and expiry are copied just after, so
  // all three must come before the wiping below.
  const bool settings_pass = authenticated(block, directory);
  const secret number(request_text(block, request::card_number));
  const secret expiry(request_text(block, request::expiry));
  // The block's secrets go at once; what is answered is written back below.
  for (const request_field field : {request::card_number, request::expiry, request::password}) {
    explicit_bzero(block.data() + field.offset, field.width);
  }
  // Kept now, because on approval the same field is overwritten with the new reference.
  const std::string reference_sent = request_text(block, request::reference);
  const std::optional<int64_t> amount = cents_of(request_text(block, request::amount));
  const std::string cash_back_text = request_text(block, request::cash_back);
  // An empty cash back is zero, but one that cannot be read stays without a value and is refused
  // further down as INVALID.
  const std::optional<int64_t> cash_back =
      cash_back_text.empty() ? std::optional<int64_t>(0) : cents_of(cash_back_text);

  log_line entry;
  entry.operation = operation;
  entry.amount = amount ? cents_text(*amount) : std::string();
  entry.cash_back = cash_back && *cash_back ? cents_text(*cash_back) : std::string();
  entry.station = gbl().workstation_name;
  entry.target = reference_sent;

  // Locked before the log is read and until `run` returns: two stations voiding the same sale come
  // one after the other, and the second finds the first one's line.
  const locked_log log(directory);
  // Each outcome leaves through here, so the block is answered and, if the log is open, a line is
  // written for refusals too. Only an accepted line keeps a reference of its own.
  const auto finish = [&](std::string_view result) {
    entry.result = std::string(result);
    if (result != accepted) entry.reference.clear();
    answer(block, result);
    if (log.open()) log.append(entry);
  };
  if (!settings_pass || !log.open()) return finish(result::authfail);
  // A setup tests the credentials and the log and nothing more: it needs no card or amount and
  // draws no reference.
  if (operation == "SETUP") return finish(accepted);

  // A return goes by its reference only when the block holds no valid card number; with one, it is
  // treated as a return to that card.
  const bool by_reference =
      operation == "FORCE" || operation == "VOID" || operation == "ADJUSTMENT" ||
      (operation == "RETURN" && !reference_sent.empty() && !is_card_number(number.text()));
  const std::vector<log_line> lines = log.lines();
  if (by_reference) {
    const log_line* original = approved(lines, reference_sent);
    bool found = false;
    if (operation == "FORCE") {
      // A preauthorization can be forced once, for no more than its amount: one of 50.00 allows
      // 40.00 (5000 >= 4000), and after that no second force.
      found = original && original->operation == "PREAUTH" &&
              !used_by(lines, reference_sent, "FORCE") && amount &&
              cents_of(original->amount).value_or(0) >= *amount;
    } else if (operation == "RETURN") {
      found = original && is_sale(original->operation);
    } else {
      // Voids and adjustments need an approved sale that has not been voided. An earlier
      // adjustment does not stand in the way.
      found = original && is_sale(original->operation) && !used_by(lines, reference_sent, "VOID");
    }
    if (!found) return finish(result::notfound);
    // The card's type and last four digits come from the original line, since this path does not
    // use the card number sent.
    entry.type = original->type;
    entry.last_four = original->last_four;
  } else {
    const std::string& digits = number.text();
    if (!is_card_number(digits)) return finish(result::invalid);
    entry.type = operation == "DEBITPURCHASE" ? "DEBIT" : card_type_of(digits);
    // The check above has ensured at least 13 digits, so the subtraction cannot wrap.
    entry.last_four = digits.substr(digits.size() - 4);
  }
  // A readable amount is required of voids and adjustments too, although its sign is not tested
  // for them.
  if (!amount || !cash_back || *cash_back < 0 || *cash_back > most_cash_back) {
    return finish(result::invalid);
  }
  // Zero is wrong both ways: a return needs a negative amount, such as -26.50, and a sale or
  // preauthorization a positive one.
  const bool wrong_sign = operation == "RETURN" ? *amount >= 0 : *amount <= 0;
  if (wrong_sign && operation != "VOID" && operation != "ADJUSTMENT")
    return finish(result::invalid);
  if (!by_reference) {
    if (number.text() == declined_number) return finish(result::declined);
    if (expired(expiry.text())) return finish(result::expired);
  }
  // Tested on the rewritten text, which has two decimals whatever the caller sent: 26.51 is
  // declined, and so is a return of -26.51.
  if (entry.amount.ends_with(declined_cents) && operation != "VOID") {
    return finish(result::declined);
  }
  // Drawn after all the tests, so a refused request uses up no number.
  const std::optional<std::string> reference = log.next_reference();
  if (!reference) return finish(result::authfail);
  entry.reference = *reference;
  put_request_text(block, request::reference, *reference);
  put_request_text(block, request::card_type, entry.type);
  // Always twelve X and the last four digits, 16 characters whatever the card number's length,
  // which fits the field of 20.
  put_request_text(block, request::card_number, std::string(12, 'X') + entry.last_four);
  finish(accepted);
}

}  // namespace

void set_settings_source(settings_source given) { source.store(given); }

void card_init() {
  const settings_source settings = source.load();
  // The source is asked anew at each call, so changed settings show in `card_ready` only after
  // another `card_init` on that thread.
  const card_settings card = settings ? settings() : card_settings{};
  // Ready means only that a merchant and a user are set; the password is first checked by `run`.
  ready = !card.merchant_id.empty() && !card.user_id.empty();
}

bool card_ready() { return ready; }

void card_sale(card_request& block) { run(block, kind::sale); }
void card_return(card_request& block) { run(block, kind::refund); }
void card_void(card_request& block) { run(block, kind::void_sale); }
void card_preauth(card_request& block) { run(block, kind::preauth); }
void card_adjust(card_request& block) { run(block, kind::adjust); }
void card_debit_sale(card_request& block) { run(block, kind::debit); }
void card_setup(card_request& block) { run(block, kind::setup); }

std::string masked_number(std::string_view number) {
  std::string masked(number);
  // Written as i + 4 because size - 4 would wrap for texts under four characters, which come back
  // unchanged. Only digits are replaced: "4111-1111-1111-1111" becomes "XXXX-XXXX-XXXX-1111".
  for (size_t i = 0; i + 4 < masked.size(); ++i) {
    if (masked[i] >= '0' && masked[i] <= '9') masked[i] = 'X';
  }
  return masked;
}

bool is_card_number(std::string_view digits) {
  if (digits.size() < shortest_number || digits.size() > longest_number) return false;
  int sum = 0;
  bool twice = false;
  // The Luhn check: from the right, every second digit is doubled, and a result over 9 loses 9, so
  // 8 gives 16 and then 7. The sum must be a multiple of 10.
  for (size_t i = digits.size(); i-- > 0;) {
    const char c = digits[i];
    if (c < '0' || c > '9') return false;
    int digit = c - '0';
    if (twice) {
      digit *= 2;
      if (digit > 9) digit -= 9;
    }
    sum += digit;
    twice = !twice;
  }
  return sum % 10 == 0;
}

std::string log_path(std::string_view directory) {
  // An empty directory gives the path that `run` itself uses.
  return directory_of(directory) + "/" + std::string(log_name);
}
std::string config_path(std::string_view directory) {
  return directory_of(directory) + "/" + std::string(config_name);
}

}  // namespace cardgate
