// The formula compiler: a formula text becomes tokens and the texts of its operands.
#include <string>

#include "platform/batchwork/batchwork.h"
#include "statements/formulas.h"

namespace statements {
namespace {

constexpr size_t shown_function = 4;  // characters of an unknown function's name shown
constexpr size_t shown_formula = 20;  // characters of a formula that cannot be read
constexpr size_t function_name = 4;   // '@', two letters and one more
constexpr size_t values_name = 6;     // "@MULT(": the argument follows
constexpr size_t units_name = 7;      // "@UNITS("
constexpr size_t min_max_name = 4;    // the three letters and the character after them

constexpr std::string_view layout_marks[] = {"FORMFEED(", "LINEFEED(", "TAB(", "ROW(", "COL("};

bool operand_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$' || c == '&' || c == '.';
}

class compiler {
 public:
  compiler(std::string_view text, compiled_formula& out) : text_(text), out_(out) {}

  compile_result run() {
    out_ = {};
    char previous = 0;  // the previous non-blank character; 0 at the start
    size_t i = 0;
    while (i < text_.size()) {
      const char c = text_[i];
      if (c == ' ') {
        ++i;
        continue;
      }
      if (c == '!') break;  // the rest is a comment
      const bool sign_place = previous == 0 || previous == '(';
      if (c == '(' || c == ')' || c == '*' || c == '/') {
        emit(c);
        ++i;
      } else if (c == '+') {
        if (!sign_place) emit('+');
        ++i;
      } else if (c == '-') {
        emit(sign_place ? 'N' : '-');
        ++i;
      } else if (c == 'M' && (text_.substr(i + 1, 2) == "IN" || text_.substr(i + 1, 2) == "AX")) {
        emit(text_[i + 1] == 'I' ? 'm' : 'M');
        i += min_max_name;
      } else if (c == '@') {
        if (!function(i)) return compile_result::not_used;
      } else if (!operand(i)) {
        return refuse();
      }
      previous = c;
      if (out_.tokens.size() > max_tokens) return refuse();
    }
    if (depth_ != 0) return refuse();
    if (out_.operands.empty()) return compile_result::not_used;
    return compile_result::ready;
  }

 private:
  void emit(char op) {
    if (op == '(') ++depth_;
    if (op == ')' && --depth_ < 0) unbalanced_ = true;
    out_.tokens.push_back({op, 0});
  }
  bool emit_operand(std::string text) {
    if (text.size() > max_operand_size) return false;
    out_.operands.push_back(std::move(text));
    out_.tokens.push_back({0, static_cast<int>(out_.operands.size())});
    return true;
  }

  // A function or a layout mark at `i`; false after its message for one that is not known.
  bool function(size_t& i) {
    const std::string_view rest = text_.substr(i + 1);
    for (const std::string_view mark : layout_marks) {
      if (!rest.starts_with(mark)) continue;
      if (mark == layout_marks[0]) out_.form_feed = true;
      const size_t close = text_.find(')', i);
      i = close == text_.npos ? text_.size() : close + 1;
      return true;
    }
    const std::string_view name = rest.substr(0, 2);
    if (name == "AB" || name == "NE") {
      emit(name == "AB" ? 'A' : 'N');
      i += function_name;
    } else if (name == "SU") {
      i += function_name;
    } else if (name == "MU" || name == "UN") {
      const size_t start = i + (name == "MU" ? values_name : units_name);
      const size_t close = text_.find(')', start);
      const size_t end = close == text_.npos ? text_.size() : close;
      const std::string argument(start < end ? text_.substr(start, end - start) : "");
      if (!emit_operand((name == "MU" ? "^" : "%") + argument)) {
        refuse();
        return false;
      }
      i = close == text_.npos ? text_.size() : close + 1;
    } else {
      batchwork::show_status("No such function - @" + std::string(rest.substr(0, shown_function)));
      return false;
    }
    return true;
  }

  // An operand at `i`, and the range token after it; false for a character that starts none.
  bool operand(size_t& i) {
    std::string collected;
    while (i < text_.size()) {
      const char c = text_[i];
      if (c == '.' && i + 1 < text_.size() && text_[i + 1] == '.') break;
      if (!operand_character(c)) break;
      collected += c;
      ++i;
    }
    if (collected.empty()) return false;
    if (!emit_operand(std::move(collected))) return false;
    if (text_.substr(i, 2) == "..") {
      out_.tokens.push_back({':', 0});
      i += 2;
    }
    return true;
  }

  // A formula that cannot be read is not used.
  compile_result refuse() {
    batchwork::show_status("Formula error - " + std::string(text_.substr(0, shown_formula)));
    out_ = {};
    return compile_result::not_used;
  }

  std::string_view text_;
  compiled_formula& out_;
  int depth_ = 0;
  bool unbalanced_ = false;

 public:
  bool unbalanced() const { return unbalanced_; }
};

}  // namespace

compile_result compile_formula(std::string_view text, compiled_formula& compiled) {
  text = text.substr(0, formula_size);
  compiler reading(text, compiled);
  compile_result result = reading.run();
  if (result == compile_result::ready && reading.unbalanced()) {
    batchwork::show_status("Formula error - " + std::string(text.substr(0, shown_formula)));
    compiled = {};
    result = compile_result::not_used;
  }
  return result;
}

}  // namespace statements
