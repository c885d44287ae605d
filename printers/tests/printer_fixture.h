// A task with a database, an empty printer list, and printers of our own beside "PDF".
#pragma once

#include <map>
#include <mutex>

#include "../../tests/support/fixtures.h"
#include "platform/spooler/spooler.h"
#include "printers/printer_list.h"
#include "printers/printer_state.h"
#include "printers/selection.h"

// Printers that answer as the test describes them.
class fake_printers final : public spooler::backend {
 public:
  std::vector<std::string> printer_names() override;
  std::optional<spooler::printer_description> describe(std::string_view name) override;
  std::string default_printer() override;
  bool submit(const spooler::job& work, std::string& reason) override;

  void add(spooler::printer_description printer);
  // A printer that is listed but can no longer be described, as one switched off meanwhile.
  void add_unreachable(std::string name);
  void set_default(std::string name);
  std::vector<spooler::job> jobs();

 private:
  std::mutex lock_;
  std::map<std::string, spooler::printer_description, std::less<>> printers_;
  std::vector<std::string> unreachable_;
  std::string default_;
  std::vector<spooler::job> jobs_;
};

// A laser printer with three sizes, margins of a quarter inch and two named trays.
spooler::printer_description office_laser(std::string name = "LASER");

// The bytes of a cash drawer's kick, 0 among them.
inline const std::string drawer_kick("\x1bp\0\x19\xfa", 5);

// Sends the bytes to the printer as a raw document; true when every step went through.
bool send_raw(const char* printer, std::string_view title, std::string_view bytes);

// One list entry: the fields given by number.
using list_entry = std::map<int, std::string>;

class printer_test : public database_test {
 protected:
  printer_test();
  ~printer_test() override;

  printers::printer_state& state() { return *printers::state_of(task); }
  void set_list(const std::vector<list_entry>& entries) const;
  // A profile as the set-up screen stores it: the fields given by number, at occurrence k.
  void store_profiles(const std::vector<list_entry>& profiles) const;
  std::string list(int entry, int field) const;
  // `ptr_select` with a text; the text as it left it beside the result.
  std::pair<int, std::string> select(std::string spec, uint32_t flags);

  std::shared_ptr<fake_printers> printers = std::make_shared<fake_printers>();
};
