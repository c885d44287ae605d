#include "screen/prompt/input_step.h"

namespace screen {

// Until the input library edits texts, the user at a prompt only ever leaves it.
int run_input_step(PWS&, uint32_t) { return 1; }

}  // namespace screen
