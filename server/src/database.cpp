/*
 * Runs SQL through libpq and shares a bounded number of connections between threads. A successful
 * query hands its result to Rows, which owns it; a failed one becomes a DatabaseError that tells
 * an absent database from a refused request. Borrow takes a slot and a connection, and the Lease's
 * destructor returns both through GiveBack.
 */
#include "database.hpp"

#include <cstdlib>

namespace services {

std::optional<std::string> Rows::Get(int row, int column) const {
    // libpq gives an empty string for NULL as well, so only this test keeps the two apart.
    if (PQgetisnull(result_.get(), row, column)) return std::nullopt;
    return std::string(PQgetvalue(result_.get(), row, column),
                       static_cast<std::size_t>(PQgetlength(result_.get(), row, column)));
}

long long Rows::Number(int row, int column) const {
    // A NULL reads as 0 here, because its text is empty; use Get where the difference matters.
    return std::strtoll(PQgetvalue(result_.get(), row, column), nullptr, 10);
}

Connection::Connection(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str()), &PQfinish) {}

bool Connection::Ok() const {
    return conn_ && PQstatus(conn_.get()) == CONNECTION_OK;
}

Rows Connection::Run(const std::string& sql, const std::vector<std::optional<std::string>>& params) {
    if (!Ok()) throw DatabaseError{"no connection to the database", "08006", true};
    // These pointers borrow from params, which outlives the blocking call below; a null pointer
    // binds NULL.
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
    PGresult* result = PQexecParams(conn_.get(), sql.c_str(), static_cast<int>(values.size()), nullptr,
                                    values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = result != nullptr ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return Rows(result);
    DatabaseError error;
    const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    error.sqlState = state != nullptr ? state : "";
    const char* primary = result != nullptr ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    error.message = primary != nullptr ? primary : PQerrorMessage(conn_.get());
    // Class 08 (connection), 57P (shut down) and a broken link: the database is away, not the request wrong.
    error.unreachable = !Ok() || error.sqlState.rfind("08", 0) == 0 || error.sqlState.rfind("57P", 0) == 0 ||
                        error.sqlState == "53100";  // disk full: nothing can be written now
    // Cleared only now, because the error fields point into the result and had to be copied first.
    if (result != nullptr) PQclear(result);
    throw error;
}

void Connection::RunScript(const std::string& sql) {
    if (!Ok()) throw DatabaseError{"no connection to the database", "08006", true};
    PGresult* result = PQexec(conn_.get(), sql.c_str());
    // PQexec returns the last statement's result, so a script that ends in a SELECT counts as
    // failed.
    const bool ok = result != nullptr && PQresultStatus(result) == PGRES_COMMAND_OK;
    std::string message = ok ? "" : PQerrorMessage(conn_.get());
    if (result != nullptr) PQclear(result);
    if (!ok) throw DatabaseError{message, "", !Ok()};
}

// free_ counts the leases still to be had, not open connections: none is opened until the first
// Borrow.
Pool::Pool(std::string conninfo, int size) : conninfo_(std::move(conninfo)), free_(size) {}

Pool::Lease Pool::Borrow() {
    std::unique_ptr<Connection> conn;
    {
        std::unique_lock lock(mutex_);
        available_.wait(lock, [this] { return free_ > 0; });
        --free_;
        if (!idle_.empty()) {
            conn = std::move(idle_.back());
            idle_.pop_back();
        }
    }
    // Connecting may be slow, so it happens outside the lock. A connection that fails to open is
    // still leased, and its first Run throws as unreachable.
    if (!conn || !conn->Ok()) conn = std::make_unique<Connection>(conninfo_);
    return Lease(*this, std::move(conn));
}

void Pool::GiveBack(std::unique_ptr<Connection> conn) {
    {
        std::lock_guard lock(mutex_);
        ++free_;
        // A broken connection is dropped but its slot is still freed, so a later Borrow can open a
        // new one.
        if (conn && conn->Ok()) idle_.push_back(std::move(conn));
    }
    available_.notify_one();
}

}  // namespace services
