#include "platform/os/directory.h"

#include <dirent.h>
#include <fnmatch.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

namespace os {
namespace {

std::vector<std::string> names_beside(std::string_view path) {
  const std::string directory = std::string(directory_part(path)) + ".";
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(directory.c_str()), ::closedir);
  std::vector<std::string> names;
  while (const dirent* entry = listing ? ::readdir(listing.get()) : nullptr) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  std::ranges::sort(names);
  return names;
}

bool matches(std::string_view pattern, const std::string& name) {
  std::string literal_brackets;
  for (const char c : pattern) {
    if (c == '[' || c == '\\') literal_brackets += '\\';
    literal_brackets += c;
  }
  return ::fnmatch(literal_brackets.c_str(), name.c_str(), FNM_CASEFOLD) == 0 ||
         (pattern.ends_with(".*") && matches(pattern.substr(0, pattern.size() - 2), name));
}

}  // namespace

std::string_view directory_part(std::string_view path) {
  return path.substr(0, path.rfind('/') + 1);
}

std::string_view file_part(std::string_view path) { return path.substr(path.rfind('/') + 1); }

std::string join_path(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.empty() && path.back() != '/') path += '/';
  return path.append(name);
}

std::string existing_spelling(const std::string& path) {
  if (::access(path.c_str(), F_OK) == 0) return path;
  const std::string wanted(file_part(path));
  for (const std::string& name : names_beside(path)) {
    if (::strcasecmp(name.c_str(), wanted.c_str()) == 0) {
      return join_path(directory_part(path), name);
    }
  }
  return path;
}

std::vector<std::string> matching_names(const std::string& pattern) {
  std::vector<std::string> names = names_beside(pattern);
  std::erase_if(names, [&](const std::string& name) { return !matches(file_part(pattern), name); });
  return names;
}

std::string temp_directory() {
  const char* configured = std::getenv("TMPDIR");
  return configured && *configured ? configured : "/tmp";
}

std::string make_private_directory(const std::string& parent, int& error) {
  std::string path = join_path(parent, "ombrix-XXXXXX");
  if (::mkdtemp(path.data())) return path;
  error = errno;
  return {};
}

bool remove_directory(const std::string& path) { return ::rmdir(path.c_str()) == 0; }

}  // namespace os
