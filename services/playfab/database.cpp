/*
 * Owns the SQLite connections and hands out the main one to a single request at a time. A request
 * takes an Access, which holds the mutex and perhaps a transaction, and prepares Statements from a
 * cache shared by all requests. A background thread moves the write-ahead log into the database
 * file over a second connection. Errors from SQLite surface as DatabaseError, except in that
 * thread, which logs them and tries again.
 */
#include "services/playfab/database.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sqlite3.h>
#include <unistd.h>

namespace zb::services {
namespace {
constexpr int kRestartFrames = 2000; // about 8 MB of log with 4 KiB pages
} // namespace

Statement::Statement(Database& db, sqlite3_stmt* stmt) : db_(&db), stmt_(stmt) {}

// The statement goes back to the cache, so it must not keep a read open or pass old values to its
// next user. A moved-from Statement holds null and does nothing. Let it go before its Access does,
// since that lock guards the connection.
Statement::~Statement() {
    if (stmt_) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

// Parameters count from 1, while result columns count from 0. SQLITE_TRANSIENT makes SQLite copy
// the text, so the view may end before the statement runs.
Statement& Statement::bind(int index, std::string_view text) {
    if (sqlite3_bind_text(stmt_, index, text.data(), int(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        throw DatabaseError("bind: " + db_->lastError());
    return *this;
}

Statement& Statement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        throw DatabaseError("bind: " + db_->lastError());
    return *this;
}

Statement& Statement::bindNull(int index) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK)
        throw DatabaseError("bind: " + db_->lastError());
    return *this;
}

bool Statement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw DatabaseError("step: " + db_->lastError());
}

void Statement::run() {
    while (step()) {
    }
}

// A NULL column reads as an empty string; use isNull to tell them apart. The length is asked for
// after the text, so it counts the bytes of the text form, and embedded zero bytes survive.
std::string Statement::text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!p)
        return {};
    return std::string(p, std::size_t(sqlite3_column_bytes(stmt_, column)));
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

// Ask this before text() or integer(), because SQLite leaves the type undefined once a read has
// converted the value.
bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

