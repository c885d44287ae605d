// The host program's aids for checking the dispatcher by hand.
#include <fstream>

#include "tests/support/fixtures.h"
#include "tests/support/processes.h"

namespace {

using Ombrix = task_test;

const std::string test_module = "--module=90=testmodule";

program_result ombrix(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "ombrix");
  return run_program(std::move(arguments));
}

TEST_F(Ombrix, TheCheckListsTheModulesAndTheirHandlers) {
  const program_result result =
      ombrix({"--module", "90=testmodule", "--module", "91=nosuchlib", "--check"});
  EXPECT_EQ(result.status, 0);
  EXPECT_THAT(result.output,
              AllOf(HasSubstr("module   0 funcnames   present\n     1 RUN\n"),
                    HasSubstr("module  35 quote       present\n     1 ini\n"),
                    HasSubstr("module  91 nosuchlib   absent\n"),
                    HasSubstr("module  90 testmodule  present\n     1 record\n"),
                    HasSubstr("module   - tailorcode  absent\n"), HasSubstr("Self-check passed.")));
}

TEST_F(Ombrix, CallsOneEntryAndShowsWhatTheDispatcherGot) {
  const program_result ran = ombrix({"--module", "90=testmodule", "--call", "90:1,-9000,AB/CD"});
  EXPECT_EQ(ran.status, 0);
  EXPECT_THAT(ran.output, HasSubstr("dispatched run_prompt_handler(90, 1, 7384, \"AB\\xFFCD\")\n"
                                    "status 0\n"));
  const program_result missing = ombrix({"--module", "91=nosuchlib", "--call", "91:13"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_THAT(missing.output,
              AllOf(HasSubstr("status 1\n"), HasSubstr("?Can't find function 13 of module 91")));
  const program_result no_function = ombrix({"--module", "90=testmodule", "--call", "90:99"});
  EXPECT_EQ(no_function.status, 1);
  EXPECT_THAT(no_function.output, HasSubstr("status 2\n"));
  EXPECT_EQ(ombrix({"--module", "90=../x", "--call", "90:1"}).status, 2);
}

TEST_F(Ombrix, ResolvesAndRunsATaskNameInACompany) {
  ASSERT_EQ(run_program({"mkcompany", directory}).status, 0);
  // The handler ran (status 0 of the dispatcher), but could not do its work: the run fails.
  const program_result run = ombrix({"--company", directory, "--task", "run iat999"});
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.output, AllOf(HasSubstr("task run iat999 is 0:1,1,\"iat999\"\n"
                                          "notice run_report(iat999)\n"
                                          "dispatched run_prompt_handler(0, 1, 1, \"iat999\")\n"
                                          "status 0\n"),
                                HasSubstr("?Can't find report iat999: no screen has that name, and "
                                          "OMBRIX_PROGRAM_DIR is not set\n")));
  const program_result unknown = ombrix({"--company", directory, "--task", "nosuch"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_THAT(unknown.output, HasSubstr("task nosuch not found\n"));
}

}  // namespace

#include "host/swatch_sheet.h"
#include "platform/gfx/gfx.h"

namespace {

// The colour of a pixel of a PNG file.
struct png_pixels {
  explicit png_pixels(const std::string& path)
      : bitmap(gfx::read_png(path)), dc(gfx::create_surface_dc(bitmap)) {}
  ~png_pixels() {
    gfx::DeleteDC(dc);
    gfx::DeleteObject(bitmap);
  }
  COLORREF at(int x, int y) const { return gfx::GetPixel(dc, x, y); }

  gdi_handle bitmap;
  dc_handle dc;
};

TEST_F(Ombrix, DrawsTheSwatchesOfTheDefaultSchemeOrOfAStoredPalette) {
  ASSERT_EQ(run_program({"mkcompany", "--demo", directory}).status, 0);
  const std::string plain = path_of("plain.png"), harvest = path_of("harvest.png");
  ASSERT_EQ(ombrix({"--company", directory, "--sample", "swatches", plain}).status, 0);
  setenv("OMBRIX_PALETTE", "HARVEST", 1);
  const program_result ran = ombrix({"--company", directory, "--sample", "swatches", harvest});
  unsetenv("OMBRIX_PALETTE");
  ASSERT_EQ(ran.status, 0) << ran.output;

  const png_pixels standard(plain), stored(harvest);
  ASSERT_NE(standard.bitmap, gdi_handle::none);
  ASSERT_NE(stored.bitmap, gdi_handle::none);
  EXPECT_EQ(standard.at(host::swatch_x, host::swatch_y(1)), 0xFFFFFFu);  // Display patch top
  EXPECT_EQ(standard.at(host::swatch_x, host::swatch_y(2)), 0xC0C0C0u);  // and bottom
  EXPECT_EQ(stored.at(host::swatch_x, host::swatch_y(1)), 0xB3ECFFu);    // rgb(255,236,179)
  EXPECT_EQ(stored.at(host::swatch_x, host::swatch_y(11)), 0x0080FFu);   // Orange
  int ink = 0;  // of the first element's name
  for (int y = 12; y < 30; ++y) {
    for (int x = 80; x < 200; ++x) ink += stored.at(x, y) == 0;
  }
  EXPECT_GT(ink, 20);
}

}  // namespace

namespace {

// The paint screen of tests/screens in a demo company, run from a script that writes its window,
// and with --png-dir, which writes its first full paint.
TEST_F(Ombrix, WritesThePaintedWindowOfAScreenAsPng) {
  ASSERT_EQ(run_program({"mkcompany", "--demo", directory}).status, 0);
  ASSERT_EQ(run_program({"mkcompany", "--screens", directory,
                         std::string(SOURCE_DIR) + "/tests/screens"})
                .status,
            0);
  const std::string picture = path_of("painted.png"), script = path_of("png.script");
  std::ofstream(script) << "png \"" << picture << "\"\nkey Esc Esc\n";
  const program_result run = ombrix({"--company", directory, "--screen", "PAINTDEMO", "--script",
                                     script, "--png-dir", directory});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("png " + picture + "\n"));
  for (const std::string& path : {picture, path_of("PAINTDEMO.png")}) {
    SCOPED_TRACE(path);
    const png_pixels png(path);
    ASSERT_NE(png.bitmap, gdi_handle::none);
    EXPECT_EQ(png.at(0, 0), gfx::RGB(192, 192, 192)) << "the window's grey";
    EXPECT_EQ(png.at(445, 45), gfx::RGB(192, 192, 192)) << "the page-2 prompt is not shown";
    EXPECT_EQ(png.at(300, 420), gfx::RGB(255, 255, 255)) << "Notes' value box";
    EXPECT_EQ(png.at(530, 420), gfx::RGB(192, 192, 192)) << "right of it";
  }
  // The first full paint shows Customer plain; the script's picture, taken while the user is at
  // Customer, shows it as the current prompt, with the caret after its text.
  const png_pixels first(path_of("PAINTDEMO.png")), current(picture);
  EXPECT_EQ(first.at(400, 45), gfx::RGB(255, 255, 255)) << "Customer's value box";
  EXPECT_EQ(first.at(120, 45), gfx::RGB(128, 128, 128)) << "its left edge line";
  EXPECT_EQ(current.at(400, 45), gfx::RGB(192, 192, 192)) << "the hot value's patch";
  EXPECT_EQ(current.at(120, 45), gfx::RGB(0, 255, 0)) << "and its frame";
  const auto ink = [](const png_pixels& png, COLORREF colour) {
    int count = 0;
    for (int x = 121; x < 300; ++x) count += png.at(x, 50) == colour;
    return count;
  };
  EXPECT_GT(ink(first, gfx::RGB(0, 0, 192)), 5) << "the default name in the value colour";
  EXPECT_GT(ink(current, gfx::RGB(192, 0, 0)), 5) << "and in the hot value's colour";
  const std::string refused = path_of("refused.script");
  std::ofstream(refused) << "png \"" << directory << "/no/such/dir/x.png\"\nkey Esc Esc\n";
  const program_result failed =
      ombrix({"--company", directory, "--screen", "PAINTDEMO", "--script", refused});
  EXPECT_EQ(failed.status, 1);
  EXPECT_THAT(failed.output, HasSubstr("FAILED: line 1: png "));
}

}  // namespace

namespace {

extent png_size(const std::string& path) {
  const gdi_handle bitmap = gfx::read_png(path);
  gfx::BITMAP shape{};
  gfx::GetObjectA(bitmap, sizeof shape, &shape);
  gfx::DeleteObject(bitmap);
  return {static_cast<uint32_t>(shape.bmWidth), static_cast<uint32_t>(shape.bmHeight)};
}

// A script types into three prompts and a line of the list, moving on with Enter; its picture,
// taken while the user types at the list's second column, shows the typed values and the current
// line hot across the columns.
// Counts the pixels of one colour in a rectangle of a picture.
int ink_in(const png_pixels& png, int left, int right, int top, int bottom, COLORREF colour) {
  int count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) count += png.at(x, y) == colour;
  }
  return count;
}

