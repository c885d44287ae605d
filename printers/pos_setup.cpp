#include "printers/pos_setup.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "platform/acctutil/acctutil.h"
#include "platform/cardgate/cardgate.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/os/serial.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "printers/printer_list.h"
#include "printers/printer_state.h"
#include "printers/selection.h"
#include "record/records.h"

namespace printers {
namespace {

using detail::copy_text;

constexpr size_t key_size = 299, prefs_size = 4000;
constexpr size_t port_size = 299, list_size = 99;
constexpr int prefs_field = 2, prefs_occurrence = 45;
constexpr char item_separator = '\xFF', field_separator = '\xFE', comma_mark = '\xFD';
constexpr size_t register_id_size = 10;

// The card library reads the card settings of the calling task's block from here.
cardgate::card_settings task_card_settings() {
  const PWS* pws = find_pws();
  const printer_state* state = pws ? state_of(*pws) : nullptr;
  if (!state) return {};
  return {std::string_view(state->card_merchant_id,
                           strnlen(state->card_merchant_id, sizeof state->card_merchant_id)),
          std::string_view(state->card_user_id,
                           strnlen(state->card_user_id, sizeof state->card_user_id))};
}
[[maybe_unused]] const bool card_settings_registered =
    (cardgate::set_settings_source(task_card_settings), true);

// A token's value: what follows it up to the first ',', at most `size` characters; none when
// the token does not occur.
std::optional<std::string> value_of(std::string_view prefs, std::string_view token, size_t size) {
  const size_t at = text::text_find(prefs, token);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view value = prefs.substr(at + token.size());
  value = value.substr(0, std::min(value.find(','), size));
  return std::string(value);
}

std::vector<std::string> items_of(std::string value) {
  std::replace(value.begin(), value.end(), field_separator, item_separator);
  std::vector<std::string> items;
  for (const auto item : text::split(value, item_separator)) items.emplace_back(item);
  return items;
}

int number_after(std::string_view prefs, std::string_view token) {
  const size_t at = text::text_find(prefs, token);
  return at == std::string_view::npos
             ? 0
             : std::atoi(std::string(prefs.substr(at + token.size(), 12)).c_str());
}

// A message about a port, once a process for each port.
void report_port_once(const std::string& port, const std::string& reason) {
  static std::mutex lock;
  static std::set<std::string> reported;
  {
    const std::scoped_lock guard(lock);
    if (!reported.insert(port).second) return;
  }
  error::msg_show(4, text::join("The customer display ", port, " cannot be opened: ", reason));
}

void open_display(printer_state& state, const std::string& port) {
  if (state.display_handle != os::no_handle && !state.display_borrowed) {
    os::close(state.display_handle);
  }
  state.display_handle = os::no_handle;
  state.display_borrowed = false;
  if (!os::is_character_device(port)) {
    report_port_once(port, "it is not a character device");
    return;
  }
  const os::open_result opened = os::open_port(port, true);
  if (opened.file == os::no_handle) {
    report_port_once(port, std::strerror(opened.error));
    return;
  }
  state.display_handle = opened.file;
}

void set_line(const printer_state& state, const std::string& value) {
  const std::vector<std::string> items = items_of(value);
  const auto item = [&](size_t i) { return i < items.size() ? items[i] : std::string(); };
  os::DCB line{};
  if (!os::GetCommState(state.display_handle, &line)) return;
  line.BaudRate = static_cast<uint32_t>(std::atol(item(0).c_str()));
  const std::string parity = item(1);
  const char first = parity.empty() ? 0 : parity[0];
  if (static_cast<unsigned char>(first) < ' ' || first == 'N') {
    line.fParity = false;
  } else {
    line.fParity = true;
    if (first == 'E') line.Parity = os::EVENPARITY;
    if (first == 'O') line.Parity = os::ODDPARITY;
    if (first == 'M') line.Parity = os::MARKPARITY;
    if (first == 'S') line.Parity = os::SPACEPARITY;
  }
  line.ByteSize = static_cast<uint8_t>(std::atoi(item(2).c_str()));
  const std::string stop = item(3);
  line.StopBits = stop.starts_with("1.")  ? os::ONE5STOPBITS
                  : stop.starts_with('1') ? os::ONESTOPBIT
                                          : os::TWOSTOPBITS;
  os::SetCommState(state.display_handle, &line);
}

// A byte list: a bad item refuses the whole token, items past the capacity are dropped.
void read_bytes(std::string_view token, const std::string& value, uint8_t* bytes, size_t capacity,
                uint16_t& length) {
  length = 0;
  std::memset(bytes, 0, capacity + 1);
  for (const std::string& item : items_of(value)) {
    if (item.empty()) break;
    const auto byte = text::text_to_char(item);
    if (!byte) {
      std::memset(bytes, 0, capacity + 1);
      length = 0;
      error::msg_show(4, text::join("The setting ", token, " holds \"", item,
                                    "\", which is no byte; the setting is ignored."));
      return;
    }
    if (length == capacity) {
      error::msg_show(4, text::join("The setting ", token, " holds more than ", capacity,
                                    " bytes; the rest is ignored."));
      break;
    }
    bytes[length++] = *byte;
  }
  bytes[length] = 0;
}

}  // namespace

void pos_setup(PWS* pws) {
  printer_state* state = pws ? state_of(*pws) : nullptr;
  if (!state) return;
  const unique_buf defaults(record::rcone(pws->dataset, defaults_record));
  std::string key = text::join("POS PREFS ", gbl().workstation_name);
  if (key.size() > key_size) key.resize(key_size);
  std::string prefs = acctutil::station_setting(key, prefs_size);
  if (prefs.empty() && defaults)
    prefs = field::fld_text(defaults.get(), prefs_field, prefs_occurrence);

  state->receipt_invoices = text::text_find(prefs, "IS=S") != std::string::npos ? 1 : 0;
  const auto printer = value_of(prefs, "PP=", sizeof state->pos_printer - 1);
  copy_text(state->pos_printer, sizeof state->pos_printer, printer ? *printer : "pos");

  if (const auto port = value_of(prefs, "PD=", port_size)) {
    open_display(*state, *port);
    if (const auto line = value_of(prefs, "PDS=", port_size);
        line && state->display_handle != os::no_handle) {
      set_line(*state, *line);
    }
  } else if (!state->display_borrowed) {
    if (state->display_handle != os::no_handle) os::close(state->display_handle);
    state->display_handle = os::no_handle;
  }

  const struct {
    std::string_view token;
    uint8_t* bytes;
    size_t capacity;
    uint16_t& length;
  } lists[] = {
      {"PD1=", state->pd1_bytes, display_bytes_capacity, state->pd1_length},
      {"PD4=", state->pd4_bytes, display_bytes_capacity, state->pd4_length},
      {"PD5=", state->pd5_bytes, display_bytes_capacity, state->pd5_length},
      {"OD=", state->drawer_kick_bytes, drawer_kick_capacity, state->drawer_kick_length},
  };
  for (const auto& list : lists) {
    if (const auto value = value_of(prefs, list.token, list_size)) {
      read_bytes(list.token, *value, list.bytes, list.capacity, list.length);
    }
  }
  if (text::text_find(prefs, "PD6=") != std::string::npos) {
    state->display_lines = static_cast<int16_t>(number_after(prefs, "PD6="));
  }
  if (text::text_find(prefs, "PD7=") != std::string::npos) {
    state->display_width = static_cast<int16_t>(number_after(prefs, "PD7="));
  }
  if (auto idle = value_of(prefs, "PDI=", list_size)) {
    std::replace(idle->begin(), idle->end(), comma_mark, ',');
    const std::vector<std::string> lines = items_of(*idle);
    copy_text(state->idle_line_1, sizeof state->idle_line_1, lines.size() > 0 ? lines[0] : "");
    copy_text(state->idle_line_2, sizeof state->idle_line_2, lines.size() > 1 ? lines[1] : "");
  }
  if (const size_t at = text::text_find(prefs, "WL="); at != std::string::npos) {
    state->scan_lead_char[0] = at + 3 < prefs.size() ? prefs[at + 3] : 0;
  }

  const std::string prefix = userprefs::user_setting(0, -1, "BARCODE PREFIX");
  copy_text(state->barcode_prefix, sizeof state->barcode_prefix, prefix);
  copy_text(state->barcode_suffix, sizeof state->barcode_suffix,
            userprefs::user_setting(0, -1, "BARCODE SUFFIX"));
  if (state->scan_lead_char[0] == 0) state->scan_lead_char[0] = prefix.empty() ? '^' : prefix[0];
  state->scan_lead_char[1] = 0;

  const struct {
    std::string_view key;
    char* field;
    size_t size;
  } cards[] = {
      {"CC USER ID", state->card_user_id, sizeof state->card_user_id},
      {"CC PASSWORD", state->card_password, sizeof state->card_password},
      {"CC MERCHANT ID", state->card_merchant_id, sizeof state->card_merchant_id},
      {"CC MARKET TYPE", state->card_market_type, sizeof state->card_market_type},
      {"CC CLERK", state->card_clerk, sizeof state->card_clerk},
  };
  for (const auto& card : cards) {
    copy_text(card.field, card.size, userprefs::user_setting(0, userprefs::user_scope, card.key));
  }
  copy_text(state->register_id, sizeof state->register_id,
            text::text_upper(acctutil::station_setting("CASH REGISTER ID", register_id_size)));
  cardgate::card_init();
}

}  // namespace printers
