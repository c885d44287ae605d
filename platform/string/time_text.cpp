/*
 * Reads a typed time by peeling off the afternoon and morning marks, splitting the rest into hours
 * and minutes, and checking both before the marks shift the hour. Writing goes the other way, from
 * minutes to hours and minutes, and knows no marks.
 */
#include "platform/string/time_text.h"

#include <cstdio>

#include "platform/string/text.h"

namespace text {
namespace {

constexpr int noon = 12;
constexpr int last_hour = 23, last_minute = 59;

bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Expects digits only; the caller has checked that and passes two at most, so the value cannot
// overflow.
int number_of(std::string_view digits) {
  int value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

}  // namespace

std::optional<uint16_t> text_to_time(std::string_view typed) {
  std::string time = text_upper(text_trim(typed));
  if (time.empty()) return 0;
  bool afternoon = false, morning = false;
  if (time.front() == 'P') {
    afternoon = true;
    time.erase(0, 1);
  }
  // Only the "M" goes here, and only after "A" or "P", so that "PM" and "P" share the next step.
  if (time.size() >= 2 && time.ends_with('M') &&
      (time[time.size() - 2] == 'A' || time[time.size() - 2] == 'P')) {
    time.pop_back();
  }
  if (!time.empty() && (time.back() == 'A' || time.back() == 'P')) {
    (time.back() == 'P' ? afternoon : morning) = true;
    time.pop_back();
  }
  // Trimmed again because "4:30 PM" has now become "4:30 " with a blank at its end.
  const std::string_view rest = text_trim(time);
  std::string_view hours_text, minutes_text;
  if (const size_t mark = rest.find_first_of(":."); mark != std::string_view::npos) {
    hours_text = rest.substr(0, mark);
    minutes_text = rest.substr(mark + 1);
    if (minutes_text.size() != 2) return std::nullopt;
  } else if (rest.size() <= 2) {
    hours_text = rest;
    minutes_text = "00";
  } else if (rest.size() <= 4) {
    // The last two digits are the minutes: "830" splits into "8" and "30".
    hours_text = rest.substr(0, rest.size() - 2);
    minutes_text = rest.substr(rest.size() - 2);
  } else {
    return std::nullopt;
  }
  if (hours_text.size() > 2 || !all_digits(hours_text) || !all_digits(minutes_text)) {
    return std::nullopt;
  }
  int hours = number_of(hours_text);
  const int minutes = number_of(minutes_text);
  if (hours > last_hour || minutes > last_minute) return std::nullopt;
  // Hour 12 is already noon and 0 or 13 to 23 are on the 24-hour clock, so "P12:15" stays 735.
  if (afternoon && hours >= 1 && hours < noon) hours += noon;
  if (morning && hours == noon) hours = 0;
  return static_cast<uint16_t>(hours * 60 + minutes);
}

std::string time_to_text(uint16_t minutes) {
  const unsigned in_day = minutes % minutes_per_day;
  // The remainder keeps the longest text to "23:59", six bytes with its terminator.
  char text[8];
  std::snprintf(text, sizeof text, "%u:%02u", in_day / 60u, in_day % 60u);
  return text;
}

}  // namespace text
