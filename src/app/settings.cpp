#include "app/settings.hpp"

#include <charconv>
#include <cmath>

#include "platform/core/bounded_file.hpp"
#include "platform/core/number_text.hpp"
#include "platform/services/data_folder.hpp"
#include "platform/services/json.hpp"

namespace app {
namespace {

constexpr double kMaxSeconds = 600.0;

std::optional<double> ParseSeconds(const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = platform::FromChars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || !std::isfinite(value) || value < 0.0 || value > kMaxSeconds) {
        return std::nullopt;
    }
    // Negative zero is zero: kept as "-0" it would print a number that reads back as "0".
    return value == 0.0 ? 0.0 : value;
}

std::string ShortestForm(double value) {
    char buffer[32];
    const auto [end, ec] = platform::ToChars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("0");
}

struct Size {
    int width = 0;
    int height = 0;
};

// Whole digits only: no sign, no spaces, and a number too long to hold is refused rather than wrapped.
bool ParseDimension(std::string_view text, int low, int high, int& value) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = platform::FromChars(text.data(), end, value);
    return ec == std::errc{} && ptr == end && value >= low && value <= high;
}

std::optional<Size> ParseWindowSize(const std::string& text) {
    const std::size_t x = text.find('x');
    Size size;
    if (x == std::string::npos ||
        !ParseDimension(std::string_view(text).substr(0, x), 320, 16384, size.width) ||
        !ParseDimension(std::string_view(text).substr(x + 1), 240, 16384, size.height)) {
        return std::nullopt;
    }
    return size;
}

std::string Joined(const std::vector<std::string>& choices) {
    std::string text;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + choices[i];
    }
    return text;
}

// Why `value` does not suit `definition`, or nothing.
std::optional<std::string> Problem(const SettingDefinition& definition, const std::string& value) {
    switch (definition.kind) {
        case SettingKind::Text:
            return std::nullopt;
        case SettingKind::Choice:
            for (const std::string& choice : definition.choices) {
                if (value == choice) return std::nullopt;
            }
            return "must be " + Joined(definition.choices) + ", not '" + value + "'";
        case SettingKind::Seconds:
            if (ParseSeconds(value)) return std::nullopt;
            return "must be a number of seconds from 0 to 600, not '" + value + "'";
        case SettingKind::WindowSize:
            if (ParseWindowSize(value)) return std::nullopt;
            return "must be WIDTHxHEIGHT, at least 320x240, not '" + value + "'";
    }
    return std::nullopt;
}

}  // namespace

Settings::Settings(std::vector<SettingDefinition> table) : table_(std::move(table)) {
    for (const SettingDefinition& definition : table_) values_[definition.key] = definition.fallback;
}

const SettingDefinition* Settings::Definition(std::string_view key) const {
    for (const SettingDefinition& definition : table_) {
        if (definition.key == key) return &definition;
    }
    return nullptr;
}

const std::string& Settings::Get(std::string_view key) const {
    static const std::string kNone;
    const auto found = values_.find(key);
    return found != values_.end() ? found->second : kNone;
}

double Settings::Seconds(std::string_view key) const {
    return ParseSeconds(Get(key)).value_or(0.0);
}

int Settings::WindowWidth() const {
    return ParseWindowSize(Get("window_size")).value_or(Size{1280, 720}).width;
}

int Settings::WindowHeight() const {
    return ParseWindowSize(Get("window_size")).value_or(Size{1280, 720}).height;
}

std::optional<std::string> Settings::Set(std::string_view key, const std::string& value,
                                         std::string_view source) {
    const SettingDefinition* definition = Definition(key);
    if (definition == nullptr) return std::string(source) + ": unknown key '" + std::string(key) + "'";
    if (auto problem = Problem(*definition, value)) {
        return std::string(source) + ": key '" + std::string(key) + "' " + *problem;
    }
    // Numbers are kept in their shortest form, so the printed settings are valid JSON ("05" is not).
    values_[definition->key] =
        definition->kind == SettingKind::Seconds ? ShortestForm(*ParseSeconds(value)) : value;
    return std::nullopt;
}

std::string Settings::ToJson() const {
    std::string text = "{\n";
    for (std::size_t i = 0; i < table_.size(); ++i) {
        const SettingDefinition& definition = table_[i];
        const std::string& value = Get(definition.key);
        const std::string written =
            definition.kind == SettingKind::Seconds ? value : platform::Json(value).dump();
        text += "  " + platform::Json(definition.key).dump() + ": " + written +
                (i + 1 < table_.size() ? "," : "") + "\n";
    }
    return text + "}\n";
}

std::optional<std::string> ParseSettings(const std::string& text, const std::string& fileName,
                                         Settings& settings) {
    const auto parsed = platform::ParseJson(text);
    if (!parsed || !parsed->is_object()) return fileName + ": not a JSON object";
    for (const auto& [key, value] : parsed->items()) {
        const SettingDefinition* definition = settings.Definition(key);
        if (definition == nullptr) return fileName + ": unknown key '" + key + "'";
        const bool seconds = definition->kind == SettingKind::Seconds;
        std::string asText;
        // A number of seconds is a JSON number: "5" is a string, whatever it spells.
        if (value.is_string() && !seconds) {
            asText = value.get<std::string>();
        } else if (seconds && value.is_number()) {
            asText = value.dump();  // Set checks the range and keeps the shortest form
        } else {
            return fileName + ": key '" + key +
                   (seconds ? "' must be a number of seconds" : "' must be a string");
        }
        if (auto error = settings.Set(key, asText, fileName)) return error;
    }
    return std::nullopt;
}

std::optional<std::string> LoadSettings(const std::string& path, Settings& settings) {
    if (path.empty()) return std::nullopt;
    const platform::BoundedFile file = platform::BoundedFile::Read(path, kMaxSettingsFileBytes);
    if (!file.error.empty()) return path + ": " + file.error;
    return ParseSettings(file.text, path, settings);
}

std::optional<std::pair<std::string, std::string>> SplitAssignment(const std::string& assignment) {
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0) return std::nullopt;
    return std::pair{assignment.substr(0, equals), assignment.substr(equals + 1)};
}

std::filesystem::path ChooseDataDir(const std::string& fromCommandLine, const std::string& fromSettings) {
    if (!fromCommandLine.empty()) return fromCommandLine;
    if (!fromSettings.empty()) return fromSettings;
    return platform::DefaultDataFolder();
}

}  // namespace app
