// libtestmodule.so: handlers that tell the tests how the dispatcher called them.
#include "tests/support/test_module.h"

#include <iterator>
#include <stdexcept>

#include "common/find_pws.h"
#include "common/module_handlers.h"
#include "common/task_flags.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/key_codes.h"
#include "platform/keyentry/key_queue.h"
#include "platform/run/run.h"
#include "platform/string/text.h"
#include "screen/prompt/function_lists.h"
#include "screen/prompt/prompt_api.h"
#include "screen/task/work_space.h"

namespace {

// The one object that the handlers write and the tests read through `testmodule_state`. Its mutex
// guards `calls` and `steps`; the two atomic flags are used without it.
test_module_state state;

// Every handler calls this before anything else, so a step shows the screen as the handler found
// it, not as it left it. The lock covers only the two lists and is free again when the handler
// goes on with the returned work space.
PWS& record_call() {
  PWS& pws = *find_pws();
  const std::scoped_lock guard(state.mutex);
  // The lock counts as held only when its owner is the calling thread; one held by another thread
  // gives false.
  state.calls.push_back({pws.call_module, pws.call_function, pws.call_arg, pws.entry_arg,
                         os::thread_id(), pws.dc_lock_owner == os::thread_id(),
                         pws.call_busy_depth});
  state.steps.push_back({pws.call_function, pws.list_event, pws.cur_prompt, pws.cur_line,
                         pws.exit_code, has_flag(pws, data_changed)});
  return pws;
}

void record() { record_call(); }

void repeat() {
  PWS& pws = record_call();
  if (pws.entry_arg[0] != '\0') set_flag(pws, repeat_handler);
}

void leave() { set_flag(record_call(), leave_list); }
void stop() { set_flag(record_call(), stop_lists); }
// The step holds the exit code from before the call; the new one shows only in a later step.
void set_exit() {
  PWS& pws = record_call();
  pws.exit_code = pws.call_arg;
}
// The argument is evaluated first, so this call's own step still has the earlier value of
// `data_changed`.
void change_data() { set_flag(record_call(), data_changed); }
void close() { set_flag(record_call(), close_screen); }
void move_to() {
  PWS& pws = record_call();
  pws.cur_prompt = pws.call_arg;
  set_flag(pws, goto_prompt);
}
void restart() {
  PWS& pws = record_call();
  set_flag(pws, restart_screen);
  set_flag(pws, close_screen);
}
// The leading `::` reaches the flag; the bare name would mean this handler.
void page_mode() { set_flag(record_call(), ::page_mode); }
void ask() { error::msg_ask(msg_flags::question, record_call().entry_arg, 0, 0); }
void say() { error::msg_show(msg_flags::warning, record_call().entry_arg); }

void wait() {
  record_call();
  // Set after the call is recorded, so a test that sees it finds the call in the list. Nothing
  // here sets either flag back: if `go_on` is still true, the next wait ends at once.
  state.waiting = true;
  while (!state.go_on) basecore::wait_ms(1);
}

// Something other than this handler must change the run state, as the loop has no limit of its
// own.
void wait_run_end() {
  record_call();
  while (gbl().run_state == run_state_running) basecore::wait_ms(1);
}

// Recorded before the throw, so the call is in the list although the handler never returns
// normally.
void fail() {
  record_call();
  throw std::runtime_error("the test handler failed");
}

void stop_after() {
  record_call();
  screen::stop_funcs();
}

// The prompt of the label code in the text argument, found as the modules' start-up finds it.
uint16_t labelled_prompt(PWS& pws, std::string_view code) {
  // The guard needs its name: an unnamed one would be destroyed at the end of this statement,
  // before the lookup.
  const flag_scope quiet(pws, quiet_labels);
  return screen::pmtlbl(code);
}

void map_labels() {
  PWS& pws = record_call();
  std::string numbers;
  // The numbers keep the order of the codes, one for each: if "A,B" are prompts 3 and 5, the text
  // is "3 5". A missing code still takes its place, as 1, so the positions match.
  for (const std::string_view code : text::split(pws.entry_arg, ',')) {
    numbers += text::join(numbers.empty() ? "" : " ", labelled_prompt(pws, code));
  }
  field::fld_put(0, pws.call_arg, 1, numbers);
}

void vanish_label() {
  PWS& pws = record_call();
  constexpr int hide = 1, show = -1;
  // Only argument 1 hides; any other value shows the prompt.
  screen::vanish(labelled_prompt(pws, pws.entry_arg), pws.call_arg == 1 ? hide : show);
}

void protect_label() {
  PWS& pws = record_call();
  screen::prompt(screen::prompt_flag::set_display_only, labelled_prompt(pws, pws.entry_arg));
}

void check_required() {
  record_call();
  screen::ck_required();
}

// A handler that runs a list of its own on the same work space, as a nested prompt step does.
void nest() {
  const PWS& pws = record_call();
  // The list takes its entry as text: argument 7 gives "90", "1" and "7". The strings are named
  // variables because the pointers from `c_str` must last through the call.
  const std::string module = std::to_string(test_module_number);
  const std::string function = std::to_string(test_handler::record);
  const std::string argument = std::to_string(pws.call_arg);
  int16_t out = 0;
  screen::pmtfunc(module.c_str(), function.c_str(), argument.c_str(), "", "", 0, &out);
}

// A report screen started from a handler as a print is: the handler does not wait for its end,
// but drives it through its key queue as a user would, here with Esc.
void print_report() {
  PWS& pws = record_call();
  const std::string name = pws.entry_arg;
  pws.report_running = 1;
  // Cleared before the start, so that a child found afterwards comes from this report and not from
  // an earlier one.
  pws.pws_child = nullptr;
  const int ran = run::run_report(name);
  screen::PutPWS(&pws);
  if (!ran) return;
  PWS* const child = pws.pws_child.load();
  // From here the child is held and must be released. The returns up to this point, with nothing
  // started, no child or a refused hold, have nothing to give back.
  if (!child || !screen::use_pws(child)) return;
  keyentry::press_key(*child, keyentry::key_code::esc);
  // The wait comes after the key it waits for, and the release after both, since each still uses
  // the child.
  keyentry::wait_input_done(*child);
  screen::PutPWS(&pws);
  screen::release_pws(child);
}

// Ties each number in `test_handler` to its name and function. A new handler needs both a number
// there and a row here.
const module_handler entries[] = {
    {test_handler::record, "record", record},
    {test_handler::repeat, "repeat", repeat},
    {test_handler::leave, "leave", leave},
    {test_handler::stop, "stop", stop},
    {test_handler::set_exit, "set_exit", set_exit},
    {test_handler::nest, "nest", nest},
    {test_handler::wait, "wait", wait},
    {test_handler::fail, "fail", fail},
    {test_handler::change_data, "change_data", change_data},
    {test_handler::close, "close", close},
    {test_handler::move_to, "move_to", move_to},
    {test_handler::ask, "ask", ask},
    {test_handler::page_mode, "page_mode", page_mode},
    {test_handler::restart, "restart", restart},
    {test_handler::stop_after, "stop_after", stop_after},
    {test_handler::map_labels, "map_labels", map_labels},
    {test_handler::vanish_label, "vanish_label", vanish_label},
    {test_handler::protect_label, "protect_label", protect_label},
    {test_handler::check_required, "check_required", check_required},
    {test_handler::wait_run_end, "wait_run_end", wait_run_end},
    {test_handler::print_report, "print_report", print_report},
    {test_handler::say, "say", say},
};

}  // namespace

// The C linkage keeps the plain name for lookup in the loaded library, and makes the constant
// visible outside this source, which a const at namespace scope otherwise is not. The count comes
// from the array, so it follows the rows.
extern "C" OMBRIX_EXPORT const module_handler_table module_handlers = {std::size(entries), entries};

// A table of calls with arguments, as a module exports beside its handlers.
extern "C" OMBRIX_EXPORT const test_call_table test_calls = {test_calls_version};

// Gives the address and not a copy, so that a test setting `go_on` reaches the flag the handler is
// polling.
test_module_state* testmodule_state() { return &state; }
