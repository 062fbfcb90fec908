/*
 * Runs a private PostgreSQL and the real server program as child processes, and gives tests a
 * small HTTP client for talking to that server. A test builds a TestDatabase, passes its
 * Conninfo() to one or more TestServer objects and points an ApiClient at a server's Port(). A
 * failed database start shows in Started(), to be checked before going on. The destructors stop
 * the processes and wait for them, so a server has to go before the database it uses.
 */
#pragma once

#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "database.hpp"
#include "support/test_support.hpp"

extern char** environ;

namespace services::test {

// Runs a program to its end; its exit status (-1 when it could not start).
inline int RunProgram(std::vector<std::string> argv) {
    std::vector<char*> words;
    // The pointers lead into argv's own strings, so argv has to stay unchanged until the spawn.
    // The null after the last one ends the list.
    for (std::string& w : argv) words.push_back(w.data());
    words.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, words[0], nullptr, nullptr, words.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Binds port 0, so that the kernel picks an unused port, and reads the number back. The socket is
// closed again because the child program has to bind that port itself.
inline int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    close(s);
    return ntohs(address.sin_port);
}

// A PostgreSQL of its own in a temporary folder: its socket there, TCP on loopback only. As root
// (CI) its programs run as the unprivileged `postgres` user, which PostgreSQL insists on.
class TestDatabase {
  public:
    TestDatabase() : port_(FreePort()) {
        const auto folder = dir_.Path();
        std::vector<std::string> as;
        if (geteuid() == 0) {
            const passwd* pg = getpwnam("postgres");
            if (pg == nullptr) return;
            std::filesystem::permissions(folder, std::filesystem::perms::all);
            // initdb and the server create the data, the log and the socket in here as postgres,
            // so that user takes over the folder.
            if (chown(folder.c_str(), pg->pw_uid, pg->pw_gid) != 0) return;
            as = {"runuser", "-u", "postgres", "--"};
        }
        const std::string bin = "/usr/lib/postgresql/15/bin/";
        // Holds `as` by value, because stop_ keeps a copy of this lambda after the constructor's
        // locals are gone.
        auto command = [as](std::vector<std::string> words) {
            std::vector<std::string> all = as;
            all.insert(all.end(), words.begin(), words.end());
            return RunProgram(all);
        };
        if (command({bin + "initdb", "-D", (folder / "data").string(), "-A", "trust", "-U", "tolvane",
                     "--no-sync", "-E", "UTF8", "--locale=C.UTF-8"}) != 0)
            return;
        const std::string options = "-k " + folder.string() + " -c listen_addresses=127.0.0.1 -p " +
                                    std::to_string(port_) + " -c fsync=off";
        // `-w` waits until the server takes connections, so once started_ is true the database can
        // be used at once.
        started_ = command({bin + "pg_ctl", "-D", (folder / "data").string(), "-o", options, "-l",
                            (folder / "log").string(), "-w", "-s", "start"}) == 0;
        // `immediate` skips the orderly shutdown, as the data is thrown away; `-w` holds the
        // destructor until the server is gone, before dir_ is destroyed.
        stop_ = [command, bin, folder] {
            command(
                {bin + "pg_ctl", "-D", (folder / "data").string(), "-m", "immediate", "-w", "-s", "stop"});
        };
    }
    ~TestDatabase() {
        if (started_) stop_();
    }
    bool Started() const { return started_; }
    std::string Conninfo() const {
        return "host=" + dir_.Path().string() + " port=" + std::to_string(port_) +
               " dbname=postgres user=tolvane";
    }

  private:
    platform::test_support::TempFolder dir_;
    int port_;
    bool started_ = false;
    std::function<void()> stop_;
};

// The real server program on a free port of 127.0.0.1, with these settings besides the database's.
class TestServer {
  public:
    // `port` 0: a free one. A server started again on its predecessor's port is the same address.
    TestServer(const std::string& conninfo, std::map<std::string, std::string> settings, int port = 0)
        : port_(port != 0 ? port : FreePort()) {
        settings["TOLVANE_SERVICES_DATABASE"] = conninfo;
        settings["TOLVANE_SERVICES_PORT"] = std::to_string(port_);
        // try_emplace keeps a key the caller gave, while the database and port above replace the
        // caller's values.
        settings.try_emplace("TOLVANE_SERVICES_KEY", "a test signing key of more than thirty-two characters");
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
        for (const auto& [k, v] : settings) env.push_back(k + "=" + v);
        // Taken once env is complete: a later push_back could move the strings and leave these
        // pointers dangling.
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = TOLVANE_SERVICES_BINARY;
        char* argv[] = {program.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = (logDir_.Path() / "server.log").string();
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        // Up when it answers.
        for (int i = 0; i < 300 && pid_ != 0; ++i) {
            // Any HTTP response counts as up, whatever its status; a refused connection gives an
            // empty result and another try. 300 tries with pauses of 20 ms come to at least 6
            // seconds, and the constructor returns either way.
            httplib::Client client("127.0.0.1", port_);
            if (client.Get("/v1/none")) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~TestServer() {
        // 0 means that nothing was spawned. The check matters, since kill(0, ...) would signal the
        // test program's own process group.
        if (pid_ != 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    int Port() const { return port_; }
    // What the server wrote to its log so far.
    std::string Log() const { return platform::test_support::ReadFile(logDir_.Path() / "server.log"); }

  private:
    platform::test_support::TempFolder logDir_;
    int port_;
    pid_t pid_ = 0;
};

// A status of 0 means that no HTTP response came. A response that is not JSON keeps its status and
// gets a discarded body, because Take parses without exceptions.
struct Answer {
    int status = 0;
    nlohmann::json body;
};

// A caller of the API: one device, optionally signed in.
class ApiClient {
  public:
    explicit ApiClient(int port) : client_("127.0.0.1", port) { client_.set_read_timeout(30, 0); }
    Answer Post(const std::string& path, const nlohmann::json& body) { return PostRaw(path, body.dump()); }
    Answer PostRaw(const std::string& path, const std::string& body) {
        return Take(client_.Post(path.c_str(), Headers(), body, "application/json"));
    }
    Answer Get(const std::string& path) { return Take(client_.Get(path.c_str(), Headers())); }
    // Sent as the bearer token with each request; while empty, no Authorization header goes out.
    // Tests change it freely between calls.
    std::string token;

  private:
    httplib::Headers Headers() const {
        httplib::Headers h;
        if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
        return h;
    }
    static Answer Take(const httplib::Result& result) {
        Answer answer;
        if (!result) return answer;
        answer.status = result->status;
        answer.body = nlohmann::json::parse(result->body, nullptr, false);
        return answer;
    }
    httplib::Client client_;
};

}  // namespace services::test
