// The programs given bad input, as a new user gives it: each case ends with its status and a
// message that names what is wrong, and changes nothing.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "tests/support/fixtures.h"
#include "tests/support/processes.h"

namespace {

namespace fs = std::filesystem;

// One command and what it must end with. In the words of the command and of the environment,
// "{company}", "{dir}" and "{source}" stand for the demo company, the test's directory and the
// source tree.
struct bad_input {
  // Shown with every failed check of the case, since all cases run through the same lines of the
  // loop.
  std::string what;
  std::vector<std::string> command;
  // Set just before the command runs and removed right after it, so one case's settings do not
  // reach the next.
  std::map<std::string, std::string> environment;
  int status;
  std::vector<std::string> words;        // each is in the output
  std::vector<std::string> absent = {};  // none is
  // The defaults let a case stop after its words. The members are filled by position, so a case
  // that sets this one has to spell out the absent words too, even if that list were empty.
  bool as_reader = false;                // run by a user who may not write the company
};

// Lays out the inputs that the cases name through "{dir}": two whole companies, damaged or
// incomplete copies, directories standing where files are expected, and scripts that ask for too
// much. The order matters. Permissions are widened once both companies exist and before the other
// inputs are made, so those later files keep their own permissions; the cases run as the reader do
// not use them.
struct BadInput : task_test {
  BadInput() {
    company = path_of("company");
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
    // A company that its reader may not write.
    read_only = path_of("read-only");
    EXPECT_EQ(run_program({"mkcompany", "--demo", read_only}).status, 0);
    // The reader is another user, so read permission is added for group and others. A directory
    // also needs the execute bit, without which its files cannot be reached.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory)) {
      fs::permissions(entry.path(),
                      fs::perms::others_read | fs::perms::group_read |
                          (entry.is_directory() ? fs::perms::others_exec | fs::perms::group_exec
                                                : fs::perms::none),
                      fs::perm_options::add);
    }
    // The recursive iterator visits what is inside the directory but not the directory itself, so
    // the top one is opened here.
    fs::permissions(directory, fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    // Write permission is taken from owner, group and others alike, and only for the database. The
    // cases that run as the reader can therefore read the company but must fail when they come to
    // write it.
    fs::permissions(read_only + "/COMPANY.DB",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // A system library cut short, and a company without one.
    for (const char* name : {"cut", "bare"}) {
      // Only the database is copied, so "bare" stays without a system library while "cut" is given
      // a shortened one below.
      const std::string copy = path_of(name);
      fs::create_directory(copy);
      fs::copy_file(company + "/COMPANY.DB", copy + "/COMPANY.DB");
    }
    const std::string library = read_whole_file(company + "/CORVANTA.LIB");
    // The expected messages name the position 30000, so this length and those texts must change
    // together. The real library has to be longer than this for the copy to count as cut.
    write_whole_file(path_of("cut/CORVANTA.LIB"), library.substr(0, 30'000));
    fs::create_directory(path_of("folder"));
    // Makes a directory where the database file should be, so opening it fails with error 21, "Is
    // a directory". The real system library beside it leaves the database as the only thing wrong.
    fs::create_directories(path_of("folders/COMPANY.DB"));
    fs::copy_file(company + "/CORVANTA.LIB", path_of("folders/CORVANTA.LIB"));
    fs::create_directory(path_of("programs"));
    write_whole_file(path_of("programs/notexec"), "#!/bin/sh\n");
    // Without an option the permissions are replaced, not added to, so no execute bit is left. The
    // file exists and is found, which sets this case apart from the one where the program is
    // absent.
    fs::permissions(path_of("programs/notexec"), fs::perms::owner_read | fs::perms::owner_write);
    write_whole_file(path_of("esc.script"), "key Esc Esc\n");
    // Both scripts ask for more than the 8192 allowed for a window side. The second uses 65535,
    // the largest number a script takes.
    write_whole_file(path_of("wide.script"), "resize 30000 30000\n");
    write_whole_file(path_of("widest.script"), "resize 65535 65535\n");
    std::string tabs = "key";
    // Each key adds four characters, so the script is one line of 8,000,003 characters before its
    // newline. That keeps the run busy beyond the two seconds its case allows.
    for (int i = 0; i < 2'000'000; ++i) tabs += " Tab";
    write_whole_file(path_of("tabs.script"), tabs + "\n");
    // The file exists and can be read, so the wallpaper case gets past opening it and fails on the
    // format instead.
    write_whole_file(path_of("paper.txt"), std::string(100, 'x'));
    fs::create_directory(path_of("big"));
    // The label alone takes the 10,000,000 bytes that a record may hold, so whatever else the
    // record contains puts it over the limit. The label is on the third line of the file, which is
    // why the messages say "BIG.screen:3".
    write_whole_file(path_of("big/BIG.screen"), "screen \"BIG\" 4000\nprompt \"A\"\n  label \"" +
                                                    std::string(10'000'000, 'x') +
                                                    "\" 1 1 10 10\n");
  }

  // Takes the word by value and edits that copy, so the table of cases stays as written. Each mark
  // is replaced until none is left, which ends only if the meaning does not contain its own mark.
  // With the test's directory at /tmp/t, "{dir}/cut/CORVANTA.LIB" becomes
  // "/tmp/t/cut/CORVANTA.LIB".
  std::string substituted(std::string word) const {
    for (const auto& [mark, meaning] : {std::pair<std::string, std::string>{"{company}", company},
                                        {"{dir}", directory},
                                        {"{source}", SOURCE_DIR}}) {
      for (size_t at; (at = word.find(mark)) != std::string::npos;)
        word.replace(at, mark.size(), meaning);
    }
    return word;
  }

  // The read-only company has no mark of its own, so the cases put its path in directly. That is
  // one reason the table is built inside the test, after the fixture has set these paths.
  std::string company, read_only;
};

// Runs all the cases one after another on the same two companies. The checks are EXPECT_, so one
// failing case does not hide the ones after it.
TEST_F(BadInput, EachEndsWithItsStatusAndSaysWhatIsWrong) {
  // The bytes of both databases are kept from before the first case. Comparing them at the end
  // shows that some case wrote, but not which one.
  const std::string company_before = read_whole_file(company + "/COMPANY.DB");
  const std::string read_only_before = read_whole_file(read_only + "/COMPANY.DB");
  // Longer than the 99 characters that the text of a call may have. Its length appears in the
  // expected message, "the text has 150 characters".
  const std::string long_text(150, 'x');
  // The statuses differ by where a run stops. Mostly, a bad setting with a default to fall back on
  // is told and ends with 0, a failure met while doing the work with 1, and a command, script or
  // company that cannot be used with 2; running into the time-out ends with 3. A design size shows
  // the difference: "abc" is replaced by 800x600 and gives 0, while 99999x99999 is a size, but too
  // large, and gives 2.
  const std::vector<bad_input> cases = {
      // Nothing can exhaust the station.
      {"a resize beyond the largest window",
       {"ombrix", "--company", "{company}", "--screen", "KEYDEMO", "--script", "{dir}/wide.script"},
       {},
       2,
       {"wide.script:1: width 30000 is outside 1 to 8192, the largest window side"}},
      {"a resize at the script's largest number",
       {"ombrix", "--company", "{company}", "--screen", "KEYDEMO", "--script",
        "{dir}/widest.script"},
       {},
       2,
       {"widest.script:1: width 65535 is outside 1 to 8192, the largest window side"},
       {"the screen has no window"}},
      {"a design size beyond the largest window",
       {"ombrix", "--company", "{company}", "--screen", "KEYDEMO", "--script", "{dir}/esc.script",
        "--png-dir", "{dir}"},
       {{"OMBRIX_DESIGN_SIZE", "99999x99999"}},
       2,
       {"OMBRIX_DESIGN_SIZE=99999x99999 is larger than the largest window, 8192x8192"}},
      {"a design size that is no size",
       {"ombrix", "--company", "{company}", "--screen", "KEYDEMO", "--script", "{dir}/esc.script"},
       {{"OMBRIX_DESIGN_SIZE", "abc"}},
       0,
       {"OMBRIX_DESIGN_SIZE=abc is not a size such as 800x600; 800x600 is used"}},
      {"two million keys on one line run into the time-out",
       {"ombrix", "--company", "{company}", "--screen", "KEYDEMO", "--script", "{dir}/tabs.script",
        "--timeout", "2"},
       {},
       3,
       {"FAILED: line 1: its keys were still being taken after 2 seconds"}},
      // Failures are not reported as success.
      {"a picture directory that cannot be written",
       {"ombrix", "--company", "{company}", "--screen", "KEYDEMO", "--script", "{dir}/esc.script",
        "--png-dir", "{dir}/none"},
       {},
       1,
       {"FAILED: --png-dir {dir}/none: {dir}/none/KEYDEMO.png cannot be written: No such file or "
        "directory"}},
      {"the screens of a library cut short",
       {"dbtool", "screens", "{dir}/cut/CORVANTA.LIB"},
       {},
       1,
       {"{dir}/cut/CORVANTA.LIB is damaged: it ends at 30000, before its high-water mark",
        "{dir}/cut/CORVANTA.LIB is damaged.\n"}},
      {"a print test of a directory",
       {"ombrix", "--company", "{company}", "--print-test", "Office, PDF", "{dir}/folder"},
       {},
       2,
       {"ombrix: {dir}/folder cannot be read: Is a directory"},
       {"pages"}},
      {"a script that is a directory",
       {"ombrix", "--company", "{company}", "--screen", "KEYDEMO", "--script", "{dir}/folder"},
       {},
       2,
       {"{dir}/folder cannot be read: Is a directory"},
       {"start KEYDEMO"}},
      {"a handler that finds no report of an empty name",
       {"ombrix", "--call", "0:1"},
       {},
       1,
       {"?Can't find report : no report is named", "status 0\n"}},
      {"RUN of a report that does not exist",
       {"ombrix", "--company", "{company}", "--task", "RUN NOSUCH"},
       {},
       1,
       {"?Can't find report NOSUCH: no screen has that name, and OMBRIX_PROGRAM_DIR is not set"}},
      {"an entry without a colon",
       {"ombrix", "--call", "13"},
       {},
       2,
       {"usage: ombrix --call M:F[,ARG[,TEXT]]: \"13\" has no colon between M and F"}},
      {"an empty entry",
       {"ombrix", "--call", ""},
       {},
       2,
       {"usage: ombrix --call M:F[,ARG[,TEXT]]: the entry is empty"},
       {"Self-check"}},
      {"a task without a company",
       {"ombrix", "--task", "X"},
       {},
       2,
       {"usage: ombrix --company DIR --task TEXT: --task needs --company"}},
      {"a module number too large for its field",
       {"ombrix", "--call", "99999999999999999999:1"},
       {},
       2,
       {"the module \"99999999999999999999\" is not a number from 0 to 32767"},
       {"dispatched"}},
      {"an argument too large for its field",
       {"ombrix", "--module", "90=testmodule", "--call", "90:1,70000"},
       {},
       2,
       {"the argument \"70000\" is not a number from -32768 to 32767"},
       {"dispatched"}},
      {"a text too long for its field",
       {"ombrix", "--module", "90=testmodule", "--call", "90:1,0," + long_text},
       {},
       2,
       {"the text has 150 characters, more than 99"},
       {"dispatched"}},
      // Messages point the right way.
      {"a posting to a company that may not be written",
       {"ombrix", "--company", read_only, "--screen", "LOOKUPS", "--script",
        "{source}/tools/demo/posting.script"},
       {{"OMBRIX_USER", "CLERK"}},
       1,
       {read_only + "/COMPANY.DB cannot be written: Permission denied"},
       {".LIB", "damaged"},
       true},
      {"a reindex of a company that may not be written",
       {"dbtool", "reindex", read_only + "/COMPANY.DB"},
       {},
       1,
       {read_only + "/COMPANY.DB cannot be written: Permission denied"},
       {".LIB", "damaged"},
       true},
      {"a company database that is a directory",
       {"ombrix", "--company", "{dir}/folders", "--screen", "KEYDEMO", "--script",
        "{dir}/esc.script"},
       {},
       2,
       {"CreateFile() failed for {dir}/folders/COMPANY.DB with error 21 (Is a directory)",
        "{dir}/folders holds no company: {dir}/folders/COMPANY.DB cannot be opened"}},
      {"a directory without a company",
       {"ombrix", "--company", "{dir}/folder", "--screen", "KEYDEMO", "--script",
        "{dir}/esc.script"},
       {},
       2,
       {"{dir}/folder holds no company: it has no COMPANY.DB"}},
      {"a company directory that does not exist",
       {"ombrix", "--company", "{dir}/nonexistent", "--task", "RUN X"},
       {},
       2,
       {"ombrix: {dir}/nonexistent: No such file or directory"}},
      {"a share directory that does not exist",
       {"ombrix", "--company", "{company}", "--screen", "KEYDEMO", "--script", "{dir}/esc.script"},
       {{"OMBRIX_SHARE_DIR", "{dir}/nonexistent"}},
       2,
       {"CreateFile() failed for {dir}/nonexistent/COMPANY.DB with error 2 (No such file or "
        "directory)",
        "{dir}/nonexistent, the directory that OMBRIX_SHARE_DIR names, holds no company"},
       {"{company} holds no company"}},
      {"a system library cut short",
       {"ombrix", "--company", "{dir}/cut", "--screen", "KEYDEMO", "--script", "{dir}/esc.script"},
       {},
       1,
       {"{dir}/cut/CORVANTA.LIB is damaged: it ends at 30000, before its high-water mark",
        "?Can't find screen KEYDEMO"}},
      {"a company without its system library",
       {"ombrix", "--company", "{dir}/bare", "--screen", "KEYDEMO", "--script", "{dir}/esc.script"},
       {},
       1,
       {"The system library {dir}/bare/CORVANTA.LIB is missing: no screen can be found",
        "FAILED: screen KEYDEMO could not start"}},
      {"a palette that names nothing",
       {"ombrix", "--company", "{company}", "--screen", "KEYDEMO", "--script", "{dir}/esc.script"},
       {{"OMBRIX_PALETTE", "NOSUCH"}},
       0,
       {"OMBRIX_PALETTE=NOSUCH names no stored palette; the default colours are used\n"}},
      {"a label wallpaper that does not exist",
       {"ombrix", "--company", "{company}", "--screen", "KEYDEMO", "--script", "{dir}/esc.script"},
       {{"OMBRIX_WALLPAPER_LABEL", "{dir}/none.bmp"}},
       0,
       {"OMBRIX_WALLPAPER_LABEL={dir}/none.bmp cannot be opened: No such file or directory; the "
        "prompts have no wallpaper"}},
      {"a value wallpaper that is no picture",
       {"ombrix", "--company", "{company}", "--screen", "KEYDEMO", "--script", "{dir}/esc.script"},
       {{"OMBRIX_WALLPAPER_VALUE", "{dir}/paper.txt"}},
       0,
       {"OMBRIX_WALLPAPER_VALUE={dir}/paper.txt is no BMP file; the prompts have no wallpaper"}},
      {"a station number that is no number",
       {"ombrix", "--company", "{company}", "--screen", "KEYDEMO", "--script", "{dir}/esc.script"},
       {{"OMBRIX_STATION", "abc"}},
       0,
       {"OMBRIX_STATION=abc is not a number from 0 to 65535; 1 is used"}},
      {"a client number that is no number",
       {"ombrix", "--company", "{company}", "--screen", "KEYDEMO", "--script", "{dir}/esc.script"},
       {{"OMBRIX_CLIENT", "x1"}},
       0,
       {"OMBRIX_CLIENT=x1 is not a number from 0 to 65535; 0 is used"}},
      {"RUN of a program that is not executable",
       {"ombrix", "--company", "{company}", "--task", "RUN notexec"},
       {{"OMBRIX_PROGRAM_DIR", "{dir}/programs"}},
       1,
       {"?Can't find report notexec: no screen has that name, and {dir}/programs/notexec is not "
        "executable"}},
      {"RUN of a program that is not in the program directory",
       {"ombrix", "--company", "{company}", "--task", "RUN absent"},
       {{"OMBRIX_PROGRAM_DIR", "{dir}/programs"}},
       1,
       {"?Can't find report absent: no screen has that name, and there is no absent in "
        "{dir}/programs (OMBRIX_PROGRAM_DIR)"}},
      {"a screen file with a label of 10 MB",
       {"mkcompany", "--screens", "{company}", "{dir}/big"},
       {},
       1,
       {"BIG.screen:3: the screen's record would be larger than the 10000000 bytes that a record "
        "may hold"},
       {"Invalid allocation request size"}},
      {"the same file shown as text",
       {"dbtool", "screen", "--text", "{dir}/big/BIG.screen"},
       {},
       1,
       {"{dir}/big/BIG.screen:3: the screen's record would be larger than the 10000000 bytes "
        "that a record may hold"}},
      // The print test shows the page in lines and characters, as the settings keep them.
      {"the page of a print test",
       {"ombrix", "--company", "{company}", "--print-test", "Office, PDF",
        "{source}/tools/demo/printers.script"},
       {{"OMBRIX_PRINT_DIR", "{dir}/print"}, {"CUPS_SERVER", "{dir}/no-cups.sock"}},
       0,
       {"page_lines 60.00\npage_chars 75.00\n"}},
  };
  for (const bad_input& each : cases) {
    // Adds the case's description to any failure reported until the end of this round of the loop.
    SCOPED_TRACE(each.what);
    for (const auto& [variable, value] : each.environment) {
      // Values may hold marks too, such as "{dir}/programs". setenv() copies the text, so the
      // temporary string may go at the end of the statement.
      setenv(variable.c_str(), substituted(value).c_str(), 1);
    }
    std::vector<std::string> command;
    for (const std::string& word : each.command) command.push_back(substituted(word));
    // The permission cases need a separate user: file permissions do not stop root, so if the
    // tests ran as root the write would succeed.
    const program_result result =
        each.as_reader ? run_program_as_reader(command) : run_program(command);
    // Removed before the checks, so the next command starts without these settings whatever the
    // result was.
    for (const auto& [variable, value] : each.environment) unsetenv(variable.c_str());
    // The output is attached to the failure, because a wrong status alone does not say what the
    // program complained about.
    EXPECT_EQ(result.status, each.status) << result.output;
    for (const std::string& word : each.words) {
      // The expected words are substituted as well, so a message has to name the real path and not
      // just look like it.
      EXPECT_THAT(result.output, HasSubstr(substituted(word)));
    }
    for (const std::string& word : each.absent) {
      // These words catch a right message followed by a wrong step or a misleading one.
      // "dispatched" must not appear when an argument of a call is refused, and "damaged" must not
      // appear when the only trouble is a missing permission.
      EXPECT_THAT(result.output, Not(HasSubstr(substituted(word))));
    }
  }
  // Compares the whole file, so a change of a single byte is noticed even if the database would
  // still read well.
  EXPECT_EQ(read_whole_file(company + "/COMPANY.DB"), company_before) << "nothing was changed";
  EXPECT_EQ(read_whole_file(read_only + "/COMPANY.DB"), read_only_before);
}

// A setting that names nothing is told once, at the start, however often the company is opened.
TEST_F(BadInput, ASettingThatNamesNothingIsToldOnce) {
  setenv("OMBRIX_PALETTE", "NOSUCH", 1);
  // SOURCE_DIR is joined to the path as neighbouring literals, which works only while it is a
  // macro that expands to a literal.
  const program_result run = run_program(
      {"ombrix", "--company", company, "--script", SOURCE_DIR "/tools/demo/main_menu.script"});
  // Comes before the assertion below, which may return from the test early and would otherwise
  // leave the variable set for later tests.
  unsetenv("OMBRIX_PALETTE");
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string told = "OMBRIX_PALETTE=NOSUCH names no stored palette";
  const size_t first = run.output.find(told);
  // Has to stop the test on failure: npos + 1 wraps to 0, and the second search would then start
  // again from the beginning.
  ASSERT_NE(first, std::string::npos) << run.output;
  // Searching from one past the first match finds a second copy of the message if there is one, so
  // npos here means it was told exactly once.
  EXPECT_EQ(run.output.find(told, first + 1), std::string::npos) << run.output;
}

}  // namespace
