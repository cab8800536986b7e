/*
 * Fills an open, empty SQLite database with a generated demo hotel in two phases. DemoBuilder
 * first creates every guest, current stay, past stay, future reservation, CRM answer and guest
 * request in memory, drawing all randomness from one Rng seeded by the caller. fillDemoHotel then
 * writes reference data and all generated rows through Inserter, a prepared INSERT reused per row,
 * inside one transaction that is rolled back on any error. Guest MIDs are vector index plus one.
 * Stay numbers run through history first, then current stays, then reservations.
 */
#include "demo/DemoHotel.h"

#include "demo/DemoGuests.h"
#include "hotel/GuestWords.h"
#include "platform/Errors.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <QVariant>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace tavio {

namespace {

using namespace demo;

// QString::fromStdString reads the bytes as UTF-8, which matches the text held in Value.
QString qs(const std::string& s) { return QString::fromStdString(s); }

QString qs(const char* s) { return QString::fromUtf8(s); }

// Null, and any other kind, becomes a null QVariant, which is bound as SQL NULL.
QVariant toVariant(const Value& v) {
    switch (v.kind) {
    case Value::Int:
        return QVariant(v.i);
    case Value::Real:
        return QVariant(v.d);
    case Value::Text:
        return QVariant(qs(v.s));
    default:
        return QVariant();
    }
}

// One prepared INSERT, reused for every row.
class Inserter {
public:
    // Builds "INSERT [OR IGNORE] INTO table (c1,c2,...) VALUES (?,?,...)" with one placeholder per
    // column. With orIgnore, SQLite skips rows whose keys already exist instead of failing. That
    // matters for the reference tables, because requireEmpty does not check them. A failed prepare
    // throws at construction, so an Inserter that exists always holds a prepared query.
    Inserter(QSqlDatabase& db, const QString& table, std::span<const char* const> columns,
             bool orIgnore = false)
        : m_query(db), m_table(table), m_count(int(columns.size())) {
        QStringList names, marks;
        for (const char* c : columns) {
            names << QLatin1String(c);
            marks << QStringLiteral("?");
        }
        const QString sql =
            (orIgnore ? QStringLiteral("INSERT OR IGNORE INTO ") : QStringLiteral("INSERT INTO ")) + table +
            QStringLiteral(" (") + names.join(u',') + QStringLiteral(") VALUES (") + marks.join(u',') + u')';
        if (!m_query.prepare(sql)) fail();
    }
    // The column names are read only while the SQL text is built in the constructor, so a braced
    // list that lives only for the call is enough.
    Inserter(QSqlDatabase& db, const QString& table, std::initializer_list<const char*> columns,
             bool orIgnore = false)
        : Inserter(db, table, std::span<const char* const>(columns.begin(), columns.size()), orIgnore) {}

    // Values are bound by position. Missing trailing values become NULL and extra values are
    // ignored: with three columns and {a, b}, the third column gets NULL. A failed exec throws, so
    // one bad row ends the whole load.
    void insert(const QVariantList& values) {
        for (int i = 0; i < m_count; ++i)
            m_query.bindValue(i, i < values.size() ? values.at(i) : QVariant());
        if (!m_query.exec()) fail();
    }

private:
    // The error carries the table name and the driver's message, which tells the caller which
    // table stopped the load.
    [[noreturn]] void fail() {
        throw Error(QStringLiteral("Örnek veriler yazılamadı (") + m_table + QStringLiteral("): ") +
                    m_query.lastError().text());
    }

