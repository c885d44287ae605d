/*
 * Keeps three colour palettes as constant tables and writes them into the palette record of a
 * database. Both public functions hand their choice to write_palettes, which gives each palette
 * one occurrence in the fields of a single record: its name, a format and one field per screen
 * element. A colour's place in its table decides its field, and a palette's place in the list
 * decides its occurrence, so reordering either changes what is stored.
 */
#include "tools/mkcompany/palettes.h"

#include <array>
#include <initializer_list>

#include "screen/graphics/palettes.h"
#include "tools/mkcompany/record_editor.h"

namespace mkcompany {
namespace {

struct palette {
  const char* name;
  // All 26 must be given: a shorter list would still compile and leave null pointers at its end.
  std::array<const char*, 26> colours;  // of the screen elements, in their order
};

const palette harvest{
    "HARVEST",
    {"RGB(255,236,179", "RGB(222,184,135", "RGB(255,248,220", "RGB(238,203,150", "LTYELLOW",
     "IWHITE",          "DKCOPPER",        "BROWN",           "BLACK",           "DKRED",
     "ORANGE",          "RGB(240,200,120", "RGB(184,134,11",  "RGB(245,222,179", "GOLD",
     "DKGOLD",          "BLACK",           "RGB(210,180,140", "RGB(139,90,43",   "RGB(250,240,215",
     "WHITE",           "DKCOPPER",        "COPPER",          "DKCOPPER",        "WHITE",
     "RGB(205,133,63"}};

const palette slate{"SLATE", {"RGB(220,225,232", "RGB(160,170,185",
                              "RGB(235,240,248", "RGB(180,195,215",
                              "WHITE",           "CRYSTAL",
                              "BLACK",           "DKBLUE",
                              "BLACK",           "BLUE",
                              "IBLUE",           "RGB(200,205,215",
                              "RGB(112,128,144", "RGB(190,195,205",
                              "RGB(210,215,225", "RGB(119,136,153",
                              "BLACK",           "RGB(176,184,196",
                              "RGB(90,100,115",  "RGB(230,233,238",
                              "WHITE",           "BLACK",
                              "RGB(96,128,160",  "RGB(47,79,79",
                              "WHITE",           "GRAY"}};

const palette midnight{
    "MIDNIGHT",
    {"RGB(60,70,110", "RGB(25,30,60",  "RGB(80,90,140", "RGB(35,40,80", "RGB(15,20,40",
     "RGB(30,35,70",  "WHITE",         "LTYELLOW",      "CRYSTAL",      "IWHITE",
     "GOLD",          "RGB(70,80,120", "RGB(20,25,50",  "RGB(40,45,75", "RGB(90,100,150",
     "RGB(30,35,65",  "WHITE",         "RGB(50,55,95",  "RGB(10,10,30", "RGB(20,22,45",
     "WHITE",         "LTGRAY",        "RGB(70,70,110", "RGB(20,20,50", "WHITE",
     "DKGRAY"}};

void write_palettes(int db, std::initializer_list<const palette*> palettes) {
  // All palettes share this one record, so it is opened once and written once after the loop. A
  // field that cannot be put throws before anything is stored.
  record_editor record(db, record::rconel(db, screen::colour_palettes_record));
  int occurrence = 0;
  for (const palette* each : palettes) {
    // Raised before use because occurrences start at 1: HARVEST gets 1 and SLATE 2.
    ++occurrence;
    record.text(screen::palette_field::name, each->name, occurrence)
        .text(screen::palette_field::format, screen::palette_format, occurrence);
    for (size_t n = 0; n < each->colours.size(); ++n) {
      // The elements take consecutive fields, from first_element for index 0 to first_element + 25
      // for index 25.
      record.text(screen::palette_field::first_element + static_cast<int>(n), each->colours[n],
                  occurrence);
    }
  }
  record.write();
}

}  // namespace

void write_demo_palettes(int db) { write_palettes(db, {&harvest, &slate}); }

// MIDNIGHT also takes occurrence 1 of the same record, so on the company's database this call
// would overwrite HARVEST.
void write_library_palettes(int db) { write_palettes(db, {&midnight}); }

}  // namespace mkcompany
