// The real game's start as a player sees it: from exec to the first presented frame of the boot
// scene, and the longest frames of its first seconds (the splash, then the menu it opens). Run it
// under a display, e.g.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/tolvane_start_bench [--runs N]
//       [--watch S] [--program PATH] [-- GAME ARGUMENTS...]
//
// Each run forks and execs the game (by default the `tolvane` beside this folder) with a fresh
// pipe named in TOLVANE_START_REPORT_FD; the game writes "main" there as main() begins and a line
// for every presented frame. The run ends with SIGTERM once the first frame came (or, with
// --watch S, once S seconds of frames came). One warm-up run goes first and is not counted: the
// data folder, Mesa's shader cache and the page cache are then as a returning player finds them.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Run {
    double execToMain = 0.0;
    double mainToFirstFrame = 0.0;
    double execToFirstFrame = 0.0;
    double cpuMs = 0.0;  // every thread, exec to exit
    // The longest gap between two presented frames, by the scene the later one showed.
    std::map<std::string, double> longestFrame;
    double firstFrameOfMenu = 0.0;
};

struct Options {
    int runs = 15;
    double watchSeconds = 0.0;
    std::string program;
    std::vector<std::string> gameArgs;
};

// Reads the pipe line by line until the run has what it needs; false when the game ended first.
class LineReader {
  public:
    explicit LineReader(int fd) : fd_(fd) {}
    std::optional<std::string> Next() {
        for (;;) {
            if (const auto end = buffer_.find('\n'); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            char chunk[4096];
            const ssize_t got = read(fd_, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(got));
        }
    }

  private:
    int fd_;
    std::string buffer_;
};

std::optional<Run> RunOnce(const Options& options) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    // The game's end of the pipe gets a number of its own, above the standard streams.
    const std::string fdText = std::to_string(fds[1]);
    std::vector<std::string> args = {options.program};
    args.insert(args.end(), options.gameArgs.begin(), options.gameArgs.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    const Clock::time_point exec = Clock::now();
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        close(fds[0]);
        setenv("TOLVANE_START_REPORT_FD", fdText.c_str(), 1);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    LineReader reader(fds[0]);
    Run run;
    bool gotMain = false;
    bool gotFrame = false;
    double lastFrame = 0.0;
    while (auto line = reader.Next()) {
        if (*line == "main") {
            run.execToMain = Milliseconds(Clock::now() - exec);
            gotMain = true;
            continue;
        }
        double at = 0.0;
        char scene[128] = {};
        if (std::sscanf(line->c_str(), "frame %lf %127s", &at, scene) != 2) continue;
        if (!gotFrame) {
            run.mainToFirstFrame = at;
            run.execToFirstFrame = Milliseconds(Clock::now() - exec);
            gotFrame = true;
        } else {
            double& longest = run.longestFrame[scene];
            longest = std::max(longest, at - lastFrame);
            if (std::strcmp(scene, "Menu") == 0 && run.firstFrameOfMenu == 0.0)
                run.firstFrameOfMenu = at - lastFrame;
        }
        lastFrame = at;
        if (at >= options.watchSeconds * 1000.0) break;
    }
    kill(child, SIGTERM);
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec * 1e-3; };
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    if (!gotMain || !gotFrame) {
        std::fprintf(stderr, "the game ended before its first frame (status %d)\n", status);
        return std::nullopt;
    }
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void Print(const char* what, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::printf("%-34s median %6.1f ms  (min %6.1f, max %6.1f)\n", what, Median(values), values.front(),
                values.back());
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    options.program = (self.parent_path().parent_path() / "tolvane").string();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            options.runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--watch") == 0 && i + 1 < argc) {
            options.watchSeconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--program") == 0 && i + 1 < argc) {
            options.program = argv[++i];
        } else if (std::strcmp(argv[i], "--") == 0) {
            options.gameArgs.assign(argv + i + 1, argv + argc);
            break;
        } else {
            std::fprintf(
                stderr,
                "usage: tolvane_start_bench [--runs N] [--watch S] [--program PATH] [-- GAME ARGS...]\n");
            return 2;
        }
    }
    // A data folder of its own, kept across the runs, so a player's own record is never touched.
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("tolvane-start-bench-" + std::to_string(getpid()));
    if (std::find(options.gameArgs.begin(), options.gameArgs.end(), "--data-dir") == options.gameArgs.end()) {
        options.gameArgs.insert(options.gameArgs.begin(), {"--data-dir", dataDir.string()});
    }

    if (!RunOnce(options)) return 1;  // the warm-up
    std::vector<Run> runs;
    for (int i = 0; i < options.runs; ++i) {
        if (auto run = RunOnce(options)) runs.push_back(*run);
    }
    std::filesystem::remove_all(dataDir, ec);
    if (runs.empty()) return 1;

    const auto column = [&](double Run::*field) {
        std::vector<double> values;
        for (const Run& run : runs) values.push_back(run.*field);
        return values;
    };
    std::printf("%zu runs of %s\n", runs.size(), options.program.c_str());
    Print("exec to main()", column(&Run::execToMain));
    Print("main() to the first frame", column(&Run::mainToFirstFrame));
    Print("exec to the first frame", column(&Run::execToFirstFrame));
    Print(options.watchSeconds > 0 ? "CPU, all threads, whole run" : "CPU, all threads, exec to exit",
          column(&Run::cpuMs));
    if (options.watchSeconds > 0) {
        std::map<std::string, std::vector<double>> byScene;
        for (const Run& run : runs) {
            for (const auto& [scene, ms] : run.longestFrame) byScene[scene].push_back(ms);
        }
        for (const auto& [scene, values] : byScene) {
            Print(("longest frame, " + scene).c_str(), values);
        }
        std::vector<double> menu = column(&Run::firstFrameOfMenu);
        if (std::any_of(menu.begin(), menu.end(), [](double ms) { return ms > 0.0; })) {
            Print("the frame that opens the menu", menu);
        }
    }
    return 0;
}
