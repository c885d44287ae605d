/*
 * Gives tests a print system of their own: an in-memory backend that answers with the printers a
 * test adds and keeps the jobs it is sent. The fixture points the spooler and CUPS away from the
 * machine's printers, resets the global printer list and registers the backend; its destructor
 * takes this back. The helpers fill list entries and profiles, whose occurrences count from 1, and
 * send raw bytes through the spooler's calls.
 */
#include "printer_fixture.h"

#include <cups/cups.h>

#include <cstdlib>

#include "platform/field/field.h"

std::vector<std::string> fake_printers::printer_names() {
  const std::scoped_lock guard(lock_);
  std::vector<std::string> names;
  for (const auto& [name, printer] : printers_) names.push_back(name);
  // Unreachable names are listed, but `describe` looks only in the map and answers nullopt for
  // them.
  names.insert(names.end(), unreachable_.begin(), unreachable_.end());
  return names;
}

std::optional<spooler::printer_description> fake_printers::describe(std::string_view name) {
  const std::scoped_lock guard(lock_);
  const auto found = printers_.find(name);
  if (found == printers_.end()) return std::nullopt;
  return found->second;
}

std::string fake_printers::default_printer() {
  const std::scoped_lock guard(lock_);
  return default_;
}

// Every job is accepted, so the reason is left untouched.
bool fake_printers::submit(const spooler::job& work, std::string&) {
  const std::scoped_lock guard(lock_);
  jobs_.push_back(work);
  return true;
}

void fake_printers::add(spooler::printer_description printer) {
  const std::scoped_lock guard(lock_);
  // `std::move` only casts; the move itself happens in the assignment, after the name has served
  // as the key. A printer of the same name is replaced.
  printers_[printer.name] = std::move(printer);
}

void fake_printers::add_unreachable(std::string name) {
  const std::scoped_lock guard(lock_);
  unreachable_.push_back(std::move(name));
}

void fake_printers::set_default(std::string name) {
  const std::scoped_lock guard(lock_);
  default_ = std::move(name);
}

// The list is returned as a copy, so a test can read it without the lock.
std::vector<spooler::job> fake_printers::jobs() {
  const std::scoped_lock guard(lock_);
  return jobs_;
}

spooler::printer_description office_laser(std::string name) {
  spooler::printer_description printer;
  printer.name = std::move(name);
  printer.dots_per_inch = 600;
  printer.max_copies = 99;
  // Lengths are in hundredths of an inch: 850 x 1100 is 8.5 x 11 inches, and a margin of 25 is a
  // quarter inch.
  printer.sizes = {{1, 850, 1100, 25, 25, 25, 25},
                   {5, 850, 1400, 25, 25, 25, 25},
                   {9, 827, 1169, 25, 25, 25, 25}};
  printer.bin_names = {"Tray 1", "Tray 2", "Manual Feed"};
  printer.bins = {257, 258, 259};
  return printer;
}

printer_test::printer_test() {
  setenv("OMBRIX_PRINT_DIR", path_of("print").c_str(), 1);
  // No CUPS server of the machine's: the tests see only their own printers.
  setenv("CUPS_SERVER", path_of("no-cups.sock").c_str(), 1);
  // A null server makes CUPS go back to its default, which it takes from CUPS_SERVER, so the
  // variable must be set first.
  cupsSetServer(nullptr);
  GBL& g = gbl();
  if (g.printer_list) basecore::buf_free(g.printer_list);
  g.printer_list = record::rctmp();
  g.current_printer = 0;
  g.printer_list_sorted = 1;
  g.default_profile_id = 0;
  g.station_text.set("");
  spooler::add_backend(printers);
  printers::ini_G_printers();
}

printer_test::~printer_test() {
  spooler::remove_backend(printers);
  GBL& g = gbl();
  if (g.printer_list) basecore::buf_free(g.printer_list);
  // The pointer is cleared because the next fixture's constructor frees any list it still finds.
  g.printer_list = nullptr;
  g.current_printer = 0;
  g.default_profile_id = 0;
  unsetenv("OMBRIX_PRINT_DIR");
  unsetenv("CUPS_SERVER");
  cupsSetServer(nullptr);
}

// The list is cleared first, so the entries replace what it held.
void printer_test::set_list(const std::vector<list_entry>& entries) const {
  buf_block* list = gbl().printer_list;
  record::rcclr(list);
  for (size_t k = 1; k <= entries.size(); ++k) {
    for (const auto& [field, text] : entries[k - 1]) field::fld_store(list, field, k, text);
  }
}

void printer_test::store_profiles(const std::vector<list_entry>& profiles) const {
  const unique_buf record(record::rconel(db, printers::printer_profiles_record));
  ASSERT_TRUE(record);
  record::rcclr(record.get());
  for (size_t k = 1; k <= profiles.size(); ++k) {
    for (const auto& [field, text] : profiles[k - 1])
      field::fld_store(record.get(), field, k, text);
  }
  ASSERT_NE(record::rcwrt(db, record.get()), 0);
}

std::string printer_test::list(int entry, int field) const {
  return field::fld_text(gbl().printer_list, field, entry);
}

std::pair<int, std::string> printer_test::select(std::string spec, uint32_t flags) {
  // The buffer is zeroed and one byte longer than the capacity, so even a spec cut to fit stays
  // terminated. `ptr_select` gets this copy to change.
  char buffer[printers::spec_capacity + 1] = {};
  std::memcpy(buffer, spec.data(), std::min(spec.size(), printers::spec_capacity));
  const int result = printers::ptr_select(buffer, flags, 0, 0);
  return {result, buffer};
}

bool send_raw(const char* printer, std::string_view title, std::string_view bytes) {
  spooler::printer_handle handle = 0;
  if (!spooler::OpenPrinterA(printer, &handle, nullptr)) return false;
  uint32_t written = 0;
  // The first step that fails skips the rest, but the handle is closed below in either case.
  const bool sent = spooler::StartDocPrinterA(handle, title) &&
                    spooler::WritePrinter(handle, bytes.data(), bytes.size(), &written) &&
                    written == bytes.size() && spooler::EndDocPrinter(handle);
  const bool again = spooler::WritePrinter(handle, bytes.data(), 1, &written);
  spooler::ClosePrinter(handle);
  return sent && !again;  // after its end no document runs
}
