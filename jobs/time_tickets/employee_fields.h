// The fields of the records that the time tickets read: the name, the employee, the labour
// category item and the company wage table.
#pragma once

namespace time_tickets {

namespace name_field {
inline constexpr int id = 1, name = 2, address = 4, city = 5, state = 6, zip = 7;
inline constexpr int employee_link = 3;  // number field
}  // namespace name_field

namespace employee_field {
// Header values: position and width.
inline constexpr int pay_rate = -14, pay_rate_width = 4;
inline constexpr int salary = -18, salary_width = 4;
inline constexpr int salary_hours = -54, salary_hours_width = 2;
inline constexpr int pay_flags = -10, pay_flags_width = 2;
inline constexpr int labor_account = 2;  // number field, occurrences 1 to 6
inline constexpr int default_description = 5;
inline constexpr int labor_category = 18;
inline constexpr int wage_codes = 53, wage_descriptions = 54, wage_rates = 56,
                     wage_line_status = 57;
inline constexpr int burden = 68, labor_charge = 69;
}  // namespace employee_field

namespace item_field {
inline constexpr int flags = -2, flags_width = 2;
inline constexpr int cost = -10, cost_width = 8;  // four decimals
inline constexpr int item_number = 1, description = 2, type = 3, prices = 9;
inline constexpr int accounts = 1;  // number field
inline constexpr int cost_account = 3, sales_account = 5;
inline constexpr int line_account_group = 7;
inline constexpr unsigned labor = 0x100;
}  // namespace item_field

namespace wage_table_field {
inline constexpr int codes = 6, descriptions = 7;
}  // namespace wage_table_field

}  // namespace time_tickets
