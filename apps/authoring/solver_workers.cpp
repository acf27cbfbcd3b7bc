#include "apps/authoring/solver_search.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cereal/archives/binary.hpp>
#include <cereal/types/array.hpp>
#include <cereal/types/optional.hpp>
#include <cereal/types/set.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/utility.hpp>
#include <cereal/types/vector.hpp>

namespace authoring::search {

void Solver::putState(cereal::BinaryOutputArchive& out, const GameState& s) const {
  const engine::Vec3& p = s.cameraPosition;
  const engine::Quat& q = s.cameraRotation;
  out(*sceneLists_[s.scenes], s.map, s.person, s.personNo, s.cameraEvent, s.cameraCount);
  out(std::array<float, 7>{p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  out(rowsPool_[s.rows], itemsPool_[s.items], buffersPool_[s.buffer]);
  out(s.bgm, s.clearFlag, s.trueFlag, listsPool_[static_cast<std::uint32_t>(s.savedLists)],
      objectsPool_[s.objects]);
}

GameState Solver::takeState(cereal::BinaryInputArchive& in) {
  GameState s;
  std::vector<std::string> scenes;
  in(scenes, s.map, s.person, s.personNo, s.cameraEvent, s.cameraCount);
  s.scenes = scenesId(scenes);
  std::array<float, 7> pose{};
  in(pose);
  s.cameraPosition = {pose[0], pose[1], pose[2]};
  s.cameraRotation = {pose[3], pose[4], pose[5], pose[6]};
  Rows rows;
  Items items;
  std::string buffer;
  in(rows, items, buffer);
  s.rows = rowsPool_.id(rows);
  s.items = itemsPool_.id(items);
  s.buffer = buffersPool_.id(buffer);
  std::vector<std::int32_t> lists;
  Objects objects;
  in(s.bgm, s.clearFlag, s.trueFlag, lists, objects);
  s.savedLists = listsId(lists);
  s.objects = objectsPool_.id(objects);
  return s;
}

void Solver::putExpansion(cereal::BinaryOutputArchive& out, const Expansion& expansion) const {
  out(expansion.id, static_cast<std::uint32_t>(expansion.results.size()));
  for (const MoveResult& r : expansion.results) {
    out(r.text, static_cast<std::uint8_t>(r.outcome));
    if (r.outcome == Outcome::Rest) {
      putState(out, r.state);
    }
    out(r.lines, r.written, r.refusal, r.inertEvent);
    out(static_cast<std::uint8_t>(r.move.kind), r.move.object, r.move.itemId, r.move.puzzle);
  }
}

Solver::Expansion Solver::takeExpansion(cereal::BinaryInputArchive& in) {
  Expansion expansion;
  std::uint32_t count = 0;
  in(expansion.id, count);
  for (std::uint32_t k = 0; k < count; ++k) {
    MoveResult result;
    std::uint8_t outcome = 0;
    in(result.text, outcome);
    result.outcome = static_cast<Outcome>(outcome);
    if (result.outcome == Outcome::Rest) {
      result.state = takeState(in);
    }
    in(result.lines, result.written, result.refusal, result.inertEvent);
    std::uint8_t kind = 0;
    in(kind, result.move.object, result.move.itemId, result.move.puzzle);
    result.move.kind = static_cast<MoveKind>(kind);
    expansion.results.push_back(std::move(result));
  }
  return expansion;
}

void Solver::putFindingsSince(cereal::BinaryOutputArchive& out, const Marks& marks) {
  out(coverage_.actions, coverage_.returns, coverage_.backMaps, coverage_.puzzles,
      coverage_.messages, coverage_.hints);
  out(std::vector<std::string>(faults_.begin() + static_cast<std::ptrdiff_t>(marks.faults),
                               faults_.end()),
      std::vector<int>(hintless_.begin() + static_cast<std::ptrdiff_t>(marks.hintless),
                       hintless_.end()),
      static_cast<std::uint64_t>(restoreMismatches_ - marks.restores));
  // Silent taps are few: they go in their JSON form, and none as nothing.
  const nlohmann::json silent = silentTaps_.since(marks.silentTaps);
  out(silent.empty() ? std::string() : silent.dump());
}

void Solver::takeFindings(cereal::BinaryInputArchive& in) {
  Coverage found;
  in(found.actions, found.returns, found.backMaps, found.puzzles, found.messages, found.hints);
  coverage_.actions.merge(found.actions);
  coverage_.returns.merge(found.returns);
  coverage_.backMaps.merge(found.backMaps);
  coverage_.puzzles.merge(found.puzzles);
  coverage_.messages.merge(found.messages);
  coverage_.hints.merge(found.hints);
  std::vector<std::string> faults;
  std::vector<int> hintless;
  std::uint64_t restores = 0;
  std::string silent;
  std::set<std::string> sounds;
  in(faults, hintless, restores, silent, sounds);
  for (std::string& text : faults) {
    fault(std::move(text));
  }
  hintless_.insert(hintless_.end(), hintless.begin(), hintless.end());
  restoreMismatches_ += restores;
  if (!silent.empty()) {
    silentTaps_.take(nlohmann::json::parse(silent));
  }
  sounds_.merge(sounds);
}

namespace {

// Carries all `size` bytes from `at` on with `step` (one send or read at a time), going on
// after an interrupted call; false once one fails or the other end has gone.
template <class Byte, class Step>
bool allBytes(Byte* at, std::size_t size, Step step) {
  while (size > 0) {
    const ssize_t n = step(at, size);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return false;
    }
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// A message between the solver and a worker: its length, then its bytes (cereal's binary form).
bool writeAll(int socket, const void* data, std::size_t size) {
  // A worker that has gone is a failed send, not a signal that ends the solver.
  return allBytes(static_cast<const char*>(data), size, [socket](const char* at, std::size_t n) {
    return ::send(socket, at, n, MSG_NOSIGNAL);
  });
}

bool readAll(int socket, void* data, std::size_t size) {
  return allBytes(static_cast<char*>(data), size,
                  [socket](char* at, std::size_t n) { return ::read(socket, at, n); });
}

bool sendMessage(int socket, const std::string& bytes) {
  const std::uint64_t size = bytes.size();
  return writeAll(socket, &size, sizeof size) && writeAll(socket, bytes.data(), bytes.size());
}

std::optional<std::string> receiveMessage(int socket) {
  std::uint64_t size = 0;
  if (!readAll(socket, &size, sizeof size) || size > (std::uint64_t{1} << 34)) {
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!readAll(socket, bytes.data(), bytes.size())) {
    return std::nullopt;
  }
  return bytes;
}

// Reads a message in place, without a copy, from byte `from` on.
class MessageBuffer : public std::streambuf {
 public:
  explicit MessageBuffer(std::string& bytes, std::size_t from = 0) {
    setg(bytes.data(), bytes.data() + std::min(from, bytes.size()), bytes.data() + bytes.size());
  }
  std::size_t read() const { return static_cast<std::size_t>(gptr() - eback()); }
};

}  // namespace

void Solver::startWorkers() {
  workersStarted_ = true;
  std::fflush(nullptr);
  for (std::size_t k = 0; k < options_.jobs; ++k) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
      break;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(ends[0]);
      // Workers started before this one hold their ends of the solver's sockets: let go.
      for (const Worker& other : workers_) {
        ::close(other.socket);
      }
      serve(ends[1]);
    }
    ::close(ends[1]);
    if (pid < 0) {
      ::close(ends[0]);
      break;
    }
    workers_.push_back({pid, ends[0]});
  }
}

void Solver::stopWorkers() {
  for (Worker& worker : workers_) {
    if (worker.socket < 0) {
      continue;
    }
    ::close(worker.socket);
    int status = 0;
    ::waitpid(worker.pid, &status, 0);
  }
  workers_.clear();
}

std::set<std::string> Solver::heardSoFar() const {
  std::set<std::string> heard = sounds_;
  for (const std::string& sound : session_->audio().heard()) {
    heard.insert(sound);
  }
  return heard;
}

void Solver::serve(int socket) {
  // A stop asked from the terminal reaches every process: the solver ends the exploration and
  // closes the sockets, which ends this one.
  std::signal(SIGINT, SIG_IGN);
  std::signal(SIGTERM, SIG_IGN);
  std::set<std::string> soundsSent;
  const PoolSizes forked = poolSizes();
  for (;;) {
    std::optional<std::string> request = receiveMessage(socket);
    if (!request) {
      std::_Exit(0);
    }
    std::ostringstream answer;
    try {
      MessageBuffer buffer(*request);
      std::istream stream(&buffer);
      cereal::BinaryInputArchive in(stream);
      std::uint8_t job = 0;
      std::uint32_t count = 0;
      in(job, count);
      const Marks before = marks();
      // The answers go first into a buffer of their own: the findings they make go before them.
      std::ostringstream results;
      {
        cereal::BinaryOutputArchive out(results);
        for (std::uint32_t k = 0; k < count; ++k) {
          if (static_cast<Job>(job) == Job::Continue) {
            std::string text;
            std::uint64_t number = 0;
            in(text, number);
            const std::optional<GameState> state = continueFrom(text, number);
            out(state.has_value());
            if (state) {
              putState(out, *state);
            }
          } else {
            std::int32_t id = 0;
            in(id);
            putExpansion(out, simulate(id, takeState(in)));
          }
        }
      }
      cereal::BinaryOutputArchive out(answer);
      putFindingsSince(out, before);
      // Coverage and sounds go as what is new since the last answer.
      coverage_ = Coverage{};
      std::set<std::string> sounds;
      for (const std::string& sound : heardSoFar()) {
        if (soundsSent.insert(sound).second) {
          sounds.insert(sound);
        }
      }
      out(sounds, count);
      answer << results.str();
    } catch (const cereal::Exception&) {
      std::_Exit(1);
    }
    if (!sendMessage(socket, answer.str())) {
      std::_Exit(1);
    }
    truncatePools(forked);
    hintless_.clear();
  }
}

void Solver::truncatePools(const PoolSizes& sizes) {
  rowsPool_.truncate(sizes.rows);
  itemsPool_.truncate(sizes.items);
  objectsPool_.truncate(sizes.objects);
  buffersPool_.truncate(sizes.buffers);
  listsPool_.truncate(sizes.lists);
  // The keyed forms found since go with them, and so does any older one that names one of
  // them.
  auto forget = [](std::vector<std::uint32_t>& keyed, std::size_t size) {
    keyed.resize(std::min(keyed.size(), size));
    for (std::uint32_t& id : keyed) {
      if (id != ~std::uint32_t{0} && id >= size) {
        id = ~std::uint32_t{0};
      }
    }
  };
  forget(canonicalRowsOf_, sizes.rows.lists);
  forget(canonicalItemsOf_, sizes.items);
}

void Solver::inWorkers(Job job, std::size_t count,
                       const std::function<void(std::size_t, cereal::BinaryOutputArchive&)>& put,
                       const std::function<void(std::size_t, cereal::BinaryInputArchive&)>& take,
                       const std::function<void(std::size_t)>& local) {
  std::size_t next = 0;
  // The items of lost workers, by their first item: played here in their turn.
  std::map<std::size_t, std::size_t> lost;
  auto lose = [&](Worker& worker) {
    if (workersLost_++ == 0) {
      std::fprintf(stderr,
                   "merivane: solver: a worker process stopped answering; the solver plays its "
                   "states itself\n");
    }
    lost.emplace(worker.begin, worker.end);
    ::close(worker.socket);
    worker.socket = -1;
    int status = 0;
    ::waitpid(worker.pid, &status, 0);
  };
  auto give = [&](Worker& worker) {
    if (next >= count || worker.socket < 0) {
      return false;
    }
    worker.begin = next;
    worker.end = std::min(count, next + kNeighbours);
    std::ostringstream request;
    {
      cereal::BinaryOutputArchive out(request);
      out(static_cast<std::uint8_t>(job), static_cast<std::uint32_t>(worker.end - worker.begin));
      for (std::size_t i = worker.begin; i < worker.end; ++i) {
        put(i, out);
      }
    }
    next = worker.end;
    if (!sendMessage(worker.socket, request.str())) {
      lose(worker);
      return false;
    }
    return true;
  };
  // A worker's answer: its findings, taken at once, then one answer for each item it was
  // given. Every item is taken in the items' order, as soon as those before it are, so the
  // solver takes in what one process would have met in the same order (the states are
  // numbered in its pools as they are read) while the workers play on. An answer that comes
  // before those of earlier items waits for them; the items of a worker lost, or of an
  // answer that does not read, are played here in their turn.
  struct Answer {
    std::size_t end;
    std::string bytes;
    std::size_t items;
  };
  std::map<std::size_t, Answer> early;
  std::size_t readTo = 0;
  auto readAnswer = [&](Answer& answer) {
    try {
      MessageBuffer buffer(answer.bytes, answer.items);
      std::istream stream(&buffer);
      cereal::BinaryInputArchive in(stream);
      for (; readTo < answer.end; ++readTo) {
        take(readTo, in);
      }
    } catch (const cereal::Exception&) {
      for (; readTo < answer.end; ++readTo) {
        local(readTo);
      }
    }
  };
  // Takes the items that now follow on from those taken; with `all`, every item left.
  auto readOn = [&](bool all) {
    for (;;) {
      if (auto answer = early.find(readTo); answer != early.end()) {
        readAnswer(answer->second);
        early.erase(answer);
      } else if (auto failed = lost.find(readTo); failed != lost.end()) {
        for (; readTo < failed->second; ++readTo) {
          local(readTo);
        }
        lost.erase(failed);
      } else if (all && readTo < count) {
        local(readTo++);
      } else {
        return;
      }
    }
  };
  auto takeAnswer = [&](Worker& worker, std::string bytes) {
    try {
      MessageBuffer buffer(bytes);
      std::istream stream(&buffer);
      cereal::BinaryInputArchive in(stream);
      takeFindings(in);
      std::uint32_t items = 0;
      in(items);
      if (items != worker.end - worker.begin) {
        return false;
      }
      const std::size_t at = buffer.read();
      early.emplace(worker.begin, Answer{worker.end, std::move(bytes), at});
      return true;
    } catch (const cereal::Exception&) {
      return false;
    }
  };
  std::vector<Worker*> busy;
  for (Worker& worker : workers_) {
    if (give(worker)) {
      busy.push_back(&worker);
    }
  }
  std::vector<pollfd> waiting;
  while (!busy.empty()) {
    waiting.clear();
    for (const Worker* worker : busy) {
      waiting.push_back({worker->socket, POLLIN, 0});
    }
    if (::poll(waiting.data(), waiting.size(), -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      break;
    }
    std::vector<Worker*> still;
    for (std::size_t k = 0; k < busy.size(); ++k) {
      Worker& worker = *busy[k];
      if (waiting[k].revents == 0) {
        still.push_back(&worker);
        continue;
      }
      std::optional<std::string> found = receiveMessage(worker.socket);
      if (!found || !takeAnswer(worker, std::move(*found))) {
        lose(worker);
        continue;
      }
      // The worker gets its next items before the answers are taken in.
      if (give(worker)) {
        still.push_back(&worker);
      }
    }
    busy.swap(still);
    readOn(false);
  }
  // Any worker still busy when poll failed is lost with its items.
  for (Worker* worker : busy) {
    lose(*worker);
  }
  readOn(true);
}

void Solver::simulateInWorkers(const std::vector<int>& ids,
                               const std::function<void(Expansion)>& takeInOrder) {
  inWorkers(
      Job::Simulate, ids.size(),
      [&](std::size_t i, cereal::BinaryOutputArchive& archive) {
        archive(static_cast<std::int32_t>(ids[i]));
        putState(archive, nodes_[ids[i]].state);
      },
      [&](std::size_t, cereal::BinaryInputArchive& archive) {
        takeInOrder(takeExpansion(archive));
      },
      [&](std::size_t i) { takeInOrder(simulate(ids[i], nodes_[ids[i]].state)); });
}

std::vector<std::optional<GameState>> Solver::continueAll(std::size_t from) {
  const std::size_t count = saves_.size() - from;
  std::vector<std::optional<GameState>> out(count);
  auto here = [&](std::size_t i) {
    out[i] = continueFrom(storeText(saves_[from + i]), from + i + 1);
  };
  // A continue starts a session of its own, slower than any state's moves: the workers take
  // even a few.
  if (options_.jobs > 1 && count > 1) {
    if (!workersStarted_) {
      startWorkers();
    }
    inWorkers(
        Job::Continue, count,
        [&](std::size_t i, cereal::BinaryOutputArchive& archive) {
          archive(storeText(saves_[from + i]), static_cast<std::uint64_t>(from + i + 1));
        },
        [&](std::size_t i, cereal::BinaryInputArchive& archive) {
          bool rested = false;
          archive(rested);
          out[i] = rested ? std::optional<GameState>(takeState(archive)) : std::nullopt;
        },
        here);
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      here(i);
    }
  }
  return out;
}

}  // namespace authoring::search
