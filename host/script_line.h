// The words of one line of a key script: bare words and double-quoted texts, up to a comment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

struct script_word {
  std::string text;  // a quoted text without its quotes, its escapes resolved
  bool quoted;
};

// False, with the reason, when a text is badly quoted.
bool split_line(std::string_view line, std::vector<script_word>& words, std::string& reason);

}  // namespace host
