#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/component.hpp"

namespace tolvane {

// The publisher bridge's constants and switches; no behaviour of its own.
class Const : public platform::Component {
  public:
    // Command codes, the value of the "cmd" field.
    static constexpr std::int32_t NATIVE_CMD_INIT = 1;
    static constexpr std::int32_t NATIVE_CMD_INIT_AD = 2;
    static constexpr std::int32_t NATIVE_CMD_HIDE_COVER = 3;
    static constexpr std::int32_t NATIVE_CMD_VIBRATE = 4;
    static constexpr std::int32_t NATIVE_CMD_SHOW_MORE = 5;
    static constexpr std::int32_t CMD_SHOW_VIEDO = 6;
    static constexpr std::int32_t CMD_SHOW_INTERSTITIAL = 7;
    static constexpr std::int32_t CMD_CLOSE_VIEDO = 8;
    static constexpr std::int32_t CMD_CLOSE_INTERSTITIAL = 9;
    static constexpr std::int32_t CMD_SHOW_BANNER = 10;
    static constexpr std::int32_t CMD_HIDE_BANNER = 11;

    static constexpr std::string_view FLAG = "flag";
    static constexpr std::string_view FLAG_TRUE = "1";
    static constexpr std::string_view FLAG_FALSE = "0";

    // Fills the start-up command's "exit" field. Nothing in this edition sets it.
    static bool forceToExit;

  private:
    static const bool resetRegistered_;
};

}  // namespace tolvane
