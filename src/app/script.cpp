#include "app/script.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

#include "platform/core/bounded_file.hpp"
#include "platform/core/number_text.hpp"
#include "platform/input/input.hpp"

namespace app {
namespace {

std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The rest of the line after the first `skip` words, so names and paths may hold spaces.
std::string RestAfterWords(const std::string& line, int skip) {
    std::size_t pos = 0;
    for (int i = 0; i < skip; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) return {};
    }
    const std::size_t start = line.find_first_not_of(" \t", pos);
    const std::size_t end = line.find_last_not_of(" \t\r");
    // Only a line ending's '\r' left over ("1 click \r"): there is no rest, not a name of blanks.
    if (start == std::string::npos || end == std::string::npos || end < start) return {};
    return line.substr(start, end - start + 1);
}

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = platform::FromChars(text.data(), end, out);
    return ec == std::errc{} && ptr == end && std::isfinite(static_cast<double>(out));
}

}  // namespace

std::variant<Script, ScriptError> ParseScript(const std::string& text, const std::string& fileName) {
    using Verb = ScriptAction::Verb;
    Script script;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        const std::string line = raw.substr(0, raw.find('#'));
        const auto words = SplitWords(line);
        if (words.empty()) continue;
        auto fail = [&](const std::string& reason) {
            return ScriptError{fileName + ":" + std::to_string(lineNumber) + ": " + reason};
        };

        ScriptAction action;
        action.line = lineNumber;
        if (!ParseNumber(words[0], action.seconds) || action.seconds < 0.0) {
            return fail("'" + words[0] + "' is not a time in seconds");
        }
        if (words.size() < 2) return fail("a verb must follow the time");
        const std::string& verb = words[1];
        const std::size_t args = words.size() - 2;
        auto needArgs = [&](std::size_t n, const char* what) -> std::optional<ScriptError> {
            if (args != n) return fail(verb + " takes " + what);
            return std::nullopt;
        };

        if (verb == "click") {
            action.verb = Verb::Click;
            action.argument = RestAfterWords(line, 2);
            if (action.argument.empty()) return fail("click takes a widget name");
            // No widget's name holds a blank: a second word is a mistake, not part of the name.
            if (args > 1) return fail("click takes one widget name, not '" + action.argument + "'");
        } else if (verb == "toggle") {
            action.verb = Verb::Toggle;
            if (args < 2 || (words.back() != "on" && words.back() != "off")) {
                return fail("toggle takes a widget name and on or off");
            }
            action.on = words.back() == "on";
            const std::string rest = RestAfterWords(line, 2);
            action.argument = rest.substr(0, rest.find_last_of(" \t"));
            const std::size_t end = action.argument.find_last_not_of(" \t");
            action.argument.resize(end == std::string::npos ? 0 : end + 1);
        } else if (verb == "key") {
            if (auto e = needArgs(1, "one key name")) return *e;
            if (!platform::KeyFromName(words[2])) return fail("unknown key '" + words[2] + "'");
            action.verb = Verb::Key;
            action.argument = words[2];
        } else if (verb == "axis") {
            if (auto e = needArgs(1, "one value from -1 to 1")) return *e;
            if (!ParseNumber(words[2], action.value) || action.value < -1.0f || action.value > 1.0f) {
                return fail("axis takes a value from -1 to 1, not '" + words[2] + "'");
            }
            action.verb = Verb::Axis;
        } else if (verb == "gamepad") {
            if (args != 1 || (words[2] != "connect" && words[2] != "disconnect")) {
                return fail("gamepad takes connect or disconnect");
            }
            action.verb = words[2] == "connect" ? Verb::GamepadConnect : Verb::GamepadDisconnect;
        } else if (verb == "background" || verb == "foreground" || verb == "quit") {
            if (auto e = needArgs(0, "no arguments")) return *e;
            action.verb = verb == "background"   ? Verb::Background
                          : verb == "foreground" ? Verb::Foreground
                                                 : Verb::Quit;
        } else if (verb == "screenshot") {
            action.verb = Verb::Screenshot;
            action.argument = RestAfterWords(line, 2);
            if (action.argument.empty()) return fail("screenshot takes a file path");
        } else if (verb == "wait") {
            if (args < 2 || (words[2] != "scene" && words[2] != "button")) {
                return fail("wait takes scene NAME or button NAME");
            }
            action.verb = words[2] == "scene" ? Verb::WaitScene : Verb::WaitButton;
            action.argument = RestAfterWords(line, 3);
        } else {
            return fail("unknown verb '" + verb + "'");
        }
        script.actions.push_back(std::move(action));
    }
    std::stable_sort(script.actions.begin(), script.actions.end(),
                     [](const ScriptAction& a, const ScriptAction& b) { return a.seconds < b.seconds; });
    return script;
}

std::variant<Script, ScriptError> LoadScript(const std::string& path) {
    const platform::BoundedFile file = platform::BoundedFile::Read(path, kMaxScriptFileBytes);
    if (!file.error.empty()) return ScriptError{path + ": " + file.error};
    return ParseScript(file.text, path);
}

}  // namespace app
