// The payment-card terminal's library. Card settings pass through it and nowhere else: no
// message, trace or transcript ever holds them.
//
// This library is the stand-in of the card service, which approves or refuses by fixed rules:
//   - a card number that is not 13 to 19 digits passing the Luhn check: "INVALID";
//   - the number 4000000000000002, or an amount whose cents are .51: "DECLINED";
//   - an expiry (MMYY) before this month: "EXPIRED";
//   - settings missing (merchant, user, password), no CARDGATE.CFG, or a merchant, user or
//     password that it does not hold: "AUTHFAIL";
//   - "FORCE" without an open "PREAUTH" of at least the amount under the reference sent, "VOID"
//     or "ADJUSTMENT" without an approved sale under it that is not voided: "NOTFOUND";
//   - a "RETURN" whose amount is not negative, a sale whose amount is not positive, a cash back
//     above 200.00 or an amount that is no decimal: "INVALID".
// An approved operation answers "ACCEPT", a reference "CG" and 8 digits (a counter kept in
// CARDGATE.SEQ beside CARDGATE.LOG, taken under the log's lock, so unique across stations), the
// card type by the number's prefix (VISA, MC, AMEX, DISC; DEBIT for a debit sale) and the number
// masked to its last four digits. "VOID", "ADJUSTMENT", "FORCE" and a "RETURN" with a reference
// work on the operation of that reference and need no number.
//
// CARDGATE.LOG, in the data directory, gets one line for every operation, appended under its
// lock: reference, operation, amount, cash back, type, last four digits, result, station and the
// reference worked on. It never holds a card number, expiry, CV or password. CARDGATE.CFG holds
// the lines "MERCHANT=", "USER=" and "PASSWORD=" (a hash of `acctutil::hash_password`).
#pragma once

#include <string>
#include <string_view>

#include "common/export.h"
#include "platform/cardgate/card_request.h"

namespace cardgate {

// The card settings of the calling task, as the library that keeps them (the printers' point-of-
// sale block) gives them; empty texts where the task has none.
struct card_settings {
  std::string_view merchant_id;
  std::string_view user_id;
};
using settings_source = card_settings (*)();

// The library that keeps the card settings registers where `card_init` reads them, so that this
// library calls nothing above it. Without a source no task has settings.
OMBRIX_EXPORT void set_settings_source(settings_source source);

// Starts the card library with the card settings of the calling task's point-of-sale block.
OMBRIX_EXPORT void card_init();

// Whether the last `card_init` of this task found a merchant to work for.
OMBRIX_EXPORT bool card_ready();

// The operations: each reads the block and writes its answer into it (result, reference, type,
// the masked number). "PURCHASE" and "FORCE" go through `card_sale`.
OMBRIX_EXPORT void card_sale(card_request& block);
OMBRIX_EXPORT void card_return(card_request& block);
OMBRIX_EXPORT void card_void(card_request& block);
OMBRIX_EXPORT void card_preauth(card_request& block);
OMBRIX_EXPORT void card_adjust(card_request& block);
OMBRIX_EXPORT void card_debit_sale(card_request& block);
// The library's own set-up: answers "ACCEPT" when the settings authenticate.
OMBRIX_EXPORT void card_setup(card_request& block);

// A card number as the library returns it: every digit but the last four as 'X'.
OMBRIX_EXPORT std::string masked_number(std::string_view number);
// Whether a run of digits is a card number: 13 to 19 digits passing the Luhn check.
OMBRIX_EXPORT bool is_card_number(std::string_view digits);

// The files of the library in a directory (the data directory when empty).
OMBRIX_EXPORT std::string log_path(std::string_view directory = {});
OMBRIX_EXPORT std::string config_path(std::string_view directory = {});

}  // namespace cardgate
