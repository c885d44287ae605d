// compare_builds DIR: types tests/scripts/builds/invoice.script through both builds of the
// invoicing module, each on a fresh demo company in DIR (DIR/customer made by `mkcompany --demo`,
// DIR/standard by `mkcompany --demo --invoicing standard`), then lines up what the screen showed,
// the books and the filed invoice. The two must differ exactly where the build options make them
// differ, the rows of `expected`; every other line must be equal. Prints the table of differences;
// status 0 when it is the expected one, 1 when not (with what is missing and what is left over),
// 2 when it cannot run.
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/builds/lined_up.h"

namespace {

namespace fs = std::filesystem;
using builds::difference;

// The invoice that the script files: the demo's counter stands at it.
constexpr std::string_view filed_invoice = "1004";
constexpr std::string_view script_path = "/tests/scripts/builds/invoice.script";
// The clerk who types it: the salesman LARSEN's rights to invoices, without his printing of each
// invoice filed, whose report screen would run beside the invoice screen as it pleases.
constexpr std::string_view clerk = "FILER";
constexpr std::string_view clerk_section =
    "[FILER]\nRIGHT 2,20 = CF\nRIGHT 8,11 = 3\nRIGHT 4,9 = CF\nRIGHT 4,22 = 8001\n";

// What the build options change in this script's run, and what the standard build's demo company
// holds more. A message is named by its text; "(none)" is a build that does not show it.
constexpr std::string_view customer_box =
    "box {{c=blue,a=0,s=16}}Miller Family Farms\\xFE{{a=}}410 County Road 9\\xFEElm Grove, IA "
    "50101\\xFEPrice code: A\\xFE{{c=ired}}Current balance is       $";
const difference expected[] = {
    // The standard build looks for the customer's prepayments (REPORT PREPAY = Y) and tells them.
    {"message Customer has prepayments on receipt(s) R1001", "(none)", "44"},
    // The stock message of the negative quantity carries the standard build's 0x40.
    {"message Insufficient quantity on hand\\x0DCan't sell negative quantity\\x0DQuantity "
     "Shipped will be adjusted",
     "4", "44"},
    // The standard build's demo company holds invoices 0998 (the billed job, 372.99) and 0999
    // (73.49) of C100, each with its transaction (both builds also hold the voided purchase invoice
    // 4999 with its two, and the inventory allocation 2001 with its one).
    {"books Transactions:", "Transactions: 65, invoices: 5, faults: 0",
     "Transactions: 67, invoices: 7, faults: 0"},
    {std::string(customer_box) + "3,797.79 \\xFECredit limit is         $50,000.00", "2c02",
     "(none)"},
    {std::string(customer_box) + "4,244.27 \\xFECredit limit is         $50,000.00", "(none)",
     "2c02"},
};

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct ran {
  int status;
  std::string output;
};

ran run(const std::string& command) {
  ran result{-1, {}};
  FILE* const pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  for (size_t got; (got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
    result.output.append(buffer.data(), got);
  }
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// One build's run of the script on its company, and what the tools then show of it.
struct build_run {
  std::string name, company, module_option, make_option;
};

bool made(const fs::path& bin, const build_run& build) {
  const ran company =
      run(quoted((bin / "mkcompany").string()) + " --demo" + build.make_option + " " +
          quoted(build.company) + " > /dev/null");
  if (company.status != 0) {
    std::cerr << "mkcompany " << build.company << " failed\n";
    return false;
  }
  std::ofstream settings(fs::path(build.company) / "SETTINGS.TXT", std::ios::app);
  settings << clerk_section;
  return static_cast<bool>(settings);
}

bool entries_of(const fs::path& bin, const build_run& build, std::vector<builds::entry>& all) {
  const std::string db = quoted(build.company + "/COMPANY.DB");
  const ran screen = run(quoted((bin / "dbtool").string()) + " screen " +
                         quoted(build.company + "/CORVANTA.LIB") + " ZB");
  const ran typed = run("OMBRIX_USER=" + std::string(clerk) + " " +
                        quoted((bin / "ombrix").string()) + build.module_option +
                        " --company " + quoted(build.company) + " --screen ZB --script " +
                        quoted(std::string(SOURCE_DIR) + std::string(script_path)));
  std::cout << "== " << build.name << " build\n" << typed.output;
  if (screen.status != 0 || typed.status != 0) {
    std::cerr << "the script did not run through on the " << build.name << " build (status "
              << typed.status << ")\n";
    return false;
  }
  all = builds::screen_entries(typed.output, builds::prompt_codes(screen.output));
  const std::string dbtool = quoted((bin / "dbtool").string());
  const std::string number(filed_invoice);
  const std::pair<std::string, std::string> tools[] = {
      {"books", dbtool + " books " + db},
      {"books ZB " + number, dbtool + " books " + db + " ZB " + number},
      {"show ZB " + number, dbtool + " show " + db + " ZB " + number},
  };
  for (const auto& [title, command] : tools) {
    const ran shown = run(command);
    std::cout << "== " << title << "\n" << shown.output;
    if (shown.status != 0) {
      std::cerr << title << " failed on the " << build.name << " build\n";
      return false;
    }
    const std::vector<builds::entry> more = builds::tool_entries(title, shown.output);
    all.insert(all.end(), more.begin(), more.end());
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: compare_builds DIR\n";
    return 2;
  }
  const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
  const fs::path directory = fs::absolute(argv[1]);
  const build_run customer{"customer", (directory / "customer").string(), "", ""};
  const build_run standard{"standard", (directory / "standard").string(), " --module 44=zb",
                           " --invoicing standard"};
  std::error_code ignored;
  fs::remove_all(customer.company, ignored);
  fs::remove_all(standard.company, ignored);
  fs::create_directories(directory);
  std::vector<builds::entry> customer_entries, standard_entries;
  if (!made(bin, customer) || !made(bin, standard) ||
      !entries_of(bin, customer, customer_entries) ||
      !entries_of(bin, standard, standard_entries)) {
    return 2;
  }
  const std::vector<difference> found = builds::differences(customer_entries, standard_entries);
  std::cout << "== the differences\n" << builds::table_of(found);
  int faults = 0;
  for (const difference& row : found) {
    if (std::ranges::find(expected, row) == std::end(expected)) {
      std::cout << "NOT EXPECTED: " << row.what << "\n";
      ++faults;
    }
  }
  for (const difference& row : expected) {
    if (std::ranges::find(found, row) == found.end()) {
      std::cout << "MISSING: " << row.what << "\n";
      ++faults;
    }
  }
  return faults ? 1 : 0;
}
