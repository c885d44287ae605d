// Document numbers: one counter per file code, counter code and mode, kept in records of the file
// "DOCNUMBER" of each database. A counter holds the number that is to come next.
//
// Record layout: text 1 the file code, text 2 the counter code (both upper case), text 3 the mode
// as decimal text, text 4 the next number as text. Index 1 is the three, in that order. The
// station's text is passed by the callers and not stored: every station shares the counter.
#pragma once

#include <string>
#include <string_view>

#include "common/export.h"

namespace docnumber {

inline constexpr char file_name[] = "DOCNUMBER";
inline constexpr int file_code_field = 1;
inline constexpr int counter_code_field = 2;
inline constexpr int mode_field = 3;
inline constexpr int number_field = 4;
inline constexpr size_t code_length = 10;  // of each code in the key
inline constexpr size_t mode_length = 4;
inline constexpr size_t number_length = 20;
inline constexpr char first_number[] = "1";  // of a counter made now

// The counter's next number; nothing is reserved (the filing makes numbers unique). A counter that
// does not exist yet is made, once, with `first_number`. Empty when the database has no file
// "DOCNUMBER" or the counter cannot be made. A stored number that is no number is given as it is,
// after one message for the counter, and is never rewritten here.
OMBRIX_EXPORT std::string next_doc_number(int db, std::string_view file_code,
                                          std::string_view counter_code, int mode,
                                          std::string_view station);

// Stores the number that is to come next, rewriting the counter under its record lock (making it
// when it does not exist). False when it could not be stored, or the number is empty or too long.
OMBRIX_EXPORT bool store_doc_number(int db, std::string_view file_code,
                                    std::string_view counter_code, int mode,
                                    std::string_view station, std::string_view number);

}  // namespace docnumber
