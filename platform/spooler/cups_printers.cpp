/*
 * Lists, describes and feeds printers through the CUPS client library. Each look-up fetches the
 * destination list anew and frees it on return, so pointers into it must not outlive the call. A
 * description numbers a printer's bins by their place in its media-source list; submit fetches
 * that list again, and cups_job_options turns the number back into a keyword, so both must see the
 * same order. PDF jobs carry these options, while raw bytes go out through a temporary file under
 * the raw option alone.
 */
#include "platform/spooler/cups_printers.h"

#include <cups/cups.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/spooler/pdf_printer.h"

namespace spooler {
namespace {

constexpr int hundredths_mm_per_inch = 2540;
constexpr int first_numbered_bin = 256;
constexpr const char* automatic_source = "auto";

// The destinations of one look, freed with it.
struct destinations {
  destinations() { count = cupsGetDests2(CUPS_HTTP_DEFAULT, &list); }
  ~destinations() { cupsFreeDests(count, list); }
  destinations(const destinations&) = delete;
  destinations& operator=(const destinations&) = delete;
  cups_dest_t* find(std::string_view name) const {
    // A null instance asks for the queue itself. The result points into list, so it lives no
    // longer than this object.
    return cupsGetDest(std::string(name).c_str(), nullptr, count, list);
  }
  int count = 0;
  cups_dest_t* list = nullptr;
};

// Owns what CUPS can tell of one destination. info is null when CUPS could not get it, so callers
// test it before use.
struct dest_info {
  explicit dest_info(cups_dest_t* dest) : info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {}
  ~dest_info() { cupsFreeDestInfo(info); }
  dest_info(const dest_info&) = delete;
  dest_info& operator=(const dest_info&) = delete;
  cups_dinfo_t* info;
};

// Multiplying before dividing keeps the precision until the fraction is dropped: 21590 gives 850
// exactly, 21000 gives 826 (from 826.77).
int32_t hundredths_inch(int hundredths_mm) { return hundredths_mm * 100 / hundredths_mm_per_inch; }

// Keeps the order CUPS gives, since a keyword's position becomes its bin number. The strings are
// copied because the attribute belongs to info; a destination without the attribute gives an empty
// list.
std::vector<std::string> sources_of(cups_dest_t* dest, cups_dinfo_t* info) {
  std::vector<std::string> sources;
  ipp_attribute_t* supported = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "media-source");
  for (int i = 0; supported && i < ippGetCount(supported); ++i) {
    sources.emplace_back(ippGetString(supported, i, nullptr));
  }
  return sources;
}

class cups_backend final : public backend {
 public:
  std::vector<std::string> printer_names() override {
    const destinations all;
    std::vector<std::string> names;
    for (int i = 0; i < all.count; ++i) {
      // Saved instances are further entries for a queue with their own options; only the plain
      // entry is listed, the one that find looks for.
      if (!all.list[i].instance) names.emplace_back(all.list[i].name);
    }
    return names;
  }

