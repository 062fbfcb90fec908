#pragma once

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// The object names the README lists in the table under the heading that contains `section`:
// every backticked name in each row's first cell.
inline std::vector<std::string> ReadmeObjectNames(std::string_view section) {
    std::ifstream file(std::string(TOLVANE_SOURCE_ASSETS) + "/../README.md");
    std::vector<std::string> names;
    bool inSection = false;
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("#", 0) == 0) inSection = line.find(section) != std::string::npos;
        if (!inSection || line.rfind("| `", 0) != 0) continue;
        const std::string cell = line.substr(1, line.find('|', 1) - 1);
        for (std::size_t at = cell.find('`'); at != std::string::npos; at = cell.find('`', at)) {
            const std::size_t end = cell.find('`', at + 1);
            names.push_back(cell.substr(at + 1, end - at - 1));
            at = end + 1;
        }
    }
    return names;
}

}  // namespace content