// tests/screens/clickdemo.script clicks a list row, holds the scroll bar's down arrow, drags its
// thumb, opens the drop-down list and picks a row, and clicks the button that the screen made; the
// screen list logs each event it ran for in the prompt EX, and the pictures show each action.
TEST_F(Ombrix, AScriptClicksThroughTheMouseScreen) {
  ASSERT_EQ(run_program({"mkcompany", "--demo", directory}).status, 0);
  ASSERT_EQ(run_program({"mkcompany", "--screens", directory,
                         std::string(SOURCE_DIR) + "/tests/screens"})
                .status,
            0);
  std::ifstream source(std::string(SOURCE_DIR) + "/tests/screens/clickdemo.script");
  std::string script_text((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
  for (size_t at = 0; (at = script_text.find("png click", at)) != std::string::npos;) {
    script_text.insert(at + 4, directory + "/");
    at += 4 + directory.size();
  }
  const std::string script = path_of("clicks.script");
  std::ofstream(script) << script_text;
  const program_result run =
      ombrix({"--company", directory, "--screen", "CLICKDEMO", "--script", script});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("click IT 3 at 200 150\n"));
  const std::string list = "list Delivery\n  1: TRUCK;By truck\n  2: PICKUP;Customer pickup\n"
                           "  3: RAIL;By rail\n";
  EXPECT_THAT(run.output, HasSubstr("click 262 210\n" + list + "  picked none\nclick 262 210\n" +
                                    list + "  picked 2\n"));
  // The events, each with the cursor as the screen list saw it: the row clicked (33); the arrow
  // held (42), which moves the block bar's line, and let go (36) at line 4; the thumb pressed and
  // dragged (40) and let go at line 6; the drop-down arrow (52) with its list closed, the arrow
  // again (52), its row chosen and entered as with Enter (1), the click's release (33); the
  // button (36); the down arrow clicked quickly (42), one step as a held press makes, after
  // which the Esc (6) finds the cursor in the list.
  EXPECT_THAT(run.output,
              HasSubstr("  8 EX 1 = 33 IT 3\n  8 EX 2 = 42 IT 3\n  8 EX 3 = 36 IT 4\n"
                        "  8 EX 4 = 40 IT 4\n  8 EX 5 = 40 IT 4\n  8 EX 6 = 40 IT 4\n"
                        "  8 EX 7 = 40 IT 5\n  8 EX 8 = 36 IT 6\n  8 EX 9 = 52 DL 1\n"
                        "  8 EX 10 = 52 DL 1\n  8 EX 11 = 1 DL 1\n  8 EX 12 = 33 DL 1\n"
                        "  8 EX 13 = 36 button 1000\n  8 EX 14 = 42 DL 1\n  8 EX 15 = 6 IT 1\n"));
  EXPECT_THAT(run.output, AllOf(HasSubstr("  6 DL 1 = PICKUP\n"), HasSubstr("  7 ST 1 = Posted\n")));

  constexpr COLORREF plain_text = gfx::RGB(0, 0, 192), hot_text = gfx::RGB(192, 0, 0);
  struct seen {
    const char* picture;
    int left, right, top, bottom;
    COLORREF colour;
    int least;
    const char* what;
  };
  const seen shown[] = {
      {"click1.png", 121, 200, 142, 158, hot_text, 10, "line 3 of the items current"},
      {"click1.png", 121, 200, 104, 120, plain_text, 10, "line 1 plain"},
      {"click2.png", 121, 200, 161, 177, hot_text, 10, "one line down: line 4 current"},
      {"click2.png", 121, 200, 142, 158, plain_text, 10, "line 3 plain"},
      {"click3.png", 121, 200, 161, 177, hot_text, 5, "the drag: line 6 current in row 4"},
      {"click3.png", 121, 200, 104, 120, plain_text, 10, "the rows from line 3"},
      {"click4.png", 121, 250, 201, 219, hot_text, 10, "the row chosen, in Delivery"},
      {"click5.png", 301, 419, 251, 269, plain_text, 10, "Posted, after the button"},
  };
  for (const seen& each : shown) {
    SCOPED_TRACE(join(each.picture, ": ", each.what));
    const png_pixels png(path_of(each.picture));
    ASSERT_NE(png.bitmap, gdi_handle::none);
    EXPECT_GE(ink_in(png, each.left, each.right, each.top, each.bottom, each.colour), each.least);
  }
  // The click into the list takes the cursor from Customer: its current prompt's frame goes with
  // it, and the box keeps its plain edge lines.
  for (const char* picture : {"click1.png", "click2.png", "click3.png"}) {
    SCOPED_TRACE(picture);
    const png_pixels png(path_of(picture));
    EXPECT_EQ(ink_in(png, 120, 420, 40, 60, gfx::RGB(0, 255, 0)), 0) << "no frame on Customer";
    EXPECT_EQ(png.at(120, 45), gfx::RGB(128, 128, 128)) << "its left edge line";
  }
  const png_pixels first(path_of("click1.png")), dragged(path_of("click3.png"));
  // Across the bar at y 150: the track's hatch before the drag, the thumb's solid face after it.
  const COLORREF thumb = dragged.at(372, 140);
  EXPECT_LE(ink_in(first, 366, 378, 150, 151, thumb), 7) << "the track below the thumb";
  EXPECT_EQ(ink_in(dragged, 366, 378, 150, 151, thumb), 12) << "the thumb there after the drag";
  EXPECT_EQ(ink_in(dragged, 121, 200, 104, 158, hot_text), 0) << "no other line hot";
  const png_pixels before(path_of("click4.png"));
  EXPECT_EQ(ink_in(before, 301, 419, 251, 269, plain_text), 0) << "no status before the button";
}

// The number of pixels in which two pictures of the same size differ; -1 for another size.
int differing_pixels(const std::string& first, const std::string& second) {
  const png_pixels a(first), b(second);
  const extent size = png_size(first);
  if (png_size(second).width != size.width || png_size(second).height != size.height) return -1;
  int count = 0;
  for (int y = 0; y < static_cast<int>(size.height); ++y) {
    for (int x = 0; x < static_cast<int>(size.width); ++x) count += a.at(x, y) != b.at(x, y);
  }
  return count;
}

// A window made smaller and given its size back shows what it showed first, pixel for pixel: the
// current prompt with its frame and its caret, at the zoom of the first paint. The demo's key
// screen runs alone; its popup CONTACT opens from the menu over the menu's window.
TEST_F(Ombrix, AWindowResizedAndBackShowsItsFirstPaintAgain) {
  ASSERT_EQ(run_program({"mkcompany", "--demo", directory}).status, 0);
  const std::string script = path_of("round.script");
  std::ofstream(script) << "png \"" << path_of("first.png") << "\"\nresize 400 600\n"
                        << "resize 800 600\npng \"" << path_of("again.png") << "\"\nkey Esc Esc\n";
  const program_result keys =
      ombrix({"--company", directory, "--screen", "KEYDEMO", "--script", script});
  EXPECT_EQ(keys.status, 0) << keys.output;
  EXPECT_THAT(keys.output, HasSubstr("resize 800 600 font_zoom 100\n"));
  EXPECT_EQ(differing_pixels(path_of("first.png"), path_of("again.png")), 0);
  const png_pixels first(path_of("first.png"));
  EXPECT_EQ(first.at(120, 60), gfx::RGB(0, 255, 0)) << "Customer, current, framed";
  EXPECT_EQ(ink_in(first, 121, 123, 50, 70, gfx::RGB(192, 0, 0)), 16) << "and its caret";
  EXPECT_EQ(first.at(120, 100), gfx::RGB(128, 128, 128)) << "the Notes box's edge line";

  std::ofstream(script) << "menu \"Customer Contact\"\npng \"" << path_of("popup.png")
                        << "\"\nresize 180 100\nresize 360 200\npng \""
                        << path_of("popup_again.png") << "\"\nkey Esc\nend\n";
  const program_result popup = ombrix({"--company", directory, "--script", script});
  EXPECT_EQ(popup.status, 0) << popup.output;
  EXPECT_THAT(popup.output, testing::ContainsRegex("resize 180 100 font_zoom [1-9][0-9]?\n"));
  EXPECT_THAT(popup.output, HasSubstr("resize 360 200 font_zoom 100\n"));
  EXPECT_EQ(png_size(path_of("popup.png")).width, 360u);
  EXPECT_EQ(png_size(path_of("popup.png")).height, 200u);
  EXPECT_EQ(differing_pixels(path_of("popup.png"), path_of("popup_again.png")), 0);
}

TEST_F(Ombrix, AScriptTypesIntoThePaintedScreen) {
  ASSERT_EQ(run_program({"mkcompany", "--demo", directory}).status, 0);
  ASSERT_EQ(run_program({"mkcompany", "--screens", directory,
                         std::string(SOURCE_DIR) + "/tests/screens"})
                .status,
            0);
  const std::string script = path_of("typing.script"), picture = path_of("typing.png");
  const std::string enlarged_picture = path_of("enlarged.png");
  // Three prompts and two columns of a list line; then, past the list, the date prompt and the
  // remark, which shows enlarged as its value does not fit.
  std::ofstream(script) << "clear\ntype \"Hill Farm\"\nkey Enter\nclear\ntype \"Net 60 \"\n"
                           "key Enter\nclear\ntype \"OATS\"\nkey Enter\nclear\ntype \"55\"\n"
                           "png \""
                        << picture
                        << "\"\nkey Down Down Tab Tab\ntype \"[T+7]\"\nkey Enter\n"
                           "type \", in dry weather only\"\npng \""
                        << enlarged_picture << "\"\nkey Enter Esc Esc\n";
  const program_result run =
      ombrix({"--company", directory, "--screen", "PAINTDEMO", "--script", script});
  EXPECT_EQ(run.status, 0) << run.output;
  for (const char* stored :
       {"  2 NA 1 = Hill Farm\n", "  4 ^T 1 = Net 60\n", "  5 IT 1 = OATS\n",
        "  5 IT 2 = FERT-10-10\n", "  6 QT 1 = 55\n",
        "  16 RM 1 = Treat the seed before sowing, in dry weather only\n"}) {
    EXPECT_THAT(run.output, HasSubstr(stored));
  }
  EXPECT_THAT(run.output, testing::ContainsRegex("  15 DT 1 = [0-9]{8}\n"))
      << "the date typed in brackets, stored as eight digits";
  const png_pixels png(picture);
  ASSERT_NE(png.bitmap, gdi_handle::none);
  const auto ink = [&](int left, int right, int top, int bottom, COLORREF colour) {
    return ink_in(png, left, right, top, bottom, colour);
  };
  constexpr COLORREF plain_text = gfx::RGB(0, 0, 192), hot_text = gfx::RGB(192, 0, 0);
  EXPECT_EQ(png.at(400, 45), gfx::RGB(255, 255, 255)) << "Customer, left, is plain";
  EXPECT_GT(ink(121, 200, 42, 58, plain_text), 20) << "and shows Hill Farm";
  EXPECT_EQ(ink(121, 420, 42, 58, hot_text), 0);
  EXPECT_GT(ink(300, 361, 148, 165, hot_text), 4) << "55 at the current line, hot";
  EXPECT_GT(ink(366, 443, 148, 165, hot_text), 10) << "the bar across the next column";
  EXPECT_GT(ink(366, 443, 168, 185, plain_text), 10) << "line 2 plain";

  const png_pixels enlarged(enlarged_picture);
  ASSERT_NE(enlarged.bitmap, gdi_handle::none);
  const auto enlarged_ink = [&](int left, int right, int top, int bottom, COLORREF colour) {
    return ink_in(enlarged, left, right, top, bottom, colour);
  };
  EXPECT_GT(enlarged_ink(381, 779, 243, 265, hot_text), 150)
      << "the remark typed in its enlarged area, over the list, hot";
  EXPECT_GT(enlarged_ink(560, 779, 243, 265, hot_text), 20) << "past its designed width";
  EXPECT_GT(enlarged_ink(581, 689, 183, 201, plain_text), 20) << "the date left, plain";
  EXPECT_GT(enlarged_ink(121, 200, 148, 165, plain_text), 10) << "the list left, plain";
  EXPECT_EQ(enlarged_ink(121, 360, 148, 165, hot_text), 0);
}

TEST_F(Ombrix, AScriptResizesTheWindowAndTheScreenFollows) {
  ASSERT_EQ(run_program({"mkcompany", "--demo", directory}).status, 0);
  ASSERT_EQ(run_program({"mkcompany", "--screens", directory,
                         std::string(SOURCE_DIR) + "/tests/screens"})
                .status,
            0);
  const std::string script = path_of("resize.script");
  std::ofstream(script) << "png \"" << path_of("before.png") << "\"\nresize 400 600\npng \""
                        << path_of("after.png") << "\"\nresize 600 300\nresize 300 200\npng \""
                        << path_of("last.png") << "\"\nkey Esc Esc Esc Esc\n";
  const program_result run =
      ombrix({"--company", directory, "--screen", "PAINTDEMO", "--script", script});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output, testing::ContainsRegex("resize 400 600 font_zoom [1-9][0-9]?\n"));
  EXPECT_THAT(run.output, testing::ContainsRegex("resize 300 200 font_zoom [1-9][0-9]?\n"));
  const std::pair<const char*, extent> sizes[] = {
      {"before.png", {800, 600}}, {"after.png", {400, 600}}, {"last.png", {300, 200}}};
  for (const auto& [name, size] : sizes) {
    const extent got = png_size(path_of(name));
    EXPECT_EQ(got.width, size.width) << name;
    EXPECT_EQ(got.height, size.height) << name;
  }
  const png_pixels after(path_of("after.png"));
  EXPECT_EQ(after.at(150, 420), gfx::RGB(255, 255, 255)) << "Notes' box at half its x";
  EXPECT_EQ(after.at(265, 420), gfx::RGB(192, 192, 192)) << "and half its width";
  EXPECT_EQ(after.at(60, 45), gfx::RGB(0, 255, 0)) << "Customer, current, framed hot";
  EXPECT_EQ(after.at(399, 300), gfx::RGB(192, 192, 192)) << "the right band in the label grey";
}

}  // namespace