  std::optional<printer_description> describe(std::string_view name) override {
    const destinations all;
    cups_dest_t* dest = all.find(name);
    if (!dest) return std::nullopt;
    const dest_info info(dest);
    printer_description printer;
    printer.name = name;
    if (!info.info) {
      printer.raw = true;
      return printer;
    }
    const int count = cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, dest, info.info, 0);
    for (int i = 0; i < count; ++i) {
      cups_size_t size{};
      if (!cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, dest, info.info, i, 0, &size)) continue;
      const int32_t width = hundredths_inch(size.width), length = hundredths_inch(size.length);
      printer.sizes.push_back({0, width, length, hundredths_inch(size.top),
                               hundredths_inch(size.left), hundredths_inch(size.bottom),
                               hundredths_inch(size.right)});
    }
    // A raw queue knows no media: it takes any size, and bytes.
    printer.raw = printer.sizes.empty();
    printer.any_size = printer.raw;
    const std::vector<std::string> sources = sources_of(dest, info.info);
    for (size_t i = 0; i < sources.size(); ++i) {
      printer.bin_names.push_back(sources[i]);
      // The automatic source still uses up its position: auto, tray-1, tray-2 become DMBIN_AUTO,
      // 257, 258, so a number less 256 stays an index into the list.
      printer.bins.push_back(sources[i] == automatic_source
                                 ? DMBIN_AUTO
                                 : static_cast<int16_t>(first_numbered_bin + i));
    }
    ipp_attribute_t* resolutions =
        cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info.info, "printer-resolution");
    int best = 0;
    for (int i = 0; resolutions && i < ippGetCount(resolutions); ++i) {
      int y = 0;
      ipp_res_t units{};
      const int x = ippGetResolution(resolutions, i, &y, &units);
      // Resolutions per centimetre are turned into whole dots per inch before comparing: 118
      // becomes 299. Only the first figure of each pair counts.
      best = std::max(best, units == IPP_RES_PER_CM ? x * 254 / 100 : x);
    }
    if (best > 0) printer.dots_per_inch = best;
    // The server makes the copies of a queue that takes more than one.
    if (ipp_attribute_t* copies =
            cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info.info, "copies")) {
      int upper = 1;
      ippGetRange(copies, 0, &upper);
      printer.max_copies = std::max(1, upper);
    }
    return printer;
  }

  std::string default_printer() override {
    const destinations all;
    const cups_dest_t* dest = cupsGetDest(nullptr, nullptr, all.count, all.list);
    return dest ? dest->name : "";
  }

  bool submit(const job& work, std::string& reason) override {
    std::string path = work.pdf_path;
    bool temporary = false;
    if (path.empty()) {
      path = new_job_file("raw");
      std::ofstream out(path, std::ios::binary);
      out.write(work.raw_bytes.data(), static_cast<std::streamsize>(work.raw_bytes.size()));
      // Flushing pushes buffered bytes out, so a write that fails shows here, before CUPS is given
      // the file.
      if (path.empty() || !out.flush()) {
        reason = "cannot write the job";
        return false;
      }
      temporary = true;
    }
    std::vector<std::string> sources;
    {
      const destinations all;
      // An unknown printer or one without info leaves sources empty, and the job then names no
      // bin.
      if (cups_dest_t* dest = all.find(work.printer)) {
        const dest_info info(dest);
        if (info.info) sources = sources_of(dest, info.info);
      }
    }
    int count = 0;
    cups_option_t* options = nullptr;
    if (work.pdf_path.empty()) {
      count = cupsAddOption("raw", "true", count, &options);
    } else {
      for (const auto& [name, value] : cups_job_options(work.mode, sources)) {
        count = cupsAddOption(name.c_str(), value.c_str(), count, &options);
      }
    }
    const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, work.printer.c_str(), path.c_str(),
                                  work.title.c_str(), count, options);
    cupsFreeOptions(count, options);
    if (temporary) {
      std::error_code failure;
      // Only the file made here is removed, whether or not CUPS took the job; a caller's PDF
      // stays. The error code keeps a failed removal from throwing.
      std::filesystem::remove(path, failure);
    }
    if (id == 0) reason = cupsLastErrorString();
    return id != 0;
  }
};

}  // namespace

std::vector<std::pair<std::string, std::string>> cups_job_options(
    const device_mode& mode, const std::vector<std::string>& sources) {
  std::vector<std::pair<std::string, std::string>> options;
  if ((mode.fields & DM_PAPERWIDTH) && (mode.fields & DM_PAPERLENGTH) && mode.paper_width > 0 &&
      mode.paper_length > 0) {
    // Tenths of a millimetre to hundredths.
    const int width = mode.paper_width * 10, length = mode.paper_length * 10;
    // A4 arrives as 2100 by 2970, becomes 21000 by 29700 and is found as iso_a4_210x297mm. A size
    // without a PWG name gets a formatted custom one.
    const pwg_media_t* media = pwgMediaForSize(width, length);
    char custom[64] = {};
    if (!media || !media->pwg) {
      pwgFormatSizeName(custom, sizeof custom, "custom", nullptr, width, length, nullptr);
    }
    options.emplace_back("media", media && media->pwg ? media->pwg : custom);
  }
  if (mode.copies > 1) options.emplace_back("copies", std::to_string(mode.copies));
  // IPP counts quality from 3 (draft) to 5 (high): -4 gives 5, -3 gives 4, and any other value
  // gives 3.
  const int quality = mode.print_quality == -4 ? 5 : mode.print_quality == -3 ? 4 : 3;
  options.emplace_back("print-quality", std::to_string(quality));
  // Undoes the numbering of describe: 257 picks sources[1]. DMBIN_AUTO falls below 0 and numbers
  // past the list are dropped, so the printer chooses.
  const int bin = mode.default_source - first_numbered_bin;
  if (bin >= 0 && static_cast<size_t>(bin) < sources.size()) {
    options.emplace_back("media-source", sources[bin]);
  }
  return options;
}

std::shared_ptr<backend> cups_printers() {
  static const std::shared_ptr<backend> printers = std::make_shared<cups_backend>();
  return printers;
}

}  // namespace spooler
