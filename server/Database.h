#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Zeph::Server {

// One prepared SQLite statement. Values only ever reach SQL through Bind.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);   // throws std::runtime_error on bad SQL
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::string_view text);      // 1-based
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    Statement& BindNull(int index);
    bool Step();                                           // true while a row is there; throws on failure
    void Run() { while (Step()) {} }                        // to the end
    std::string Text(int column) const;                    // 0-based
    std::int64_t Int(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

// The server's SQLite database: one connection, used by one call at a time
// (lock() around every call), written through transactions.
class Database {
public:
    explicit Database(const std::filesystem::path& path);  // ":memory:" or a file; creates folders; throws on failure
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Execute(std::string_view sql);                    // schema and fixed statements only, never with outside text
    Statement Prepare(std::string_view sql) { return Statement(m_db, sql); }
    std::int64_t changes() const;
    std::mutex& lock() { return m_mutex; }

    // Durable: each commit waits until the write-ahead log is on the disk (synchronous=FULL), so
    // what it acknowledged survives a power loss; otherwise (NORMAL, the default) the log is
    // synced at checkpoints, and a power loss may drop the last commits (a crashed process
    // loses none). A commit costs milliseconds durable against tens of microseconds (bench/README.md).
    void SetDurable(bool durable);
    bool durable() const { return m_durable; }

    // BEGIN IMMEDIATE now; ROLLBACK on destruction unless Commit ran.
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        void Commit();
    private:
        Database& m_db;
        bool m_done = false;
    };

private:
    sqlite3* m_db = nullptr;
    std::mutex m_mutex;
    bool m_durable = false;
};

} // namespace Zeph::Server
