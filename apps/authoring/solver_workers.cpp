#include "apps/authoring/solver_search.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace authoring::search {

namespace {

nlohmann::json pairsJson(const std::set<std::pair<int, int>>& pairs) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& [a, b] : pairs) {
    out.push_back({a, b});
  }
  return out;
}

void addPairs(const nlohmann::json& from, std::set<std::pair<int, int>>& to) {
  for (const nlohmann::json& pair : from) {
    to.insert({pair[0].get<int>(), pair[1].get<int>()});
  }
}

template <class Set>
void addAll(const nlohmann::json& from, Set& to) {
  for (const nlohmann::json& value : from) {
    to.insert(value.get<typename Set::value_type>());
  }
}

}  // namespace

nlohmann::json Solver::expansionJson(const Expansion& expansion) const {
  nlohmann::json results = nlohmann::json::array();
  for (const MoveResult& r : expansion.results) {
    results.push_back(
        {{"text", r.text},
         {"outcome", static_cast<int>(r.outcome)},
         {"state", r.outcome == Outcome::Rest ? stateJson(r.state) : nlohmann::json()},
         {"lines", r.lines},
         {"written", r.written},
         {"refusal", r.refusal},
         {"inertEvent", r.inertEvent},
         {"move", {static_cast<int>(r.move.kind), r.move.object, r.move.itemId, r.move.puzzle}}});
  }
  return {{"id", expansion.id}, {"results", std::move(results)}};
}

Solver::Expansion Solver::expansionFrom(const nlohmann::json& e) {
  Expansion expansion;
  expansion.id = e["id"];
  for (const nlohmann::json& r : e["results"]) {
    MoveResult result;
    result.text = r["text"];
    result.outcome = static_cast<Outcome>(r["outcome"].get<int>());
    if (result.outcome == Outcome::Rest) {
      result.state = stateFrom(r["state"]);
    }
    result.lines = r["lines"].get<std::vector<std::string>>();
    result.written = r["written"];
    result.refusal = r["refusal"];
    result.inertEvent = r["inertEvent"];
    const nlohmann::json& m = r["move"];
    result.move = {static_cast<MoveKind>(m[0].get<int>()), m[1].get<int>(), m[2].get<int>(),
                   m[3].get<int>()};
    expansion.results.push_back(std::move(result));
  }
  return expansion;
}

nlohmann::json Solver::findingsSince(const Marks& marks) {
  nlohmann::json found;
  found["coverage"] = {{"actions", pairsJson(coverage_.actions)},
                       {"returns", pairsJson(coverage_.returns)},
                       {"backMaps", coverage_.backMaps},
                       {"puzzles", coverage_.puzzles},
                       {"messages", pairsJson(coverage_.messages)},
                       {"hints", coverage_.hints}};
  found["faults"] = std::vector<std::string>(
      faults_.begin() + static_cast<std::ptrdiff_t>(marks.faults), faults_.end());
  found["hintless"] = std::vector<int>(
      hintless_.begin() + static_cast<std::ptrdiff_t>(marks.hintless), hintless_.end());
  found["restoreMismatches"] = restoreMismatches_ - marks.restores;
  found["silentTaps"] = silentTaps_.since(marks.silentTaps);
  return found;
}

