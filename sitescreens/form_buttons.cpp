#include "sitescreens/form_buttons.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "common/find_pws.h"
#include "platform/basecore/dispatcher.h"
#include "platform/string/text.h"
#include "screen/mouse/buttons.h"
#include "screen/prompt/prompt_api.h"

namespace sitescreens {
namespace {

constexpr uint16_t button_pressed_event = 36;
constexpr uint16_t button_shown = 1;  // the button's state: up, with its first caption

// The document modules' commands, in the order of their buttons along a form's foot.
constexpr button_action invoice_clear[] = {{"_wynzb", "clear"}};
constexpr button_action invoice_previous[] = {{"_wynzb", "previous"}};
constexpr button_action invoice_next[] = {{"_wynzb", "next"}};
constexpr button_action invoice_quit[] = {{"_wynzb", "quit"}};
constexpr form_button invoice_form[] = {{"New", invoice_clear},
                                        {"Previous", invoice_previous},
                                        {"Next", invoice_next},
                                        {"Quit", invoice_quit}};

constexpr button_action ticket_clear[] = {{"zw", "clear"}};
constexpr button_action ticket_previous[] = {{"zw", "previous"}};
constexpr button_action ticket_next[] = {{"zw", "next"}};
constexpr button_action ticket_quit[] = {{"zw", "quit"}};
constexpr form_button ticket_form[] = {{"New", ticket_clear},
                                       {"Previous", ticket_previous},
                                       {"Next", ticket_next},
                                       {"Quit", ticket_quit}};

// The recommendation module's quit is the one that Esc runs: it asks before a changed screen is
// left.
constexpr button_action advice_clear[] = {{"advisory", "clear"}};
constexpr button_action advice_previous[] = {{"advisory", "previous"}};
constexpr button_action advice_next[] = {{"advisory", "next"}};
constexpr button_action advice_quit[] = {{"advisory", "quit"}};
constexpr form_button advice_form[] = {{"New", advice_clear},
                                       {"Previous", advice_previous},
                                       {"Next", advice_next},
                                       {"Quit", advice_quit}};

// The order screen "ZR", of the seed order module where it runs, else of the sales-order module:
// its quit is the one Esc runs, which asks before changes are left.
constexpr button_action seed_clear[] = {{"_glnzr", "clear"}, {"zr", "clear"}};
constexpr button_action seed_previous[] = {{"_glnzr", "previous"}, {"zr", "previous"}};
constexpr button_action seed_next[] = {{"_glnzr", "next"}, {"zr", "next"}};
constexpr button_action seed_quit[] = {{"_glnzr", "quit"}, {"zr", "quit"}};
constexpr form_button seed_form[] = {{"New", seed_clear},
                                     {"Previous", seed_previous},
                                     {"Next", seed_next},
                                     {"Quit", seed_quit}};

// The job screen: its four main pages (the job module's page handler, which fills the billing
// page as it shows it), filing, billing the ticked lines and its end; its quit is the one Esc
// runs, which asks before changes are left. Above them, the buttons that open and close the detail
// of each kind of activity and the enlarged comments (each closes the page open, if any).
constexpr button_action job_header[] = {{"job", "pg_updn", "1"}};
constexpr button_action job_activity[] = {{"job", "pg_updn", "2"}};
constexpr button_action job_schedule[] = {{"job", "pg_updn", "3"}};
constexpr button_action job_billing[] = {{"job", "pg_updn", "4"}};
constexpr button_action job_bill[] = {{"job", "MakeZB"}};
constexpr button_action job_file[] = {{"job", "file"}};
constexpr button_action job_quit[] = {{"job", "quit"}};
constexpr form_button job_form[] = {{"Header", job_header},
                                    {"Activity", job_activity},
                                    {"Schedule", job_schedule},
                                    {"Billing", job_billing},
                                    {"Bill", job_bill},
                                    {"File", job_file},
                                    {"Quit", job_quit}};
constexpr button_action job_labor_detail[] = {{"job", "ExpandLabor"}};
constexpr button_action job_allocation_detail[] = {{"job", "ExpandInventory"}};
constexpr button_action job_purchase_detail[] = {{"job", "ExpandZK"}};
constexpr button_action job_comments[] = {{"job", "ExpandComments"}};
constexpr form_button job_details[] = {{"Labour detail", job_labor_detail},
                                       {"Allocations", job_allocation_detail},
                                       {"Purchases", job_purchase_detail},
                                       {"Comments", job_comments}};

// The statement screen prints its form and ends as "popscreen" does.
constexpr button_action statement_print[] = {{"sitescreens", "print_statement"}};
constexpr button_action statement_quit[] = {leave_screen};
constexpr form_button statement_form[] = {{"Print", statement_print}, {"Quit", statement_quit}};

// The quote screen: its quit is the one Esc runs, which asks before changes are left.
constexpr button_action quote_clear[] = {{"quote", "clear"}};
constexpr button_action quote_previous[] = {{"quote", "previous"}};
constexpr button_action quote_next[] = {{"quote", "next"}};
constexpr button_action quote_quit[] = {{"quote", "quit"}};
constexpr form_button quote_form[] = {{"New", quote_clear},
                                      {"Previous", quote_previous},
                                      {"Next", quote_next},
                                      {"Quit", quote_quit}};
// The order-processing screen selects the due orders, re-sorts the list by customer and ends as
// "popscreen" does (nothing is stored by the list).
constexpr button_action processing_select[] = {{"proc_zr", "select"}};
constexpr button_action processing_resort[] = {{"proc_zr", "resort"}};
constexpr button_action processing_quit[] = {leave_screen};
constexpr form_button processing_form[] = {{"Select", processing_select},
                                           {"Resort", processing_resort},
                                           {"Quit", processing_quit}};
// The job's schedule-row screens: the row goes back to the job screen when the screen ends.
constexpr button_action schedule_done[] = {leave_screen};
constexpr form_button schedule_form[] = {{"Done", schedule_done}};

constexpr form_buttons forms[] = {
    {"ZB", 300, 528, invoice_form},
    {"POS", 300, 528, invoice_form},
    {"TIMETICKET", 300, 370, ticket_form},
    {"ADVICE", 340, 516, advice_form},
    {"ZR", 300, 530, seed_form},
    {"STATEMENTS", 200, 420, statement_form},
    {"QUOTE", 300, 530, quote_form},
    {"PROC_ZR", 300, 540, processing_form},
    {"JOB", 20, 540, job_form},
    {"JOB", 350, 504, job_details},
    {"JOBEMP", 360, 336, schedule_form},
    {"JOBEQ", 360, 336, schedule_form},
    {"JOBDESC", 390, 276, schedule_form},
    {"JOBGP", 360, 176, schedule_form},
};

// The buttons made for a task's screen, each with the action it runs, made anew at every start of
// the screen. The screen's name goes with them, so that a press on another screen of the same
// work space finds none.
struct made_button {
  uint16_t handle;
  const form_button* button;
  const button_action* action;
};
struct made_buttons {
  std::string screen;
  std::vector<made_button> buttons;
};

std::mutex made_lock;
std::map<const PWS*, made_buttons> made_for_task;

std::string index_name(std::string_view name) {
  std::string kept;
  for (const char c : name) {
    if (c != ' ') kept += c;
  }
  return text::text_upper(kept);
}

bool is_there(const button_action& action) {
  if (action.module.empty()) return true;
  const int16_t module = basecore::module_number(action.module);
  return module >= 0 && basecore::handler_number(module, action.handler) != 0;
}

void run(const button_action& action) {
  if (action.module.empty()) {
    screen::popscreen();
    return;
  }
  basecore::call_export(action.module, action.handler, action.argument);
}

}  // namespace

const form_buttons* buttons_of_screen(std::string_view screen) {
  const std::string wanted = index_name(screen);
  const auto found =
      std::ranges::find_if(forms, [&](const form_buttons& row) { return row.screen == wanted; });
  return found == std::end(forms) ? nullptr : &*found;
}

std::vector<const form_buttons*> button_rows_of_screen(std::string_view screen) {
  const std::string wanted = index_name(screen);
  std::vector<const form_buttons*> rows;
  for (const form_buttons& row : forms) {
    if (row.screen == wanted) rows.push_back(&row);
  }
  return rows;
}

const button_action* chosen_action(const form_button& button) {
  const auto found = std::ranges::find_if(button.actions, is_there);
  return found == button.actions.end() ? nullptr : &*found;
}

void make_form_buttons() {
  PWS* const task = find_pws();
  if (!task) return;
  made_buttons made{index_name(task->screen_name), {}};
  for (const form_buttons* const row : button_rows_of_screen(made.screen)) {
    uint16_t x = row->x;
    for (const form_button& each : row->buttons) {
      const button_action* const action = chosen_action(each);
      if (!action) continue;
      screen::button_spec spec{};
      spec.x = x;
      spec.y = row->y;
      spec.width = form_button_width;
      spec.height = form_button_height;
      spec.state = button_shown;
      spec.captions[0] = each.caption;
      if (const uint16_t handle = screen::button(spec)) {
        made.buttons.push_back({handle, &each, action});
      }
      x = static_cast<uint16_t>(x + form_button_width + form_button_gap);
    }
  }
  const std::scoped_lock guard(made_lock);
  if (made.buttons.empty()) {
    made_for_task.erase(task);
  } else {
    made_for_task[task] = std::move(made);
  }
}

void press_form_button() {
  PWS* const task = find_pws();
  if (!task || task->list_event != button_pressed_event) return;
  const form_button* button = nullptr;
  const button_action* action = nullptr;
  {
    const std::scoped_lock guard(made_lock);
    const auto found = made_for_task.find(task);
    if (found == made_for_task.end() || found->second.screen != index_name(task->screen_name)) {
      return;
    }
    for (const made_button& each : found->second.buttons) {
      if (each.handle == task->prev_prompt) {
        button = each.button;
        action = each.action;
      }
    }
  }
  if (!action) return;
  run(*action);
  for (const button_action& next : button->then) {
    if (is_there(next)) run(next);
  }
}

}  // namespace sitescreens
