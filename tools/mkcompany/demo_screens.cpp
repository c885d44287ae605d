#include "tools/mkcompany/demo_screens.h"

#include <vector>

#include "record/file_format.h"
#include "tools/mkcompany/record_editor.h"
#include "tools/mkcompany/screens.h"

namespace mkcompany {
namespace {

// A popup of the company: how to reach a customer. Its window is as large as prompt 2 spans, a
// hidden frame over the whole of it; the value areas have their edge lines, from prompt 1.
constexpr char contact_screen[] =
    R"text(# How to reach a customer: a popup of the demo company's own.
screen "CONTACT" 950 flags 0x2 start 3
prompt "TI"
  label "Contact" 4 10 300 20
  attr display
  field 62 "1"  field 63 "1"  field 64 "1"  field 65 "1"  field 68 "1966080"
prompt "FR"
  value "" 0 0 360 200
  attr display+hidden
prompt "NM"
  label "Name" 30 10 80 20
  value "X(30)" 30 100 240 20
prompt "PH"
  label "Phone" 56 10 80 20
  value "X(16)" 56 100 140 20
prompt "FX"
  label "Fax" 82 10 80 20
  value "X(16)" 82 100 140 20
prompt "NO"
  label "Note" 108 10 80 20
  value "X(40)" 108 100 240 60
  attr multi-line  rows 3
)text";

// The site's own main-menu entries: prompt 2 on goes into ACCOUNTINGMENU after its title, as
// switched on by field 39 of prompt 2.
constexpr char custom_menu_screen[] =
    R"text(# The demo company's own entry of the main menu.
screen "CUSTOM MENU" 951 flags 0
prompt "TITLE"
  label "Our own" 4 10 200 20
prompt "CONTACT"
  label "Customer Contact" 332 60 300 26
  field 23 "SCREEN  ) CONTACT"
  page "1"
)text";

// The add offer of an auxiliary record opens "INVENTORY AUX"; the library's screen has no blank in
// its name, so the company has this one.
constexpr char inventory_aux_screen[] =
    R"text(# A new lot from the inventory look-up's add offer.
screen "INVENTORY AUX" 952 flags 0x10
list end sitescreens:file_aux
prompt "TI"
  label "New lot" 10 10 300 24
  attr display
prompt "ID"
  label "Invent Aux#" 50 10 100 20
  value "X(20)" 50 120 200 20
prompt "NM"
  label "Description" 80 10 100 20
  value "X(40)" 80 120 300 20
)text";

// The site's changes: the fax is hidden, the phone is required and called "Telephone", the note
// takes no stored default and moves down, and the name must be kept as it came.
struct change {
  int column;
  const char* text;
};
const std::vector<std::vector<change>> contact_changes = {
    {{2, "FX"}, {8, "Y"}},
    {{2, "PH"}, {13, "Y"}, {12, "Telephone"}},
    {{2, "NO"}, {10, "Y"}, {21, "120"}},
    {{2, "NM"}, {8, "N"}},
};
constexpr uint16_t mods_kind = 0x1000;

}  // namespace

void write_demo_screens(int db) {
  write_screens(db,
                {{"CONTACT.screen", contact_screen}, {"CUSTOM MENU.screen", custom_menu_screen},
                     {"INVENTORY AUX.screen", inventory_aux_screen}});
  record_editor mods = record_editor::create(db, "DD");
  mods.text(record::definition::name_field, "CONTACT")
      .header(record::definition::kind_value, 2, mods_kind);
  for (size_t row = 0; row < contact_changes.size(); ++row) {
    for (const auto& [column, text] : contact_changes[row]) {
      mods.text(column, text, static_cast<int>(row + 1));
    }
  }
  mods.write();
}

}  // namespace mkcompany
