#include "common/gbl.h"

namespace screen {
namespace {

const library_entry entry(screen_module);

}  // namespace
}  // namespace screen
