// Payment cards: the handlers (exported by their numbers) and the request's fill.
#pragma once

#include "common/pws.h"
#include "invoicing/work_block.h"
#include "platform/cardgate/card_request.h"

namespace invoicing {

void credit_sale();
void credit_return();
void credit_void();
void credit_adjust();
void credit_authorize();
void debit_sale();
void cc_setup();

// Fills the card request from the card settings, the card prompts and the amount: the task's
// `card_amount_text` when set (it is emptied), else GT. Empties the prompts' number, expiry and
// CV, which are used this once.
void fill_card_request(PWS& task, work_block& block, cardgate::card_request& request);

}  // namespace invoicing
