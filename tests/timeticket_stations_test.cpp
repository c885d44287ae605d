// Two stations on the time tickets of the demo company, each an `ombrix` of its own released at
// one time: filing tickets of two employees at once on one job, and a ticket that one station
// holds in change mode while the other tries to change it.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "platform/string/text.h"
#include "support/fixtures.h"
#include "support/processes.h"

namespace {

constexpr int tickets_each = 50;

struct TicketStations : task_test {
  TicketStations() : company(path_of("company")), database(join(company, "/COMPANY.DB")) {
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
    std::ofstream(join(company, "/SETTINGS.TXT"), std::ios::app)
        << "[TIMECLERK]\nRIGHT 16,14 = 17\n";
  }
  ~TicketStations() override { unsetenv("OMBRIX_USER"); }

  std::unique_ptr<child_process> station(const char* user, const std::string& script) {
    setenv("OMBRIX_USER", user, 1);
    return std::make_unique<child_process>(std::vector<std::string>{
        "ombrix", "--company", company, "--screen", "TIMETICKET", "--script", script,
        "--timeout", "180"});
  }
  std::string show(const std::string& file, const std::string& key) const {
    return run_program({"dbtool", "show", database, file, key}).output;
  }
  static void write_text(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
  }

  std::string company, database;
};

// MMDDYYYY of the Monday `week` weeks after 01/05/2026, and of the Sunday after it.
std::string monday(int week) {
  return text::date_to_digits8(static_cast<uint16_t>(text::text_to_date("01/05/2026") + 7 * week));
}
std::string sunday(int week) {
  return text::date_to_digits8(
      static_cast<uint16_t>(text::text_to_date("01/05/2026") + 7 * week + 6));
}

// A station's tickets of one employee, a week each, one day of 8:00 to 16:00 on J1001 in each.
std::string filing_script(const std::string& employee, const std::string& go) {
  std::string script = join("screen TIMETICKET\nallow 2c00 \"{{\"\ntogether \"", go, "\"\n");
  for (int week = 0; week < tickets_each; ++week) {
    const std::string day = monday(week);
    // The period first: the employee chosen in it has no ticket of it yet.
    script += join("click SD\nclear\ntype \"", day, "\"\nkey Enter\nclear\ntype \"",
                   sunday(week), "\"\nkey Enter\nclick NM\nclear\ntype \"", employee,
                   "\"\nkey Enter\nkey Enter\nkey Enter\ntype \"", day.substr(0, 4),
                   day.substr(6, 2),
                   "\"\nkey Enter\nkey Enter\ntype \"8:00\"\nkey Enter\ntype \"16:00\"\nkey Enter\n"
                   "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nclear\n"
                   "type \"6100+J1001\"\nkey Enter\nkey F10\n");
  }
  return script + "end\n";
}

TEST_F(TicketStations, TwoStationsFilingAtOnceNumberEveryEntryOnceAndListEveryTicketOnce) {
  const std::string go = path_of("go");
  write_text(path_of("a.script"), filing_script("E100", go));
  write_text(path_of("b.script"), filing_script("E200", go));
  const auto a = station("LARSEN", path_of("a.script"));
  const auto b = station("TIMECLERK", path_of("b.script"));
  write_text(go, "");
  std::string outputs[2];
  a->finish(&outputs[0]);
  b->finish(&outputs[1]);
  for (const std::string& output : outputs) {
    EXPECT_THAT(output, HasSubstr("run: 1 screens, 0 workers, 0 failures\n")) << output;
  }

  // J1001 lists each of the 100 tickets once.
  const std::string job = show("JOB", "J1001");
  std::set<std::string> tickets;
  int listed = 0;
  std::istringstream lines(job);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("number 7.")) continue;
    ++listed;
    tickets.insert(line.substr(line.find("= ") + 2));
  }
  EXPECT_EQ(listed, 2 * tickets_each);
  EXPECT_EQ(tickets.size(), static_cast<size_t>(2 * tickets_each));

  // The entries are numbered 3001 to 3100, each balanced, and no more.
  for (int number = 3001; number <= 3000 + 2 * tickets_each; ++number) {
    const program_result books =
        run_program({"dbtool", "books", database, "GJ", std::to_string(number)});
    EXPECT_EQ(books.status, 0) << number << books.output;
    EXPECT_THAT(books.output, HasSubstr("sum 0.00\n")) << number;
  }
  EXPECT_NE(run_program({"dbtool", "books", database, "GJ", "3101"}).status, 0);
  EXPECT_THAT(show("DOCNUMBER", "gj"), HasSubstr("3101"));
  EXPECT_EQ(run_program({"dbtool", "books", database}).status, 0);
  EXPECT_EQ(run_program({"dbtool", "verify", database}).status, 0);
}

