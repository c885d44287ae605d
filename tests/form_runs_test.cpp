// The business forms of the demo company as the clerk works in them, run by the host program from
// their key scripts as `make demo` runs them: each types part of a document, writes the form as a
// PNG while the current prompt is framed and its line lit, and leaves through the Quit button
// along the form's foot.
#include <filesystem>
#include <vector>

#include "platform/gfx/gfx.h"
#include "platform/string/text.h"
#include "support/fixtures.h"
#include "support/processes.h"

namespace {

// The window of a screen, as its PNG is written.
constexpr int window_width = 800, window_height = 600;

constexpr COLORREF hot_frame = gfx::RGB(0, 255, 0);  // the current prompt's frame
constexpr COLORREF lit_line = gfx::RGB(192, 192, 192);
constexpr COLORREF light_bevel = gfx::RGB(255, 255, 255);
constexpr COLORREF dark_bevel = gfx::RGB(128, 128, 128);
constexpr COLORREF edge = gfx::RGB(128, 128, 128);  // of value areas and frames

struct point {
  int x, y;
};

struct form_case {
  const char* screen;
  const char* script;
  const char* picture;  // where the script writes its PNG
  std::vector<const char*> printed;
  point current;  // a pixel of the current prompt's left edge, on its line
  std::vector<point> lit;  // pixels of the current line: of that prompt and of other columns
  point quit;     // the top left corner of the Quit button
  std::vector<point> edges;  // pixels of edge lines: of value areas, and of frames
};

const form_case forms[] = {
    {"ZB",
     "invoice_form.script",
     "demo/invoice.png",
     {"question 400 Abandon your changes -> Y\nend ZB\n", "  22 NM 1 = C100\n",
      "  109 DS 1 = Hybrid seed corn, north field\n", "cursor 110 1\n"},
     {276, 232},
     {{420, 232}, {200, 240}, {560, 240}},
     {630, 528},
     {{90, 180}, {602, 300}}},
    {"TIMETICKET",
     "timeticket_form.script",
     "demo/timeticket.png",
     {"click 680 383\nquestion 400 Abandon your changes -> Y\nend TIMETICKET\n", "  9 NM 1 = E100\n", "  10 SD 1 = 03022026\n",
      "  11 ED 1 = 03082026\n", "  16 DT 1 = 030226\n", "  21 TF 1 = 8:00\n", "  22 ZW 1 = 16:30\n",
      "  24 RT 1 = 1850\n", "cursor 22 1\n"},
     {236, 162},
     {{260, 162}, {175, 170}, {225, 170}, {300, 162}, {640, 170}},
     {630, 370},
     {{282, 200}, {4, 200}, {795, 200}, {400, 124}, {400, 363}}},
    {"ADVICE",
     "advice_form.script",
     "demo/advice.png",
     {"question 400 Screen changed - quit anyway -> Y\nend ADVICE\n",
      "  14 CR 1 = MILLER-N80-CORN\n", "  35 NO 2 = Applicator\n", "  39 PN 2 = Soil lab\n",
      "cursor 39 2\n"},
     {295, 258},
     {{400, 258}, {150, 265}, {260, 265}},
     {340, 516},
     {{72, 80}, {365, 420}}},
};

struct picture {
  explicit picture(const std::string& path)
      : bitmap(gfx::read_png(path)), dc(gfx::create_surface_dc(bitmap)) {
    gfx::GetObjectA(bitmap, sizeof shape, &shape);
  }
  ~picture() {
    gfx::DeleteDC(dc);
    gfx::DeleteObject(bitmap);
  }
  COLORREF at(point p) const { return gfx::GetPixel(dc, p.x, p.y); }

  gdi_handle bitmap;
  dc_handle dc;
  gfx::BITMAP shape{};
};

struct FormRuns : task_test {
  FormRuns() : company(path_of("company")) {
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
  }
  ~FormRuns() override { unsetenv("OMBRIX_USER"); }
  std::string company;
};

TEST_F(FormRuns, EachFormIsWrittenWithItsCurrentPromptFramedAndLeftByItsQuitButton) {
  setenv("OMBRIX_USER", "LARSEN", 1);
  for (const form_case& form : forms) {
    SCOPED_TRACE(form.screen);
    // The script as `make demo` runs it, its picture written here instead of into demo/.
    const std::string png = join(company, "/", form.screen, "-form.png");
    const std::string script = path_of(join(form.screen, "-form.script"));
    write_whole_file(
        script, text::text_replace(read_whole_file(join(SOURCE_DIR, "/tools/demo/", form.script)),
                                   form.picture, png));
    const program_result result = run_program({"ombrix", "--company", company, "--screen",
                                               form.screen, "--script", script, "--timeout", "30"});
    EXPECT_EQ(result.status, 0) << result.output;
    for (const char* line : form.printed) EXPECT_THAT(result.output, HasSubstr(line));
    EXPECT_THAT(result.output, HasSubstr("run: 1 screens, 0 workers, 0 failures\n"));

    ASSERT_TRUE(std::filesystem::exists(png));
    const picture shown(png);
    EXPECT_EQ(shown.shape.bmWidth, window_width);
    EXPECT_EQ(shown.shape.bmHeight, window_height);
    EXPECT_EQ(shown.at(form.current), hot_frame) << "the current prompt is framed";
    for (const point p : form.lit) {
      EXPECT_EQ(shown.at(p), lit_line) << "the line lit at " << p.x << " " << p.y;
    }
    for (const point p : form.edges) {
      EXPECT_EQ(shown.at(p), edge) << "an edge at " << p.x << " " << p.y;
    }
    const point quit = form.quit;
    EXPECT_EQ(shown.at({quit.x, quit.y + 13}), light_bevel) << "the Quit button is raised";
    EXPECT_EQ(shown.at({quit.x + 99, quit.y + 13}), dark_bevel);
  }
}

}  // namespace
