// The handlers that the time-ticket module exports.
#pragma once

namespace time_tickets {

void ini();
void names();
void account();
void date();
void time();
void category();
void cd_prompt();  // exported as "cd"
void rate();
void did_it_change();
void file();
void version_info();
void load_wage_codes();
void get_wage_rate();

}  // namespace time_tickets