void Solver::takeFindings(const nlohmann::json& found) {
  const nlohmann::json& c = found["coverage"];
  addPairs(c["actions"], coverage_.actions);
  addPairs(c["returns"], coverage_.returns);
  addAll(c["backMaps"], coverage_.backMaps);
  addAll(c["puzzles"], coverage_.puzzles);
  addPairs(c["messages"], coverage_.messages);
  addAll(c["hints"], coverage_.hints);
  for (const nlohmann::json& text : found["faults"]) {
    fault(text.get<std::string>());
  }
  for (const nlohmann::json& id : found["hintless"]) {
    hintless_.push_back(id.get<int>());
  }
  addAll(found["sounds"], sounds_);
  restoreMismatches_ += found["restoreMismatches"].get<std::size_t>();
  silentTaps_.take(found["silentTaps"]);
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

// A message between the solver and a worker: its length, then its CBOR bytes.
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

bool sendMessage(int socket, const nlohmann::json& message) {
  const std::vector<std::uint8_t> bytes = nlohmann::json::to_cbor(message);
  const std::uint64_t size = bytes.size();
  return writeAll(socket, &size, sizeof size) && writeAll(socket, bytes.data(), bytes.size());
}

std::optional<nlohmann::json> receiveMessage(int socket) {
  std::uint64_t size = 0;
  if (!readAll(socket, &size, sizeof size) || size > (std::uint64_t{1} << 34)) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!readAll(socket, bytes.data(), bytes.size())) {
    return std::nullopt;
  }
  nlohmann::json message = nlohmann::json::from_cbor(bytes, true, false);
  if (message.is_discarded()) {
    return std::nullopt;
  }
  return message;
}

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
  for (;;) {
    const std::optional<nlohmann::json> request = receiveMessage(socket);
    if (!request || !request->contains("kind") || !request->contains("items")) {
      std::_Exit(0);
    }
    const bool continues = (*request)["kind"] == "continue";
    const Marks before = marks();
    nlohmann::json results = nlohmann::json::array();
    for (const nlohmann::json& item : (*request)["items"]) {
      if (continues) {
        results.push_back(continueFrom(item[0].get<std::string>(), item[1].get<std::size_t>()));
      } else {
        results.push_back(expansionJson(simulate(item[0].get<int>(), stateFrom(item[1]))));
      }
    }
    nlohmann::json found = findingsSince(before);
    // Coverage and sounds go as what is new since the last answer.
    coverage_ = Coverage{};
    nlohmann::json sounds = nlohmann::json::array();
    for (const std::string& sound : heardSoFar()) {
      if (soundsSent.insert(sound).second) {
        sounds.push_back(sound);
      }
    }
    found["sounds"] = std::move(sounds);
    found["results"] = std::move(results);
    if (!sendMessage(socket, found)) {
      std::_Exit(1);
    }
  }
}

std::vector<std::optional<nlohmann::json>> Solver::inWorkers(
    const char* kind, std::size_t count, const std::function<nlohmann::json(std::size_t)>& item) {
  std::vector<std::optional<nlohmann::json>> out(count);
  std::size_t next = 0;
  auto lose = [](Worker& worker) {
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
    nlohmann::json items = nlohmann::json::array();
    for (std::size_t i = worker.begin; i < worker.end; ++i) {
      items.push_back(item(i));
    }
    if (!sendMessage(worker.socket, {{"kind", kind}, {"items", std::move(items)}})) {
      lose(worker);
      return false;
    }
    next = worker.end;
    return true;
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
      std::optional<nlohmann::json> found = receiveMessage(worker.socket);
      if (!found || !found->contains("results") ||
          (*found)["results"].size() != worker.end - worker.begin) {
        lose(worker);
        continue;  // its items are played by the caller
      }
      std::size_t at = worker.begin;
      for (nlohmann::json& result : (*found)["results"]) {
        out[at++] = std::move(result);
      }
      takeFindings(*found);
      if (give(worker)) {
        still.push_back(&worker);
      }
    }
    busy.swap(still);
  }
  return out;
}

std::vector<Solver::Expansion> Solver::simulateInWorkers(const std::vector<int>& ids) {
  std::vector<std::optional<nlohmann::json>> answers =
      inWorkers("simulate", ids.size(), [&](std::size_t i) {
        return nlohmann::json::array({ids[i], stateJson(nodes_[ids[i]].state)});
      });
  // What a failed worker had, and what no worker took, is played here; a failed worker stops.
  std::vector<Expansion> out(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    out[i] = answers[i] ? expansionFrom(*answers[i]) : simulate(ids[i], nodes_[ids[i]].state);
  }
  return out;
}

std::vector<nlohmann::json> Solver::continueAll(std::size_t from) {
  const std::size_t count = saves_.size() - from;
  std::vector<std::optional<nlohmann::json>> answers;
  // A continue starts a session of its own, slower than any state's moves: the workers take
  // even a few.
  if (options_.jobs > 1 && count > 1) {
    if (!workersStarted_) {
      startWorkers();
    }
    answers = inWorkers("continue", count, [&](std::size_t i) {
      return nlohmann::json::array({saves_[from + i].text, from + i + 1});
    });
  }
  std::vector<nlohmann::json> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = i < answers.size() && answers[i] ? std::move(*answers[i])
                                              : continueFrom(saves_[from + i].text, from + i + 1);
  }
  return out;
}

}  // namespace authoring::search
