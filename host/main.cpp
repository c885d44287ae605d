// The host program: the self-check, single handlers and task names through the dispatcher, one
// screen run headless from a key script, and a sample picture of the graphics layer.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/find_pws.h"
#include "host/card_mask.h"
#include "host/menu_run.h"
#include "host/png_output.h"
#include "host/printing.h"
#include "host/purge_run.h"
#include "host/pty_ports.h"
#include "host/sample_card.h"
#include "host/sample_screen.h"
#include "host/screen_run.h"
#include "host/script_run.h"
#include "host/statement_run.h"
#include "host/swatch_sheet.h"
#include "host/window/window_run.h"
#include "platform/basecore/dispatcher.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/notices.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/error/transcript.h"
#include "platform/funcnames/funcnames.h"
#include "platform/host/station.h"
#include "platform/os/directory.h"
#include "platform/string/text.h"
#include "record/database_files.h"
#include "screen/prompt/function_lists.h"
#include "screen/prompt/nested_screen.h"
#include "screen/task/company.h"
#include "screen/task/screen_start.h"
#include "screen/task/screen_worker.h"

namespace {

// The program's exit statuses: 2 is a refusal of the arguments, the company or the station, 1 a
// run that got further and did not succeed.
constexpr int ran = 0, failed = 1, cannot_run = 2;
// run_script checks this default against its own upper bound of 86,400 too; a larger value here
// would refuse each windowed run without --timeout.
constexpr int64_t window_timeout_seconds = 86'400;  // a person at the window may pause

// Goes to stdout for --help, and to stderr with status 2 when the arguments do not fit.
constexpr char usage[] =
    "usage: ombrix [--check]\n"
    "       ombrix [--module N=NAME]... --call M:F[,ARG[,TEXT]]\n"
    "       ombrix [--module N=NAME]... --company DIR --task TEXT\n"
    "       ombrix [--module N=NAME]... --company DIR --screen NAME [--script FILE]\n"
    "              [--png-dir DIR] [--pty NAME=FILE]...\n"
    "       ombrix [--company DIR] --sample swatches OUT.png\n"
    "       ombrix --company DIR --sample screen OUT.png\n"
    "       ombrix --sample card OUT.png\n"
    "              [--timeout S]\n"
    "       ombrix [--module N=NAME]... --company DIR [--menu NAME] [--script FILE]\n"
    "              [--timeout S] [--window|--headless]\n"
    "       ombrix [--company DIR] --printers\n"
    "       ombrix [--company DIR] --print-test SPEC FILE\n"
    "       ombrix --company DIR --purge MM/DD/YYYY\n"
    "       ombrix --company DIR --statement FORM --lines [--level N] [--companies LIST]\n"
    "              [--progress]\n"
    "       ombrix --company DIR --statement FORM --grid [--from DATE] [--to DATE]\n"
    "              [--exclude-marked] [--level N] [--companies LIST] [--progress]\n"
    "       ombrix --company DIR --statement FORM [--from DATE] [--to DATE] [--level N]\n"
    "              [--exclude-marked] [--value N=X]... [--companies LIST] [--printer SPEC]\n"
    "              [--pdf FILE]\n"
    "--check      the self-check, and the modules with their handlers\n"
    "--module     names the library of module N (libNAME.so beside libplatform.so)\n"
    "--call       runs one function-list entry through the dispatcher and shows what it got\n"
    "--task       resolves a name as the Task prompt does, and runs it\n"
    "--screen     runs one screen on this thread, headless, with the keys of the script\n"
    "--menu       runs the company's main menu (ACCOUNTINGMENU) on this thread, the menu\n"
    "             thread, and the script's screens on the workers of the pool\n"
    "--script     the key script (docs/keys.md); without one the screen gets Esc\n"
    "--timeout    ends a run in which nothing happened for S seconds (30; a day in a window)\n"
    "--window     shows the screens in windows, also with a script (the default with a\n"
    "             display and no script)\n"
    "--headless   runs without windows (the default with a script or without a display)\n"
    "--png-dir    writes each screen's first full paint there as NAME.png\n"
    "--pty        the port NAME is a pseudo-terminal; what reaches it goes to FILE in hex\n"
    "--printers   lists this station's printers (with the company's profiles)\n"
    "--purge      purges the closed documents dated on or before the day (each module's purge)\n"
    "--print-test prints a text file on the printer that SPEC names, \"DESCRIPTION, DEVICE\"\n"
    "--statement  runs the statement form FORM and lists the statement lines it makes (--lines):\n"
    "             --level N is the detail level, --companies LIST a company list, --progress\n"
    "             shows every status text; --grid lists its data columns and every line's\n"
    "             amounts, the headings' ranges (text 11) counted from --from (the first of\n"
    "             --to's month) to --to (today); --exclude-marked leaves marked journal\n"
    "             entries out; without --lines or --grid it prints the statement: --value N=X\n"
    "             puts X into line N of the values (^N in formulas), --pdf FILE prints it\n"
    "             on the PDF printer (or --printer SPEC) and places the job at FILE\n";

// Runs one screen, or the main menu when `screen` is empty, from a script and prints what
// happened; the status is the run's.
int run_script(std::string_view company, std::string_view screen, std::string_view menu,
               std::string_view script, std::string_view timeout) {
  // A failed load is not looked at here: its error travels inside `steps` to run_menu or
  // run_screen. Without a script name there are no steps and no error.
  const host::key_script steps =
      script.empty() ? host::key_script{} : host::load_key_script(std::string(script));
  const int64_t seconds =
      timeout.empty() ? (host::window_input() ? window_timeout_seconds
                                              : host::default_timeout_seconds)
                      : basecore::text_to_int64(timeout);
  // The check has to come before the casts to int below; up to 86,400 they lose nothing.
  if (seconds <= 0 || seconds > 86'400) {
    std::fprintf(stderr, "ombrix: --timeout takes seconds from 1 to 86400\n");
    return cannot_run;
  }
  const std::string directory(company);
  // main refuses a screen and a menu name together, so `menu` is empty here whenever `screen` is
  // not. With neither, the default menu runs.
  const host::screen_run run =
      screen.empty() ? host::run_menu(directory, menu.empty() ? host::default_menu : menu, steps,
                                      static_cast<int>(seconds))
                     : host::run_screen(directory, screen, steps, static_cast<int>(seconds));
  // The workers that the one screen's reports ran on are idle: they end before the program does.
  if (!screen.empty()) screen::end_workers(host::workers_end_ms);
  // The whole output is masked in one piece: a card number cut in two would be two short runs of
  // digits, and neither would be recognised.
  const std::string output = host::card_net_on() ? host::mask_card_numbers(run.output) : run.output;
  // The output of a run that could not start goes to stderr, which keeps it out of a captured
  // stdout.
  std::fputs(output.c_str(), run.status == host::run_status::cannot_run ? stderr : stdout);
  return run.status;
}

// Bytes below 0x20 and above 0x7E as \xHH.
std::string shown(std::string_view text) {
  std::string out;
  // Read as unsigned: where char is signed, the byte 0x80 would otherwise reach %02X as FFFFFF80.
  for (const unsigned char c : text) {
    // The backslash is escaped too, as \x5C, so a \x0A in the result always stands for a line feed
    // and never for those four characters in the text.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    }
  }
  return out;
}

// main comes here before it reads any other option or makes a station.
int write_sample(int argc, char** argv) {
  if (argc != 4 || std::strcmp(argv[2], "card") != 0) {
    std::fputs("usage: ombrix --sample card OUT.png\n", stderr);
    return 2;
  }
  // This local name hides the status constant `failed`, which is why the return below needs plain
  // numbers.
  const std::string failed = host::write_sample_card(argv[3]);
  if (!failed.empty()) std::fprintf(stderr, "ombrix: %s\n", failed.c_str());
  return failed.empty() ? 0 : 1;
}

// The colours of the screen elements, of the company's palette when OMBRIX_PALETTE names one.
int write_swatches(std::string_view company, std::string_view path) {
  if (!company.empty() && !screen::open_company(company)) {
    std::fprintf(stderr, "ombrix: %s\n", screen::no_company_reason(company).c_str());
    return cannot_run;
  }
  // The swatches can do without a company: start_colours then takes the place of open_company.
  if (company.empty()) screen::start_colours();
  // An empty string means that the sheet was written; any other is the reason it was not.
  const std::string problem = host::write_swatch_sheet(std::string(path));
  if (!problem.empty()) std::fprintf(stderr, "ombrix: %s\n", problem.c_str());
  return problem.empty() ? ran : failed;
}

// The sample screen with the company's stored picture and the wallpapers the environment names.
int write_screen(std::string_view company, std::string_view path) {
  // Tested apart from open_company, so that a forgotten option gets a reason that names it.
  if (company.empty()) {
    std::fputs("ombrix: --sample screen needs --company DIR\n", stderr);
    return cannot_run;
  }
  if (!screen::open_company(company)) {
    std::fprintf(stderr, "ombrix: %s\n", screen::no_company_reason(company).c_str());
    return cannot_run;
  }
  const std::string problem = host::write_sample_screen(std::string(path));
  if (!problem.empty()) std::fprintf(stderr, "ombrix: %s\n", problem.c_str());
  return problem.empty() ? ran : failed;
}

bool self_check(const host::station& station) {
  // Each finding can only lower `sound`, and nothing returns early, so one run shows the state of
  // all tags and modules even after a failure.
  bool sound = station.ready() && find_pws() != nullptr;
  for (const void* module : gbl().module_handles) sound &= module != nullptr;
  screen::ini_G_screen();
  for (const char* tag : {"RECORD", "GET", "PRINTERS", "SCREEN"}) {
    // An empty version means that the tag is not registered, and fails the check.
    const std::string version = error::registered_version(tag);
    std::printf("%-9s %s\n", tag, version.empty() ? "missing" : version.c_str());
    sound &= !version.empty();
  }
  // This listing is information only: a module's state is printed but does not change `sound`.
  for (const basecore::module_listing& module : basecore::list_modules()) {
    // A negative number stands for a module without one and is shown as a dash.
    const std::string number = module.number < 0 ? "-" : std::to_string(module.number);
    std::printf("module %3s %-11s %s\n", number.c_str(), module.name.c_str(), module.state.c_str());
    for (const module_handler& handler : module.handlers) {
      std::printf("  %4d %s\n", handler.function, handler.name);
    }
  }
  std::puts(sound ? "Self-check passed." : "Self-check FAILED.");
  return sound;
}

// Whether a message of the handler says that it could not do its work: any message but a note
// or a notice.
bool tells_of_failure(const std::vector<error::message>& shown) {
  // The kinds that count are named one by one, so a kind added to message_kind later tells of no
  // failure until it is added here. The notice flag excuses a message of either kind.
  return std::ranges::any_of(shown, [](const error::message& message) {
    return (message.kind == error::message_kind::show ||
            message.kind == error::message_kind::box) &&
           (message.flags & msg_flags::notice) == 0;
  });
}

// Runs one entry as a function list would, printing what the dispatcher was asked. The status is
// 0 when the handler ran and told of no failure, 1 when it did or the dispatcher found none.
int run_entry(std::string_view module, std::string_view function, std::string_view argument,
              std::string_view text) {
  PWS* const pws = find_pws();
  if (!pws) return failed;
  // This text stays when no run_prompt_handler notice arrives, so an entry that was never
  // dispatched cannot pass for status 0.
  std::string status = "not called";
  // The observer writes to `status` through a reference, so it must be taken away again before
  // this function returns.
  basecore::observe_notices([&](const std::string& given) {
    const std::string_view notice = given;
    if (notice.starts_with("run_prompt_handler(")) {
      // The search runs from the end, so an earlier " = " inside the notice does not split it.
      // From a notice that ends in ") = 0", the status becomes "0" and the part up to the bracket
      // is printed.
      const size_t equals = notice.rfind(" = ");
      status.assign(notice.substr(equals + 3));
      std::printf("dispatched %s\n", shown(notice.substr(0, equals)).c_str());
    } else if (!notice.starts_with("rt_misc_2(")) {
      // Notices that begin with rt_misc_2( are left out; the others are printed as they come,
      // between the lines of the dispatches.
      std::printf("notice %s\n", shown(notice).c_str());
    }
  });
  // Cleared so that the entry does not start with an exit code left by earlier work.
  pws->exit_code = 0;
  int16_t out = 0;
  screen::start_nested_screens(false);
  error::take_transcript();  // what came before the call is not the handler's
  // pmtfunc takes C strings, and a string_view need not end in a zero, so each part is copied. The
  // copies live only until this call returns.
  screen::pmtfunc(std::string(module).c_str(), std::string(function).c_str(),
                  std::string(argument).c_str(), std::string(text).c_str(), "", 0, &out);
  basecore::observe_notices({});
  // Taken directly after the call, so that it holds the messages of this entry alone.
  const bool handler_failed = tells_of_failure(error::take_transcript());
  // A handler that asked for a screen counts as having run: its status becomes 0 whatever the
  // dispatcher reported. A message that tells of failure still makes the result 1.
  for (const screen::nested_screen_call& nested : screen::take_nested_screen_calls()) {
    std::printf("screen %d flags %u\n", nested.number, nested.flags);
    status = "0";
  }
  std::printf("status %s\n", status.c_str());
  return status == "0" && !handler_failed ? ran : failed;
}

constexpr char call_usage[] = "usage: ombrix --call M:F[,ARG[,TEXT]]";
constexpr int16_t largest_item = INT16_MAX;
constexpr int16_t least_item = INT16_MIN;
// One byte of the field is kept for the terminating zero.
constexpr size_t longest_entry_text = sizeof(PWS::entry_arg) - 1;

// A number item of an entry from `least` to `largest`; nothing for any other text.
std::optional<int64_t> item_in(std::string_view item, int64_t least, int64_t largest) {
  int64_t value = 0;
  const auto [end, fault] = std::from_chars(item.data(), item.data() + item.size(), value);
  // `end` must reach the end of the item, or 12x would pass as 12. from_chars takes a minus sign
  // but neither a plus sign nor a leading blank, so +5 is refused and -5 passes where `least`
  // allows it.
  if (item.empty() || fault != std::errc() || end != item.data() + item.size() || value < least ||
      value > largest) {
    return std::nullopt;
  }
  return value;
}

// What is wrong with the entry M:F[,ARG[,TEXT]], or "" when it may be called: each number must
// fit the field that the dispatcher gives it, and the text the entry's text argument.
std::string entry_fault(std::string_view module, std::string_view function,
                        std::string_view argument, std::string_view entry_text) {
  if (!item_in(module, 0, largest_item)) {
    return text::join("the module \"", module, "\" is not a number from 0 to ", largest_item);
  }
  // A function may be negative, a module may not. Zero lies within the range of item_in and so
  // needs its own test.
  const std::optional<int64_t> number = item_in(function, least_item, largest_item);
  if (!number || *number == 0) {
    return text::join("the function \"", function, "\" is not a number from ", least_item, " to ",
                      largest_item, " other than 0");
  }
  // An empty argument is allowed here because call passes "0" in its place.
  if (!argument.empty() && !item_in(argument, least_item, largest_item)) {
    return text::join("the argument \"", argument, "\" is not a number from ", least_item, " to ",
                      largest_item);
  }
  // The size counts bytes, so a character of several bytes uses up more than one.
  if (entry_text.size() > longest_entry_text) {
    return text::join("the text has ", entry_text.size(), " characters, more than ",
                      longest_entry_text);
  }
  return "";
}

int call(std::string_view entry) {
  const size_t colon = entry.find(':');
  if (colon == entry.npos) {
    std::fprintf(stderr, "%s: \"%s\" has no colon between M and F\n", call_usage,
                 shown(entry).c_str());
    return cannot_run;
  }
  std::string_view rest = entry.substr(colon + 1);
  // Takes the item up to the next comma and drops the comma with it. The last item has no comma,
  // and `min` then keeps the cut within the text; after that each further item is empty.
  const auto next = [&rest] {
    const std::string_view item = rest.substr(0, rest.find(','));
    rest.remove_prefix(std::min(item.size() + 1, rest.size()));
    return item;
  };
  // The declarators are evaluated from left to right, so the function is cut off before the
  // argument. From 3:5,2,a,b come module 3, function 5 and argument 2, and `rest` keeps "a,b": the
  // text may hold commas.
  const std::string_view module = entry.substr(0, colon), function = next(), argument = next();
  // The fault quotes what was typed, so it goes through `shown` and control bytes do not reach the
  // terminal.
  if (const std::string fault = entry_fault(module, function, argument, rest); !fault.empty()) {
    std::fprintf(stderr, "%s: %s\n", call_usage, shown(fault).c_str());
    return cannot_run;
  }
  return run_entry(module, function, argument.empty() ? "0" : argument, rest);
}

int task(const std::filesystem::path& company, std::string_view name) {
  if (!screen::open_company(company)) {
    std::fprintf(stderr, "ombrix: %s\n", screen::no_company_reason(company).c_str());
    return cannot_run;
  }
  int16_t module = 0, function = 0, argument = 0;
  char text[100] = "";
  if (!funcnames::task_name_lookup(name, module, function, argument, nullptr, text)) {
    // An unknown name is a result of the lookup, so it goes to stdout with status 1; a company
    // that does not open is a refusal, on stderr with status 2.
    std::printf("task %s not found\n", shown(name).c_str());
    return failed;
  }
  std::printf("task %s is %d:%d,%d,\"%s\"\n", shown(name).c_str(), module, function, argument,
              shown(text).c_str());
  // run_entry takes its numbers as text, so those found are written out again; from here on a task
  // runs as a --call entry does.
  return run_entry(std::to_string(module), std::to_string(function), std::to_string(argument),
                   text);
}

}  // namespace

