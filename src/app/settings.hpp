#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/setting_table.hpp"

namespace app {

// The settings in force: every key of the table, with its default until the settings file or the
// command line sets it. Values are kept as text; `Seconds` gives a number setting's value.
class Settings {
  public:
    explicit Settings(std::vector<SettingDefinition> table);

    // The value of `key` (a key of the table; an unknown key reads as empty).
    const std::string& Get(std::string_view key) const;
    double Seconds(std::string_view key) const;
    int WindowWidth() const;
    int WindowHeight() const;

    // Checks and sets one value. The error names `source` (the file, or the flag) and the key.
    std::optional<std::string> Set(std::string_view key, const std::string& value, std::string_view source);

    const std::vector<SettingDefinition>& Table() const { return table_; }
    // The table's entry for `key`, or null.
    const SettingDefinition* Definition(std::string_view key) const;
    // Every key and its value in force, in table order, as a settings file that reads back the same.
    std::string ToJson() const;

  private:
    std::vector<SettingDefinition> table_;
    std::map<std::string, std::string, std::less<>> values_;
};

// Reads a settings file's text over `settings`: an object of keys of the table; text values, and
// numbers for the settings in seconds. The error names `fileName` and the offending key.
std::optional<std::string> ParseSettings(const std::string& text, const std::string& fileName,
                                         Settings& settings);
// A settings file holds a few dozen keys; anything far larger is not one.
inline constexpr std::size_t kMaxSettingsFileBytes = std::size_t{1} << 20;
// The same from a file; an empty path reads nothing. A file that is not a regular one (a device,
// a pipe, a folder) or is larger than kMaxSettingsFileBytes is refused by name.
std::optional<std::string> LoadSettings(const std::string& path, Settings& settings);
// `--set KEY=VALUE`, split; nullopt when there is no "=".
std::optional<std::pair<std::string, std::string>> SplitAssignment(const std::string& assignment);

// The data folder in force: the command line's, else the settings', else the per-user one.
std::filesystem::path ChooseDataDir(const std::string& fromCommandLine, const std::string& fromSettings = {});

}  // namespace app
