#include "engine/system_services.h"

namespace engine {

void RecordingSystemServices::openURL(std::string_view address) {
  if (address.empty()) {
    return;
  }
  opened_.emplace_back(address);
}

}  // namespace engine
