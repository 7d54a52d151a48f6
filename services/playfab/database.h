#pragma once
// The server's one SQLite file (WAL). A single connection behind a mutex: every request that writes is
// one BEGIN IMMEDIATE transaction, so writes never meet SQLITE_BUSY and commit in arrival order.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace zb::services {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Durability {
    Normal, // every acknowledged commit survives the process being killed
    Full,   // and also, as far as the disk honours fsync, a power loss
};

class Database;

// A prepared statement borrowed from the connection's cache; it is reset when this goes.
class Statement {
public:
    Statement(Database& db, sqlite3_stmt* stmt);
    Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, std::int64_t value);
    Statement& bindNull(int index);
    // True while there is a row to read.
    [[nodiscard]] bool step();
    // Runs a statement that returns no rows.
    void run();

    std::string text(int column) const;
    std::int64_t integer(int column) const;
    bool isNull(int column) const;

private:
    Database* db_;
    sqlite3_stmt* stmt_;
};

class Database {
public:
    // Opens (creating with mode 0600) and checks the file, and brings the schema up to date.
    Database(const std::string& path, Durability durability);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Holds the connection for one request. `write` opens a BEGIN IMMEDIATE transaction that is rolled
    // back unless commit() is called; a read-only access sees one consistent state under the lock.
    class Access {
    public:
        Access(Database& db, bool write);
        ~Access();
        Access(const Access&) = delete;
        Access& operator=(const Access&) = delete;
        Statement prepare(std::string_view sql);
        void commit();
        std::int64_t changes() const;

    private:
        Database& db_;
        std::unique_lock<std::mutex> lock_;
        bool write_;
        bool done_ = false;
    };

    Access read() { return Access(*this, false); }
    Access write() { return Access(*this, true); }

    // For the error messages of statements.
    std::string lastError() const;

private:
    friend class Statement;
    void exec(const char* sql);
    sqlite3_stmt* cached(std::string_view sql);
    void createSchema();
    void close();
    void checkpointLoop();

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;

    // WAL checkpoints (with their fsyncs) run on a connection and a thread of their own, never while a
    // request holds the connection above.
    sqlite3* checkpointer_ = nullptr;
    std::thread checkpointThread_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
};

} // namespace zb::services
