/*
 * Each function runs one command-line tool through `run_installed` and turns its exit status or
 * printed output into plain values. Output counts only when the status is 0, because the tool's
 * error messages arrive in the same string as its results. Tables are read in two ways: by words
 * where the wanted columns hold no spaces, and by character positions where they may.
 */
#include "tests/support/pdf_tools.h"

#include <sstream>

#include "tests/support/processes.h"

namespace {

// Blank lines inside the text are kept, so an index into the result matches the line's place in
// the output. A final newline adds no empty line at the end.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A run of spaces of any length counts as one separator, so padded table columns give no empty
// words.
std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The columns of a table whose second line underlines each heading with dashes.
std::vector<std::pair<size_t, size_t>> columns_of(const std::string& dashes) {
  // Pairs of start and width: "---- --- --" gives (0, 4), (5, 3) and (9, 2).
  std::vector<std::pair<size_t, size_t>> columns;
  for (size_t at = dashes.find('-'); at != std::string::npos; at = dashes.find('-', at)) {
    // The last run has no space after it; `find` then gives npos, the largest size_t, and the
    // line's length is taken instead.
    const size_t end = std::min(dashes.find(' ', at), dashes.size());
    columns.emplace_back(at, end - at);
    at = end;
  }
  return columns;
}

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  // Text of nothing but spaces must leave here, since `substr` throws when it starts at npos.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string pdf_text(const std::string& pdf, int page) {
  std::vector<std::string> arguments = {"pdftotext", "-layout"};
  // One page is asked for as both the first and the last: page 3 gives "-f 3 -l 3". With 0 or less
  // there are no bounds and the whole file is read.
  if (page > 0) {
    for (const char* bound : {"-f", "-l"}) {
      arguments.push_back(bound);
      arguments.push_back(std::to_string(page));
    }
  }
  arguments.push_back(pdf);
  // As the name of the output file, "-" sends the text to standard output, where the pipe picks it
  // up.
  arguments.push_back("-");
  const program_result read = run_installed(arguments);
  return read.status == 0 ? read.output : "";
}

int pdf_pages(const std::string& pdf) {
  const program_result read = run_installed({"pdfinfo", pdf});
  if (read.status != 0) return -1;
  for (const std::string& line : lines_of(read.output)) {
    const auto words = words_of(line);
    // "Pages:          12" splits into exactly two words and gives 12. A title that contains
    // "Pages:" does not match, as its line starts with another word.
    if (words.size() == 2 && words[0] == "Pages:") return std::stoi(words[1]);
  }
  return -1;
}

std::vector<pdf_font> pdf_fonts(const std::string& pdf) {
  const program_result read = run_installed({"pdffonts", pdf});
  const auto lines = lines_of(read.output);
  std::vector<pdf_font> fonts;
  // The column positions come from the second line, so it must exist before it is read below. A
  // failed run and a file without fonts both give an empty list.
  if (read.status != 0 || lines.size() < 2) return fonts;
  const auto columns = columns_of(lines[1]);
  // Four columns are needed because the row reads cells 0, 1 and 3.
  for (size_t i = 2; i < lines.size() && columns.size() >= 4; ++i) {
    const auto cell = [&](size_t n) {
      const auto [at, width] = columns[n];
      // Cut by position, because a type such as "Type 1" holds a space and would shift the words
      // after it. A row that ends before the column starts gives an empty cell.
      return at < lines[i].size() ? trimmed(lines[i].substr(at, width)) : std::string();
    };
    std::string name = cell(0);
    // "ABCDEF+Name" becomes "Name"; a name without a plus stays whole.
    if (const size_t plus = name.find('+'); plus != std::string::npos) name.erase(0, plus + 1);
    fonts.push_back({name, cell(1), cell(3) == "yes"});
  }
  return fonts;
}

std::vector<pdf_image> pdf_images(const std::string& pdf) {
  const program_result read = run_installed({"pdfimages", "-list", pdf});
  std::vector<pdf_image> images;
  if (read.status != 0) return images;
  const auto lines = lines_of(read.output);
  for (size_t i = 2; i < lines.size(); ++i) {
    const auto words = words_of(lines[i]);
    constexpr size_t object_column = 10;
    // Index 10 needs at least 11 words, so a shorter row is passed over.
    if (words.size() <= object_column) continue;
    images.push_back({std::stoi(words[0]), words[2], std::stoi(words[3]), std::stoi(words[4]),
                      std::stoi(words[object_column])});
  }
  return images;
}

bool pdf_image_files(const std::string& pdf, const std::string& prefix) {
  return run_installed({"pdfimages", "-png", pdf, prefix}).status == 0;
}

std::string pdf_page_png(const std::string& pdf, int page, int dots_per_inch) {
  // With -singlefile the tool adds only ".png" to the stem: page 2 of "a.pdf" goes to
  // "a.pdf.page2.png". The resolution is not in the name, so the same page at another one replaces
  // the file.
  const std::string stem = pdf + ".page" + std::to_string(page);
  const std::string number = std::to_string(page);
  const program_result made =
      run_installed({"pdftoppm", "-png", "-singlefile", "-r", std::to_string(dots_per_inch), "-f",
                     number, "-l", number, pdf, stem});
  return made.status == 0 ? stem + ".png" : "";
}
