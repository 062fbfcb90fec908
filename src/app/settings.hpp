#pragma once

#include <filesystem>
#include <string>
#include <variant>

namespace app {

// Values that differ between machines and players, read from a JSON settings file.
// Every key is optional; a missing file path means all defaults.
struct Settings {
    std::string dataDir;                      // "data_dir"; empty: the per-user data folder
    std::string language;                     // "language", a locale such as "pt_BR"; empty: the system's
    std::string deviceModel = "Desktop";      // "device_model"
    std::string networkReachability = "lan";  // "network_reachability": none, carrier or lan
    std::string timeServiceUrl = "http://127.0.0.1:47800/time.php";  // "time_service_url"
    std::string fontFile;  // "font_file"; empty: a system font with Chinese glyphs, found by fontconfig
    std::string windowSize = "1280x720";  // "window_size", WIDTHxHEIGHT
    int windowWidth = 1280;
    int windowHeight = 720;
};

// The data folder in force: the command line's, else the settings', else the per-user one.
std::filesystem::path ChooseDataDir(const std::string& fromCommandLine, const std::string& fromSettings = {});

// The settings in `path`, or a message that names the file and the offending key.
std::variant<Settings, std::string> LoadSettings(const std::string& path);
std::variant<Settings, std::string> ParseSettings(const std::string& text, const std::string& fileName);

}  // namespace app