    QSqlQuery m_query;
    QString m_table;
    // Number of placeholders, and so the number of values bound by insert.
    int m_count;
};

// Dates are written as text, in the form that dateTimeText produces.
QVariant dateValue(int julianDay, int seconds = 0) { return qs(dateTimeText(julianDay, seconds)); }

// Empty text becomes NULL. Reservations with no room assigned rely on this.
QVariant textOrNull(const std::string& s) { return s.empty() ? QVariant() : QVariant(qs(s)); }

// Reads the year from the first four characters of a text date. For example, "2016-05-03 ..."
// gives 2016. A null or short value gives 0.
int yearOf(const Value& date) {
    return date.kind == Value::Text && date.s.size() >= 4 ? std::stoi(date.s.substr(0, 4)) : 0;
}

// One room occupation. It is reused for current stays (CIN), past stays (COUT) and future
// reservations (RES).
struct Stay {
    qint64 kno = 0;
    int arrival = 0;   // Julian day
    int departure = 0; // Julian day
    int seconds = 0;   // arrival time of day
    std::string room;
    const Agency* agency = nullptr;
    // Slots map to MID1..MID5. Slot 0 is the lead guest and must be filled, because the nation
    // code and the reservation name are read from it.
    std::array<qint64, 5> mids{}; // 0: empty slot
    // Set for gap rooms and for every sixth current room, so that both kinds of empty slot appear
    // in the data.
    bool zeroForEmpty = false;    // empty slots hold 0 instead of NULL
    double price = 0;
};

// Random texts for MISISTEK rows. The three answer lists belong to CRM questions 1, 2 and 3, whose
// texts writeReferenceData stores in CRMSORU.
const char* const requests[] = {
    "Bebek yatağı",       "Ekstra yastık ve battaniye",       "Geç çıkış (14:00)", "Havalimanı transferi",
    "Glutensiz kahvaltı", "Oda değişikliği: deniz manzarası", "Ütü ve ütü masası", "Sabah 06:30 uyandırma"};
const char* const crmAnswers1[] = {"İnternet", "Acenta", "Arkadaş tavsiyesi", "Sosyal medya",
                                   "Daha önce kaldık"};
const char* const crmAnswers2[] = {"Çok memnun", "Memnun", "Kahvaltı daha çeşitli olabilir", "Oda küçüktü"};
const char* const crmAnswers3[] = {"Evet", "Hayır", "Belki", "Her yıl geliyoruz"};

// Holds the whole generated hotel. Every value comes from rng in a fixed order of calls, so the
// same seed, working day and hour give the same hotel. Adding or reordering any rng call changes
// every value drawn after it.
class DemoBuilder {
public:
    // The 32-bit seed widens to the 64-bit Rng seed.
    DemoBuilder(quint32 seed, int workingDay) : rng(seed), today(workingDay) {}

    Rng rng;
    int today;
    // Seconds of the day that have passed when the hotel is made: today's arrivals lie before
    // the start of its hour.
    int nowSeconds = 86399;
    std::vector<GuestRow> guests; // guest n has MID n + 1
    // Index of each guest's nation in nations(), parallel to guests and indexed by MID - 1.
    std::vector<int> nationOf;
    std::vector<Stay> current, history, reservations;
    // The first historyCount entries belong to the history stays, then one entry per reservation.
    // writeReservations reads them in that same order.
    std::vector<std::vector<qint64>> reservationPersons; // per reservation, history first

    struct Answer {
        qint64 mid;
        int question;
        const char* text;
    };
    struct Request {
        qint64 mid;
        int day, seconds;
        std::string room;
        const char* text;
        bool done;
    };
    std::vector<Answer> answers;
    std::vector<Request> requestRows;

    // mid must lie in 1..guests.size(), because it indexes nationOf directly.
    QString nationCode(qint64 mid) const { return qs(nations()[size_t(nationOf[size_t(mid - 1)])].code); }

    GuestRow& guest(qint64 mid) { return guests[size_t(mid - 1)]; }

    // def is taken by value, so mid and today are overwritten only in this copy. The MID is
    // assigned before the row exists, which keeps guest(mid) equal to guests[mid - 1].
    qint64 addGuest(GuestChoices def) {
        def.mid = qint64(guests.size()) + 1;
        def.today = today;
        guests.emplace_back();
        makeGuest(rng, def, guests.back());
        nationOf.push_back(def.nation);
        return def.mid;
    }