// No lock is taken here because no other thread can reach the object yet. A failed directory
// creation is not reported by itself; the open below then fails.
Database::Database(const std::string& path, Durability durability) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    // Create the file ourselves so it is private to the user; SQLite gives its -wal and -shm files the same
    // mode.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw DatabaseError("cannot open " + path);
    ::close(fd);

    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
        SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails; it holds the message and still
        // has to be closed.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("cannot open " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_extended_result_codes(db_, 1);
    try {
        exec("PRAGMA journal_mode=WAL");
        exec(durability == Durability::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        {
            // The block resets the statement before the schema is touched. A healthy file gives a
            // single row, "ok".
            Statement check(*this, cached("PRAGMA quick_check"));
            if (!check.step() || check.text(0) != "ok")
                throw DatabaseError(path + " failed its integrity check");
        }
        createSchema();
        // Stops commits on the request connection from running checkpoints themselves; from here
        // on only the thread does.
        exec("PRAGMA wal_autocheckpoint=0");
        if (sqlite3_open_v2(path.c_str(), &checkpointer_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK)
            throw DatabaseError("cannot open " + path + " for checkpoints");
        sqlite3_busy_timeout(checkpointer_, 2000);
        // A connection opens the WAL only when it first reads; until then a checkpoint does nothing.
        if (sqlite3_exec(checkpointer_, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            throw DatabaseError("cannot read " + path + " for checkpoints");
    } catch (...) {
        // A constructor that throws gets no destructor call, so the handles and cached statements
        // are released here.
        close();
        throw;
    }
    // Started last, so the thread finds its connection ready and no failure above can leave it
    // running.
    checkpointThread_ = std::thread([this] { checkpointLoop(); });
}

// The flag is set under the mutex so the loop cannot miss it between its test and its wait. The
// thread must be joined before close() because it uses checkpointer_.
Database::~Database() {
    {
        std::lock_guard lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointWake_.notify_all();
    if (checkpointThread_.joinable())
        checkpointThread_.join();
    close();
}

// Statements go first, since sqlite3_close refuses a connection that still has some. Safe to call
// on a partly opened object, as the constructor does.
void Database::close() {
    for (auto& [sql, stmt] : statements_)
        sqlite3_finalize(stmt);
    statements_.clear();
    if (checkpointer_)
        sqlite3_close(checkpointer_);
    checkpointer_ = nullptr;
    if (db_)
        sqlite3_close(db_); // the last connection to close checkpoints and removes the WAL
    db_ = nullptr;
}

void Database::checkpointLoop() {
    std::unique_lock lock(checkpointMutex_);
    while (!stopping_) {
        // A wakeup without cause only brings the next pass forward, so no predicate is needed.
        checkpointWake_.wait_for(lock, std::chrono::milliseconds(200));
        if (stopping_)
            break;
        // Released during the disk work so the destructor can set stopping_ meanwhile; the loop
        // condition sees it after relocking.
        lock.unlock();
        // PASSIVE never waits for, or blocks, the request connection.
        int walFrames = 0, copied = 0;
        int rc =
            sqlite3_wal_checkpoint_v2(checkpointer_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &walFrames, &copied);
        // Under steady writes a passive pass never catches up, and the log only starts over after a complete
        // checkpoint. Once it is long, finish with RESTART: most frames are copied already, so writers wait
        // only for the rest.
        if (rc == SQLITE_OK && walFrames > kRestartFrames)
            rc = sqlite3_wal_checkpoint_v2(checkpointer_, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr,
                                           nullptr);
        // Busy only means that another connection was in the way, and the next round tries again.
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
            std::fprintf(stderr, "zembro-server: checkpoint failed: %s\n", sqlite3_errmsg(checkpointer_));
        lock.lock();
    }
}

std::string Database::lastError() const {
    return db_ ? sqlite3_errmsg(db_) : "closed";
}

// SQLite allocates the message, so it is copied and freed before the throw.
void Database::exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : lastError();
        sqlite3_free(message);
        throw DatabaseError(std::string(sql) + ": " + text);
    }
}

// Keyed by the exact SQL text, and entries stay until close(), so pass values through bind rather
// than building them into the SQL. Two live Statements with the same text would share one cursor
// and disturb each other. Callers must hold the lock.
sqlite3_stmt* Database::cached(std::string_view sql) {
    std::string key(sql);
    auto it = statements_.find(key);
    if (it != statements_.end())
        return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, key.c_str(), int(key.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
        SQLITE_OK)
        throw DatabaseError("prepare: " + lastError());
    statements_.emplace(std::move(key), stmt);
    return stmt;
}

// Runs at every start, so each statement has to tolerate an existing table or index; a changed
// column list would not alter an existing table. UNIQUE columns still allow many NULLs, so
// accounts without a username or email can coexist. In statistics_by_rank higher values come first
// and ties go to the lower `reached`: 50 reached at 100 precedes 50 reached at 200.
void Database::createSchema() {
    exec(R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    playfab_id      TEXT PRIMARY KEY,
    title_player_id TEXT NOT NULL,
    username        TEXT UNIQUE,
    email           TEXT UNIQUE,
    password_hash   TEXT,
    display_name    TEXT,
    display_key     TEXT UNIQUE,
    origination     TEXT NOT NULL,
    created         INTEGER NOT NULL,
    first_login     INTEGER,
    last_login      INTEGER,
    data_version    INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS linked_ids (
    kind        TEXT NOT NULL,
    external_id TEXT NOT NULL,
    playfab_id  TEXT NOT NULL,
    last_used   INTEGER NOT NULL,
    PRIMARY KEY (kind, external_id)
);
CREATE INDEX IF NOT EXISTS linked_by_account ON linked_ids (playfab_id, kind, last_used);
CREATE TABLE IF NOT EXISTS sessions (
    ticket_hash TEXT PRIMARY KEY,
    playfab_id  TEXT NOT NULL,
    expires     INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions (expires);
CREATE TABLE IF NOT EXISTS user_data (
    playfab_id   TEXT NOT NULL,
    key          TEXT NOT NULL,
    value        TEXT NOT NULL,
    permission   TEXT NOT NULL,
    last_updated INTEGER NOT NULL,
    PRIMARY KEY (playfab_id, key)
);
CREATE TABLE IF NOT EXISTS statistics (
    playfab_id TEXT NOT NULL,
    name       TEXT NOT NULL,
    value      INTEGER NOT NULL,
    reached    INTEGER NOT NULL,
    PRIMARY KEY (playfab_id, name)
);
CREATE INDEX IF NOT EXISTS statistics_by_rank ON statistics (name, value DESC, reached ASC, playfab_id ASC);
CREATE INDEX IF NOT EXISTS statistics_by_reached ON statistics (reached);
)sql");
}

// The mutex is not recursive, so a thread that already holds an Access must not ask for another.
// If BEGIN throws, lock_ is released with the members.
Database::Access::Access(Database& db, bool write) : db_(db), lock_(db.mutex_), write_(write) {
    if (write_)
        db_.exec("BEGIN IMMEDIATE");
}

// The rollback runs before lock_ is released, so the next request never meets an open transaction.
// It calls SQLite directly because exec could throw from a destructor.
Database::Access::~Access() {
    if (write_ && !done_)
        sqlite3_exec(db_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

Statement Database::Access::prepare(std::string_view sql) {
    return Statement(db_, db_.cached(sql));
}

// Does nothing for a read or a second call. If COMMIT throws, done_ stays false and the destructor
// rolls back. The lock is held until the Access goes.
void Database::Access::commit() {
    if (write_ && !done_) {
        db_.exec("COMMIT");
        done_ = true;
    }
}

// Counts the rows of the latest INSERT, UPDATE or DELETE, so read it right after that statement
// runs.
std::int64_t Database::Access::changes() const {
    return sqlite3_changes64(db_.db_);
}

} // namespace zb::services
