#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/event.hpp"

namespace platform {

// The game's own numbering; stored in preferences, so existing numbers never change.
enum class SystemLanguage {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

enum class NetworkReachability { NotReachable, ViaCarrierData, ViaLocalAreaNetwork };

// The machine the game runs on. Main thread only.
class Device {
  public:
    virtual ~Device() = default;

    virtual void Vibrate() = 0;
    // Opens a web page or a store page in the system's handler. False when refused or failed.
    virtual bool OpenUrl(std::string_view url) = 0;
    // Asks the engine to end the game after the current frame.
    virtual void Quit() = 0;
    virtual bool QuitRequested() const = 0;
    virtual SystemLanguage Language() const = 0;
    virtual std::string ModelName() const = 0;
    virtual NetworkReachability Reachability() const = 0;

    // The system is short of memory: handlers drop what they can rebuild. A backend that hears of
    // it on another thread posts RaiseLowMemory through the MainThreadQueue.
    Event<>& LowMemory() { return lowMemory_; }
    void RaiseLowMemory() { lowMemory_.Raise(); }

  private:
    Event<> lowMemory_;
};

}  // namespace platform
