/*
 * Wraps one SQLCipher connection. connection() opens it lazily and reopens it when the path no
 * longer names the file that was opened, checking device and inode on every use. query, exec and
 * execAll each go from connection() to prepare, which checks and binds the values, and then to
 * stepping, with a StatementGuard finalizing the statement. Failures become StoreError with the
 * primary result code; NOTADB also closes the connection, so the next call reopens with a fresh
 * key. Opening sets the key and adds the later objects, and execAll runs a group in one immediate
 * transaction that is rolled back on any StoreError.
 */
#include "store/database.h"

#include "store/statements.h"
#include "store/storeerror.h"

#include <QStringList>
#include <optional>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>

namespace {

// Step names that form the first part of every error text.
const QString kErrorExecutingSql = QStringLiteral("Error executing SQL");
const QString kCouldNotPrepare = QStringLiteral("Could not prepare SQL statement");
const QString kErrorExecutingStatement = QStringLiteral("Error executing SQL statement");
const QString kCouldNotRetrieve = QStringLiteral("Could not retrieve data");
const QString kCannotEncrypt = QStringLiteral("Cannot encrypt database");
const QString kCouldNotBind = QStringLiteral("Could not bind SQL statement values");

// Finalizes a statement on every way out.
struct StatementGuard {
    sqlite3_stmt* stmt = nullptr;
    ~StatementGuard() { sqlite3_finalize(stmt); }
};

// Every column comes back as text: NULL as a null QString, integers exactly, floats through
// QString::number's default format, and text or blobs read as UTF-16.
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
        // The text16 pointer is taken before bytes16, so the byte count is of the UTF-16 form;
        // halving it gives the number of code units.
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

// The device and inode of whatever the path names now; nullopt when stat fails, as it does for a
// missing file.
std::optional<FileIdentity> fileIdentity(const QString& path)
{
    struct stat info {};
    if (::stat(path.toUtf8().constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino)};
}

} // namespace

