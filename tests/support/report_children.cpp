/*
 * Makes a child task for each report, with a thread that polls the task's queue and notes what it
 * takes. The notes are guarded by the report's lock, so `since` can read them while the threads
 * still run. At the end each thread is stopped and joined before its child task is released,
 * because the thread uses that task until it returns.
 */
#include "tests/support/report_children.h"

#include <chrono>
#include <cstdio>

#include "common/find_pws.h"
#include "platform/keyentry/get_key.h"
#include "platform/keyentry/key_queue.h"
#include "platform/string/text.h"
#include "sales/print_drive.h"
#include "screen/task/work_space.h"

report_children::~report_children() {
  for (auto& report : reports) {
    report->stop = true;
    // A report kept under `never_starts` has no thread to join.
    if (report->reader.joinable()) report->reader.join();
    screen::release_pws(report->child);
  }
}

int report_children::begin_report(std::string_view name) {
  PWS* const parent = find_pws();
  auto report = std::make_unique<report_child>();
  report->name = std::string(name);
  report->running = parent->report_running;
  report->handover = parent->handover_text;
  report->child = screen::CreatePWS(parent);
  screen::PutPWS(parent);
  if (never_starts) {
    // Still kept, so that `since` lists it without keys and the destructor releases its task.
    reports.push_back(std::move(report));
    return 1;
  }
  // The report's screen is up: its name and window, which go when it has taken the accept key.
  std::snprintf(report->child->screen_name, sizeof report->child->screen_name, "%s",
                text::text_upper(name).c_str());
  report->child->host_window = window;
  parent->pws_child = report->child;
  if (asks_confirmation) report->child->flag_word_8.set(0x400000);
  // The thread holds a plain pointer, as the owning one is moved into `reports` below. The object
  // itself stays where it is when the vector grows.
  report_child* const r = report.get();
  r->reader = std::thread([r] {
    while (!r->stop) {
      if (const auto input = keyentry::take_queued_input(*r->child)) {
        const std::scoped_lock guard(r->lock);
        // Input with text is noted as that text, other input as its key number in decimal.
        r->taken.push_back(input->text.empty() ? std::to_string(input->number) : input->text);
        if (input->text.empty() && input->number == sales::accept_key) {
          r->child->host_window = window_handle::none;
        }
      } else {
        // The pause keeps an idle thread from spinning; it also bounds how long the thread takes
        // to notice `stop`.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  });
  reports.push_back(std::move(report));
  return 1;
}

std::vector<std::string> report_children::since(size_t from) {
  std::vector<std::string> seen;
  for (size_t k = from; k < reports.size(); ++k) {
    report_child& r = *reports[k];
    const std::scoped_lock guard(r.lock);
    std::string keys;
    // Single spaces part the entries: "Y" and then key 27 give "Y 27".
    for (const std::string& each : r.taken) keys += (keys.empty() ? "" : " ") + each;
    seen.push_back(text::join(r.name, " ", r.running, " ", r.handover, ":", keys));
  }
  return seen;
}
