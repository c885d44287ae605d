// The runners: each runs a copy of a list, so that its handlers may change the lists meanwhile.
#include <functional>
#include <string>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "screen/prompt/function_lists.h"
#include "screen/prompt/list_items.h"
#include "screen/prompt/when_code.h"

namespace screen {
namespace {

// How much of each list a runner copies: modules, functions, numeric and text arguments,
// when-codes. Items beyond are never run.
struct copy_limits {
  size_t modules, functions, numargs, textargs, whens;
};
constexpr copy_limits prompt_copy{39, 59, 99, 99, 199};
constexpr copy_limits screen_copy{149, 199, 399, 249, 499};
constexpr copy_limits key372_copy{39, 49, 99, 99, 159};
// A single entry runs with an empty when-code, so nothing of that list is kept.
constexpr copy_limits single_copy{19, 19, 19, 79, 0};
constexpr uint32_t key375_number = 64;

struct list_copy {
  // Owned strings, so that `run` can pass NUL-ended text whatever happens to the source lists.
  std::string modules, functions, numargs, textargs, whens;

  list_copy(const copy_limits& limits, std::string_view m, std::string_view f, std::string_view n,
            std::string_view t, std::string_view w)
      : modules(m.substr(0, limits.modules)),
        functions(f.substr(0, limits.functions)),
        numargs(n.substr(0, limits.numargs)),
        textargs(t.substr(0, limits.textargs)),
        whens(w.substr(0, limits.whens)) {}

  int16_t run(int16_t selector, int16_t* out) const {
    return pmtfunc(modules.c_str(), functions.c_str(), numargs.c_str(), textargs.c_str(),
                   whens.c_str(), selector, out);
  }
};

// The five views share one type, so a swapped pair would still compile; the order must follow the
// constructor's.
list_copy prompt_list(const PWS& pws, const copy_limits& limits) {
  return {limits,
          list_of(pws.pmt_modules),
          list_of(pws.pmt_functions),
          list_of(pws.pmt_numargs),
          list_of(pws.pmt_textargs),
          list_of(pws.pmt_whens)};
}

list_copy screen_list(const PWS& pws) {
  return {screen_copy,
          list_of(pws.scr_modules),
          list_of(pws.scr_functions),
          list_of(pws.scr_numargs),
          list_of(pws.scr_textargs),
          list_of(pws.scr_whens)};
}

// Runs, one by one and with an empty when-code, the entries whose when-code `wanted` accepts.
// Stops at the first run that returns 0.
template <typename Wanted>
int16_t run_each(const list_copy& list, Wanted wanted,
                 const std::function<int16_t(const list_copy&)>& run_one) {
  // These views point into `list`, which must therefore outlive the loop; the callers' temporaries
  // last until the whole call is done.
  std::string_view modules = list.modules, functions = list.functions, numargs = list.numargs,
                   textargs = list.textargs, whens = list.whens;
  // The when-codes set the number of rounds. If another list is shorter, its missing items come
  // out empty.
  while (!whens.empty()) {
    const std::string_view m = take_item(modules), f = take_item(functions), n = take_item(numargs),
                           t = take_item(textargs), w = take_item(whens);
    // The range takes a 32-bit code written signed or unsigned: -2147483648 and 2147483648 both
    // become 0x80000000 in the cast.
    const auto code = item_number(w, INT32_MIN, UINT32_MAX);
    // An item has already been taken from each of the five lists, so skipping here keeps them in
    // step.
    if (!code || !wanted(static_cast<uint32_t>(*code))) continue;
    const list_copy single(single_copy, m, f, n, t, "");
    if (run_one(single) == 0) return 0;
  }
  // 1 is also the answer when no entry was wanted.
  return 1;
}

// One shared bit is enough: with `mark` 4, a code of 6 runs and a code of 3 does not.
int16_t run_marked(const list_copy& list, uint32_t mark, int16_t* out) {
  return run_each(
      list, [mark](uint32_t code) { return (code & mark) != 0; },
      [out](const list_copy& single) { return single.run(whole_list, out); });
}

}  // namespace

int16_t run_prompt_entries(PWS& pws, int16_t* out) {
  // The whole list goes to `pmtfunc` in one call, which gets `list_kind` as its selector; the
  // marked runs below pass single entries instead.
  return prompt_list(pws, prompt_copy).run(pws.list_kind, out);
}

int16_t run_screen_entries(PWS& pws, int16_t* out) {
  return screen_list(pws).run(pws.list_kind, out);
}

int16_t run_key372_entries(PWS& pws, int16_t* out) {
  return prompt_list(pws, key372_copy).run(key372_entries, out);
}

int16_t run_start_entries(PWS& pws, int16_t* out) {
  return run_marked(screen_list(pws), when::start_entry, out);
}

int16_t run_end_entries(PWS& pws, int16_t* out) {
  return run_marked(screen_list(pws), when::end_entry, out);
}

int16_t run_arrival_entries(PWS& pws, int16_t* out) {
  // A 0 from the prompt's entries keeps the screen's from running. The screen's lists are copied
  // only after the prompt's entries have run, so changes made by those are seen.
  if (run_marked(prompt_list(pws, prompt_copy), when::arrival_entry, out) == 0) return 0;
  return run_marked(screen_list(pws), when::arrival_entry, out);
}

int16_t sreentryfnc() {
  PWS* const pws = find_pws();
  // Without a work space the answer is the same as when no entry returned 0.
  if (!pws) return 1;
  // Receives what the runs write and is dropped; the caller gets only the 0 or 1.
  int16_t out = 0;
  const auto is_key375 = [](uint32_t code) {
    return when::is_key_entry(code) && when::key_number(code) == key375_number;
  };
  return run_each(screen_list(*pws), is_key375, [pws, &out](const list_copy& single) {
    // The scope is built anew for each entry and ends with its run, so it does not cover the
    // search for the next one.
    const flag_scope running(*pws, running_key375);
    return single.run(whole_list, &out);
  });
}

}  // namespace screen