    // A party for one room: a couple with children, or friends travelling together.
    std::vector<qint64> makeParty(int count, int nation) {
        std::vector<qint64> party;
        // The lead is male 60% of the time. A party counts as a couple only when it has at least
        // two people, and then with 70% chance.
        const bool leadMale = rng.chance(60);
        const bool couple = count >= 2 && rng.chance(70);
        // A shared base surname. surnameFor derives each member's surname from it by sex.
        const std::string base = randomSurname(rng, nation);

        GuestChoices lead;
        lead.nation = nation;
        lead.male = leadMale;
        lead.married = couple || rng.chance(40);
        lead.surname = surnameFor(base, nation, leadMale);
        const qint64 leadMid = addGuest(lead);
        party.push_back(leadMid);

        if (count >= 2) {
            GuestChoices second;
            second.nation = nation;
            if (couple) {
                second.male = !leadMale;
                second.married = true;
                // In a mixed couple the second person gets a new nation and no preset surname, so
                // makeGuest picks one. Their nationOf entry can then differ from the party's
                // nation.
                if (rng.chance(5)) { // a mixed couple: the spouse keeps nationality and name
                    second.nation = pickNation(rng);
                } else {
                    second.surname = surnameFor(base, nation, second.male);
                }
            } else {
                // A friend keeps the party's nation but gets an independently picked surname.
                second.male = rng.chance(50);
                second.married = rng.chance(40);
            }
            const qint64 secondMid = addGuest(second);
            party.push_back(secondMid);
            // Each spouse's ESIADI takes the other's ADI, which is why both rows must exist first.
            if (couple) {
                guest(leadMid)[col::ESIADI].setText(guest(secondMid)[col::ADI].s);
                guest(secondMid)[col::ESIADI].setText(guest(leadMid)[col::ADI].s);
            }
        }

        // Counts children recorded on the parents. The first fills COCUGUNADI and CCK1YAS, and the
        // second fills COCUK2 and CCK2YAS. Any further child is added to the party but not written
        // on the parents.
        int children = 0;
        for (int k = 2; k < count; ++k) {
            GuestChoices other;
            other.nation = nation;
            other.male = rng.chance(50);
            // Members from index 2 on are children of the couple with 80% chance, and otherwise
            // unrelated companions. party[0] and party[1] are the parents only because the couple
            // was added first.
            if (couple && rng.chance(80)) {
                other.child = true;
                other.surname = surnameFor(base, nation, other.male);
                const qint64 child = addGuest(other);
                party.push_back(child);
                const GuestRow& c = guest(child);
                for (size_t p = 0; p < 2; ++p) {
                    GuestRow& parent = guest(party[p]);
                    if (children == 0) {
                        parent[col::COCUGUNADI].setText(c[col::AD].s);
                        // Stores the birth year as yearOf reads it from the child's DOGUMTARIHI,
                        // for example 2016.
                        parent[col::CCK1YAS].setInt(yearOf(c[col::DOGUMTARIHI]));
                    } else if (children == 1) {
                        parent[col::COCUK2].setText(c[col::AD].s);
                        parent[col::CCK2YAS].setInt(yearOf(c[col::DOGUMTARIHI]));
                    }
                }
                ++children;
            } else {
                other.married = rng.chance(40);
                party.push_back(addGuest(other));
            }
        }
        return party;
    }

    // r lies in 0..99. 0-24 gives 1 guest (25%), 25-74 gives 2 (50%), 75-89 gives 3 (15%), 90-96
    // gives 4 (7%) and 97-99 gives 5 (3%).
    int guestsInRoom() {
        const int r = rng.below(100);
        return r < 25 ? 1 : (r < 75 ? 2 : (r < 90 ? 3 : (r < 97 ? 4 : 5)));
    }

    // Prices run from 1800 to 6500 in steps of 50.
    double roomPrice() { return rng.range(36, 130) * 50.0; }

