/*
 * Turns stored profiles and the current printer list into text lines, and fills a record with two
 * demo profiles. The two readers walk numbered occurrences from 1, the profiles up to the first
 * blank printer name and the list up to list_count. What store_demo_profiles writes can be read
 * back by profile_lines, since both use the same profile fields.
 */
#include "printers/listing.h"

#include "common/gbl.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "printers/printer_list.h"

namespace printers {

std::vector<std::string> profile_lines(buf_block* profiles) {
  std::vector<std::string> lines;
  // A null record fails the loop's condition, which gives no lines.
  for (int k = 1; profiles; ++k) {
    const auto text = [&](int field) { return field::fld_text(profiles, field, k); };
    if (text(profile_field::printer).empty()) break;
    const uint32_t bits =
        static_cast<uint32_t>(text_number(profiles, profile_field::attributes, k));
    lines.push_back(text::join(
        k, ". ", text(profile_field::description), " on ", text(profile_field::printer), ", id ",
        text(profile_field::id), ", ", text(profile_field::width), "x", text(profile_field::length),
        bits & attr_landscape ? ", landscape" : ", portrait", ", station ",
        text(profile_field::station).empty() ? "any" : text(profile_field::station), ", margins ",
        text(profile_field::top), "/", text(profile_field::bottom), "/", text(profile_field::left),
        "/", text(profile_field::right), ", copies ", text(profile_field::copies)));
  }
  return lines;
}

std::vector<std::string> printer_list_lines() {
  std::vector<std::string> lines;
  buf_block* list = gbl().printer_list;
  // The count is asked for only when a list exists, as printer_list may be null.
  const int n = list ? list_count() : 0;
  for (int k = 1; k <= n; ++k) {
    const std::string description = field::fld_text(list, list_field::description, k);
    lines.push_back(text::join(k, ". ", description, description.empty() ? "" : ", ",
                               field::fld_text(list, list_field::device, k)));
  }
  return lines;
}

void store_demo_profiles(buf_block* profiles, std::string_view user_name) {
  struct demo {
    const char* description;
    uint32_t attributes;
    const char* lpi;
    int32_t id_time;
  };
  const demo profiles_made[] = {{"Office", 0, "6", 1}, {"Labels", attr_landscape, "8", 2}};
  int k = 0;
  for (const demo& made : profiles_made) {
    ++k;
    const auto put = [&](int field, const std::string& text) {
      field::fld_store(profiles, field, k, text);
    };
    put(profile_field::printer, "PDF");
    put(profile_field::attributes, std::to_string(made.attributes));
    put(profile_field::description, made.description);
    put(profile_field::copies, "1");
    // Lengths are in hundredths of an inch, as in read_device_defaults: 11 by 8.5 inches, with
    // margins of half an inch.
    put(profile_field::length, "1100");
    put(profile_field::width, "850");
    put(profile_field::lpi, made.lpi);
    put(profile_field::pitch, "10");
    put(profile_field::top, "50");
    put(profile_field::left, "50");
    put(profile_field::bottom, "50");
    put(profile_field::right, "50");
    // The id is made unique against the record as it stands, so the second profile's check meets
    // the id already stored for the first. The differing id_time values also feed the two ids
    // different input.
    put(profile_field::id,
        std::to_string(unique_profile_id(profiles, new_profile_id(user_name, made.id_time))));
  }
}

}  // namespace printers
