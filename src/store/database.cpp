#include "store/database.h"

#include "store/storeerror.h"

#include <QStringList>
#include <optional>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>

namespace {

const QString kErrorExecutingSql = QStringLiteral("Error executing SQL");
const QString kCouldNotPrepare = QStringLiteral("Could not prepare SQL statement");
const QString kErrorExecutingStatement = QStringLiteral("Error executing SQL statement");
const QString kCouldNotRetrieve = QStringLiteral("Could not retrieve data");
const QString kCannotEncrypt = QStringLiteral("Cannot encrypt database");

// Finalizes a statement on every way out.
struct StatementGuard {
    sqlite3_stmt* stmt = nullptr;
    ~StatementGuard() { sqlite3_finalize(stmt); }
};

QString columnText(sqlite3_stmt* stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return QString::number(sqlite3_column_double(stmt, column));
    default: {
        const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(stmt, column));
        const int bytes = sqlite3_column_bytes16(stmt, column);
        return QString::fromUtf16(text, bytes / 2);
    }
    }
}

struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
};

std::optional<FileIdentity> fileIdentity(const QString& path)
{
    struct stat info {};
    if (::stat(path.toUtf8().constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino)};
}

} // namespace

bool StoreError::isTransient() const
{
    switch (m_code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_PROTOCOL:
        return true;
    default:
        return false;
    }
}

Database::Database(QString filePath, KeySource keySource)
    : m_filePath(std::move(filePath)), m_keySource(std::move(keySource))
{
}

Database::~Database() { closeConnection(); }

QString Database::resultCodeText(int code)
{
    switch (code) {
    case SQLITE_OK: return QStringLiteral("Successful result");
    case SQLITE_ERROR: return QStringLiteral("SQL error or missing database");
    case SQLITE_INTERNAL: return QStringLiteral("Internal logic error in SQLite");
    case SQLITE_PERM: return QStringLiteral("Access permission denied");
    case SQLITE_ABORT: return QStringLiteral("Callback routine requested an abort");
    case SQLITE_BUSY: return QStringLiteral("The database file is locked");
    case SQLITE_LOCKED: return QStringLiteral("A table in the database is locked");
    case SQLITE_NOMEM: return QStringLiteral("A malloc() failed");
    case SQLITE_READONLY: return QStringLiteral("Attempt to write a readonly database");
    case SQLITE_INTERRUPT: return QStringLiteral("Operation terminated by sqlite3_interrupt()");
    case SQLITE_IOERR: return QStringLiteral("Some kind of disk I/O error occurred");
    case SQLITE_CORRUPT: return QStringLiteral("The database disk image is malformed");
    case SQLITE_NOTFOUND: return QStringLiteral("Unknown opcode in sqlite3_file_control()");
    case SQLITE_FULL: return QStringLiteral("Insertion failed because database is full");
    case SQLITE_CANTOPEN: return QStringLiteral("Unable to open the database file");
    case SQLITE_PROTOCOL: return QStringLiteral("Database lock protocol error");
    case SQLITE_EMPTY: return QStringLiteral("Database is empty");
    case SQLITE_SCHEMA: return QStringLiteral("The database schema changed");
    case SQLITE_TOOBIG: return QStringLiteral("String or BLOB exceeds size limit");
    case SQLITE_CONSTRAINT: return QStringLiteral("Abort due to constraint violation");
    case SQLITE_MISMATCH: return QStringLiteral("Data type mismatch");
    case SQLITE_MISUSE: return QStringLiteral("Library used incorrectly");
    case SQLITE_NOLFS: return QStringLiteral("Uses OS features not supported on host");
    case SQLITE_AUTH: return QStringLiteral("Authorization denied");
    case SQLITE_FORMAT: return QStringLiteral("Auxiliary database format error");
    case SQLITE_RANGE: return QStringLiteral("2nd parameter to sqlite3_bind out of range");
    case SQLITE_NOTADB: return QStringLiteral("File opened that is not a database file");
    case SQLITE_NOTICE: return QStringLiteral("Notifications from sqlite3_log()");
    case SQLITE_WARNING: return QStringLiteral("Warnings from sqlite3_log()");
    case SQLITE_ROW: return QStringLiteral("sqlite3_step() has another row ready");
    case SQLITE_DONE: return QStringLiteral("sqlite3_step() has finished executing");
    default: return QStringLiteral("unknown error");
    }
}