// Errors that a later retry may get past: those flagged temporary, or a primary code for locking,
// opening, I/O, read-only, a full disk or the lock protocol. A wrong key or a malformed file is
// not transient.
bool StoreError::isTransient() const
{
    if (m_temporary)
        return true;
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

// Nothing is opened here; the first query, exec or execAll opens the file.
Database::Database(QString filePath, KeySource keySource)
    : m_filePath(std::move(filePath)), m_keySource(std::move(keySource))
{
}

Database::~Database() { closeConnection(); }

// A fixed English text for each primary result code; any other value, an extended code included,
// reads as unknown error.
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

// The open handle is kept while the path still names the same device and inode. Otherwise it is
// closed and a new one is opened, which throws if the file is gone.
sqlite3* Database::connection()
{
    if (m_db) {
        const std::optional<FileIdentity> now = fileIdentity(m_filePath);
        if (now && now->device == m_openDevice && now->inode == m_openInode)
            return m_db;
        // Replaced or deleted under us: whatever we wrote now would go to a file nobody reads.
        closeConnection();
    }
    // The key source is asked again on every open, so a changed key takes effect after a reopen.
    const QByteArray key = m_keySource();
    sqlite3* db = nullptr;
    // Never create: an empty file in place of the store would take every record and lose it.
    if (sqlite3_open_v2(m_filePath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK) {
        // sqlite3_open_v2 usually returns a handle even when it fails; its message is taken and
        // then the handle is closed. The error is always reported as CANTOPEN, which isTransient
        // treats as retryable.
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
    // A lock is waited on for up to kBusyTimeoutMs before a statement reports BUSY.
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // Only a failure to set the key is caught here. A wrong key shows at the first read, when the
    // pages cannot be decrypted; the code is masked to its primary part.
    if (sqlite3_key(m_db, key.constData(), static_cast<int>(key.size())) != SQLITE_OK) {
        const QString text = errorText(kCannotEncrypt, QString());
        const int code = sqlite3_errcode(m_db) & 0xff;
        closeConnection();
        throw StoreError(text, code);
    }
    // Runs after keying, because reading sqlite_master needs the key.
    addLaterObjects();
    return m_db;
}

void Database::addLaterObjects()
{
    // A store that cannot take one now (busy, read-only, or a wrong key, which the caller's own
    // statement reports) works without it and is tried again at the next open: an index only
    // speeds up, and a missing table of make-up days reads as none.
    for (const statements::LaterObject& object : statements::laterObjects()) {
        sqlite3_stmt* stmt = nullptr;
        const QString sql =
            QStringLiteral("select 1 from sqlite_master where type = ? and name = ?");
        // For each later object, in order, the object is looked up in sqlite_master by type and
        // name, and its create text runs only when it is absent. The first lookup that fails stops
        // the rest.
        if (sqlite3_prepare16_v2(m_db, sql.utf16(), -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return;
        }
        // Lengths are in bytes, two per UTF-16 code unit; TRANSIENT makes SQLite copy the text.
        sqlite3_bind_text16(stmt, 1, object.type.utf16(), static_cast<int>(object.type.size() * 2),
                            SQLITE_TRANSIENT);
        sqlite3_bind_text16(stmt, 2, object.name.utf16(), static_cast<int>(object.name.size() * 2),
                            SQLITE_TRANSIENT);
        const int found = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (found == SQLITE_ROW)
            continue;
        if (found != SQLITE_DONE)
            return;
        // The create result is not checked. A failure leaves the object missing until the next
        // open repeats the check.
        sqlite3_exec(m_db, object.create.toUtf8().constData(), nullptr, nullptr, nullptr);
    }
}

// The row id of the latest insert on the current connection; 0 when none is open, and a reopen
// starts over.
qint64 Database::lastInsertId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }

// sqlite3_close on a null handle does nothing, so this may run with no connection open;
// connection() opens a new one afterwards.
void Database::closeConnection()
{
    sqlite3_close(m_db);
    m_db = nullptr;
}

// Returns the step name alone when the connection reports no error. Otherwise it returns, for
// example, the step name, then Error [5]: The database file is locked., then the statement text
// and SQLite's own message, each part on its own line by way of \r.
QString Database::errorText(const QString& step, const Statement& statement) const
{
    const int code = m_db ? sqlite3_errcode(m_db) : SQLITE_OK;
    if (code == SQLITE_OK)
        return step;
    return step + QStringLiteral(".\rError [%1]: %2.\r\"%3\": %4")
                      .arg(code)
                      .arg(resultCodeText(code), statement.text(),
                           QString::fromUtf8(sqlite3_errmsg(m_db)));
}

// The code is reduced to its primary part before the throw, for example extended 266 & 0xff = 10,
// SQLITE_IOERR, which is the form isTransient checks.
void Database::fail(const QString& step, const Statement& statement)
{
    const QString text = errorText(step, statement);
    const int code = m_db ? sqlite3_errcode(m_db) & 0xff : 0;
    // A wrong key or a foreign file: open afresh next time, so a corrected key or file is used.
    if (code == SQLITE_NOTADB)
        closeConnection();
    throw StoreError(text, code);
}

// Fails on a prepare error, on empty SQL (which prepares to no statement) or on a value count that
// differs from the placeholder count; then binds each value by position. The statement lands in
// the caller's guard, so a throw here still finalizes it.
void Database::prepare(sqlite3* db, const Statement& statement, sqlite3_stmt** stmt)
{
    if (sqlite3_prepare16_v2(db, statement.sql.utf16(), -1, stmt, nullptr) != SQLITE_OK)
        fail(kErrorExecutingSql, statement);
    if (!*stmt)
        fail(kCouldNotPrepare, statement);
    // A value left over or missing would silently bind the wrong column or a null.
    if (sqlite3_bind_parameter_count(*stmt) != statement.values.size())
        throw StoreError(QStringLiteral("%1.\r%2 values for %3 placeholders.\r\"%4\"")
                             .arg(kCouldNotBind)
                             .arg(statement.values.size())
                             .arg(sqlite3_bind_parameter_count(*stmt))
                             .arg(statement.sql),
                         SQLITE_RANGE);
    for (int i = 0; i < statement.values.size(); ++i) {
        const QVariant& value = statement.values.at(i);
        // SQLite numbers parameters from 1.
        const int parameter = i + 1;
        int rc = SQLITE_OK;
        // An invalid QVariant binds NULL. Beyond that only QString, Int and LongLong are accepted;
        // any other type throws MISMATCH before SQLite sees it.
        if (!value.isValid()) {
            rc = sqlite3_bind_null(*stmt, parameter);
        } else if (value.typeId() == QMetaType::QString) {
            // Empty text, not null, also for a null QString: the stored texts are never null.
            const QString text = value.toString();
            // The empty literal lasts for the whole run, hence STATIC. Other text is a local copy
            // that ends with this branch, hence TRANSIENT.
            rc = text.isEmpty()
                     ? sqlite3_bind_text16(*stmt, parameter, u"", 0, SQLITE_STATIC)
                     : sqlite3_bind_text16(*stmt, parameter, text.utf16(),
                                           static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
        } else if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) {
            rc = sqlite3_bind_int64(*stmt, parameter, value.toLongLong());
        } else {
            throw StoreError(QStringLiteral("%1.\rValue %2 is of type %3.\r\"%4\"")
                                 .arg(kCouldNotBind)
                                 .arg(parameter)
                                 .arg(QString::fromLatin1(value.typeName()), statement.sql),
                             SQLITE_MISMATCH);
        }
        if (rc != SQLITE_OK)
            fail(kCouldNotBind, statement);
    }
}

// Steps to DONE, turning each row into texts. Column names are read at the first row, so an empty
// result has no columns and no rows. BUSY after the busy timeout is reported with the prepare
// message.
ResultTable Database::query(const Statement& statement)
{
    sqlite3* db = connection();
    StatementGuard guard;
    prepare(db, statement, &guard.stmt);

    QStringList columns;
    std::vector<QStringList> rows;
    const int columnCount = sqlite3_column_count(guard.stmt);
    for (;;) {
        const int rc = sqlite3_step(guard.stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc == SQLITE_BUSY)
            fail(kCouldNotPrepare, statement);
        if (rc != SQLITE_ROW)
            fail(kCouldNotRetrieve, statement);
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

// Reads the whole result, then checks for at least one row.
bool Database::exists(const Statement& statement) { return query(statement).rowCount() > 0; }

// The single step must give DONE; a statement that yields a row fails just as an error does.
void Database::step(sqlite3* db, const Statement& statement)
{
    StatementGuard guard;
    prepare(db, statement, &guard.stmt);
    if (sqlite3_step(guard.stmt) != SQLITE_DONE) {
        sqlite3_reset(guard.stmt);
        fail(kErrorExecutingStatement, statement);
    }
}

// sqlite3_changes counts the rows of the last insert, update or delete on this connection; other
// statements leave the earlier count in place.
int Database::exec(const Statement& statement)
{
    sqlite3* db = connection();
    step(db, statement);
    return sqlite3_changes(db);
}

// The statements of the group either all commit together or none do.
void Database::execAll(const StatementGroup& group)
{
    sqlite3* db = connection();
    // Immediate: take the write lock now (waiting through the busy timeout) rather than fail
    // half-way when a reader holds the file.
    step(db, QStringLiteral("begin immediate"));
    try {
        for (const Statement& statement : group)
            step(db, statement);
        step(db, QStringLiteral("commit"));
    } catch (const StoreError&) {
        // fail may have closed the connection on NOTADB, and some errors end the transaction by
        // themselves. Rollback therefore runs only on an open connection that is still inside a
        // transaction.
        if (m_db && !sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
        throw;
    }
}
