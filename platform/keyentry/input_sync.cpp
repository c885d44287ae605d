#include "platform/keyentry/input_sync.h"

namespace keyentry {

void input_sync() {}

}  // namespace keyentry