    void build(int rooms) {
        // At least one history stay exists, even when rooms is 0. In that case current is empty
        // and every history party is new.
        const int historyCount = std::max(1, rooms);
        std::vector<qint64> staying; // in slot order

        // Stays in progress.
        int normalRooms = 0, gRooms = 0;
        for (int i = 0; i < rooms; ++i) {
            Stay stay;
            // Numbering example with rooms = 10: history is 1..10, current stays are 11..20 and
            // reservations are 21..22.
            stay.kno = historyCount + i + 1;
            // Rooms 12, 37, 62, ... are named G01, G02, and so on. The other rooms take
            // consecutive roomNumber indexes, skipping the G rooms.
            const bool gRoom = i % 25 == 12;
            if (gRoom) {
                char name[16];
                std::snprintf(name, sizeof name, "G%02d", ++gRooms);
                stay.room = name;
            } else {
                stay.room = roomNumber(normalRooms++);
            }
            // Room 3 of every 15 holds five guests. Room 9 of every 15 holds two guests placed in
            // slots 0 and 2.
            const bool fullRoom = i % 15 == 3;
            const bool gapRoom = i % 15 == 9; // guests in slots 1 and 3, slot 2 left empty
            const int count = fullRoom ? 5 : (gapRoom ? 2 : guestsInRoom());
            const int nation = pickNation(rng);
            const std::vector<qint64> party = makeParty(count, nation);
            if (gapRoom) {
                stay.mids[0] = party[0];
                stay.mids[2] = party[1];
                stay.zeroForEmpty = true;
            } else {
                for (size_t k = 0; k < party.size(); ++k)
                    stay.mids[k] = party[k];
                stay.zeroForEmpty = i % 6 == 5;
            }
            // staying lists the current guests room by room in slot order. markStayingGuests picks
            // guests by their position in this list.
            for (qint64 mid : stay.mids)
                if (mid) staying.push_back(mid);

            // 40% of rooms arrive today, the rest 1 to 7 days ago. Departure is at least one night
            // later and never before today. For example, 3 days ago with 0 extra days gives
            // departure = today.
            const int daysAgo = rng.chance(40) ? 0 : rng.range(1, 7);
            stay.arrival = today - daysAgo;
            stay.departure = stay.arrival + std::max(1, daysAgo + rng.range(0, 7));
            stay.seconds = arrivalSeconds(rng);
            // Within the hour the hotel is made the same, so one seed gives one hotel.
            if (const int limit = std::max(60, nowSeconds / 3600 * 3600);
                daysAgo == 0 && stay.seconds >= limit)
                stay.seconds %= limit;
            // Room 7 of every 20 has no agency. For that room pickAgency is not called and draws
            // no numbers.
            stay.agency = i % 20 == 7 ? nullptr : &pickAgency(rng, nation);
            stay.price = roomPrice();
            current.push_back(stay);
        }

        // Earlier stays: some of today's guests came before, the others are guests of the past.
        qint64 blackListed = 0;
        // The same formula gives ODASAYI in writeReferenceData. For example, 30 occupied rooms
        // give 40 hotel rooms.
        const int hotelRooms = std::max(20, rooms + rooms / 3);
        for (int j = 0; j < historyCount; ++j) {
            Stay stay;
            stay.kno = j + 1;
            std::vector<qint64> party;
            // In 35% of cases a returning party copies up to three guests of a random current
            // room, compacted in slot order. A gap room's slot-2 guest therefore moves to slot 1.
            if (!current.empty() && rng.chance(35)) {
                const Stay& again = current[size_t(rng.below(int(current.size())))];
                for (qint64 mid : again.mids)
                    if (mid && party.size() < 3) party.push_back(mid);
            } else {
                party = makeParty(rng.range(1, 3), pickNation(rng));
                if (!blackListed) blackListed = party[0];
            }
            for (size_t k = 0; k < party.size(); ++k)
                stay.mids[k] = party[k];
            // History stays arrive 20 to 700 days ago and last 2 to 12 nights, so they end at
            // least 8 days before today. Every current stay arrives later than any history stay.
            stay.arrival = today - rng.range(20, 700);
            stay.departure = stay.arrival + rng.range(2, 12);
            stay.seconds = arrivalSeconds(rng);
            stay.room = roomNumber(rng.below(hotelRooms));
            // The agency follows the lead's nation, read through nationOf because a returning
            // party has no nation variable.
            stay.agency = rng.chance(90) ? &pickAgency(rng, nationOf[size_t(party[0] - 1)]) : nullptr;
            stay.price = roomPrice();
            history.push_back(stay);
            reservationPersons.push_back(party);
        }
        if (blackListed) {
            guest(blackListed)[col::KARALISTE].setInt(1);
            guest(blackListed)[col::LISTESEBEB].setText("Ödenmemiş minibar hesabı");
        }

        // Reservations still to come.
        const int coming = std::max(1, rooms / 4);
        for (int f = 0; f < coming; ++f) {
            Stay res;
            res.kno = historyCount + rooms + f + 1;
            const int nation = pickNation(rng);
            const std::vector<qint64> party = makeParty(rng.range(1, 3), nation);
            // Only the lead sits in the stay slots. The whole party reaches REZKISI through
            // reservationPersons.
            res.mids[0] = party[0];
            res.arrival = today + rng.range(1, 60);
            res.departure = res.arrival + rng.range(2, 10);
            // Half of the reservations have a room. The rest keep an empty room, written as NULL.
            if (rng.chance(50)) res.room = roomNumber(rng.below(hotelRooms));
            res.agency = rng.chance(85) ? &pickAgency(rng, nation) : nullptr;
            reservations.push_back(res);
            reservationPersons.push_back(party);
        }

        // CRM answers of earlier guests, requests of today's rooms.
        for (const Stay& h : history) {
            // 30% of history stays give answers. The answers always belong to the lead, and each
            // question is asked independently.
            if (!rng.chance(30)) continue;
            if (rng.chance(80))
                answers.push_back({h.mids[0], 1, rng.pick(std::span<const char* const>(crmAnswers1))});
            if (rng.chance(80))
                answers.push_back({h.mids[0], 2, rng.pick(std::span<const char* const>(crmAnswers2))});
            if (rng.chance(60))
                answers.push_back({h.mids[0], 3, rng.pick(std::span<const char* const>(crmAnswers3))});
        }
        for (size_t i = 0; i < current.size(); ++i) {
            const Stay& c = current[i];
            // The first current room always gets a request. The request time is 30 minutes after
            // arrival, capped at 23:59:59, and it counts as done once the arrival day is past.
            if (i == 0 || rng.chance(10))
                requestRows.push_back({c.mids[0], c.arrival, std::min(c.seconds + 1800, 86399), c.room,
                                       rng.pick(std::span<const char* const>(requests)), c.arrival < today});
        }

        // Runs after all stays exist. Statistics need every history and current stay, and the
        // guest marks need the complete staying list.
        markStayingGuests(staying);
        computeStatistics();
        for (GuestRow& row : guests) { // a few company guests bill to an account
            // About 40% of guests with a VD text get one of the CARI accounts 1 to 3.
            // writeReferenceData inserts accounts with the same titles.
            if (row[col::VD].kind == Value::Text && rng.chance(40)) {
                const int account = rng.range(1, 3);
                row[col::CARIID].setInt(account);
                row[col::FUNVAN].setText(account == 1   ? "Tavio Turizm Seyahat Acentası Ltd. Şti."
                                         : account == 2 ? "Özkan İnşaat Taahhüt A.Ş."
                                                        : "Deniz Yatçılık ve Ticaret Ltd. Şti.");
                row[col::FADRES1].setText(row[col::ADRES1].s);
                row[col::FADRES2].setText(row[col::ADRES2].s + " / " + row[col::SEHIR].s);
            }
        }
    }

