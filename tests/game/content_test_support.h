#pragma once

#include <string>

#include "engine/diagnostics.h"
#include "engine/file_system.h"
#include "engine/resources.h"

namespace content_test {

/// A content folder in memory with the resource loader and the diagnostics channel over it.
struct TableFixture {
  engine::MemoryFileSystem files;
  engine::Resources resources{files};
  engine::Diagnostics diagnostics;

  /// Puts `text` in place as the table resource `path` ("CsvFile/EventList").
  void put(const std::string& path, std::string text) { files.add(path + ".csv", std::move(text)); }
};

inline constexpr const char* kEventHeader =
    "eventNo,eventCount,eventStatus,idNo,id2No,posx,posy,actionNo,layerNo,dispFlag,"
    "actionEventFlag,afterFlag,afterCountNo,changeFlag,changeEventArray,changeCountArray,"
    "changeActionFlag,nextEventFlag,saveFlag,saveRunFlag,clearEventFlag,onSe,noSe,hintNo\n";

/// An event table line with all 24 fields, ending in "\n": event `no` in state `count`, kind 1,
/// current when `save`, offering hint `hint`; every other field a plain valid value.
inline std::string eventLine(int no, int count, bool save, int hint = 0) {
  return std::to_string(no) + "," + std::to_string(count) +
         ",1,0,0,0.0,0.0,0,0,True,False,False,0,False,0,0,False,False," +
         (save ? "True" : "False") + ",False,False,0,0," + std::to_string(hint) + "\n";
}

}  // namespace content_test
