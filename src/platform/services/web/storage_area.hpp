#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A key-value area of text that outlives the page, as the browser's localStorage is. Main thread
// only. Every call reaches the area at once; what the area does with it is its own business.
class StorageArea {
  public:
    // The error of a Set or Move refused for want of room, whatever the area calls it.
    static constexpr std::string_view kFull = "the storage is full";

    struct Stored {
        std::string text;
        // False when the area holds something that is not text we can read back exactly (a value
        // with broken UTF-16 in a browser); `text` is then a lossy copy.
        bool readable = true;
    };

    virtual ~StorageArea() = default;

    // False when the area cannot be used at all (storage switched off, a sandboxed frame).
    virtual bool Available() const = 0;
    virtual std::optional<Stored> Get(std::string_view key) const = 0;
    // False with `error` set when the value was not stored (the area is full, say).
    virtual bool Set(std::string_view key, std::string_view text, std::string& error) = 0;
    virtual void Remove(std::string_view key) = 0;
    // Moves the value exactly as it is held, unreadable or not. False when it could not.
    virtual bool Move(std::string_view from, std::string_view to, std::string& error) = 0;
    // Every key that begins with `prefix`, sorted.
    virtual std::vector<std::string> KeysWithPrefix(std::string_view prefix) const = 0;
};

// Keeps a damaged value for recovery: moves `from` to `asideBase` + "." + UTC stamp (with "-2",
// "-3"... when that is taken) and names the new key in `target`. False with `error` set when the
// area refused.
bool MoveAside(StorageArea& area, std::string_view from, std::string_view asideBase, std::string& target,
               std::string& error);

// An area in memory: for tests, and where a browser gives none.
class MemoryStorageArea final : public StorageArea {
  public:
    bool Available() const override { return available_; }
    std::optional<Stored> Get(std::string_view key) const override;
    bool Set(std::string_view key, std::string_view text, std::string& error) override;
    void Remove(std::string_view key) override;
    bool Move(std::string_view from, std::string_view to, std::string& error) override;
    std::vector<std::string> KeysWithPrefix(std::string_view prefix) const override;

    // What tests set up: a value that cannot be read back, an area that is off or full.
    void PutUnreadable(std::string key, std::string lossyText);
    void SetAvailable(bool available) { available_ = available; }
    void SetFull(bool full) { full_ = full; }

  private:
    std::map<std::string, Stored, std::less<>> values_;
    bool available_ = true;
    bool full_ = false;
};

}  // namespace platform
