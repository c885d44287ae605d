/*
 * Installs an Xlib error handler for the whole process that prints the error and request codes,
 * then returns.
 */
#include "host/window/x11_errors.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace window {
namespace {

int note_error(Display*, XErrorEvent* error) {
  std::fprintf(stderr, "ombrix: X error %d of request %d ignored\n", error->error_code,
               error->request_code);
  return 0;
}

}  // namespace

void note_x_errors() { XSetErrorHandler(note_error); }

}  // namespace window
