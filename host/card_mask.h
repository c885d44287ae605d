// The net under the host's output: any run of 13 to 19 digits that passes the Luhn check is a
// card number, and is printed with all but its last four digits as 'X'. The system itself shows
// only masked numbers; the net catches what would slip through. OMBRIX_CARD_NET=off takes it away
// (for the test that the system needs no net).
#pragma once

#include <string>
#include <string_view>

namespace host {

std::string mask_card_numbers(std::string_view text);
bool card_net_on();

}  // namespace host
