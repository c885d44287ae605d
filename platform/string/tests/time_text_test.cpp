/*
 * Holds text_to_time and time_to_text to tables of cases: typed forms with their minutes, texts
 * that must be refused, and minutes with their written form. The last test also reads each written
 * text back, so the two functions must undo each other within a day.
 */
#include "platform/string/time_text.h"

#include <gtest/gtest.h>

namespace {

TEST(TimesOfDay, ReadAsMinutesAfterMidnight) {
  // An afternoon mark on "16:30" changes nothing, since only hours 1 to 11 gain 12.
  const std::pair<const char*, int> cases[] = {
      {"8:00", 480},  {"16:30", 990}, {"830", 510},   {"1630", 990}, {"8", 480},
      {" 8:05 ", 485}, {"0:00", 0},   {"", 0},        {"P4:30", 990}, {"p4", 960},
      {"4:30P", 990}, {"4:30 PM", 990}, {"12:15P", 735}, {"P12:15", 735}, {"12:15A", 15},
      {"9A", 540},    {"P16:30", 990}, {"8.30", 510},  {"23:59", 1439}};
  for (const auto& [typed, minutes] : cases) {
    EXPECT_EQ(text::text_to_time(typed), std::optional<uint16_t>(minutes)) << typed;
  }
}

TEST(TimesOfDay, TextsThatAreNoTimeGiveNone) {
  for (const char* typed : {"25:99", "8:7x", "24:00", "8:60", "8:5", "12345", "x", "P", ":30",
                            "8:30:00", "-1"}) {
    EXPECT_EQ(text::text_to_time(typed), std::nullopt) << typed;
  }
}

TEST(TimesOfDay, WrittenOnTwentyFourHours) {
  const std::pair<int, const char*> cases[] = {
      {480, "8:00"}, {990, "16:30"}, {0, "0:00"}, {1439, "23:59"}, {1440 + 65, "1:05"}};
  for (const auto& [minutes, text] : cases) {
    EXPECT_EQ(text::time_to_text(static_cast<uint16_t>(minutes)), text);
    // 1505 minutes is written "1:05" and reads back as 65, hence the remainder.
    EXPECT_EQ(text::text_to_time(text::time_to_text(static_cast<uint16_t>(minutes))),
              minutes % 1440);
  }
}

}  // namespace
