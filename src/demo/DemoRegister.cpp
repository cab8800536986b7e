// The benchmark register: a million guests and their stays written straight through SQLite's
// statement interface, with bulk-load settings for the time of the load.
#include "demo/DemoHotel.h"

#include "demo/DemoGuests.h"
#include "hotel/GuestWords.h"
#include "platform/Errors.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <vector>

namespace tavio {
using namespace demo;

namespace {

// Bulk loading on the raw SQLite handle of a Qt connection.
class RawDb {
public:
    // Accepts only an open QSQLITE connection and takes the sqlite3 pointer that Qt keeps for it;
    // the Qt connection still owns that pointer, so RawDb never closes it and must not outlive db.
    explicit RawDb(QSqlDatabase& db) {
        if (!db.isOpen() || db.driverName() != QLatin1String("QSQLITE"))
            throw Error(QStringLiteral("Misafir kütüğü yalnızca açık bir SQLite veritabanına yazılabilir."));
        const QVariant handle = db.driver()->handle();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            throw Error(QStringLiteral("SQLite bağlantısına erişilemiyor."));
        // The variant holds the sqlite3* value itself, so its data is read as a pointer to that
        // pointer and then dereferenced.
        m_db = *static_cast<sqlite3* const*>(handle.constData());
        if (!m_db) throw Error(QStringLiteral("SQLite bağlantısına erişilemiyor."));
    }

    sqlite3* handle() const { return m_db; }

    // sqlite3_errmsg reports the connection's latest error, so fail must be called straight after
    // the call that failed, before another call replaces the message.
    [[noreturn]] void fail(const char* what) const {
        throw Error(QStringLiteral("Misafir kütüğü yazılamadı (") + QString::fromUtf8(what) +
                    QStringLiteral("): ") + QString::fromUtf8(sqlite3_errmsg(m_db)));
    }

    void exec(const char* sql) const {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(sql);
    }

    sqlite3_stmt* prepare(const char* sql) const {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK) fail(sql);
        return stmt;
    }

    // Only for statements that return no rows. Resetting and clearing the bindings lets one
    // prepared statement serve every row, and a parameter left unbound on the next row is NULL
    // rather than the previous value.
    void step(sqlite3_stmt* stmt, const char* what) const {
        if (sqlite3_step(stmt) != SQLITE_DONE) fail(what);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }

    // Returns an empty string when there is no row or the first column is NULL, where numberOf
    // would throw.
    std::string textOf(const char* sql) const {
        Statement st(prepare(sql));
        std::string result;
        if (sqlite3_step(st.get()) == SQLITE_ROW && sqlite3_column_text(st.get(), 0))
            result = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        return result;
    }

    qint64 numberOf(const char* sql) const {
        Statement st(prepare(sql));
        if (sqlite3_step(st.get()) != SQLITE_ROW) fail(sql);
        return sqlite3_column_int64(st.get(), 0);
    }

    // Finalizes its statement on leaving scope, also when fail throws; copying is deleted so each
    // statement is finalized once.
    struct Statement {
        explicit Statement(sqlite3_stmt* s) : m_stmt(s) {}
        ~Statement() { sqlite3_finalize(m_stmt); }
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        sqlite3_stmt* get() const { return m_stmt; }

