// The questions of the remove command of the document screens.
#include <string>
#include <string_view>

#include "platform/acctutil/acctutil.h"
#include "platform/error/messages.h"
#include "platform/string/text.h"

namespace acctutil {
namespace {

constexpr uint32_t question_flags = msg_flags::question;
constexpr char quit = 'Q';

char ask(char& choice, std::string_view question, std::string_view letters) {
  const std::string answer = error::msg_input(question_flags, question, 0, 0, letters);
  const char letter = answer.empty() ? quit : text::to_upper(answer[0]);
  choice = letters.find(letter) != std::string_view::npos ? letter : quit;
  return choice;
}

}  // namespace

// The first letter is the default: no answer quits.
char ask_remove_mode(char& choice) { return ask(choice, "Void, Delete or Quit", "QVD"); }
char ask_voided_mode(char& choice) { return ask(choice, "Un-void, Delete or Quit", "QUD"); }

char ask_delete_quit(char preset) {
  const std::string answer = error::msg_input(question_flags, "Delete or Quit", 0, 0, "DQ");
  const char letter = answer.empty() ? text::to_upper(preset) : text::to_upper(answer[0]);
  return letter == 'D' ? 'D' : 'Q';
}

}  // namespace acctutil