    // The group "PKLC", and guests whose identity data is incomplete (about one in ten).
    void markStayingGuests(const std::vector<qint64>& staying) {
        std::set<qint64> touched;
        for (size_t k = 0; k < staying.size(); ++k) {
            GuestRow& g = guest(staying[k]);
            if (k == 4) {
                g[col::GRUBU].setText("PKLC");
                g[col::PKLC].setInt(1);
                touched.insert(staying[k]);
            } else if (k == 14) {
                g[col::PKLC].setInt(1); // the check box alone keeps nobody out of the notification
            }
        }
        // Positions 7, 17, 27, 37, 47, 57, ... give kind 0, 1, 2, 3, 4, 0, ... Kind 0 clears the
        // birth date, 1 the identity number, 3 ADRES1, and 4 both birth date and identity number.
        for (size_t k = 7; k < staying.size(); k += 10) {
            const int kind = int(k / 10 % 5);
            qint64 mid = staying[k];
            if (touched.count(mid)) continue;
            // Searches forward for an untouched guest of nation 0. If none exists, the guest at
            // position k loses ADRES1 instead.
            if (kind == 2) { // a Turkish guest without the mother's name
                size_t t = k;
                while (t < staying.size() &&
                       (nationOf[size_t(staying[t] - 1)] != 0 || touched.count(staying[t])))
                    ++t;
                if (t < staying.size()) {
                    mid = staying[t];
                    guest(mid)[col::ANNEADI].setNull();
                } else {
                    guest(mid)[col::ADRES1].setNull();
                }
            } else {
                GuestRow& g = guest(mid);
                if (kind == 0 || kind == 4) g[col::DOGUMTARIHI].setNull();
                if (kind == 1 || kind == 4) g[col::KIMLIKNO].setNull();
                if (kind == 3) g[col::ADRES1].setNull();
            }
            // touched stops a guest found by the forward search from being changed a second time.
            touched.insert(mid);
        }
    }

