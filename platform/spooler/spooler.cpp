/*
 * Routes printer calls by name to the back-ends and keeps the state of opened printers. A handle
 * stands for a name, not for a back-end: the owner is looked up again at each use, so a printer
 * may disappear while its handle is still open. Raw documents collect in memory between start and
 * end, and are then submitted as one job. One lock guards the added back-ends and the open
 * handles; it is not recursive, so back-ends are called, and owners looked up, without holding it.
 */
#include "platform/spooler/spooler.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/string/compare.h"

#include "platform/spooler/cups_printers.h"
#include "platform/spooler/pdf_printer.h"
#include "platform/spooler/serial_printers.h"

namespace spooler {
namespace {

using text::copy_text;

// One opened handle. `bytes` grows with each write and is moved out when the document ends,
// leaving the handle ready for another document.
struct open_printer {
  std::string name;
  bool in_document = false;
  std::string title, bytes;
};

struct registry {
  std::mutex lock;
  std::vector<std::shared_ptr<backend>> backends;
  std::map<printer_handle, open_printer> open;
  // Counting starts at 1 because 0 means no printer.
  printer_handle next = 1;
};

registry& the_registry() {
  static registry* const all = new registry();  // used until the very end of the process
  return *all;
}

// Returns a copy, so the lock is free while back-ends are questioned, and the shared pointers keep
// a back-end alive even if another thread removes it meanwhile. The order decides who owns a name
// and who supplies the default.
std::vector<std::shared_ptr<backend>> backends() {
  registry& all = the_registry();
  std::vector<std::shared_ptr<backend>> list;
  {
    const std::scoped_lock guard(all.lock);
    list = all.backends;
  }
  list.push_back(serial_printers());
  list.push_back(cups_printers());
  if (auto pdf = pdf_printer()) list.push_back(std::move(pdf));
  return list;
}

// The first back-end that lists the name wins, so an added one can take over a name that a
// built-in one also offers.
std::shared_ptr<backend> owner_of(std::string_view name) {
  for (auto& source : backends()) {
    const auto names = source->printer_names();
    if (std::find(names.begin(), names.end(), name) != names.end()) return source;
  }
  return nullptr;
}

device_mode default_mode(const printer_description& printer) {
  device_mode mode{};
  copy_text(mode.device_name, sizeof mode.device_name, printer.name);
  mode.fields = DM_ORIENTATION | DM_DEFAULTSOURCE | DM_PRINTQUALITY;
  if (printer.max_copies > 1) mode.fields |= DM_COPIES;
  mode.orientation = DMORIENT_PORTRAIT;
  mode.copies = 1;
  mode.default_source = printer.bins.empty() ? DMBIN_AUTO : printer.bins.front();
  mode.print_quality = DMRES_HIGH;
  if (!printer.raw) {
    mode.fields |= DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
    const media_size sheet =
        printer.sizes.empty() ? media_size{1, 850, 1100, 0, 0, 0, 0} : printer.sizes.front();
    mode.paper_size = sheet.code;
    // From hundredths of an inch to tenths of a millimetre: 1100 becomes 2794 and 850 becomes
    // 2159.
    mode.paper_length = static_cast<int16_t>(sheet.length * 254 / 100);
    mode.paper_width = static_cast<int16_t>(sheet.width * 254 / 100);
  }
  return mode;
}

thread_local int last_error = 0;

// Records why a call failed and gives its FALSE.
int fail(int reason) {
  last_error = reason;
  return 0;
}

// The pointer leads into the shared map, so the caller must hold the lock for as long as it uses
// it.
open_printer* find_open(registry& all, printer_handle printer) {
  const auto found = all.open.find(printer);
  return found == all.open.end() ? nullptr : &found->second;
}

}  // namespace

void add_backend(std::shared_ptr<backend> source) {
  registry& all = the_registry();
  const std::scoped_lock guard(all.lock);
  all.backends.push_back(std::move(source));
}

void remove_backend(const std::shared_ptr<backend>& source) {
  registry& all = the_registry();
  const std::scoped_lock guard(all.lock);
  std::erase(all.backends, source);
}

std::vector<std::string> EnumPrintersA() {
  std::vector<std::string> names;
  for (auto& source : backends()) {
    for (auto& name : source->printer_names()) {
      // A name offered twice is listed once, at its first place, in line with `owner_of`, which
      // picks the first back-end too.
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
  }
  return names;
}

std::optional<printer_description> describe_printer(std::string_view name) {
  const auto source = owner_of(name);
  return source ? source->describe(name) : std::nullopt;
}

int GetDefaultPrinterA(char* buffer, uint32_t* size) {
  std::string name;
  for (auto& source : backends()) {
    if (!(name = source->default_printer()).empty()) break;
  }
  if (name.empty() || !size) return 0;
  // The size counts the closing zero: "PDF" needs 4 bytes.
  const uint32_t needed = static_cast<uint32_t>(name.size() + 1);
  if (!buffer || *size < needed) {
    *size = needed;
    return 0;
  }
  std::memcpy(buffer, name.c_str(), needed);
  *size = needed;
  return 1;
}

int OpenPrinterA(const char* name, printer_handle* printer, const void*) {
  if (!printer) return 0;
  *printer = 0;
  // Ownership is checked before the lock is taken, because `owner_of` takes the same lock and
  // would otherwise wait for itself.
  if (!name || !owner_of(name)) return 0;
  registry& all = the_registry();
  const std::scoped_lock guard(all.lock);
  *printer = all.next++;
  all.open[*printer].name = name;
  return 1;
}

int ClosePrinter(printer_handle printer) {
  registry& all = the_registry();
  const std::scoped_lock guard(all.lock);
  return all.open.erase(printer) ? 1 : 0;
}

std::string printer_name(printer_handle printer) {
  registry& all = the_registry();
  const std::scoped_lock guard(all.lock);
  const open_printer* found = find_open(all, printer);
  return found ? found->name : std::string();
}

int GetPrinterA(printer_handle printer, uint32_t level, uint8_t* buffer, uint32_t size,
                uint32_t* needed) {
  // The structure and its device mode lie one after the other in the caller's buffer. The size is
  // reported before any check, so it is set even when the handle or the level is refused.
  constexpr uint32_t required = sizeof(printer_info_2) + sizeof(device_mode);
  if (needed) *needed = required;
  const std::string name = printer_name(printer);
  if (name.empty()) return fail(EBADF);
  if (level != 2) return fail(EINVAL);
  if (!buffer || size < required) return fail(ENOBUFS);
  const auto description = describe_printer(name);
  if (!description) return fail(ENOENT);  // the printer went away since it was opened
  auto* info = new (buffer) printer_info_2{};
  copy_text(info->printer_name, sizeof info->printer_name, name);
  copy_text(info->port_name, sizeof info->port_name, name);
  // `dev_mode` points into the caller's buffer, so it holds only while that buffer stays in place;
  // copying the bytes elsewhere leaves it pointing at the old ones.
  info->dev_mode = new (buffer + sizeof(printer_info_2)) device_mode(default_mode(*description));
  return 1;
}

int GetLastError() { return last_error; }

int32_t DocumentPropertiesA(window_handle, printer_handle printer, const char*, device_mode* out,
                            const device_mode* in, uint32_t mode) {
  const std::string name = printer_name(printer);
  const auto description = name.empty() ? std::nullopt : describe_printer(name);
  if (!description) return -1;
  if (mode == 0) return sizeof(device_mode);
  if (!(mode & DM_OUT_BUFFER) || !out) return -1;
  device_mode merged = default_mode(*description);
  if ((mode & DM_IN_BUFFER) && in) {
    // The caller's mode replaces the defaults whole, whatever its `fields` say; the name and the
    // limits below are then put right.
    merged = *in;
    copy_text(merged.device_name, sizeof merged.device_name, name);
    // A printer of bytes has no sheet of its own to speak of.
    if (description->raw) merged.fields &= ~(DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH);
    // Copies are the driver's only when it makes them, and never more than it can.
    if (description->max_copies <= 1) {
      merged.fields &= ~DM_COPIES;
      merged.copies = 1;
    } else {
      // With a limit of 5, a request for 9 becomes 5 and one for 0 becomes 1. The cap at INT16_MAX
      // keeps the cast back to 16 bits from changing the value.
      merged.copies = static_cast<int16_t>(std::clamp<int32_t>(
          merged.copies, 1, std::min<int32_t>(description->max_copies, INT16_MAX)));
    }
  }
  *out = merged;
  return 1;
}

int32_t DeviceCapabilitiesA(const char* device, const char*, int capability, void* output,
                            size_t capacity) {
  const auto description = device ? describe_printer(device) : std::nullopt;
  if (!description) return -1;
  if (capability == DC_BINNAMES) {
    const size_t count = description->bin_names.size();
    auto* names = static_cast<char*>(output);
    // A null output skips the loop. The full count is returned even when `capacity` cuts the
    // copying short, so a caller can tell that entries were left out.
    for (size_t i = 0; names && i < std::min(count, capacity); ++i) {
      std::memset(names + i * bin_name_size, 0, bin_name_size);
      // Shorter names are padded with zeros; a name of 24 bytes or more fills its slot with no
      // closing zero, so readers must go by the slot size.
      std::memcpy(names + i * bin_name_size, description->bin_names[i].data(),
                  std::min(bin_name_size, description->bin_names[i].size()));
    }
    return static_cast<int32_t>(count);
  }
  if (capability == DC_BINS) {
    const size_t count = description->bins.size();
    auto* numbers = static_cast<int16_t*>(output);
    for (size_t i = 0; numbers && i < std::min(count, capacity); ++i) {
      numbers[i] = description->bins[i];
    }
    return static_cast<int32_t>(count);
  }
  return -1;
}

std::optional<media_size> sheet_for(std::string_view printer, const device_mode* mode) {
  const auto description = describe_printer(printer);
  if (!description) return std::nullopt;
  // The default sheet stands in unless the mode flags both a length and a width and both are
  // positive; one alone is ignored.
  media_size asked = description->sizes.empty() ? media_size{1, 850, 1100, 0, 0, 0, 0}
                                                : description->sizes.front();
  if (mode && (mode->fields & DM_PAPERLENGTH) && (mode->fields & DM_PAPERWIDTH) &&
      mode->paper_length > 0 && mode->paper_width > 0) {
    // Back to hundredths of an inch, rounded down: a mode of 2100 by 2970 becomes 826 by 1169.
    asked = {mode->paper_size,
             mode->paper_width * 100 / 254,
             mode->paper_length * 100 / 254,
             0,
             0,
             0,
             0};
  }
  if (description->any_size || description->raw) return asked;
  // A sheet it knows by code, else one of the same size, else its default sheet; a printer
  // that takes custom sizes lists a size of code `DMPAPER_USER`.
  for (const media_size& sheet : description->sizes) {
    // A known code outranks the measurements. The custom code is passed over here, since its
    // listed size need not be the one asked for.
    if (mode && sheet.code == mode->paper_size && sheet.code != DMPAPER_USER) return sheet;
  }
  // Leaves room for rounding between the units: a sheet listed as 827 by 1169 still matches 826 by
  // 1169.
  constexpr int32_t tolerance = 5;  // hundredths of an inch
  for (const media_size& sheet : description->sizes) {
    if (std::abs(sheet.width - asked.width) <= tolerance &&
        std::abs(sheet.length - asked.length) <= tolerance) {
      return sheet;
    }
  }
  for (const media_size& sheet : description->sizes) {
    if (mode && sheet.code == DMPAPER_USER && mode->paper_size == DMPAPER_USER) {
      // A custom sheet takes the size asked for but keeps the margins of the printer's own custom
      // entry.
      return media_size{DMPAPER_USER, asked.width,  asked.length, sheet.top,
                        sheet.left,   sheet.bottom, sheet.right};
    }
  }
  return description->sizes.empty() ? asked : description->sizes.front();
}

bool StartDocPrinterA(printer_handle printer, std::string_view title) {
  registry& all = the_registry();
  const std::scoped_lock guard(all.lock);
  open_printer* found = find_open(all, printer);
  // A second start on the same handle is refused until the first document has ended, so its
  // collected bytes are not lost.
  if (!found || found->in_document) return false;
  found->in_document = true;
  found->title = title;
  found->bytes.clear();
  return true;
}

bool WritePrinter(printer_handle printer, const void* bytes, uint32_t count, uint32_t* written) {
  if (written) *written = 0;
  registry& all = the_registry();
  const std::scoped_lock guard(all.lock);
  open_printer* found = find_open(all, printer);
  if (!found || !found->in_document) return false;
  // Bytes are only gathered here; success says nothing yet about the printer accepting them.
  found->bytes.append(static_cast<const char*>(bytes), count);
  if (written) *written = count;
  return true;
}

bool EndDocPrinter(printer_handle printer) {
  job work;
  {
    // The document is taken out under the lock and submitted after its release, because
    // `submit_job` looks up the owner and needs the same lock. The handle has left the document by
    // then, so a failed submission cannot be retried by ending it again.
    registry& all = the_registry();
    const std::scoped_lock guard(all.lock);
    open_printer* found = find_open(all, printer);
    if (!found || !found->in_document) return false;
    found->in_document = false;
    work.printer = found->name;
    work.title = std::move(found->title);
    work.raw_bytes = std::move(found->bytes);
  }
  std::string reason;
  return submit_job(work, reason);
}

bool submit_job(const job& work, std::string& reason) {
  const auto source = owner_of(work.printer);
  if (!source) {
    reason = "no such printer";
    return false;
  }
  return source->submit(work, reason);
}

}  // namespace spooler
