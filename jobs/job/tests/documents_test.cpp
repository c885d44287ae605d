// The job's documents: the "PDF" prompt opens a line's file in the viewer of its kind, with a
// recording program in the program directory standing in for the viewers.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/gbl.h"
#include "jobs/job/tests/job_fixture.h"
#include "platform/basecore/documents.h"
#include "platform/error/messages.h"

using namespace jobs;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr uint16_t exit_open = 33;

struct job_documents : job_test {
  void SetUp() override {
    programs = company + "/programs";
    std::filesystem::create_directories(programs);
    std::filesystem::create_directories(company + "/docs");
    std::filesystem::create_directories(company + "/pictures/maps");
    // The viewer writes how many words it was given and each word, then renames the log into
    // place, so that the test sees the log whole or not at all.
    for (const char* viewer : {"showdoc", "showpic"}) {
      write_whole_file(programs + "/" + viewer,
                       join("#!/bin/sh\n"
                            "log=\"$(dirname \"$0\")/viewer.log\"\n"
                            "{ echo ", viewer,
                            " \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; } > \"$log.part\"\n"
                            "mv \"$log.part\" \"$log\"\n"));
      ::chmod((programs + "/" + viewer).c_str(), 0755);
    }
    ::setenv("OMBRIX_PROGRAM_DIR", programs.c_str(), 1);
    settings("PICTURE VIEWER = showpic\n");
    start();
    ASSERT_NE(block_of(task), nullptr);
    gbl().pdf_folder = company + "/docs";
    gbl().picture_folder = company + "/pictures";
    gbl().pdf_viewer = "showdoc";
    gbl().data_root = company + "/";
    gbl().data_folder = "";
    write_whole_file(company + "/docs/J1001.PDF", "%PDF-1.4\n");
    write_whole_file(company + "/pictures/maps/north field.png", "png");
    write_whole_file(company + "/plan.pdf", "%PDF-1.4\n");
    shown();
  }
  void TearDown() override {
    ::unsetenv("OMBRIX_PROGRAM_DIR");
    gbl().pdf_folder = gbl().picture_folder = gbl().pdf_viewer = gbl().data_root = "";
  }
  // What the viewer was started with; empty when nothing was started within the bound.
  std::string viewed(std::chrono::seconds bound = std::chrono::seconds(60)) const {
    const std::string log = programs + "/viewer.log";
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!std::filesystem::exists(log) && std::chrono::steady_clock::now() < until) {
      std::this_thread::yield();
    }
    const std::string seen = std::filesystem::exists(log) ? read_whole_file(log) : "";
    std::filesystem::remove(log);
    return seen;
  }
  void open_line(std::string_view name, int line = 1) {
    put(pdf, name, line);
    task.cur_prompt = prompt(pdf);
    task.cur_line = static_cast<uint16_t>(line);
    task.exit_code = exit_open;
    task.last_key = 0;
    graphic();
  }
  std::string programs;
};

TEST_F(job_documents, ANameOpensInTheViewerOfItsKind) {
  const struct {
    std::string typed, seen;
  } cases[] = {
      // A bare name is a PDF of the PDF folder.
      {"J1001", join("showdoc 1\n[", company, "/docs/J1001.PDF]\n")},
      // A picture lies in the picture folder, its '\' turned into '/', and opens in the
      // picture viewer; the blank stays inside the one argument.
      {"maps\\north field.png", join("showpic 1\n[", company, "/pictures/maps/north field.png]\n")},
      // A path from the root is used as it is.
      {company + "/docs/J1001.PDF", join("showdoc 1\n[", company, "/docs/J1001.PDF]\n")},
      // Not in the folder: the text as typed in the installation's data place.
      {"plan.pdf", join("showdoc 1\n[", company, "/plan.pdf]\n")},
  };
  for (const auto& c : cases) {
    open_line(c.typed);
    EXPECT_EQ(viewed(), c.seen) << c.typed;
  }
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(job_documents, AFolderNotSetIsTheOtherKindsFolder) {
  gbl().picture_folder = "";
  write_whole_file(company + "/docs/photo.jpg", "jpg");
  open_line("photo.jpg");
  EXPECT_EQ(viewed(), join("showpic 1\n[", company, "/docs/photo.jpg]\n"));
  gbl().picture_folder = company + "/pictures";
  gbl().pdf_folder = "";
  write_whole_file(company + "/pictures/scan.PDF", "%PDF-1.4\n");
  open_line("scan");
  EXPECT_EQ(viewed(), join("showdoc 1\n[", company, "/pictures/scan.PDF]\n"));
}

TEST_F(job_documents, TheRefusalsStartNothing) {
  const struct {
    const char *typed, *viewer, *message;
  } cases[] = {
      {"J1002", "showdoc", "44 PDF file not found"},
      {"maps\\south field.png", "showdoc", "44 PDF file not found"},
      {"J1001", "", "44 No program is set to open DOCS/J1001.PDF (PDF VIEWER)"},
      {"J1001", "absent", "44 No program is set to open DOCS/J1001.PDF (PDF VIEWER)"},
  };
  for (const auto& c : cases) {
    gbl().pdf_viewer = c.viewer;
    open_line(c.typed);
    std::string expected = c.message;
    if (const size_t at = expected.find("DOCS"); at != std::string::npos) {
      expected.replace(at, 4, company + "/docs");
    }
    EXPECT_THAT(shown(), ElementsAre(expected)) << c.typed;
  }
  // Another exit code than the open one does nothing, and neither does the open key's exit
  // code at another prompt (a click from "PDF" into "Job").
  gbl().pdf_viewer = "showdoc";
  put(pdf, "J1001");
  task.exit_code = 13;
  graphic();
  put(nu, "J1001");
  task.cur_prompt = prompt(nu);
  task.exit_code = exit_open;
  graphic();
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(viewed(std::chrono::seconds(0)), "");
}

TEST_F(job_documents, AChosenFileBecomesTheLinesText) {
  // '*' with Enter, and the open key on an empty line, both choose a file.
  put(pdf, "J1001", 1);
  task.cur_prompt = prompt(pdf);
  task.cur_line = 2;
  task.exit_code = 13;
  task.last_key = '*';
  error::script_answer("Choose a file", "maps/north field.png");
  graphic();
  EXPECT_EQ(text(pdf, 2), "");  // not in the PDF folder: refused
  EXPECT_THAT(shown(), ElementsAre("200 Choose a file",
                                   join("44 File not found: ", company, "/docs/maps/north field.png")));
  error::script_answer("Choose a file", "J1001.PDF");
  graphic();
  EXPECT_EQ(text(pdf, 2), join(company, "/docs/J1001.PDF"));
  EXPECT_EQ(text(pdf, 1), "J1001");
  open_line("", 3);
  EXPECT_THAT(shown(), ElementsAre("200 Choose a file", "200 Choose a file"));
  EXPECT_EQ(text(pdf, 3), "");  // no answer: nothing chosen
  EXPECT_EQ(viewed(std::chrono::seconds(0)), "");
}

}  // namespace
