// The spooler on a CUPS server of the test's own: cupsd on a private configuration, listening on
// a socket in the test's directory, with two queues on file:/dev/null. Without cupsd, or without
// the rights to run it, these tests skip.
#include <cups/cups.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "../../tests/support/pdf_tools.h"
#include "platform/printout/printout.h"
#include "platform/spooler/cups_printers.h"
#include "platform/spooler/printer_dc.h"
#include "printer_fixture.h"
#include "printers/page_settings.h"

extern char** environ;

using namespace printers;
namespace lf = list_field;

namespace {

constexpr const char* cupsd_program = "/usr/sbin/cupsd";

// Looks the program up on the PATH, runs it and waits for its end. The result is its exit status,
// or -1 when it could not be started or a signal ended it, so a caller that expects 0 sees both as
// failures.
int run_waiting(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& each : arguments) argv.push_back(each.data());
  // posix_spawnp finds the end of the arguments by this null pointer. The other pointers lead into
  // the by-value strings, which live until the function returns.
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives a test its own server: SetUp writes the configuration, starts cupsd and makes the queues,
// and TearDown stops it.
class Cups : public printer_test {
 protected:
  // The order matters: the directories must exist before cupsd starts, and the socket must be
  // there before lpadmin can reach the server.
  void SetUp() override {
    if (access(cupsd_program, X_OK) != 0) GTEST_SKIP() << "cupsd is not installed";
    if (geteuid() != 0) GTEST_SKIP() << "cupsd runs its queues only for root";
    const std::string root = path_of("cups");
    for (const char* sub : {"spool", "cache", "state", "log"}) {
      std::filesystem::create_directories(root + "/" + sub);
    }
    socket_ = root + "/cups.sock";
    write_whole_file(root + "/cupsd.conf",
                     text::join("Listen ", socket_,
                                "\nLogLevel warn\nWebInterface No\nDefaultAuthType None\n"
                                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                "<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues "
                                "none\n  <Limit All>\n    Order deny,allow\n"
                                "  </Limit>\n</Policy>\n"));
    write_whole_file(
        root + "/cups-files.conf",
        text::join("FileDevice Yes\nServerRoot ", root, "\nRequestRoot ", root, "/spool\nCacheDir ",
                   root, "/cache\nStateDir ", root, "/state\nErrorLog ", root,
                   "/log/error_log\nAccessLog ", root, "/log/access_log\nPageLog ", root,
                   "/log/page_log\nTempDir ", root, "/spool\n"));
    std::string program = cupsd_program, foreground = "-f", c = "-c", s = "-s";
    std::string conf = root + "/cupsd.conf", files = root + "/cups-files.conf";
    char* argv[] = {program.data(), foreground.data(), c.data(), conf.data(),
                    s.data(),       files.data(),      nullptr};
    if (posix_spawn(&cupsd_, cupsd_program, nullptr, nullptr, argv, environ) != 0) {
      GTEST_SKIP() << "cupsd cannot be started";
    }
    // Waits in steps of 50 ms, 100 at most, so a server that never opens its socket costs about
    // five seconds and then a skip.
    for (int i = 0; i < 100 && !std::filesystem::exists(socket_); ++i) usleep(50000);
    if (!std::filesystem::exists(socket_)) GTEST_SKIP() << "cupsd did not start";
    // The variable reaches the lpadmin processes through environ; the call below sets the server
    // for the CUPS library in this process.
    setenv("CUPS_SERVER", socket_.c_str(), 1);
    cupsSetServer(socket_.c_str());
    const std::string ppd = text::join(SOURCE_DIR, "/printers/tests/data/test_laser.ppd");
    // RAWQ gets no PPD and so is a raw queue; LASERQ gets its sizes, bins and margins from the
    // test PPD.
    ASSERT_EQ(run_waiting({"lpadmin", "-p", "RAWQ", "-E", "-v", "file:/dev/null"}), 0);
    ASSERT_EQ(run_waiting({"lpadmin", "-p", "LASERQ", "-E", "-v", "file:/dev/null", "-P", ppd}), 0);
  }
  void TearDown() override {
    // TearDown also runs after a skip, when no server may have been started. The test for 0
    // matters because kill with process 0 would signal the whole process group of the tests.
    if (cupsd_ > 0) {
      kill(cupsd_, SIGTERM);
      waitpid(cupsd_, nullptr, 0);
    }
  }

