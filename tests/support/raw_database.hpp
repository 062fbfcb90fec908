#pragma once

#include <sqlite3.h>

#include <filesystem>

namespace platform::test_support {

// A connection of its own to an SQLite file, as another program would have: it holds the file,
// or writes into it what the game never would.
class RawDatabase {
  public:
    explicit RawDatabase(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~RawDatabase() { sqlite3_close(db_); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  private:
    sqlite3* db_ = nullptr;
};

}  // namespace platform::test_support
