// The other side of the messages: what was shown, and the answers to give.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/export.h"

namespace error {

enum class message_kind { show, box, note, question, input };

// The answer of a password entry is not kept.
struct message {
  message_kind kind;
  uint32_t flags;
  std::string text;
  int row = 0, column = 0;
  bool unexpected = false;  // a question that the script had no answer for
  std::string answer = {};  // of a question or a text entry; "***" for a password
};

// The messages since the last call.
OMBRIX_EXPORT std::vector<message> take_transcript();

// The observer sees each message as it is shown, on the thread that shows it.
OMBRIX_EXPORT void observe_messages(std::function<void(const message&)> observer);

// The user of an interactive station: sees each message, question and text entry that the script
// did not answer, on the thread that shows it, which waits for the answer ("Y" or "N", or the text
// entered; the answer to a message is not used). Nothing answers as the script's absence does.
using asker = std::function<std::optional<std::string>(const message&)>;
OMBRIX_EXPORT void set_asker(asker user);

// Answers, once, the next question whose text contains `question`. "Y" is yes.
OMBRIX_EXPORT void script_answer(std::string question, std::string answer);

// The questions of the answers that no question has taken yet, in the order they were given. The
// answers themselves are not given out.
OMBRIX_EXPORT std::vector<std::string> untaken_answers();
OMBRIX_EXPORT void clear_script();

}  // namespace error
