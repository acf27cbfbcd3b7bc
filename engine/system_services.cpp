/*
 * Decides which addresses may reach the system's opener and passes those on. `openURL` runs the
 * check before the virtual `openCheckedURL`, so through it implementations receive only checked,
 * non-empty text. An empty result means there is nothing to complain of.
 */
#include "engine/system_services.h"

#include <algorithm>

namespace engine {

namespace {

// Whether `address` starts with `scheme` (lower case, with its ':'), in any letter case.
bool hasScheme(std::string_view address, std::string_view scheme) {
  return address.size() >= scheme.size() &&
         std::equal(scheme.begin(), scheme.end(), address.begin(), [](char want, char c) {
           // ASCII only: a scheme is letters, and the C library's case rules follow the locale.
           return want == (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
         });
}

}  // namespace

std::string addressProblem(std::string_view address) {
  // The cast keeps bytes from 0x80 up from counting as negative, and so as control characters,
  // where char is signed.
  if (std::any_of(address.begin(), address.end(),
                  [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; })) {
    return "the address has a control character or a space";
  }
  if (hasScheme(address, "https:")) {
    const std::string_view rest = address.substr(6);
    if (rest.substr(0, 2) != "//" || rest.size() == 2 || rest[2] == '/' || rest[2] == '?' ||
        rest[2] == '#') {
      return "an https: address needs // and a host";
    }
    return {};
  }
  if (hasScheme(address, "mailto:")) {
    // "mailto:" is 7 characters long, so "mailto:?subject=x" has no recipient.
    if (address.size() == 7 || address[7] == '?') {
      return "a mailto: address needs a recipient";
    }
    return {};
  }
  return "only https: and mailto: addresses are opened";
}

std::string SystemServices::openURL(std::string_view address) {
  if (address.empty()) {
    return {};
  }
  std::string problem = addressProblem(address);
  if (!problem.empty()) {
    return problem;
  }
  return openCheckedURL(std::string(address));
}

std::string RecordingSystemServices::openCheckedURL(const std::string& address) {
  opened_.push_back(address);
  return {};
}

}  // namespace engine
