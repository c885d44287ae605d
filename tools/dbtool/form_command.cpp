// dbtool form PATH NAME: a statement form as text.
#include <cstdio>

#include "platform/statex2/printing/statement_lines.h"
#include "tools/dbtool/commands.h"
#include "tools/form_text/form_text.h"

namespace dbtool {

bool show_form(int db, std::string_view name) {
  const unique_buf form(
      statex2::find_named_record(db, statex2::form_file, statex2::form_record::name, name));
  if (!form) {
    // The name is a view that need not end in a null, so its length is passed as the precision.
    std::fprintf(stderr, "There is no statement form %.*s.\n", static_cast<int>(name.size()),
                 name.data());
    return false;
  }
  std::fputs(form_text::print_form(form.get()).c_str(), stdout);
  // The form is printed first; anything reported while it was found or laid out still makes the
  // command fail.
  return nothing_was_reported();
}

}  // namespace dbtool
