#pragma once

#include <string_view>

namespace platform {

// Diagnostic lines that a run asks for by topic (`--trace queue`): written to the log only while
// their topic is on, so a normal run's log stays as it is. Every new run starts with all off.
class Trace {
  public:
    static void Enable(std::string_view topic);
    static bool On(std::string_view topic);
    // Logs "TOPIC: TEXT" when the topic is on.
    static void Write(std::string_view topic, std::string_view text);

  private:
    static const bool resetRegistered;
};

}  // namespace platform
