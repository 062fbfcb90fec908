#pragma once

#include <string>

namespace platform {

// One game per data folder: two games on one folder would each keep their own copy of the record
// and the last to save would silently undo the other. A lock is held for as long as the object
// lives; each platform supplies its own (a lock on the folder on the desktop, a tab lock in a
// browser).
class DataFolderLock {
  public:
    virtual ~DataFolderLock() = default;

    // This process holds the folder.
    virtual bool Held() const = 0;
    // Another game holds it: this one must not play on it.
    virtual bool HeldElsewhere() const = 0;
    // The folder is there but the lock cannot be taken on it: playing on could let a second game
    // in, so this one must not start either.
    virtual bool Refused() const { return false; }
    // Why the lock is not held, naming the folder; empty when it is.
    virtual std::string Problem() const = 0;
    // Asked before the store touches the folder after the start: makes sure the lock still holds the
    // folder at its path, taking it again where the folder is new (removed and made again, or out
    // of reach at the start). Empty when held; otherwise why not, and nothing may be written.
    virtual std::string Keep() { return Held() ? std::string() : Problem(); }
};

}  // namespace platform