    // Tallies, per MID, the history and current stays. Visits and nights are summed, revenue is
    // nights times price, and the last room, price and date come from the latest arrival. For
    // example, a 3-night stay at 2000 followed by a 2-night stay at 3000 gives 2 visits, 5 nights,
    // revenue 12000 and SONFIYAT 3000.
    void computeStatistics() {
        struct Tally {
            int visits = 0, nights = 0, lastArrival = 0;
            double revenue = 0, lastPrice = 0;
            std::string lastRoom;
        };
        std::map<qint64, Tally> tally;
        auto count = [&](const Stay& s) {
            for (qint64 mid : s.mids) {
                if (!mid) continue;
                Tally& t = tally[mid];
                const int nights = s.departure - s.arrival;
                ++t.visits;
                t.nights += nights;
                t.revenue += nights * s.price;
                // With >=, an equal arrival from a later-counted stay wins, and current stays are
                // counted after history.
                if (s.arrival >= t.lastArrival) {
                    t.lastArrival = s.arrival;
                    t.lastRoom = s.room;
                    t.lastPrice = s.price;
                }
            }
        };
        for (const Stay& s : history)
            count(s);
        for (const Stay& s : current)
            count(s);
        for (size_t n = 0; n < guests.size(); ++n) {
            GuestRow& g = guests[n];
            const auto it = tally.find(qint64(n) + 1);
            // Guests who only appear in future reservations get zero counts, and their SON columns
            // are left as makeGuest set them.
            if (it == tally.end()) {
                g[col::GELISSAYISI].setInt(0);
                g[col::GECELEMESAYISI].setInt(0);
                g[col::GELIR].setReal(0);
                continue;
            }
            const Tally& t = it->second;
            g[col::GELISSAYISI].setInt(t.visits);
            g[col::GECELEMESAYISI].setInt(t.nights);
            g[col::GELIR].setReal(t.revenue);
            g[col::SONODA].setText(t.lastRoom);
            g[col::SONFIYAT].setReal(t.lastPrice);
            g[col::SONGELIS].setText(dateTimeText(t.lastArrival));
        }
    }
};

// Any row in one of these tables stops the load before anything is written. A table that cannot be
// read also throws.
void requireEmpty(QSqlDatabase& db) {
    static const char* const tables[] = {"MISAFIR", "CIN",  "COUT",     "RES",
                                         "REZKISI", "OTEL", "CRMCEVAP", "MISISTEK"};
    for (const char* table : tables) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + qs(table)) || !q.next())
            throw Error(QStringLiteral("Veritabanı okunamadı: ") + q.lastError().text());
        if (q.value(0).toLongLong() > 0)
            throw Error(QStringLiteral("Örnek otel yalnızca boş bir veritabanına yüklenebilir; ") +
                        qs(table) + QStringLiteral(" tablosunda kayıt var."));
    }
}

