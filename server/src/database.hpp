#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <libpq-fe.h>

namespace services {

// One query's rows; every value as text (NULL as nullopt).
class Rows {
  public:
    explicit Rows(PGresult* result) : result_(result, &PQclear) {}
    int Count() const { return PQntuples(result_.get()); }
    std::optional<std::string> Get(int row, int column) const;
    std::string Text(int row, int column) const { return Get(row, column).value_or(std::string()); }
    long long Number(int row, int column) const;

  private:
    std::unique_ptr<PGresult, decltype(&PQclear)> result_;
};

// Why a query failed: the database unreachable (retry later) or the request itself refused.
struct DatabaseError {
    std::string message;  // PostgreSQL's own words; never carries a parameter's value
    std::string sqlState;
    bool unreachable = false;
};

// One connection. Every query binds its values as parameters: no value ever becomes SQL text.
class Connection {
  public:
    explicit Connection(const std::string& conninfo);
    bool Ok() const;
    // Runs `sql` with $1.. bound to `params` (nullopt binds NULL). Throws DatabaseError.
    Rows Run(const std::string& sql, const std::vector<std::optional<std::string>>& params = {});
    // Several statements without parameters (the schema's steps).
    void RunScript(const std::string& sql);
    // Runs `work` inside one transaction; commits when it returns, rolls back when it throws.
    template <typename Work>
    auto Transaction(Work&& work) {
        Run("BEGIN");
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                Run("COMMIT");
            } else {
                auto result = work();
                Run("COMMIT");
                return result;
            }
        } catch (...) {
            if (Ok()) PQclear(PQexec(conn_.get(), "ROLLBACK"));
            throw;
        }
    }

  private:
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn_;
};

// Connections shared by the server's threads: each request borrows one and gives it back.
class Pool {
  public:
    Pool(std::string conninfo, int size);

    class Lease {
      public:
        Lease(Pool& pool, std::unique_ptr<Connection> conn) : pool_(pool), conn_(std::move(conn)) {}
        ~Lease() { pool_.GiveBack(std::move(conn_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection& operator*() { return *conn_; }
        Connection* operator->() { return conn_.get(); }

      private:
        Pool& pool_;
        std::unique_ptr<Connection> conn_;
    };

    // A working connection, made anew when the last one broke (the database restarted).
    Lease Borrow();

  private:
    void GiveBack(std::unique_ptr<Connection> conn);

    std::string conninfo_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> idle_;
    int free_;
};

}  // namespace services
