// The filed order printed by the installation's report screens, each started as a child of the
// order screen and driven with the keys a clerk would type into it.
#include <span>
#include <string>

#include "orders/filing.h"
#include "platform/userprefs/userprefs.h"
#include "sales/hand_back.h"
#include "sales/print_drive.h"

namespace orders {
namespace {

using sales::drive_key;
using sales::next_prompt_key;
using sales::print_key;

constexpr char print_setting[] = "PIM";
constexpr int user_defaults = 0, user_scope = -1;

constexpr std::string_view acknowledgement_report = "IAT185";
constexpr std::string_view order_report = "IAT155";

// The acknowledgement prints at once; the order report is told the kind "O" (an order) and its
// form.
constexpr drive_key acknowledgement_keys[] = {{print_key, {}}};
constexpr drive_key priced_form[] = {
    {next_prompt_key, {}}, {next_prompt_key, {}}, {0, "O"}, {next_prompt_key, {}}, {0, "1"},
    {print_key, {}}};
constexpr drive_key picking_form[] = {
    {next_prompt_key, {}}, {next_prompt_key, {}}, {0, "O"}, {next_prompt_key, {}}, {0, "2"},
    {print_key, {}}};

struct report_choice {
  char code;
  std::string_view report;
  std::span<const drive_key> keys;
};
constexpr report_choice choices[] = {{'5', acknowledgement_report, acknowledgement_keys},
                                     {'6', order_report, priced_form},
                                     {'7', order_report, picking_form}};

}  // namespace

void print_after_filing(PWS& task, std::string_view number) {
  const std::string options = userprefs::user_setting(user_defaults, user_scope, print_setting);
  for (const report_choice& choice : choices) {
    if (options.find(choice.code) == std::string::npos) continue;
    sales::put_handover(task, number);
    sales::run_driven_report(task, choice.report, choice.keys);
  }
}

}  // namespace orders