void writeReferenceData(QSqlDatabase& db, int rooms, int today) {
    const int hotelRooms = std::max(20, rooms + rooms / 3);
    Inserter otel(db, QStringLiteral("OTEL"),
                  {"OTEL", "OTELADI", "ODASAYI", "KISISAYI", "UNVAN", "ADRES", "VD", "VDNO", "YETKILI", "TEL",
                   "FAX", "CEP"});
    // KISISAYI is twice the room count plus a quarter, for example 45 for 20 rooms.
    otel.insert({qs("Tavio Otel Antalya"), qs("Tavio Otel Antalya"), hotelRooms,
                 hotelRooms * 2 + hotelRooms / 4, qs("Tavio Turizm ve Otelcilik A.Ş."),
                 qs("Lara Caddesi No: 112 Muratpaşa / ANTALYA"), qs("Antalya Kurumlar"), qs("8340012345"),
                 qs("Şule Demirtaş"), qs("0242 324 56 78"), qs("0242 324 56 79"), qs("0532 612 34 56")});

    QSqlQuery date(db);
    if (!date.exec(QStringLiteral("SELECT COUNT(*) FROM PTARIH")) || !date.next())
        throw Error(QStringLiteral("Veritabanı okunamadı: ") + date.lastError().text());
    // PTARIH gets today's date only when it has no row, so an existing working date is kept.
    if (date.value(0).toInt() == 0)
        Inserter(db, QStringLiteral("PTARIH"), {"TARIH"}).insert({dateValue(today)});

    Inserter uyruk(db, QStringLiteral("UYRUK"), {"KODU", "ADI"}, true);
    for (const Nation& n : nations())
        uyruk.insert({qs(n.code), qs(n.name)});
    for (const char* row : otherNationalityRows()) {
        const QString text = qs(row);
        // Splits at the first '|': the part before it is KODU and everything after it is ADI.
        uyruk.insert({text.section(u'|', 0, 0), text.section(u'|', 1)});
    }

    Inserter acenta(db, QStringLiteral("ACENTA"), {"ACENTAID", "KODU", "ADI"}, true);
    for (const Agency& a : agencies())
        acenta.insert({a.id, qs(a.code), qs(a.name)});

    Inserter grup(db, QStringLiteral("MISGRUP"), {"GRUPK", "ACIKLAMA", "UYARIMSG"}, true);
    grup.insert({qs("STANDART"), qs("Standart misafir"), QVariant()});
    grup.insert({qs("VIP"), qs("Çok önemli misafir"), qs("Karşılamada ön büro müdürü bulunacak")});
    grup.insert({qs("GRUP"), qs("Grup misafiri"), QVariant()});
    // The PKLC group that markStayingGuests assigns to one staying guest.
    grup.insert({qs("PKLC"), qs("Polis bildirimi dışı"), qs("Bu misafir polis bildirimine girmez")});

    Inserter(db, QStringLiteral("SUBELER"), {"SUBEID", "SUBEKODU", "SUBEADI"}, true)
        .insert({1, qs("01"), qs("Merkez")});
    Inserter doviz(db, QStringLiteral("DOVIZ"), {"KODU", "ADI"}, true);
    doviz.insert({qs("TL"), qs("TURK LIRASI")});
    doviz.insert({qs("EUR"), qs("EURO")});
    doviz.insert({qs("USD"), qs("AMERIKAN DOLARI")});
    doviz.insert({qs("GBP"), qs("INGILIZ STERLINI")});

    // Account ids and titles must match the ones build assigns in CARIID and FUNVAN.
    Inserter cari(db, QStringLiteral("CARI"), {"CARIID", "UNVANI"}, true);
    cari.insert({1, qs("Tavio Turizm Seyahat Acentası Ltd. Şti.")});
    cari.insert({2, qs("Özkan İnşaat Taahhüt A.Ş.")});
    cari.insert({3, qs("Deniz Yatçılık ve Ticaret Ltd. Şti.")});

    // Question ids 1 to 3 match the question numbers stored in DemoBuilder::answers.
    Inserter soru(db, QStringLiteral("CRMSORU"), {"CRMSORUID", "SORU"}, true);
    soru.insert({1, qs("Otelimizi nereden duydunuz?")});
    soru.insert({2, qs("Konaklamanızdan memnun kaldınız mı?")});
    soru.insert({3, qs("Otelimize tekrar gelmeyi düşünür müsünüz?")});
}

} // namespace

