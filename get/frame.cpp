#include "get/frame.h"

#include "common/find_pws.h"
#include "platform/error/messages.h"

namespace get {
namespace {

const library_entry entry(get_module);

}  // namespace

void ini_G_get() {
  if (make_library_block(lib_slot::get)) error::version_register("10.3(A)", "GET");
}

}  // namespace get
