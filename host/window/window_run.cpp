/*
 * Runs the program on a second thread while the calling thread serves the display. The display is
 * installed as window host and asker before that thread starts, and taken out after it ends.
 */
#include "host/window/window_run.h"

#include <cstdlib>
#include <thread>

#include "common/gbl.h"
#include "host/script_run.h"
#include "host/window/window_display.h"
#include "platform/error/transcript.h"

namespace window {
namespace {

bool set(const char* variable) {
  const char* const value = std::getenv(variable);
  return value && *value;
}

}  // namespace

bool display_present() { return set("DISPLAY") || set("WAYLAND_DISPLAY"); }

std::optional<int> run_windowed(const std::function<int()>& program, std::string& failure) {
  display shown;
  if (!shown.ready()) {
    failure = "no display: " + shown.failure();
    return std::nullopt;
  }
  host::set_window_host(&shown);
  host::set_window_input(true);
  error::set_asker([&shown](const error::message& message) { return shown.ask(message); });
  int status = 0;
  std::thread runtime([&] {
    status = program();
    shown.stop();
  });
  const stop_reason why = shown.run();
  // The join makes status readable here and keeps the display, which the thread uses by reference,
  // alive until the program returns.
  runtime.join();
  error::set_asker({});
  host::set_window_input(false);
  host::set_window_host(nullptr);
  return why == stop_reason::user_quit ? 0 : status;
}

}  // namespace window