TEST_F(TicketStations, ATicketHeldInChangeModeIsNotChangedByTheOtherStation) {
  // E100's week filed first, by a station of its own.
  const std::string filed = path_of("filed.script");
  const std::string all = filing_script("E100", path_of("now"));
  write_text(filed, all.substr(0, all.find("click SD", all.find("key F10"))) + "end\n");
  write_text(path_of("now"), "");
  {
    const auto once = station("LARSEN", filed);
    std::string output;
    once->finish(&output);
    ASSERT_THAT(output, HasSubstr("0 failures")) << output;
  }
  const std::string job = show("JOB", "J1001");
  const size_t at = job.find("number 7.1 = ");
  ASSERT_NE(at, std::string::npos);
  const std::string ticket = job.substr(at + 13, job.find('\n', at) - at - 13);
  const std::string stored = show("TIMETICKET", join("@", ticket));

  // A shows the first ticket and changes its hours: the ticket is A's until A leaves it.
  const std::string held = path_of("held"), released = path_of("released");
  write_text(path_of("a.script"),
             join("screen TIMETICKET\nallow 2c00 \"{{\"\nkey F6\nclick UN 1\nclear\ntype \"900\"\n"
                  "key Enter\ntogether \"", released,
                  "\"\nanswer \"Abandon your changes\" Y\nkey Esc\n"));
  write_text(path_of("b.script"),
             join("screen TIMETICKET\nallow 2c00 \"{{\"\ntogether \"", held,
                  "\"\nkey F6\nclick UN 1\nclear\ntype \"700\"\nkey Enter\n"
                  "expect 2000000 \"User \"\n"
                  "key Esc\n"));
  const auto a = station("LARSEN", path_of("a.script"));
  // A holds the ticket once another station sees its lock.
  other_station bob(database);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (bob.ask("is_locked", ticket) != "1" && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_EQ(bob.ask("is_locked", ticket), "1");
  const auto b = station("TIMECLERK", path_of("b.script"));
  write_text(held, "");
  std::string b_output;
  b->finish(&b_output);
  write_text(released, "");
  std::string a_output;
  a->finish(&a_output);
  EXPECT_THAT(b_output, HasSubstr("run: 1 screens, 0 workers, 0 failures\n")) << b_output;
  EXPECT_THAT(b_output, HasSubstr(" has this record locked. Try editing later.\n"));
  EXPECT_THAT(b_output, HasSubstr("  23 UN 1 = 800\n")) << "the stored hours back on B's screen";
  EXPECT_THAT(a_output, HasSubstr("run: 1 screens, 0 workers, 0 failures\n")) << a_output;
  EXPECT_EQ(show("TIMETICKET", join("@", ticket)), stored) << "neither change was filed";
}

}  // namespace

namespace {

// A station killed at each kept image of a ticket's filing (the week of E100 of the demo script)
// leaves nothing of it: the next station puts the group back as it opens the database, files the
// same week again, and the books come out as those of a filing that was never cut.
TEST_F(TicketStations, AStationKilledWhileFilingATicketLeavesNothingOfIt) {
  const std::string all = read_whole_file(join(SOURCE_DIR, "/tools/demo/timeticket_file.script"));
  const std::string once = path_of("once.script");
  write_text(once, all.substr(0, all.find("key F10") + 8) + "end\n");
  const auto file_in = [&](const std::string& where) {
    setenv("OMBRIX_USER", "LARSEN", 1);
    return run_program({"ombrix", "--company", where, "--script", once, "--timeout", "60"});
  };
  const auto books_of = [&](const std::string& where) {
    const std::string db = join(where, "/COMPANY.DB");
    std::string seen = run_program({"dbtool", "books", db, "GJ", "3001"}).output;
    seen.erase(0, seen.find('\n'));  // the transaction's address may differ
    seen += run_program({"dbtool", "books", db}).output;
    const std::string job = run_program({"dbtool", "show", db, "JOB", "J1001"}).output;
    seen += job.find("number 7.1 = ") != std::string::npos ? "listed\n" : "not listed\n";
    seen += job.find("number 7.2 = ") != std::string::npos ? "listed twice\n" : "";
    return seen;
  };

  const std::string reference = path_of("reference");
  std::filesystem::copy(company, reference, std::filesystem::copy_options::recursive);
  ASSERT_EQ(file_in(reference).status, 0);
  const std::string expected = books_of(reference);
  ASSERT_THAT(expected, HasSubstr("sum 0.00"));

  int killed = 0;
  for (int pass = 1; pass < 100; ++pass) {
    SCOPED_TRACE(pass);
    const std::string copy = path_of(join("killed", pass));
    std::filesystem::copy(company, copy, std::filesystem::copy_options::recursive);
    setenv("OMBRIX_STOP_AT", join("image kept:", pass).c_str(), 1);
    const program_result cut = file_in(copy);
    unsetenv("OMBRIX_STOP_AT");
    if (cut.status == 0) break;  // the filing keeps fewer images than this
    ++killed;
    const program_result next = file_in(copy);
    ASSERT_EQ(next.status, 0) << next.output;
    EXPECT_EQ(books_of(copy), expected);
    const program_result verified = run_program({"dbtool", "verify", join(copy, "/COMPANY.DB")});
    EXPECT_EQ(verified.status, 0) << verified.output;
    std::filesystem::remove_all(copy);
  }
  EXPECT_GT(killed, 3) << "the filing was killed at each of its kept images";
}

}  // namespace