// Checks the driver, the room range 0..5000 and the empty tables before generating anything.
void fillDemoHotel(QSqlDatabase& db, int rooms, quint32 seed) {
    if (!db.isOpen() || db.driverName() != QLatin1String("QSQLITE"))
        throw Error(QStringLiteral("Örnek otel yalnızca açık bir SQLite veritabanına yüklenebilir."));
    if (rooms < 0 || rooms > 5000)
        throw Error(QStringLiteral("Örnek otelin dolu oda sayısı 0 ile 5000 arasında olmalıdır."));
    requireEmpty(db);

    // The working date and the current second both feed build. The second only moves today's
    // arrival times before the current hour.
    const int today = int(QDate::currentDate().toJulianDay());
    DemoBuilder demo(seed, today);
    demo.nowSeconds = QTime::currentTime().msecsSinceStartOfDay() / 1000;
    // Generation happens before the transaction starts, so no write begins unless the whole hotel
    // was built.
    demo.build(rooms);

    if (!db.transaction()) throw Error(QStringLiteral("Örnek veriler yazılamadı: ") + db.lastError().text());
    try {
        writeReferenceData(db, rooms, today);

        // Values are bound by position in GuestRow order, so kMisafirColumns must list the columns
        // in col enum order.
        Inserter misafir(db, QStringLiteral("MISAFIR"), kMisafirColumns);
        for (const GuestRow& row : demo.guests) {
            QVariantList values;
            values.reserve(col::Count);
            for (const Value& v : row)
                values << toVariant(v);
            misafir.insert(values);
        }

        static const char* const stayColumns[] = {"KNO",      "KTARIHI",    "ACENTA", "MUYRUK1", "CITARIHI",
                                                  "GCISAATI", "COUTTARIHI", "ODANO",  "MID1",    "MID2",
                                                  "MID3",     "MID4",       "MID5"};
        auto writeStayRows = [&](const QString& table, const std::vector<Stay>& stays) {
            Inserter ins(db, table, stayColumns);
            for (const Stay& s : stays) {
                // KTARIHI and CITARIHI both take the arrival day. MUYRUK1 is the lead's nation
                // code, and GCISAATI is the arrival time as text.
                QVariantList values{double(s.kno),
                                    dateValue(s.arrival),
                                    s.agency ? QVariant(qs(s.agency->code)) : QVariant(),
                                    demo.nationCode(s.mids[0]),
                                    dateValue(s.arrival),
                                    qs(timeText(s.seconds)),
                                    dateValue(s.departure),
                                    qs(s.room)};
                // Empty slots become 0 or NULL depending on zeroForEmpty.
                for (qint64 mid : s.mids)
                    values << (mid ? QVariant(mid) : (s.zeroForEmpty ? QVariant(0) : QVariant()));
                ins.insert(values);
            }
        };
        // Current stays go to CIN and past stays to COUT, both using the same numbering as their
        // RES rows.
        writeStayRows(QStringLiteral("CIN"), demo.current);
        writeStayRows(QStringLiteral("COUT"), demo.history);

        // Reservations: the completed ones share their number with the stay in COUT.
        Inserter res(
            db, QStringLiteral("RES"),
            {"KNO", "DURUM", "MID1", "MADI1", "MUYRUK1", "ODANO", "CITARIHI", "COUTTARIHI", "ACENTAID"});
        Inserter rezkisi(db, QStringLiteral("REZKISI"), {"KNO", "MID"});
        // Shared cursor into reservationPersons. It assumes history is written before
        // reservations, as below.
        size_t personsIndex = 0;
        auto writeReservations = [&](const std::vector<Stay>& stays, const char* status) {
            for (const Stay& s : stays) {
                const qint64 lead = s.mids[0];
                res.insert({double(s.kno), qs(status), lead, qs(demo.guest(lead)[col::ADI].s),
                            demo.nationCode(lead), textOrNull(s.room), dateValue(s.arrival),
                            dateValue(s.departure), s.agency ? QVariant(s.agency->id) : QVariant()});
                for (qint64 mid : demo.reservationPersons[personsIndex])
                    rezkisi.insert({double(s.kno), mid});
                ++personsIndex;
            }
        };
        // Past stays are written with status "O" under their COUT number. Future ones use status
        // "R".
        writeReservations(demo.history, "O");
        writeReservations(demo.reservations, "R");

        Inserter cevap(db, QStringLiteral("CRMCEVAP"), {"MID", "CEVAP", "CRMSORUID"});
        for (const auto& a : demo.answers)
            cevap.insert({a.mid, qs(a.text), a.question});

        Inserter istek(db, QStringLiteral("MISISTEK"),
                       {"MISISTEKID", "MID", "TARIH", "ODANO", "ISTEK", "YAPILDI"});
        // MISISTEKID counts from 1 in the order of requestRows.
        int requestId = 0;
        for (const auto& r : demo.requestRows)
            istek.insert(
                {++requestId, r.mid, dateValue(r.day, r.seconds), qs(r.room), qs(r.text), r.done ? 1 : 0});
        // Runs inside the transaction after all guests are written, so its changes commit or roll
        // back together with the demo data.
        guestwords::rebuild(db);
    } catch (...) {
        // Any exception, whether from Inserter, Error or elsewhere, undoes the partial load before
        // it is rethrown.
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        // The commit's error text is read before rollback, so it is the one that gets reported.
        const QString message = db.lastError().text();
        db.rollback();
        throw Error(QStringLiteral("Örnek veriler yazılamadı: ") + message);
    }
}

} // namespace tavio
