#include "app/settings.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/services/data_folder.hpp"
#include "platform/services/json.hpp"

namespace app {

std::variant<Settings, std::string> ParseSettings(const std::string& text, const std::string& fileName) {
    const auto parsed = platform::ParseJson(text);
    if (!parsed || !parsed->is_object()) return fileName + ": not a JSON object";

    Settings settings;
    struct Field {
        const char* key;
        std::string Settings::*value;
    };
    const Field fields[] = {{"data_dir", &Settings::dataDir},
                            {"language", &Settings::language},
                            {"device_model", &Settings::deviceModel},
                            {"network_reachability", &Settings::networkReachability},
                            {"time_service_url", &Settings::timeServiceUrl},
                            {"store.package_id", &Settings::storePackageId},
                            {"store.publisher_name", &Settings::storePublisherName},
                            {"store.seller_code", &Settings::storeSellerCode},
                            {"twitter.profile_url", &Settings::twitterProfileUrl},
                            {"push.app_id", &Settings::pushAppId},
                            {"font_file", &Settings::fontFile},
                            {"window_size", &Settings::windowSize}};
    for (const auto& [key, value] : parsed->items()) {
        const Field* field = nullptr;
        for (const Field& f : fields) {
            if (key == f.key) field = &f;
        }
        if (field == nullptr) return fileName + ": unknown key '" + key + "'";
        if (!value.is_string()) return fileName + ": key '" + key + "' must be a string";
        settings.*(field->value) = value.get<std::string>();
    }
    const std::string& reach = settings.networkReachability;
    if (reach != "none" && reach != "carrier" && reach != "lan") {
        return fileName + ": key 'network_reachability' must be none, carrier or lan, not '" + reach + "'";
    }
    int width = 0;
    int height = 0;
    char rest = 0;
    if (std::sscanf(settings.windowSize.c_str(), "%dx%d%c", &width, &height, &rest) != 2 || width < 320 ||
        height < 240 || width > 16384 || height > 16384) {
        return fileName + ": key 'window_size' must be WIDTHxHEIGHT, at least 320x240, not '" +
               settings.windowSize + "'";
    }
    settings.windowWidth = width;
    settings.windowHeight = height;
    return settings;
}

std::vector<std::pair<std::string, std::string>> ConfigValues(const Settings& settings) {
    return {{"time_service_url", settings.timeServiceUrl},
            {"store.package_id", settings.storePackageId},
            {"store.publisher_name", settings.storePublisherName},
            {"store.seller_code", settings.storeSellerCode},
            {"twitter.profile_url", settings.twitterProfileUrl},
            {"push.app_id", settings.pushAppId}};
}

std::filesystem::path ChooseDataDir(const std::string& fromCommandLine, const std::string& fromSettings) {
    if (!fromCommandLine.empty()) return fromCommandLine;
    if (!fromSettings.empty()) return fromSettings;
    return platform::DefaultDataFolder();
}

std::variant<Settings, std::string> LoadSettings(const std::string& path) {
    if (path.empty()) return Settings{};
    std::ifstream file(path, std::ios::binary);
    if (!file) return path + ": cannot be read";
    std::ostringstream text;
    text << file.rdbuf();
    return ParseSettings(text.str(), path);
}

}  // namespace app
