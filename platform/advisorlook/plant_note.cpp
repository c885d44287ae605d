// `advisory_link_note`: the note of a plant, shown as a note.
#include <string>

#include "common/recommendation_records.h"
#include "platform/advisorlook/advisorlook.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "record/dictionary.h"
#include "record/records.h"

namespace advisorlook {
namespace {

constexpr char line_break = '\r';  // of a message's text
constexpr int note_row = 4, note_column = 4;

}  // namespace

void advisory_link_note(dma plant) {
  if (!plant) return;
  namespace rr = recommendation_records;
  const int db = dbselect::current_database();
  const unique_buf record(record::rcredf(db, plant, record::dadfil(db, rr::plant_file)));
  if (!record) return;
  std::string note;
  // A note without lines leaves the text empty, which the blank test below also catches.
  const int lines = field::fld_count(record.get(), rr::plant::note);
  for (int line = 1; line <= lines; ++line) {
    // The break goes between lines, so three lines get two breaks and an empty line in the middle
    // keeps its place.
    if (line > 1) note += line_break;
    note += field::fld_text(record.get(), rr::plant::note, line);
  }
  // A note made only of blanks and breaks counts as none, and no message is shown for it.
  if (note.find_first_not_of(std::string{' ', line_break}) == note.npos) return;
  error::msg_note(note, note_row, note_column);
}

}  // namespace advisorlook
