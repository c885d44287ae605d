/*
 * Two of these pauses sleep outright; the third is the host's wait for messages.
 */
#include "platform/basecore/wait.h"

#include "platform/host/thread_messages.h"
#include "platform/os/clock.h"

namespace basecore {

void wait_ms(uint32_t ms) { os::sleep_ms(ms); }
void delay_ms(uint32_t ms) { os::sleep_ms(ms); }
void wait_input(uint32_t ms) { host::wait_message(ms); }

}  // namespace basecore
