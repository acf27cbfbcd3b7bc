/*
 * Looks for clashes among the files one command line names. The caller gathers the entries,
 * addStoreFiles adding the save file and its lock, and namedFilesProblem then returns the first
 * problem it meets as a message, or an empty string. The checks read the file system but change
 * nothing in it.
 */
#include "apps/merivane/named_files.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "platform/posix/durable_file_store.h"

namespace app {

namespace {

// The path with every link, "." and ".." resolved as far as it exists, the rest as written.
std::string resolved(const std::string& path) {
  std::error_code error;
  // Absolute first: a relative name alone ("new.json") has no part that exists to resolve.
  std::filesystem::path full =
      std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  return error ? std::filesystem::path(path).lexically_normal().string() : full.string();
}

std::string quoted(const NamedFile& file) {
  return file.name + " '" + file.path + "'";
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  // stat follows links, so a symbolic or hard link counts as the file it leads to. When either
  // path cannot be examined, only the resolved names are left to compare.
  if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0) {
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  }
  return resolved(a) == resolved(b);
}

std::string namedFilesProblem(const std::vector<NamedFile>& files) {
  for (const NamedFile& file : files) {
    struct stat info {};
    // A path that does not exist passes, because stat fails on it.
    if (file.mustBeRegular && ::stat(file.path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      return quoted(file) + " is not a regular file";
    }
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (files[i].use != NamedFile::Use::Write) {
      continue;
    }
    // Starts from 0, not i + 1, because the entry being overwritten may stand before the written
    // one. Two Write entries on one file clash too, while two inputs may share a file.
    for (size_t j = 0; j < files.size(); ++j) {
      if (j != i && sameFile(files[i].path, files[j].path)) {
        return quoted(files[i]) + " would overwrite " + files[j].what + " '" + files[j].path +
               "' (" + files[j].name + ")";
      }
    }
  }
  return {};
}

void addStoreFiles(std::vector<NamedFile>& files, const std::string& name,
                   const std::string& storePath) {
  // Marked Store, not Write, so these two are only ever the file that another entry would
  // overwrite.
  files.push_back({name, "the saved game's file", storePath, NamedFile::Use::Store, false});
  files.push_back(
      {name, "the saved game's lock",
       platform::DurableFileStore::lockPath(platform::DurableFileStore::fileOf(storePath)),
       NamedFile::Use::Store, false});
}

}  // namespace app
