/*
 * Keeps the marks in a string whose last character belongs to the innermost scope.
 */
#include "get/routine_marks.h"

namespace get {
namespace {

thread_local std::string marks;

}  // namespace

mark_scope::mark_scope(char letter) { marks.push_back(letter); }
mark_scope::~mark_scope() { marks.pop_back(); }

std::string routine_marks() { return marks; }

}  // namespace get
