// What the machine's PDF tools (poppler's) read in a PDF file, for tests.
#pragma once

#include <string>
#include <vector>

// The text, laid out as on the page (pdftotext -layout), of every page or of one; pages end in a
// form feed.
std::string pdf_text(const std::string& pdf, int page = 0);

int pdf_pages(const std::string& pdf);  // -1 when the file cannot be read

struct pdf_font {
  std::string name;  // without the subset's prefix
  std::string type;
  bool embedded;
};
std::vector<pdf_font> pdf_fonts(const std::string& pdf);

struct pdf_image {
  int page;
  std::string type;  // "image", "smask", ...
  int width, height;
  int object;  // the number of its object in the file: the same for a picture written once
};
std::vector<pdf_image> pdf_images(const std::string& pdf);
// Writes the images as PNG files named `prefix`-000.png and on (pdfimages -png); false on failure.
bool pdf_image_files(const std::string& pdf, const std::string& prefix);

// Page `page` as a PNG of `dots_per_inch` (pdftoppm); the file's path, empty when it failed.
std::string pdf_page_png(const std::string& pdf, int page, int dots_per_inch);
