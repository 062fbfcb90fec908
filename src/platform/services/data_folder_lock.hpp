#pragma once

#include <string>

namespace platform {

// One game per data folder: two games on one folder would each keep their own copy of the record
// and the last to save would silently undo the other. A lock is held for as long as the object
// lives; each platform supplies its own (a lock file on the desktop, a tab lock in a browser).
class DataFolderLock {
  public:
    virtual ~DataFolderLock() = default;

    // This process holds the folder.
    virtual bool Held() const = 0;
    // Another game holds it: this one must not play on it.
    virtual bool HeldElsewhere() const = 0;
    // Why the lock is not held, naming the folder; empty when it is.
    virtual std::string Problem() const = 0;
};

}  // namespace platform
