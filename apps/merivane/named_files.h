#pragma once

#include <string>
#include <vector>

namespace app {

/// A file that a command line names, and what the run does with it.
struct NamedFile {
  enum class Use {
    Read,  ///< read only (the script, the font)
    Write,  ///< written by the run (the recording, the screenshot)
    Store,  ///< the saved game's file, or its lock: read and written
  };
  /// How the message names it: "--record", "--store", "the window's saved game".
  std::string name;
  /// What it is, for the message: "the script", "the saved game's file".
  std::string what;
  std::string path;
  Use use = Use::Read;
  /// Refuse it when it exists and is not a regular file (a FIFO would hang its reader).
  bool mustBeRegular = false;
};

/// Whether two paths name the same file, now or once written: the same device and inode when
/// both exist, else the same folder and name once every link and "." or ".." in them is
/// resolved ("./new.json" and "new.json" before either exists).
bool sameFile(const std::string& a, const std::string& b);

/// Why the files of one command line cannot be used together, or empty when they can: a file
/// that is written must be no other file named (neither an input, which it would overwrite,
/// nor the store, which the next save would rename over it), and a file marked
/// `mustBeRegular` must be one when it exists. The message names both files. Called before
/// anything runs.
std::string namedFilesProblem(const std::vector<NamedFile>& files);

/// The saved game's file and its lock, as `namedFilesProblem` takes them.
void addStoreFiles(std::vector<NamedFile>& files, const std::string& name,
                   const std::string& storePath);

}  // namespace app
