#include "seed_orders/remove_question.h"

#include "platform/error/messages.h"

namespace seed_orders {
namespace {
constexpr uint32_t question_flags = 0x100400;
}  // namespace

char ask_removal(bool voided) {
  // The first allowed character is the answer when none is given: 'Q'.
  const std::string answer =
      voided ? error::msg_input(question_flags, "Un-void, Delete or Quit (U/D/Q)", 0, 0, "QUD")
             : error::msg_input(question_flags, "Void, Delete or Quit (V/D/Q)", 0, 0, "QVD");
  if (answer.empty()) return removal::quit;
  const char choice = static_cast<char>(answer[0] & ~0x20);  // either case
  return choice == removal::void_it || choice == removal::unvoid || choice == removal::remove
             ? choice
             : removal::quit;
}

}  // namespace seed_orders
