// The README's printed examples are what the commands print. An example is the indented block
// after a line `<!-- output of: COMMAND -->`; the command runs as the README gives it, from a
// directory that holds a fresh demo company in `demo/` (as `make demo` makes it) and the source
// tree's `tools/` and `tests/`, with the programs in `build/default/bin/`. In the block, a line
// `...` stands for any lines, and `...` inside a line for any text.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "platform/os/program.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view marker = "<!-- output of: ";
constexpr std::string_view marker_end = " -->";
constexpr std::string_view indent = "    ";
constexpr std::string_view elided = "...";

struct example {
  int line;  // of the marker in the README
  std::string command;
  std::vector<std::string> shown;
};

std::vector<example> examples_of(const std::string& readme) {
  std::vector<example> found;
  const std::vector<std::string_view> lines = text::split(readme, '\n');
  for (size_t at = 0; at < lines.size(); ++at) {
    const std::string_view line = lines[at];
    if (!line.starts_with(marker) || !line.ends_with(marker_end)) continue;
    example each{
        static_cast<int>(at + 1),
        std::string(line.substr(marker.size(), line.size() - marker.size() - marker_end.size())),
        {}};
    size_t block = at + 1;
    while (block < lines.size() && lines[block].empty()) ++block;
    for (; block < lines.size() && lines[block].starts_with(indent); ++block) {
      each.shown.emplace_back(lines[block].substr(indent.size()));
    }
    found.push_back(std::move(each));
  }
  return found;
}

// A line of the block against a line printed: `...` inside it matches any text.
bool line_matches(const std::string& shown, const std::string& printed) {
  std::string pattern;
  for (const std::string_view between : text::split(shown, '.')) {
    if (!pattern.empty()) pattern += "\\.";
    for (const char c : between) {
      if (std::string_view("\\^$|()[]{}*+?").find(c) != std::string_view::npos) pattern += '\\';
      pattern += c;
    }
  }
  // Three escaped dots in a row are the elision.
  for (size_t at; (at = pattern.find("\\.\\.\\.")) != std::string::npos;) {
    pattern.replace(at, 6, ".*");
  }
  return std::regex_match(printed, std::regex(pattern));
}

// Whether the printed lines are those of the block, `...` lines standing for any.
bool block_matches(const std::vector<std::string>& shown, size_t s,
                   const std::vector<std::string>& printed, size_t p) {
  if (s == shown.size()) return p == printed.size();
  if (shown[s] == elided) {
    for (size_t skip = p; skip <= printed.size(); ++skip) {
      if (block_matches(shown, s + 1, printed, skip)) return true;
    }
    return false;
  }
  return p < printed.size() && line_matches(shown[s], printed[p]) &&
         block_matches(shown, s + 1, printed, p + 1);
}

// The directory that the README's commands run from.
struct ReadmeExamples : task_test {
  ReadmeExamples() {
    fs::create_directories(path_of("build/default"));
    fs::create_directory_symlink(PROGRAM_DIR, path_of("build/default/bin"));
    fs::create_directory_symlink(SOURCE_DIR "/tools", path_of("tools"));
    fs::create_directory_symlink(SOURCE_DIR "/tests", path_of("tests"));
    // The machine's printers stay out of it: the examples print on the built-in printer.
    setenv("CUPS_SERVER", path_of("no-cups.sock").c_str(), 1);
    before = fs::current_path();
    fs::current_path(directory);
  }
  ~ReadmeExamples() override {
    fs::current_path(before);
    unsetenv("CUPS_SERVER");
  }

  fs::path before;
};

TEST_F(ReadmeExamples, EachShownOutputIsWhatItsCommandPrints) {
  ASSERT_EQ(run_program({"mkcompany", "--demo", "demo"}).status, 0);
  const std::vector<example> examples = examples_of(read_whole_file(SOURCE_DIR "/README.md"));
  ASSERT_GE(examples.size(), 4u) << "the README's examples are marked";
  for (const example& each : examples) {
    SCOPED_TRACE(join("README.md:", each.line, ": ", each.command));
    ASSERT_FALSE(each.shown.empty()) << "an indented block follows the marker";
    // Split as the programs of the installation split a command line.
    std::vector<std::string> words = os::command_words(each.command);
    std::vector<std::string> set;
    while (!words.empty() && words.front().find('=') != std::string::npos) {
      const size_t equals = words.front().find('=');
      const std::string variable = words.front().substr(0, equals);
      setenv(variable.c_str(), words.front().substr(equals + 1).c_str(), 1);
      set.push_back(variable);
      words.erase(words.begin());
    }
    ASSERT_FALSE(words.empty());
    ASSERT_TRUE(words.front().starts_with("build/default/bin/")) << words.front();
    const program_result result = [&] {
      program_result ran;
      ran.status = child_process(words, false).finish(&ran.output);
      return ran;
    }();
    for (const std::string& variable : set) unsetenv(variable.c_str());
    std::vector<std::string> printed;
    for (const std::string_view line : text::split(result.output, '\n')) printed.emplace_back(line);
    if (!printed.empty() && printed.back().empty()) printed.pop_back();
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(block_matches(each.shown, 0, printed, 0)) << "printed:\n" << result.output;
  }
}

}  // namespace