    private:
        sqlite3_stmt* m_stmt;
    };

private:
    sqlite3* m_db = nullptr;
};

// Fast, unsafe-on-power-loss settings during the load; the old ones come back afterwards.
class BulkLoadSettings {
public:
    // Reads the current synchronous, cache size and journal mode before changing them. The journal
    // moves to memory only from the modes that keep a rollback journal file, so a WAL database,
    // for example, keeps its mode.
    explicit BulkLoadSettings(const RawDb& db) : m_db(db) {
        m_synchronous = db.numberOf("PRAGMA synchronous");
        m_cacheSize = db.numberOf("PRAGMA cache_size");
        m_journal = db.textOf("PRAGMA journal_mode");
        db.exec("PRAGMA synchronous=OFF");
        db.exec("PRAGMA cache_size=-131072"); // 128 MB: the name and number indexes grow in random order
        if (m_journal == "delete" || m_journal == "truncate" || m_journal == "persist")
            db.exec("PRAGMA journal_mode=MEMORY");
    }
    // Restores the journal mode, synchronous and cache size, ignoring errors because a destructor
    // must not throw. In generateRegister this runs after COMMIT or ROLLBACK, outside the
    // transaction.
    ~BulkLoadSettings() {
        const std::string journal = "PRAGMA journal_mode=" + m_journal;
        const std::string sync = "PRAGMA synchronous=" + std::to_string(m_synchronous);
        sqlite3_exec(m_db.handle(), journal.c_str(), nullptr, nullptr, nullptr);
        const std::string cache = "PRAGMA cache_size=" + std::to_string(m_cacheSize);
        sqlite3_exec(m_db.handle(), sync.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(m_db.handle(), cache.c_str(), nullptr, nullptr, nullptr);
    }
    BulkLoadSettings(const BulkLoadSettings&) = delete;
    BulkLoadSettings& operator=(const BulkLoadSettings&) = delete;

private:
    const RawDb& m_db;
    // The constructor replaces both values before the destructor can read them.
    qint64 m_synchronous = 2;
    qint64 m_cacheSize = -2000;
    std::string m_journal;
};

// Any kind other than Int, Real or Text is bound as NULL. SQLITE_TRANSIENT makes SQLite copy the
// text, so the row can be refilled for the next guest.
void bind(sqlite3_stmt* stmt, int index, const Value& v) {
    switch (v.kind) {
    case Value::Int:
        sqlite3_bind_int64(stmt, index, v.i);
        break;
    case Value::Real:
        sqlite3_bind_double(stmt, index, v.d);
        break;
    case Value::Text:
        sqlite3_bind_text(stmt, index, v.s.data(), int(v.s.size()), SQLITE_TRANSIENT);
        break;
    default:
        sqlite3_bind_null(stmt, index);
    }
}

void bindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

// Writes the code tables, then every guest, then the stays that point at them. All random values
// come from one Rng drawn in a fixed order, so the same seed on the same day writes the same
// register.
void loadRegister(const RawDb& db, int guests, int rooms, int guestsPerRoom, quint32 seed) {
    Rng rng(seed);
    const int today = int(QDate::currentDate().toJulianDay());

    // Codes the guests and stays refer to.
    {
        // INSERT OR IGNORE keeps rows already present, so loading into a database that has these
        // codes does not fail. SQLITE_STATIC is enough because step clears the bindings right
        // after each row.
        RawDb::Statement uyruk(db.prepare("INSERT OR IGNORE INTO UYRUK (KODU, ADI) VALUES (?, ?)"));
        for (const Nation& n : nations()) {
            sqlite3_bind_text(uyruk.get(), 1, n.code, -1, SQLITE_STATIC);
            sqlite3_bind_text(uyruk.get(), 2, n.name, -1, SQLITE_STATIC);
            db.step(uyruk.get(), "UYRUK");
        }
        RawDb::Statement acenta(
            db.prepare("INSERT OR IGNORE INTO ACENTA (ACENTAID, KODU, ADI) VALUES (?, ?, ?)"));
        for (const Agency& a : agencies()) {
            sqlite3_bind_int(acenta.get(), 1, a.id);
            sqlite3_bind_text(acenta.get(), 2, a.code, -1, SQLITE_STATIC);
            sqlite3_bind_text(acenta.get(), 3, a.name, -1, SQLITE_STATIC);
            db.step(acenta.get(), "ACENTA");
        }
        db.exec("INSERT OR IGNORE INTO MISGRUP (GRUPK, ACIKLAMA) VALUES ('STANDART', 'Standart misafir'), "
                "('VIP', 'Çok önemli misafir'), ('GRUP', 'Grup misafiri')");
    }

    // Numbering continues after existing rows: with 100 guests already present, the first new MID
    // is 101.
    const qint64 midBase = db.numberOf("SELECT IFNULL(MAX(MID), 0) FROM MISAFIR");
    // KNO is bound as a double below, so its maximum is cast back to an integer.
    const qint64 knoBase = db.numberOf("SELECT CAST(IFNULL(MAX(KNO), 0) AS INTEGER) FROM CIN");

    // One placeholder per column: three columns give "(a,b,c) VALUES (?,?,?)". The binding loop
    // below uses col::Count, which must equal the size of kMisafirColumns.
    std::string sql = "INSERT INTO MISAFIR (";
    for (size_t c = 0; c < kMisafirColumns.size(); ++c)
        sql += std::string(c ? "," : "") + kMisafirColumns[c];
    sql += ") VALUES (";
    for (size_t c = 0; c < kMisafirColumns.size(); ++c)
        sql += c ? ",?" : "?";
    sql += ")";

    // Each guest's nation index, kept so that a stay can take its agency and MUYRUK1 from its
    // first guest without reading MISAFIR back.
    std::vector<quint8> nationOf(size_t(guests), 0);
    {
        RawDb::Statement insert(db.prepare(sql.c_str()));
        GuestRow row;
        GuestChoices def;
        def.today = today;
        def.fillAll = true;
        for (int g = 0; g < guests; ++g) {
            def.mid = midBase + g + 1;
            def.nation = pickNation(rng);
            def.male = rng.chance(50);
            def.child = rng.chance(10);
            def.married = !def.child && rng.chance(55);
            makeGuest(rng, def, row);
            nationOf[size_t(g)] = quint8(def.nation);
            for (int c = 0; c < col::Count; ++c)
                bind(insert.get(), c + 1, row[size_t(c)]);
            db.step(insert.get(), "MISAFIR");
        }
    }

    RawDb::Statement insert(db.prepare("INSERT INTO CIN (KNO, KTARIHI, ACENTA, MUYRUK1, CITARIHI, GCISAATI, "
                                       "COUTTARIHI, ODANO, MID1, MID2, MID3, MID4, MID5) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // rooms * guestsPerRoom is at most guests, as generateRegister checks. It is held in 64 bits
    // because j * guests below can exceed int.
    const qint64 staying = qint64(rooms) * guestsPerRoom;
    for (int r = 0; r < rooms; ++r) {
        sqlite3_stmt* st = insert.get();
        qint64 mids[5] = {};
        int firstNation = 0;
        for (int k = 0; k < guestsPerRoom; ++k) {
            // Staying guests are spread over the whole register.
            const qint64 j = qint64(r) * guestsPerRoom + k;
            // Spreads the staying guests evenly. With 10 guests, 2 rooms and 2 per room, staying
            // is 4, and j = 0..3 gives offsets 0, 2, 5 and 7. Since j < staying <= guests, each
            // offset is distinct and below guests; slots past guestsPerRoom stay 0 and are bound
            // as NULL.
            const qint64 offset = j * guests / staying;
            mids[k] = midBase + offset + 1;
            if (k == 0) firstNation = nationOf[size_t(offset)];
        }
        const int daysAgo = rng.range(0, 10);
        const int arrival = today - daysAgo;
        // At least one night. With daysAgo 3 and an extra 2, the guest arrived three days ago and
        // leaves in two days; with both 0, departure is tomorrow.
        const int departure = arrival + std::max(1, daysAgo + rng.range(0, 7));
        sqlite3_bind_double(st, 1, double(knoBase + r + 1));
        bindText(st, 2, dateTimeText(arrival));
        sqlite3_bind_text(st, 3, pickAgency(rng, firstNation).code, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 4, nations()[size_t(firstNation)].code, -1, SQLITE_STATIC);
        bindText(st, 5, dateTimeText(arrival));
        bindText(st, 6, timeText(arrivalSeconds(rng)));
        bindText(st, 7, dateTimeText(departure));
        bindText(st, 8, roomNumber(r));
        for (int k = 0; k < 5; ++k) {
            if (mids[k])
                sqlite3_bind_int64(st, 9 + k, mids[k]);
            else
                sqlite3_bind_null(st, 9 + k);
        }
        db.step(st, "CIN");
    }
}

} // namespace

void generateRegister(QSqlDatabase& db, int guests, int rooms, int guestsPerRoom, quint32 seed) {
    if (guests < 0 || rooms < 0 || guestsPerRoom < 1 || guestsPerRoom > 5)
        throw Error(
            QStringLiteral("Misafir sayısı ve oda sayısı negatif olamaz; odada 1 ile 5 arası misafir olur."));
    if (qint64(rooms) * guestsPerRoom > guests)
        throw Error(QStringLiteral("Odalardaki misafir sayısı kütükteki misafir sayısını aşıyor."));
    const RawDb raw(db);
    // BEGIN below would fail inside an already open transaction, and the ROLLBACK on failure would
    // undo the caller's work.
    if (!sqlite3_get_autocommit(raw.handle()))
        throw Error(QStringLiteral("Veritabanında açık bir işlem var; misafir kütüğü yazılamadı."));

    const BulkLoadSettings settings(raw);
    raw.exec("BEGIN");
    try {
        loadRegister(raw, guests, rooms, guestsPerRoom, seed);
        // Runs on the same connection, so anything it writes falls inside this transaction and is
        // undone with the register on failure.
        guestwords::rebuild(db);
        raw.exec("COMMIT");
    } catch (...) {
        sqlite3_exec(raw.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace tavio
