// The installation's documents: their paths, the viewer's start with its argument vector, and the
// choosing of a file.
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "common/gbl.h"
#include "platform/basecore/documents.h"
#include "platform/error/transcript.h"
#include "tests/support/fixtures.h"

namespace {

using namespace basecore;

// A program directory holding "recorder", which writes the count of its arguments and each of
// them on a line of its own into args.log beside it.
struct Documents : database_test {
  // The recorder writes to a .part file and renames it when done, so whoever sees args.log sees it
  // complete. The environment variable makes this directory the place where viewers are looked up.
  Documents() {
    programs = path_of("programs");
    std::filesystem::create_directories(programs);
    write_whole_file(programs + "/recorder",
                     "#!/bin/sh\n"
                     "log=\"$(dirname \"$0\")/args.log\"\n"
                     "{ echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; } > \"$log.part\"\n"
                     "mv \"$log.part\" \"$log\"\n");
    ::chmod((programs + "/recorder").c_str(), 0755);
    ::setenv("OMBRIX_PROGRAM_DIR", programs.c_str(), 1);
  }
  // The environment belongs to the whole process, so the variable must not reach later tests.
  // Unsetting it again is harmless if a test has already done so.
  ~Documents() override { ::unsetenv("OMBRIX_PROGRAM_DIR"); }
  // What the recorder wrote, once it has: a generous bound, never a fixed sleep.
  std::string recorded() const {
    const std::string log = programs + "/args.log";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The viewer runs as a process of its own, so its log may appear after open_document has
    // returned. If it never does, the empty text fails the comparison instead of hanging the test.
    while (!std::filesystem::exists(log) && std::chrono::steady_clock::now() < until) {
      std::this_thread::yield();
    }
    return std::filesystem::exists(log) ? read_whole_file(log) : std::string();
  }
  std::string programs;
};

TEST_F(Documents, StoredNamesBecomePaths) {
  // One slash joins folder and name, whether or not the folder ends in one. Backslashes become
  // slashes, and a name that is then absolute ignores the folder. An empty folder adds nothing, so
  // A.PDF does not become /A.PDF.
  const struct {
    const char *folder, *name, *path;
  } cases[] = {
      {"/co/docs", "TAG.PDF", "/co/docs/TAG.PDF"},
      {"/co/docs/", "TAG.PDF", "/co/docs/TAG.PDF"},
      {"/co/pics", "plans\\field 2.jpg", "/co/pics/plans/field 2.jpg"},
      {"/co/docs", "/elsewhere/A.PDF", "/elsewhere/A.PDF"},
      {"/co/docs", "\\elsewhere\\A.PDF", "/elsewhere/A.PDF"},
      {"", "A.PDF", "A.PDF"},
  };
  for (const auto& c : cases) EXPECT_EQ(document_path(c.folder, c.name), c.path) << c.name;
}

TEST_F(Documents, TheFoldersComeFromTheSettingsAndTheCompany) {
  // The relative folder "docs" is resolved against the company's folder, while the absolute
  // picture folder is kept as it is.
  write_whole_file(path_of("SETTINGS.TXT"),
                   "PDF FOLDER = docs\nPDF VIEWER = recorder\nPICTURE FOLDER = /srv/pictures\n"
                   "PICTURE VIEWER = painter\n");
  read_document_folders("/co/farm");
  EXPECT_EQ(gbl().pdf_folder, "/co/farm/docs");
  EXPECT_EQ(gbl().picture_folder, "/srv/pictures");
  EXPECT_EQ(gbl().pdf_viewer, "recorder");
  EXPECT_EQ(gbl().data_root, "/co/farm/");
  EXPECT_EQ(gbl().data_folder, "");
  EXPECT_EQ(picture_viewer(), "painter");
}

TEST_F(Documents, TheViewerGetsThePathAsItsOneArgument) {
  // A shell would split or interpret the spaces, quotes and semicolon; a count of 1 in the log
  // shows that the path arrived whole.
  for (const std::string name : {"plain.PDF", "two words.PDF", "say \"hi\"; rm x.PDF", "-o.PDF"}) {
    SCOPED_TRACE(name);
    // Without this, recorded() would at once return the log of the previous round.
    std::filesystem::remove(programs + "/args.log");
    const std::string path = name.starts_with('-') ? name : path_of(name);
    ASSERT_TRUE(open_document("recorder", pdf_viewer_setting, path));
    // A path that starts with a dash could be read as an option, so the viewer is expected to get
    // ./-o.PDF.
    const std::string expected = name.starts_with('-') ? "./" + name : path;
    EXPECT_EQ(recorded(), "1\n[" + expected + "]\n");
  }
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(Documents, NoViewerIsTold) {
  // No viewer set, a program that is not there, a name with a path and a name with an argument all
  // end in the same message, which names the setting to fill in.
  const struct {
    const char* viewer;
  } cases[] = {{""}, {"absent"}, {"../recorder"}, {"recorder -x"}};
  for (const auto& c : cases) {
    EXPECT_FALSE(open_document(c.viewer, pdf_viewer_setting, "/co/docs/A.PDF")) << c.viewer;
    EXPECT_THAT(shown(), ElementsAre("44 No program is set to open /co/docs/A.PDF (PDF VIEWER)"));
  }
  ::unsetenv("OMBRIX_PROGRAM_DIR");
  // The recorder still exists, but without the variable its directory is not searched.
  EXPECT_FALSE(open_document("recorder", pdf_viewer_setting, "/co/docs/A.PDF"));
  EXPECT_THAT(shown(), ElementsAre("44 No program is set to open /co/docs/A.PDF (PDF VIEWER)"));
}

TEST_F(Documents, ThePickerAnswersARegularFile) {
  write_whole_file(path_of("chosen.PDF"), "%PDF-1.4\n");
  // The answer is scripted before the call, because file_picker asks for it while it runs. A bare
  // name is joined to the folder given, and a full path stands as it is.
  error::script_answer("Choose a file", "chosen.PDF");
  EXPECT_EQ(file_picker(directory, 1, "PDF"), path_of("chosen.PDF"));
  error::script_answer("Choose a file", path_of("chosen.PDF"));
  EXPECT_EQ(file_picker("", 2, "PDF"), path_of("chosen.PDF"));
  EXPECT_THAT(shown(), ElementsAre("200 Choose a file", "200 Choose a file"));

  // A missing file and a folder both give an empty path, with a message after the prompt.
  error::script_answer("Choose a file", path_of("missing.PDF"));
  EXPECT_EQ(file_picker("", 2, "PDF"), "");
  error::script_answer("Choose a file", directory);  // a folder is no file
  EXPECT_EQ(file_picker("", 2, "PDF"), "");
  EXPECT_THAT(shown(), ElementsAre("200 Choose a file",
                                   join("44 File not found: ", path_of("missing.PDF")),
                                   "200 Choose a file", join("44 File not found: ", directory)));
}

}  // namespace
