/*
 * Serves one printer name whose jobs end as files on disk. The spooler asks for its name and
 * description, then hands it a finished job. A job of pages comes with its file already written
 * and is accepted as it is; raw bytes go to a new file, named by `new_job_file` inside
 * `print_directory`.
 */
#include "platform/spooler/pdf_printer.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "common/gbl.h"
#include "platform/string/text.h"

namespace spooler {
namespace {

constexpr int32_t pdf_resolution = 300;

class pdf_backend final : public backend {
 public:
  std::vector<std::string> printer_names() override { return {std::string(pdf_printer_name)}; }

  std::optional<printer_description> describe(std::string_view name) override {
    if (name != pdf_printer_name) return std::nullopt;
    printer_description printer;
    printer.name = name;
    printer.any_size = true;
    printer.dots_per_inch = pdf_resolution;
    // The listed sheet, 8.5 by 11 inches, is what a mode without a length and width gets; with
    // `any_size` set, `sheet_for` returns other sizes as asked.
    printer.sizes = {{1, 850, 1100, 0, 0, 0, 0}};
    printer.bin_names = {"AUTOMATIC"};
    printer.bins = {DMBIN_AUTO};
    return printer;
  }

  std::string default_printer() override { return std::string(pdf_printer_name); }

  bool submit(const job& work, std::string& reason) override {
    if (!work.pdf_path.empty()) return true;  // the file is the job
    const std::string path = new_job_file("prn");
    std::ofstream out(path, std::ios::binary);
    out.write(work.raw_bytes.data(), static_cast<std::streamsize>(work.raw_bytes.size()));
    // Flushing here brings a failed write to light while it can still be reported; the stream's
    // destructor would drop the error.
    if (path.empty() || !out.flush()) {
      reason = "cannot write " + path;
      return false;
    }
    return true;
  }
};

}  // namespace

std::shared_ptr<backend> pdf_printer() {
  static const std::shared_ptr<backend> printer = std::make_shared<pdf_backend>();
  const char* setting = std::getenv("OMBRIX_PDF_PRINTER");
  if (setting && std::string_view(setting) == "0") return nullptr;
  return printer;
}

std::string print_directory() {
  if (const char* directory = std::getenv("OMBRIX_PRINT_DIR"); directory && *directory) {
    return directory;
  }
  const std::string& data = gbl().station.data_directory;
  return data.empty() ? std::string("print") : text::join(data, "/print");
}

std::string new_job_file(std::string_view extension) {
  static std::atomic<uint32_t> counter{0};
  const std::filesystem::path directory = print_directory();
  std::error_code failure;
  std::filesystem::create_directories(directory, failure);
  // The process number keeps processes apart and the atomic counter keeps threads apart; the check
  // skips files left by an earlier run, so if job-812-1.prn exists, job-812-2.prn is tried next.
  for (int tries = 0; tries < 100000; ++tries) {
    const std::filesystem::path path =
        directory / text::join("job-", std::to_string(::getpid()), "-", std::to_string(++counter),
                               ".", extension);
    if (!std::filesystem::exists(path, failure)) return path.string();
  }
  return {};
}

}  // namespace spooler