sqlite3* Database::connection()
{
    if (m_db) {
        const std::optional<FileIdentity> now = fileIdentity(m_filePath);
        if (now && now->device == m_openDevice && now->inode == m_openInode)
            return m_db;
        // Replaced or deleted under us: whatever we wrote now would go to a file nobody reads.
        closeConnection();
    }
    const QByteArray key = m_keySource();
    sqlite3* db = nullptr;
    // Never create: an empty file in place of the store would take every record and lose it.
    if (sqlite3_open_v2(m_filePath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK) {
        const QString reason = db ? QString::fromUtf8(sqlite3_errmsg(db))
                                  : QStringLiteral("unknown error");
        sqlite3_close(db);
        throw StoreError(QStringLiteral("Failed to open database \"%1\" : %2").arg(m_filePath, reason),
                         SQLITE_CANTOPEN);
    }
    m_db = db;
    const std::optional<FileIdentity> opened = fileIdentity(m_filePath);
    m_openDevice = opened ? opened->device : 0;
    m_openInode = opened ? opened->inode : 0;
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    if (sqlite3_key(m_db, key.constData(), static_cast<int>(key.size())) != SQLITE_OK) {
        const QString text = errorText(kCannotEncrypt, QString());
        const int code = sqlite3_errcode(m_db) & 0xff;
        closeConnection();
        throw StoreError(text, code);
    }
    return m_db;
}

qint64 Database::lastInsertId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }

void Database::closeConnection()
{
    sqlite3_close(m_db);
    m_db = nullptr;
}

QString Database::errorText(const QString& step, const QString& sql) const
{
    const int code = m_db ? sqlite3_errcode(m_db) : SQLITE_OK;
    if (code == SQLITE_OK)
        return step;
    return step + QStringLiteral(".\rError [%1]: %2.\r\"%3\": %4")
                      .arg(code)
                      .arg(resultCodeText(code), sql, QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void Database::fail(const QString& step, const QString& sql)
{
    const QString text = errorText(step, sql);
    const int code = m_db ? sqlite3_errcode(m_db) & 0xff : 0;
    // A wrong key or a foreign file: open afresh next time, so a corrected key or file is used.
    if (code == SQLITE_NOTADB)
        closeConnection();
    throw StoreError(text, code);
}

ResultTable Database::query(const QString& sql)
{
    sqlite3* db = connection();
    StatementGuard guard;
    if (sqlite3_prepare16_v2(db, sql.utf16(), -1, &guard.stmt, nullptr) != SQLITE_OK)
        fail(kErrorExecutingSql, sql);
    if (!guard.stmt)
        fail(kCouldNotPrepare, sql);

    QStringList columns;
    std::vector<QStringList> rows;
    const int columnCount = sqlite3_column_count(guard.stmt);
    for (;;) {
        const int rc = sqlite3_step(guard.stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc == SQLITE_BUSY)
            fail(kCouldNotPrepare, sql);
        if (rc != SQLITE_ROW)
            fail(kCouldNotRetrieve, sql);
        if (columns.isEmpty()) {
            for (int c = 0; c < columnCount; ++c)
                columns << QString::fromUtf16(
                    static_cast<const char16_t*>(sqlite3_column_name16(guard.stmt, c)));
        }
        QStringList row;
        row.reserve(columnCount);
        for (int c = 0; c < columnCount; ++c)
            row << columnText(guard.stmt, c);
        rows.push_back(std::move(row));
    }
    return ResultTable(std::move(columns), std::move(rows));
}

bool Database::exists(const QString& sql) { return query(sql).rowCount() > 0; }

void Database::step(sqlite3* db, const QString& sql)
{
    StatementGuard guard;
    if (sqlite3_prepare16_v2(db, sql.utf16(), -1, &guard.stmt, nullptr) != SQLITE_OK)
        fail(kErrorExecutingSql, sql);
    if (!guard.stmt)
        fail(kCouldNotPrepare, sql);
    if (sqlite3_step(guard.stmt) != SQLITE_DONE) {
        sqlite3_reset(guard.stmt);
        fail(kErrorExecutingStatement, sql);
    }
}

bool Database::exec(const QString& sql)
{
    m_lastChanges = 0;
    sqlite3* db = connection();
    try {
        step(db, sql);
        m_lastChanges = sqlite3_changes(db);
        return true;
    } catch (const StoreError& error) {
        if (m_reportFailure)
            m_reportFailure(error.text());
        return false;
    }
}

void Database::execAll(const QStringList& sqls)
{
    sqlite3* db = connection();
    // Immediate: take the write lock now (waiting through the busy timeout) rather than fail
    // half-way when a reader holds the file.
    step(db, QStringLiteral("begin immediate"));
    try {
        for (const QString& sql : sqls)
            step(db, sql);
        step(db, QStringLiteral("commit"));
    } catch (const StoreError&) {
        if (m_db && !sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
        throw;
    }
}
