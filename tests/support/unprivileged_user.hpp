#pragma once

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace platform::test_support {

// Root reads and enters every folder whatever its mode, so a folder closed with chmod is closed only
// to another user. A test that closes one runs the game as "nobody" when it runs as root.
class UnprivilegedUser {
  public:
    UnprivilegedUser() {
        if (geteuid() != 0) {
            usable_ = true;
            return;
        }
        const passwd* nobody = getpwnam("nobody");
        if (nobody == nullptr || nobody->pw_uid == 0) return;
        uid_ = nobody->pw_uid;
        gid_ = nobody->pw_gid;
        for (const char* tool : {"/usr/bin/setpriv", "/bin/setpriv"}) {
            if (access(tool, X_OK) == 0) {
                prefix_ = std::string(tool) + " --reuid=" + std::to_string(uid_) +
                          " --regid=" + std::to_string(gid_) + " --clear-groups ";
                usable_ = true;
                return;
            }
        }
    }

    // False as root on a machine with no other user to become (or no setpriv to become it).
    bool Usable() const { return usable_; }
    // Why a test that needs one is skipped.
    static constexpr const char* kSkipReason =
        "running as root with no unprivileged user (nobody) or no setpriv: root ignores a folder's mode";
    // Goes before a command so that it runs as that user.
    const std::string& Prefix() const { return prefix_; }
    // Hands `path` and everything in it to that user, so the game may write there.
    void Own(const std::filesystem::path& path) const {
        if (geteuid() != 0) return;
        std::error_code ec;
        Chown(path);
        for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            Chown(it->path());
        }
    }

  private:
    void Chown(const std::filesystem::path& path) const {
        if (lchown(path.c_str(), uid_, gid_) != 0) {
            // A file that cannot be handed over shows as a refusal in the test that needed it.
        }
    }

    bool usable_ = false;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    std::string prefix_;
};

}  // namespace platform::test_support
