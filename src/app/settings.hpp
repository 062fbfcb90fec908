#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace app {

// Values that differ between machines and players, read from a JSON settings file.
// Every key is optional; a missing file path means all defaults.
struct Settings {
    std::string dataDir;                      // "data_dir"; empty: the per-user data folder
    std::string language;                     // "language", a locale such as "pt_BR"; empty: the system's
    std::string deviceModel = "Desktop";      // "device_model"
    std::string networkReachability = "lan";  // "network_reachability": none, carrier or lan
    std::string timeServiceUrl = "http://127.0.0.1:47800/time.php";     // "time_service_url"
    std::string storePackageId = "com.tolvane.game";                    // "store.package_id"
    std::string storePublisherName = "Tolvane Studio";                  // "store.publisher_name"
    std::string storeSellerCode = "tlvnstudio";                         // "store.seller_code"
    std::string twitterProfileUrl = "https://twitter.com/tolvanegame";  // "twitter.profile_url"
    std::string pushAppId = "5b2e8f4c-1d3a-4e6b-9c7f-2a8d0e4b6c13";     // "push.app_id"
    std::string fontFile;  // "font_file"; empty: a system font with Chinese glyphs, found by fontconfig
    std::string windowSize = "1280x720";  // "window_size", WIDTHxHEIGHT
    int windowWidth = 1280;
    int windowHeight = 720;
};

// The keys above that the game's logic reads by name (through platform::GameConfig), with their
// values, in the order of the settings file's documentation.
std::vector<std::pair<std::string, std::string>> ConfigValues(const Settings& settings);

// The data folder in force: the command line's, else the settings', else the per-user one.
std::filesystem::path ChooseDataDir(const std::string& fromCommandLine, const std::string& fromSettings = {});

// The settings in `path`, or a message that names the file and the offending key.
std::variant<Settings, std::string> LoadSettings(const std::string& path);
std::variant<Settings, std::string> ParseSettings(const std::string& text, const std::string& fileName);

}  // namespace app