  // The attributes of the queue's newest job: its state and the options it was given.
  std::map<std::string, std::string> newest_job(const char* queue) {
    cups_job_t* jobs = nullptr;
    // Asks for the jobs of all users and in all states, since a job to /dev/null may be completed
    // before this call. No jobs give an empty map, and the callers' at() then throws and fails the
    // test.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
    std::map<std::string, std::string> found;
    if (count <= 0) return found;
    int id = 0;
    // The highest id is the newest job, whatever the order of the list.
    for (int i = 0; i < count; ++i) id = std::max(id, jobs[i].id);
    cupsFreeJobs(count, jobs);
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const std::string uri = text::join("ipp://localhost/jobs/", id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    // cupsDoRequest frees the request, so only the answer is deleted below.
    ipp_t* answer = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    for (ipp_attribute_t* a = ippFirstAttribute(answer); a; a = ippNextAttribute(answer)) {
      // Separators between attribute groups have no name and are passed over.
      if (!ippGetName(a)) continue;
      char value[256];
      ippAttributeString(a, value, sizeof value);
      found[ippGetName(a)] = value;
    }
    ippDelete(answer);
    return found;
  }

  std::string socket_;
  pid_t cupsd_ = 0;
};

TEST_F(Cups, TheQueuesGiveTheirMediaBinsAndMargins) {
  const auto names = spooler::EnumPrintersA();
  EXPECT_THAT(names, testing::IsSupersetOf({"RAWQ", "LASERQ", "PDF"}));
  const auto laser = spooler::describe_printer("LASERQ");
  ASSERT_TRUE(laser);
  EXPECT_FALSE(laser->raw);
  EXPECT_EQ(laser->dots_per_inch, 600);
  // The bins are numbered from 256 in the order of their names, so tray-2 is 257.
  EXPECT_THAT(laser->bin_names, ElementsAre("tray-1", "tray-2", "manual"));
  EXPECT_THAT(laser->bins, ElementsAre(256, 257, 258));
  texts sizes;
  for (const auto& size : laser->sizes) {
    // Written as width x length, then the top, left, bottom and right margins, in hundredths of an
    // inch: letter is 850x1100.
    sizes.push_back(text::join(size.width, "x", size.length, " ", size.top, ",", size.left, ",",
                               size.bottom, ",", size.right));
  }
  EXPECT_THAT(sizes, testing::IsSupersetOf({"850x1100 50,25,50,25", "850x1400 50,25,50,25"}));
  const auto raw = spooler::describe_printer("RAWQ");
  ASSERT_TRUE(raw);
  EXPECT_TRUE(raw->raw);
}

// Follows the settings of a list entry through the selection into the options of the job: 850 by
// 1400 becomes legal paper, and quality 4 becomes the print quality 5, "high".
TEST_F(Cups, AJobCarriesItsOptions) {
  state().open_device = 1;
  printout::print_block_of_task();
  set_list({{{lf::description, "Laser"},
             {lf::listed_name, "LASERQ"},
             {lf::device, "LASERQ"},
             {lf::own_settings, "1"},
             {lf::length, "1400"},
             {lf::width, "850"},
             {lf::bin, "tray-2"},
             {lf::copies, "2"},
             {lf::quality, "4"}}});
  ASSERT_EQ(select("Laser", select_by_name).first, 1);
  // The entry names no margins; 50 and 25 are the top and left edges that the PPD gives this
  // paper.
  EXPECT_EQ(state().offset_top, 50);
  EXPECT_EQ(state().offset_left, 25);
  const std::vector<std::string> lines = {"to cups"};
  const auto printed = printout::print_lines(lines, "cups job");
  // Comes before the assertion, which would leave the test at once and skip the release.
  release_printer_driver();
  ASSERT_TRUE(printed);
  const auto job = newest_job("LASERQ");
  EXPECT_EQ(job.at("job-name"), "cups job");
  EXPECT_EQ(job.at("copies"), "2");
  EXPECT_EQ(job.at("media"), "na_legal_8.5x14in");
  EXPECT_EQ(job.at("media-source"), "tray-2");
  EXPECT_EQ(job.at("print-quality"), "high");  // 5
  EXPECT_THAT(job.at("job-state"), testing::AnyOf("pending", "processing", "completed"));
}

TEST_F(Cups, AQueueThatTakesCopiesMakesThem) {
  state().open_device = 1;
  printout::print_block_of_task();
  set_list({{{lf::description, "Laser"},
             {lf::listed_name, "LASERQ"},
             {lf::device, "LASERQ"},
             {lf::own_settings, "1"},
             {lf::length, "1100"},
             {lf::width, "850"}}});
  ASSERT_EQ(select("Laser", select_by_name).first, 1);
  // The rest of the test depends on this: only a queue that takes more than one copy can be given
  // them.
  EXPECT_GT(spooler::describe_printer("LASERQ")->max_copies, 1);
  task.print_copies = 3;
  EXPECT_EQ(set_printer_copies(3), 0);
  // The queue now makes the three copies, so the task's own count goes back to 1; otherwise both
  // would multiply them.
  EXPECT_EQ(task.print_copies, 1);
  const std::vector<std::string> lines = {"three of these"};
  const auto printed = printout::print_lines(lines, "copies job");
  release_printer_driver();
  ASSERT_TRUE(printed);
  const auto job = newest_job("LASERQ");
  EXPECT_EQ(job.at("job-name"), "copies job");
  EXPECT_EQ(job.at("copies"), "3");
}

TEST_F(Cups, AQueueGetsThePdfWithItsText) {
  state().open_device = 1;
  printout::print_block_of_task();
  set_list({{{lf::description, "Plain"},
             {lf::listed_name, "RAWQ"},
             {lf::device, "RAWQ"},
             {lf::own_settings, "1"},
             {lf::length, "1100"},
             {lf::width, "850"}}});
  ASSERT_EQ(select("Plain", select_by_name).first, 1);
  const std::vector<std::string> lines = {"Seed invoice 2291", "Total 1,480.00"};
  const auto printed = printout::print_lines(lines, "pdf job");
  release_printer_driver();
  ASSERT_TRUE(printed);
  const auto job = newest_job("RAWQ");
  EXPECT_EQ(job.at("document-format-detected"), "application/pdf");
  // The server keeps the document it was given in its spool directory.
  char document[32];
  // The name is the job id padded to five digits, then the document number: job 7 gives
  // d00007-001.
  std::snprintf(document, sizeof document, "cups/spool/d%05d-001", std::stoi(job.at("job-id")));
  EXPECT_THAT(pdf_text(path_of(document)),
              AllOf(HasSubstr("Seed invoice 2291"), HasSubstr("Total 1,480.00")));
  // The page holds its lines as text, not as a picture of them.
  EXPECT_THAT(pdf_images(path_of(document)), IsEmpty());
}

// The raw format keeps the server from converting the bytes, which must reach the device as they
// are.
TEST_F(Cups, RawBytesGoToTheRawQueue) {
  ASSERT_TRUE(send_raw("RAWQ", "kick", drawer_kick));
  const auto job = newest_job("RAWQ");
  EXPECT_EQ(job.at("job-name"), "kick");
  EXPECT_EQ(job.at("document-format"), "application/vnd.cups-raw");
}

TEST(CupsOptions, FollowTheDeviceMode) {
  spooler::device_mode mode{};
  mode.fields = spooler::DM_PAPERLENGTH | spooler::DM_PAPERWIDTH;
  // Lengths are in tenths of a millimetre: 2794 by 2159 is 11 by 8.5 inches, which gives the
  // letter name.
  mode.paper_length = 2794;
  mode.paper_width = 2159;
  mode.copies = 3;
  mode.print_quality = -1;
  // Bin numbers start at 256, so 257 picks the second name of the list, tray-1.
  mode.default_source = 257;
  using option = std::pair<std::string, std::string>;
  EXPECT_THAT(spooler::cups_job_options(mode, {"auto", "tray-1"}),
              ElementsAre(option{"media", "na_letter_8.5x11in"}, option{"copies", "3"},
                          option{"print-quality", "3"}, option{"media-source", "tray-1"}));
  // No standard sheet has this length, so the size is passed on under a custom name.
  mode.paper_length = 1234;
  mode.copies = 1;
  mode.print_quality = -4;
  mode.default_source = spooler::DMBIN_AUTO;
  const auto custom = spooler::cups_job_options(mode, {"auto"});
  // One copy and the automatic bin need no option, which leaves the media and the quality.
  ASSERT_THAT(custom, SizeIs(2));
  EXPECT_THAT(custom[0].second, StartsWith("custom_"));
  EXPECT_EQ(custom[1], (option{"print-quality", "5"}));
}

}  // namespace
