/*
 * Runs SQL over one SQLite connection and turns a failed open, prepare, step or execute into
 * std::runtime_error. Database opens the connection and hands out statements, which the caller
 * binds, steps and reads row by row. A Transaction takes the write lock when it is made and rolls
 * back unless committed, so an exception in between undoes the work. Each Statement must be
 * destroyed before its Database, because sqlite3_close refuses while one is left.
 */
#include "server/Database.h"

#include <sqlite3.h>

#include <stdexcept>

namespace Zeph::Server {

Statement::Statement(sqlite3* db, std::string_view sql) : m_db(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("SQL prepare failed: ") + sqlite3_errmsg(db));
}

Statement::~Statement() { sqlite3_finalize(m_statement); }

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string may be bound and die
    // before Step.
    sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(m_statement, index, value);
    return *this;
}

Statement& Statement::BindNull(int index) {
    sqlite3_bind_null(m_statement, index);
    return *this;
}

bool Statement::Step() {
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("SQL step failed: ") + sqlite3_errmsg(m_db));
}

// A NULL reads as an empty string, which IsNull tells apart; the byte count from SQLite keeps text
// with embedded zeros whole.
std::string Statement::Text(int column) const {
    const auto* text = sqlite3_column_text(m_statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column))) : std::string();
}

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(m_statement, column); }
bool Statement::IsNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }

Database::Database(const std::filesystem::path& path) {
    if (path != ":memory:" && path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    if (sqlite3_open_v2(path.string().c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        // SQLite can hand back a handle even when opening fails; it is closed here, after its
        // message was copied, because ~Database does not run when the constructor throws.
        sqlite3_close(m_db);
        throw std::runtime_error("Cannot open the database: " + message);
    }
    sqlite3_busy_timeout(m_db, 2000);
    Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
}

Database::~Database() { sqlite3_close(m_db); }

void Database::Execute(std::string_view sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown";
        sqlite3_free(error);
        throw std::runtime_error("SQL failed: " + message);
    }
}

std::int64_t Database::changes() const { return sqlite3_changes64(m_db); }

void Database::SetDurable(bool durable) {
    if (durable == m_durable) return;
    Execute(durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    m_durable = durable;
}

Database::Transaction::Transaction(Database& db) : m_db(db) { m_db.Execute("BEGIN IMMEDIATE"); }
Database::Transaction::~Transaction() {
    if (!m_done) {
        try {
            m_db.Execute("ROLLBACK");
        } catch (...) {
        }
    }
}
void Database::Transaction::Commit() {
    m_db.Execute("COMMIT");
    // Reached only when COMMIT succeeded; a failed one throws with m_done still false, so the
    // destructor rolls back.
    m_done = true;
}

} // namespace Zeph::Server