// Reads all options first, refuses those that do not go together, and then does one job. The order
// of the tests after the loop decides which: purge and statement come first, then screens in
// windows, then the jobs that share the station made near the end, and last the self-check.
int main(int argc, char** argv) {
  // The option loop knows only the samples `swatches` and `screen`, so the card is taken here, and
  // only when it is the first argument.
  if (argc > 2 && std::strcmp(argv[1], "--sample") == 0 && std::strcmp(argv[2], "card") == 0) {
    return write_sample(argc, argv);
  }
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  // These are views into argv, which lasts as long as the program. For them an empty text means
  // the option was not given.
  std::string_view company, screen, menu, script, timeout, sample, sample_path;
  // Optional, because here an option with an empty value must be told from a missing one: --call
  // "" gets its own message below.
  std::optional<std::string_view> call_entry, task_name, purge_day;
  std::string_view print_spec, print_file;
  bool list_printers = false, windowed = false, headless = false;
  // Holds the ports open for the whole run. It is declared before the stations below, so the ports
  // are still there when a station ends.
  std::vector<std::unique_ptr<host::pty_port>> ptys;
  std::optional<host::statement_options> statement;
  // The first statement option of any kind creates the set, so --level alone is enough to make
  // this a statement run.
  const auto statement_option = [&]() -> host::statement_options& {
    if (!statement) statement.emplace();
    return *statement;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view option = args[i];
    const bool has_value = i + 1 < args.size();
    // Chooses nothing: the self-check is what remains when no other job was asked for, so --check
    // beside --call still runs the call.
    if (option == "--check") continue;
    if (option == "--window" || option == "--headless") {
      (option == "--window" ? windowed : headless) = true;
      continue;
    }
    if (option == "--printers") {
      list_printers = true;
      continue;
    }
    if (option == "--lines" || option == "--progress") {
      (option == "--lines" ? statement_option().lines : statement_option().progress) = true;
      continue;
    }
    if (option == "--grid" || option == "--exclude-marked") {
      (option == "--grid" ? statement_option().grid : statement_option().exclude_marked) = true;
      continue;
    }
    // The one option here with two values. With fewer words after it, it falls through and ends in
    // the usage text.
    if (option == "--print-test" && i + 2 < args.size()) {
      print_spec = args[++i];
      print_file = args[++i];
      continue;
    }
    if (option == "--help") {
      std::fputs(usage, stdout);
      return ran;
    }
    // Every option handled below takes a value, so a last word without one is refused here,
    // whether the option is known or not.
    if (!has_value) {
      std::fputs(usage, stderr);
      return cannot_run;
    }
    // The next word is taken whatever it looks like: in --menu --script the menu's name is
    // "--script".
    const std::string_view value = args[++i];
    if (option == "--module") {
      const size_t equals = value.find('=');
      const int64_t number = basecore::text_to_int64(value.substr(0, equals));
      // The order of the tests matters: without an equals sign `equals` is npos, and equals + 1
      // would wrap to 0 and give the whole value as the name. The range is tested before the cast
      // to int16_t for the same kind of reason.
      if (equals == value.npos || number < 1 || number > INT16_MAX ||
          !basecore::register_module(static_cast<int16_t>(number), value.substr(equals + 1))) {
        std::fprintf(stderr, "ombrix: bad module %s\n", std::string(value).c_str());
        return cannot_run;
      }
    } else if (option == "--statement") {
      statement_option().form = value;
    } else if (option == "--level") {
      statement_option().level = value;
    } else if (option == "--value") {
      statement_option().values.push_back(value);
    } else if (option == "--pdf" || option == "--printer") {
      (option == "--pdf" ? statement_option().pdf : statement_option().printer) = value;
    } else if (option == "--companies") {
      statement_option().companies = value;
    } else if (option == "--from" || option == "--to") {
      (option == "--from" ? statement_option().from : statement_option().to) = value;
    } else if (option == "--call") {
      call_entry = value;
    } else if (option == "--purge") {
      purge_day = value;
    } else if (option == "--task") {
      task_name = value;
    } else if (option == "--company") {
      company = value;
    } else if (option == "--screen") {
      screen = value;
    } else if (option == "--menu") {
      menu = value;
    } else if (option == "--script") {
      script = value;
    } else if (option == "--timeout") {
      timeout = value;
    } else if (option == "--pty") {
      const size_t equals = value.find('=');
      std::string failure;
      // Only the first equals sign divides, so the file name may hold others. Both sides must be
      // non-empty; the port is opened right here, while the options are still being read.
      auto port = equals == value.npos || equals == 0 || equals + 1 == value.size()
                      ? nullptr
                      : host::pty_port::open(value.substr(0, equals),
                                             std::string(value.substr(equals + 1)), failure);
      // No port means either a malformed value, with `failure` still empty, or a port that did not
      // open; the reason is added only when there is one.
      if (!port) {
        std::fprintf(stderr, "ombrix: bad --pty %s%s%s\n", std::string(value).c_str(),
                     failure.empty() ? "" : ": ", failure.c_str());
        return cannot_run;
      }
      ptys.push_back(std::move(port));
    } else if (option == "--png-dir") {
      host::set_png_directory(std::string(value));
    } else if (option == "--sample" && (value == "swatches" || value == "screen") &&
               i + 1 < args.size()) {
      sample = value;
      // Steps over the path as well, so that the loop does not take it for an option. The
      // condition above has made sure that it is there.
      sample_path = args[++i];
    } else {
      std::fputs(usage, stderr);
      return cannot_run;
    }
  }
  if (windowed && headless) {
    std::fputs(usage, stderr);
    return cannot_run;
  }
  if (call_entry && call_entry->empty()) {
    std::fprintf(stderr, "%s: the entry is empty\n", call_usage);
    return cannot_run;
  }
  if (task_name && (company.empty() || task_name->empty())) {
    std::fputs(company.empty() ? "usage: ombrix --company DIR --task TEXT: --task needs --company\n"
                               : "usage: ombrix --company DIR --task TEXT: the text is empty\n",
               stderr);
    return cannot_run;
  }
  if (purge_day) {
    if (company.empty() || !screen.empty() || !menu.empty() || !script.empty() || call_entry ||
        task_name || statement) {
      std::fputs(usage, stderr);
      return cannot_run;
    }
    // The day is passed on as typed, and main makes no station on this path.
    return host::run_purge(company, *purge_day);
  }
  if (statement) {
    if (!screen.empty() || !menu.empty() || !script.empty() || call_entry || task_name ||
        !sample.empty() || list_printers || !print_file.empty()) {
      std::fputs(usage, stderr);
      return cannot_run;
    }
    // The station is a local that lasts until list_statement has returned. A refusal ends the run
    // with status 2 and no message from here.
    const host::station station;
    if (!station.refusal().empty()) return cannot_run;
    return host::list_statement(company, *statement);
  }
  // A run of screens shows them in windows when asked to, or on a display without a script.
  const bool runs_screens = !company.empty() && sample.empty() && !call_entry && !list_printers &&
                            print_file.empty() && !task_name;
  // A screen and a menu name together skip this branch and are refused further down. A script
  // keeps the run out of windows unless --window asks for them.
  if (runs_screens && !(!screen.empty() && !menu.empty()) &&
      (windowed || (!headless && script.empty() && window::display_present()))) {
    std::string failure;
    const std::optional<int> status = window::run_windowed(
        [&] {
          // Made inside the job and ended with it, so when no window comes up, no station of this
          // branch is left as the one below is made.
          const host::station station;
          if (!station.refusal().empty()) return cannot_run;
          return run_script(company, screen, menu, script, timeout);
        },
        failure);
    // A status means that the job ran, whatever its result; without one, `failure` says why there
    // was no window.
    if (status) return *status;
    std::fprintf(stderr, "ombrix: %s\n", failure.c_str());
    // Asked for a window it cannot have, the run fails; else it runs headless as before.
    if (windowed) return cannot_run;
  }
  // All the jobs below share this station, and it lasts until main returns.
  const host::station station;
  if (!station.refusal().empty()) return cannot_run;
  if (sample == "screen") return write_screen(company, sample_path);
  // `screen` was dealt with on the line before, so the sample can only be `swatches` here.
  if (!sample.empty()) return write_swatches(company, sample_path);
  // From here the first job that was given wins: with --call and --printers together only the call
  // runs.
  if (call_entry) return call(*call_entry);
  if (list_printers) return host::list_printers(company);
  if (!print_file.empty()) return host::print_test(company, print_spec, print_file);
  if (task_name) return task(company, *task_name);
  // This must come before run_script, which would run the screen and ignore the menu.
  if (!screen.empty() && !menu.empty()) {
    std::fputs(usage, stderr);
    return cannot_run;
  }
  // A company with no other job runs its main menu, as both names are empty then.
  if (!company.empty()) return run_script(company, screen, menu, script, timeout);
  // Reached only without a company, which a screen, a menu and a script all need.
  if (!screen.empty() || !menu.empty() || !script.empty()) {
    std::fputs(usage, stderr);
    return cannot_run;
  }
  return self_check(station) ? ran : failed;
}
