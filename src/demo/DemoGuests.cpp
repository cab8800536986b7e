/*
 * Builds the random guests of the demo hotel. The word lists in the demo-people JSON resource are
 * loaded once into Tables, and helpers draw nations, agencies, names, identity numbers and date
 * texts from them with the caller's Rng. makeGuest runs GuestMaker, which nulls a MISAFIR row and
 * fills it column group by column group in a fixed order. Dates travel as Julian day numbers and
 * times as seconds since midnight. With fillAll every column ends non-null; otherwise many columns
 * are filled only by chance.
 */
#include "demo/DemoGuests.h"

#include "framework/session/Schema.h"
#include "platform/Errors.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cstdio>
#include <deque>
#include <vector>

namespace tavio::demo {

// Stringizes each entry of TAVIO_MISAFIR_COLUMNS in list order, giving the array its col::Count
// entries.
const std::array<const char*, col::Count> kMisafirColumns = {
#define TAVIO_COLUMN_NAME(name) #name,
    TAVIO_MISAFIR_COLUMNS(TAVIO_COLUMN_NAME)
#undef TAVIO_COLUMN_NAME
};

// The order matches the Kind values 0 to 4, so kIdentityKinds[m_kind] is the text of the chosen
// kind.
const std::array<const char*, 5> kIdentityKinds = {"AVRUPA BİRLİĞİ KİMLİĞİ", "DİĞER", "EHLİYET",
                                                   "NÜFUS CUZDANI", "PASAPORT"};

namespace {

enum Kind { KindEu = 0, KindOther = 1, KindLicence = 2, KindCard = 3, KindPassport = 4 };

// The word lists of the demo data live in resources/data/demo-people.json; they are read once,
// on first use, into storage that stays put so that the spans and pointers handed out stay valid.
struct Tables {
    // Each Nation's strings and spans point into m_text, m_lists and m_places, not into the
    // nations vector itself, so they stay valid if this vector reallocates.
    std::vector<Nation> nations;
    std::vector<Agency> agencies;
    // Each entry is the JSON code and name joined by '|'.
    std::span<const char* const> otherNationalities; // "KODU|ADI"
    std::span<const char* const> occupations;
    std::span<const char* const> trWorkplaces;
    std::span<const char* const> foreignWorkplaces;
    std::span<const char* const> titles;
    std::span<const char* const> roomWishes;
    std::span<const char* const> extraWishes;
    std::span<const char* const> notes;
    std::span<const char* const> longNotes;
    std::span<const char* const> issueReasons;
    std::span<const char* const> cardTypes;
    std::span<const char* const> mobilePrefixes;
    std::span<const char* const> mailDomains;
    std::span<const char* const> loyalty;
    std::span<const char* const> references;
    std::span<const char* const> groupCodes;
    std::span<const char* const> taxOffices;

    Tables();

private:
    // Deques keep their elements in place on emplace_back, so the c_str pointers and the vectors
    // behind the handed-out spans never move as more text is kept.
    std::deque<std::string> m_text;
    std::deque<std::vector<const char*>> m_lists;
    std::deque<std::vector<Place>> m_places;

    const char* keep(const QJsonValue& v) { return m_text.emplace_back(v.toString().toStdString()).c_str(); }
    // The vector is filled completely before the span is returned and is never changed afterwards,
    // so the span stays exact.
    std::span<const char* const> list(const QJsonValue& v) {
        std::vector<const char*>& out = m_lists.emplace_back();
        for (const QJsonValue& item : v.toArray())
            out.push_back(keep(item));
        return out;
    }
    std::span<const Place> places(const QJsonValue& v) {
        std::vector<Place>& out = m_places.emplace_back();
        for (const QJsonValue& item : v.toArray()) {
            const QJsonArray a = item.toArray();
            // Each place is a JSON array read by position: street, district, city, postcode and
            // quarter in Place's field order.
            out.push_back({keep(a.at(0)), keep(a.at(1)), keep(a.at(2)), keep(a.at(3)), keep(a.at(4))});
        }
        return out;
    }
};

Tables::Tables() {
    // Called before the resource file is opened.
    schema::initResources();
    QFile file(QStringLiteral(":/data/demo-people.json"));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Program içindeki dosya okunamadı: ") + file.fileName());
    // Unparseable JSON gives an empty object, so no nations or agencies are read and the check at
    // the end throws.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    for (const QJsonValue& v : root.value(QLatin1String("nations")).toArray()) {
        const QJsonObject o = v.toObject();
        nations.push_back(
            {keep(o.value(QLatin1String("code"))), keep(o.value(QLatin1String("name"))),
             keep(o.value(QLatin1String("country"))), keep(o.value(QLatin1String("language"))),
             o.value(QLatin1String("weight")).toInt(), o.value(QLatin1String("eu")).toBool(),
             o.value(QLatin1String("femaleSuffixA")).toBool(), keep(o.value(QLatin1String("phonePrefix"))),
             keep(o.value(QLatin1String("passportLetters"))), list(o.value(QLatin1String("male"))),
             list(o.value(QLatin1String("female"))), list(o.value(QLatin1String("surnames"))),
             places(o.value(QLatin1String("places")))});
    }
    // Built by hand rather than with list(), because each entry joins two fields of an object
    // instead of taking one string.
    std::vector<const char*>& other = m_lists.emplace_back();
    for (const QJsonValue& v : root.value(QLatin1String("otherNationalities")).toArray()) {
        const QJsonObject o = v.toObject();
        other.push_back(keep(QJsonValue(o.value(QLatin1String("code")).toString() + QLatin1Char('|') +
                                        o.value(QLatin1String("name")).toString())));
    }
    otherNationalities = other;
    for (const QJsonValue& v : root.value(QLatin1String("agencies")).toArray()) {
        const QJsonObject o = v.toObject();
        agencies.push_back({o.value(QLatin1String("id")).toInt(), keep(o.value(QLatin1String("code"))),
                            keep(o.value(QLatin1String("name")))});
    }
    // A missing pool yields an empty span; only missing nations or agencies are treated as a
    // broken file.
    const QJsonObject pools = root.value(QLatin1String("pools")).toObject();
    occupations = list(pools.value(QLatin1String("occupations")));
    trWorkplaces = list(pools.value(QLatin1String("trWorkplaces")));
    foreignWorkplaces = list(pools.value(QLatin1String("foreignWorkplaces")));
    titles = list(pools.value(QLatin1String("titles")));
    roomWishes = list(pools.value(QLatin1String("roomWishes")));
    extraWishes = list(pools.value(QLatin1String("extraWishes")));
    notes = list(pools.value(QLatin1String("notes")));
    longNotes = list(pools.value(QLatin1String("longNotes")));
    issueReasons = list(pools.value(QLatin1String("issueReasons")));
    cardTypes = list(pools.value(QLatin1String("cardTypes")));
    mobilePrefixes = list(pools.value(QLatin1String("mobilePrefixes")));
    mailDomains = list(pools.value(QLatin1String("mailDomains")));
    loyalty = list(pools.value(QLatin1String("loyalty")));
    references = list(pools.value(QLatin1String("references")));
    groupCodes = list(pools.value(QLatin1String("groupCodes")));
    taxOffices = list(pools.value(QLatin1String("taxOffices")));
    if (nations.empty() || agencies.empty())
        throw Error(QStringLiteral("Örnek veri dosyası bozuk: ") + file.fileName());
}

// The function-local static is built on the first call. If the constructor throws, the next call
// tries again.
const Tables& tables() {
    static const Tables t;
    return t;
}

// Writes an optional '-', zero padding up to width digits, then the digits. For v=-5 and width 3
// this gives "-005"; a width smaller than the digit count adds no padding.
void appendNumber(std::string& s, qint64 v, int width = 0) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v < 0 ? -v : v);
    Q_UNUSED(ec);
    if (v < 0) s += '-';
    for (int pad = width - int(end - buf); pad > 0; --pad)
        s += '0';
    s.append(buf, end);
}

// Digits are drawn one by one, so count draws are taken from rng.
void appendDigits(Rng& rng, std::string& s, int count) {
    for (int i = 0; i < count; ++i)
        s += char('0' + rng.below(10));
}

void appendLetters(Rng& rng, std::string& s, int count) {
    for (int i = 0; i < count; ++i)
        s += char('A' + rng.below(26));
}

// Plain ASCII for e-mail addresses: Turkish and Western letters lose their marks.
std::string asciiLower(std::string_view utf8) {
    static const std::pair<std::string_view, char> map[] = {
        {"ç", 'c'}, {"Ç", 'c'}, {"ğ", 'g'}, {"Ğ", 'g'}, {"ı", 'i'}, {"İ", 'i'}, {"ö", 'o'},
        {"Ö", 'o'}, {"ş", 's'}, {"Ş", 's'}, {"ü", 'u'}, {"Ü", 'u'}, {"ä", 'a'}, {"é", 'e'},
        {"è", 'e'}, {"ß", 's'}, {"ə", 'e'}, {"î", 'i'}, {"É", 'e'}};
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = utf8[i];
        if (c < 0x80) {
            if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
                out += char(c);
            else if (c >= 'A' && c <= 'Z')
                out += char(c - 'A' + 'a');
            ++i;
            continue;
        }
        bool found = false;
        for (const auto& [from, to] : map) {
            if (utf8.substr(i, from.size()) == from) {
                out += to;
                i += from.size();
                found = true;
                break;
            }
        }
        if (!found) {
            ++i;
            // Skips the continuation bytes (10xxxxxx) of an unmapped character, so only its lead
            // byte was seen.
            while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
                ++i;
        }
    }
    return out;
}

// A nation with no phone prefix gets the local format "prefix ddd dd dd", using a mobile prefix or
// one of two area codes. Other nations get "prefix ddd ddddddd".
void phone(Rng& rng, std::string& s, const Nation& n, bool mobile) {
    if (n.phonePrefix[0] == 0) {
        s += mobile ? rng.pick(tables().mobilePrefixes) : (rng.chance(50) ? "0216" : "0312");
        s += ' ';
        appendDigits(rng, s, 3);
        s += ' ';
        appendDigits(rng, s, 2);
        s += ' ';
        appendDigits(rng, s, 2);
    } else {
        s += n.phonePrefix;
        s += ' ';
        appendDigits(rng, s, 3);
        s += ' ';
        appendDigits(rng, s, 7);
    }
}

// The issue date lies 30 to 3650 days before today and is written as DD.MM.YYYY.
void issueDate(Rng& rng, std::string& s, int today) {
    int y = 0, m = 0, d = 0;
    QDate::fromJulianDay(today - rng.range(30, 3650)).getDate(&y, &m, &d);
    appendNumber(s, d, 2);
    s += '.';
    appendNumber(s, m, 2);
    s += '.';
    appendNumber(s, y, 4);
}

} // namespace

std::span<const Nation> nations() { return tables().nations; }

std::span<const char* const> otherNationalityRows() { return tables().otherNationalities; }

// Walks the nations subtracting weights from a draw of 0 to 99. With weights 40, 30, 30 a draw of
// 55 leaves 15, then -15, so nation 1 is chosen. If the weights sum to less than 100, the leftover
// draws fall back to nation 0.
int pickNation(Rng& rng) {
    int r = rng.below(100);
    const auto& list = tables().nations;
    for (size_t i = 0; i < list.size(); ++i) {
        r -= list[i].weight;
        if (r < 0) return int(i);
    }
    return 0;
}

std::span<const Agency> agencies() { return tables().agencies; }

// Indexes agencies directly up to 7, so the agency list needs at least eight entries. The
// constructor checks only that it is not empty.
const Agency& pickAgency(Rng& rng, int nation) {
    const std::string_view code = tables().nations[nation].code;
    if (code == "TC") {
        // Index 7 appears twice, so it is drawn with 2 chances in 5 and each of the others with 1.
        static const int tr[] = {4, 5, 6, 7, 7}; // JOLLY, SETUR, ETS, DIREKT
        return tables().agencies[tr[rng.below(5)]];
    }
    if (code == "DE" || code == "NL" || code == "GB") return tables().agencies[rng.chance(60) ? 0 : 2];
    if (code == "RU" || code == "UA" || code == "AZ") return tables().agencies[rng.chance(60) ? 3 : 2];
    return tables().agencies[rng.chance(50) ? 1 : 7];
}

std::string firstNameFor(Rng& rng, int nation, bool male) {
    const Nation& n = tables().nations[nation];
    return male ? rng.pick(n.male) : rng.pick(n.female);
}

// The base surname gets an 'a' only for women of nations flagged femaleSuffixA.
std::string surnameFor(const std::string& base, int nation, bool male) {
    if (!male && tables().nations[nation].femaleSuffixA) return base + 'a';
    return base;
}

std::string randomSurname(Rng& rng, int nation) { return rng.pick(tables().nations[nation].surnames); }

// The tenth digit is (7 times the sum of digits 1, 3, 5, 7, 9 minus the sum of digits 2, 4, 6, 8)
// mod 10, kept non-negative. The eleventh is the sum of the first ten mod 10. Digits 1 to 9 as
// 123456789 give odd 25 and even 20, so the tenth digit is 155 mod 10 = 5, the sum is 50, and the
// number is 12345678950. Foreigners start with 99.
std::string tcIdentityNumber(Rng& rng, bool foreigner) {
    int d[11];
    d[0] = foreigner ? 9 : rng.range(1, 9);
    d[1] = foreigner ? 9 : rng.below(10);
    for (int i = 2; i < 9; ++i)
        d[i] = rng.below(10);
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    d[9] = ((odd * 7 - even) % 10 + 10) % 10;
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += d[i];
    d[10] = sum % 10;
    std::string s(11, '0');
    for (int i = 0; i < 11; ++i)
        s[size_t(i)] = char('0' + d[i]);
    return s;
}

// Hours wrap at 24. For 55800 seconds this gives 15:30:00.
std::string timeText(int seconds) {
    std::string s;
    appendNumber(s, seconds / 3600 % 24, 2);
    s += ':';
    appendNumber(s, seconds / 60 % 60, 2);
    s += ':';
    appendNumber(s, seconds % 60, 2);
    return s;
}

std::string dateTimeText(int julianDay, int seconds) {
    int y = 0, m = 0, d = 0;
    QDate::fromJulianDay(julianDay).getDate(&y, &m, &d);
    std::string s;
    s.reserve(19);
    appendNumber(s, y, 4);
    s += '-';
    appendNumber(s, m, 2);
    s += '-';
    appendNumber(s, d, 2);
    // Midnight is stored as the date alone, as the dataset layer writes it.
    if (seconds != 0) {
        s += ' ';
        s += timeText(seconds);
    }
    return s;
}

// Twenty rooms per floor, starting at 101: index 0 gives 101, 19 gives 120, 20 gives 201 and 199
// gives 1020.
std::string roomNumber(int index) {
    std::string s;
    appendNumber(s, (index / 20 + 1) * 100 + index % 20 + 1);
    return s;
}

namespace {

// Fills one MISAFIR row column group by column group. The groups run in a fixed order, since
// every guest's data follows from the random numbers drawn before it.
class GuestMaker {
public:
    // The first nation in the list is the one treated as Turkish (m_tc). fillAll and child are
    // copied from the choices once, at construction.
    GuestMaker(Rng& rng, const GuestChoices& def, GuestRow& row)
        : m_rng(rng), m_def(def), m_row(row), m_n(tables().nations[size_t(def.nation)]),
          m_tc(def.nation == 0), m_all(def.fillAll), m_adult(!def.child) {}

    // Nulling first means that any column no group sets stays null unless fillAll runs fillEmpty.
    // Reordering the groups would change the draws, and so every later value, for the same Rng
    // state.
    void make() {
        for (Value& v : m_row)
            v.setNull();
        name();
        address();
        work();
        contact();
        identity();
        family();
        stayHistory();
        notes();
        idOffice();
        registry();
        plate();
        billing();
        if (m_all) fillEmpty();
    }

private:
    Value& at(int column) { return m_row[size_t(column)]; }

    void name() {
        using namespace col;
        // A name given in the choices is used as is, and no random name is drawn for it.
        m_first = m_def.firstName.empty() ? firstNameFor(m_rng, m_def.nation, m_def.male) : m_def.firstName;
        m_last = m_def.surname.empty()
                     ? surnameFor(randomSurname(m_rng, m_def.nation), m_def.nation, m_def.male)
                     : m_def.surname;
        // Birth is a Julian day 20 to 75 years (365-day years) before today for adults and 2 to 17
        // years for children, unless birthDay is given.
        m_birth = m_def.birthDay ? m_def.birthDay
                                 : m_def.today - (m_adult ? m_rng.range(20 * 365, 75 * 365)
                                                          : m_rng.range(2 * 365, 17 * 365));
        m_home = &m_rng.pick(m_n.places);

        at(MID).setInt(m_def.mid);
        // KODU is the mid padded to seven digits, so 42 gives "0000042".
        appendNumber(at(KODU).text(), m_def.mid, 7);
        at(AD).setText(m_first);
        at(SOYAD).setText(m_last);
        std::string& full = at(ADI).text();
        full += m_first;
        full += ' ';
        full += m_last;
        if (m_adult && (m_all || (m_tc && m_rng.chance(10)))) at(UNVANI).setText(m_rng.pick(tables().titles));
        at(CINSIYETI).setText(m_def.male ? "E" : "K");
        at(UYRUK).setText(m_n.code);
        // Without fillAll, 88 in 100 guests get a group, and 88 in 100 of those are STANDART. Each
        // chance call takes a draw, so the branch taken changes how many numbers are used.
        if (m_all)
            at(GRUBU).setText(m_rng.chance(85) ? "STANDART" : (m_rng.chance(50) ? "VIP" : "GRUP"));
        else if (m_rng.chance(88))
            at(GRUBU).setText(m_rng.chance(88) ? "STANDART" : (m_rng.chance(50) ? "VIP" : "GRUP"));
        at(DIL).setText(m_n.language);
    }

    void address() {
        using namespace col;
        std::string& s = at(ADRES1).text();
        s += m_home->street;
        // Turkish addresses read "street No: n D: m"; others read "street n".
        if (m_tc) {
            s += " No: ";
            appendNumber(s, m_rng.range(1, 180));
            s += " D: ";
            appendNumber(s, m_rng.range(1, 24));
        } else {
            s += ' ';
            appendNumber(s, m_rng.range(1, 240));
        }
        at(ADRES2).setText(m_home->district);
        at(SEHIR).setText(m_home->city);
        at(ALANKODU).setText(m_home->postcode);
        at(ULKE).setText(m_n.country);
    }

    void work() {
        using namespace col;
        // Children are always students and get a workplace only under fillAll.
        if (m_adult) {
            const char* job = m_rng.pick(tables().occupations);
            at(MESLEGI).setText(job);
            at(ISI).setText(job);
            if (m_all || m_rng.chance(60))
                at(ISYERI).setText(m_tc ? m_rng.pick(tables().trWorkplaces)
                                        : m_rng.pick(tables().foreignWorkplaces));
        } else {
            at(MESLEGI).setText("ÖĞRENCİ");
            at(ISI).setText("ÖĞRENCİ");
            if (m_all) at(ISYERI).setText("Okul");
        }
        if (m_all || (m_tc && m_adult && m_rng.chance(15))) {
            at(VD).text() += m_rng.pick(tables().taxOffices);
            appendDigits(m_rng, at(VDNO).text(), 10);
        }
    }

    void contact() {
        using namespace col;
        if (m_all || (m_adult && m_rng.chance(50))) phone(m_rng, at(TEL1).text(), m_n, false);
        if (m_all || (m_adult && m_rng.chance(90))) phone(m_rng, at(TEL2).text(), m_n, true);
        if (m_all || m_rng.chance(3)) phone(m_rng, at(FAX).text(), m_n, false);
        if (m_all || (m_adult && m_rng.chance(70))) {
            std::string& s = at(EMAIL).text();
            s += asciiLower(m_first);
            s += '.';
            s += asciiLower(m_last);
            if (m_rng.chance(40)) appendNumber(s, m_rng.range(1, 99));
            s += '@';
            s += m_rng.pick(tables().mailDomains);
        }
    }

    void identity() {
        using namespace col;
        m_kind = KindPassport;
        // The draw is taken for every guest, even a child whose kind is then forced to the
        // identity card.
        const int r = m_rng.below(100);
        if (m_tc) {
            // For the Turkish nation, draws 0 to 79 give a card, 80 to 91 a licence and 92 to 99 a
            // passport. For others, an EU nation with a draw under 25 gets the EU card, a draw of
            // 97 or more gives the other kind, and all remaining draws give a passport.
            m_kind = r < 80 ? KindCard : (r < 92 ? KindLicence : KindPassport);
            if (m_def.child) m_kind = KindCard;
        } else if (m_n.eu && r < 25) {
            m_kind = KindEu;
        } else if (r >= 97) {
            m_kind = KindOther;
        }
        at(KIMLIKTURU).setText(kIdentityKinds[size_t(m_kind)]);
        std::string& s = at(KIMLIKNO).text();
        switch (m_kind) {
        case KindCard:
            if (m_rng.chance(70)) { // new card: A12K34567
                s += 'A';
                appendDigits(m_rng, s, 2);
                appendLetters(m_rng, s, 1);
                appendDigits(m_rng, s, 5);
            } else { // old card: series and number
                appendLetters(m_rng, s, 1);
                appendDigits(m_rng, s, 2);
                s += ' ';
                appendDigits(m_rng, s, 6);
            }
            break;
        case KindLicence:
            appendDigits(m_rng, s, 6);
            break;
        case KindEu:
            appendLetters(m_rng, s, 1);
            appendDigits(m_rng, s, 8);
            break;
        case KindOther:
            s += 'R';
            appendDigits(m_rng, s, 7);
            break;
        default:
            s += m_n.passportLetters;
            // Pads the passport letters with digits to nine characters in total: two letters get
            // seven digits.
            appendDigits(m_rng, s, 8 - int(std::string_view(m_n.passportLetters).size()) + 1);
            break;
        }
        issueDate(m_rng, at(VERILDIGIYER).text(), m_def.today);
    }

    void family() {
        using namespace col;
        // Parents' names are set for every Turkish guest, but for others only under fillAll or
        // with 40 in 100 chance.
        if (m_tc || m_all || m_rng.chance(40)) {
            at(BABAADI).setText(firstNameFor(m_rng, m_def.nation, true));
            at(ANNEADI).setText(firstNameFor(m_rng, m_def.nation, false));
        }
        const Place& birthPlace = m_rng.chance(60) ? *m_home : m_rng.pick(m_n.places);
        at(DOGUMYERI).setText(birthPlace.city);
        at(DOGUMTARIHI).setText(dateTimeText(m_birth));
        if (m_all) {
            const int year = QDate::fromJulianDay(m_def.today).year();
            // Under fillAll an unmarried guest gets an empty spouse name, not null.
            at(ESIADI).setText(m_def.married ? firstNameFor(m_rng, m_def.nation, !m_def.male) + ' ' + m_last
                                             : "");
            at(COCUGUNADI).setText(firstNameFor(m_rng, m_def.nation, m_rng.chance(50)));
            at(COCUK2).setText(firstNameFor(m_rng, m_def.nation, m_rng.chance(50)));
            // The children's values are the current year minus 1 to 17.
            at(CCK1YAS).setInt(year - m_rng.range(1, 17));
            at(CCK2YAS).setInt(year - m_rng.range(1, 17));
        }
    }

    void stayHistory() {
        using namespace col;
        if (m_all || m_rng.chance(10)) at(BEGENDIGIODA).setText(m_rng.pick(tables().roomWishes));
        if (m_all || m_rng.chance(10)) at(EKISTEKLERI).setText(m_rng.pick(tables().extraWishes));
        // The price is 36 to 130 times 50, so 1800 to 6500, and income is nights times that price
        // read back from the row.
        if (m_all) { // the demo hotel computes these from the stays
            at(SONODA).setText(roomNumber(m_rng.below(200)));
            at(SONFIYAT).setReal(m_rng.range(36, 130) * 50.0);
            at(SONGELIS).setText(dateTimeText(m_def.today - m_rng.range(1, 900)));
            const int visits = m_rng.range(1, 6);
            const int nights = visits * m_rng.range(2, 7);
            at(GELISSAYISI).setInt(visits);
            at(GECELEMESAYISI).setInt(nights);
            at(GELIR).setReal(nights * at(SONFIYAT).d);
        }
        // Cancellation and no-show counts are set for every guest, 1 with 8 and 2 in 100 chance,
        // otherwise 0.
        at(IPTALSAYISI).setInt(m_rng.chance(8) ? 1 : 0);
        at(NOSHOWSAYISI).setInt(m_rng.chance(2) ? 1 : 0);
        at(KARALISTE).setInt(0);
        if (m_all) at(LISTESEBEB).setText("");
    }

    void notes() {
        using namespace col;
        if (m_all || m_rng.chance(8)) at(NOTLAR).setText(m_rng.pick(tables().notes));
        if (m_all || m_rng.chance(3)) at(NOTLAR2).setText(m_rng.pick(tables().longNotes));
        if (m_all || m_rng.chance(10)) at(EK1).setText(m_rng.pick(tables().loyalty));
        if (m_all || m_rng.chance(5)) at(EK2).setText(m_rng.chance(50) ? "Bülten: Evet" : "Bülten: Hayır");
        if (m_all || m_rng.chance(5)) at(EK3).setInt(m_rng.range(1, 5000));
    }

    // Where the identity document was issued, the accounting code, the identity number, the
    // marriage date and the form of address.
    void idOffice() {
        using namespace col;
        // Turkish identity cards name the district's registry office; a passport, or any other
        // kind under fillAll, names the city's police office for Turkish guests and the country
        // otherwise.
        if (m_tc && m_kind == KindCard) {
            std::string& s = at(KOLDYER).text();
            s += m_home->district;
            s += " NÜFUS MÜD.";
            appendDigits(m_rng, at(KOLDNO).text(), 5);
            at(VERNO).setText(m_def.child ? "DOĞUM" : m_rng.pick(tables().issueReasons));
        } else if (m_all || m_kind == KindPassport) {
            std::string& s = at(KOLDYER).text();
            s += m_tc ? m_home->city : m_n.country;
            if (m_tc) s += " EMNİYET MÜD.";
            appendDigits(m_rng, at(KOLDNO).text(), 5);
            if (m_all) at(VERNO).setText("YENİLEME");
        }
        if (m_all || m_rng.chance(5)) {
            std::string& s = at(MUHKODU).text();
            s += "120.01.";
            // The mid is padded to six digits, so 42 gives "120.01.000042".
            appendNumber(s, m_def.mid, 6);
        }
        if (m_tc)
            at(VATNO).setText(tcIdentityNumber(m_rng));
        else if (m_all)
            at(VATNO).setText(tcIdentityNumber(m_rng, true));
        // A married guest's date is never before the 20th birthday. Under fillAll an unmarried
        // guest still gets a date no later than 30 to 400 days before today.
        if (m_def.married && (m_all || m_rng.chance(60)))
            at(EVLILIKT).setText(
                dateTimeText(std::max(m_birth + 20 * 365, m_def.today - m_rng.range(200, 12000))));
        else if (m_all)
            at(EVLILIKT).setText(dateTimeText(
                std::min(m_birth + m_rng.range(20 * 365, 40 * 365), m_def.today - m_rng.range(30, 400))));
        if (m_tc)
            at(KUNVAN).setText(m_def.male ? "Bay" : "Bayan");
        else
            at(KUNVAN).setText(m_def.male ? "Mr" : (m_def.married ? "Mrs" : "Ms"));
        at(MHALI).setText(m_def.married ? "E" : "B");
    }

    // The civil registry entry of Turkish citizens.
    void registry() {
        using namespace col;
        if (m_tc) {
            const Place& reg = m_rng.chance(50) ? *m_home : m_rng.pick(m_n.places);
            at(NKOIL).setText(reg.city);
            at(NKOILCE).setText(reg.district);
            at(NKOMAHALLE).setText(reg.quarter);
            appendNumber(at(NCILT).text(), m_rng.range(1, 250), 3);
            appendNumber(at(NAILESIRA).text(), m_rng.range(1, 400));
            appendNumber(at(NSIRANO).text(), m_rng.range(1, 300));
        } else if (m_all) {
            // Non-Turkish guests get empty registry fields only under fillAll; otherwise these
            // columns stay null.
            for (int c : {NKOIL, NKOILCE, NKOMAHALLE, NCILT, NAILESIRA, NSIRANO})
                at(c).setText("");
        }
    }

    void plate() {
        // Only adults get a plate, and only under fillAll or, for Turkish guests, with 25 in 100
        // chance. When fillAll is set, no draw is taken for the chance.
        if (!m_adult || !(m_all || (m_tc && m_rng.chance(25)))) return;
        std::string& s = at(col::PLAKANO).text();
        // A five-character postcode gives its first two characters as the plate's prefix; other
        // guests get "34".
        if (m_tc && std::string_view(m_home->postcode).size() == 5)
            s.append(m_home->postcode, 2);
        else
            s += "34";
        s += ' ';
        appendLetters(m_rng, s, m_rng.range(1, 3));
        s += ' ';
        appendDigits(m_rng, s, m_rng.range(2, 4));
    }

    void billing() {
        using namespace col;
        if (m_all) {
            at(CARIID).setInt(m_rng.range(1, 3));
            at(FUNVAN).setText(m_first + ' ' + m_last);
            // Reads back the ADRES1 text address() wrote, so billing must run after address.
            at(FADRES1).setText(at(ADRES1).s);
            at(FADRES2).setText(std::string(m_home->district) + " / " + m_home->city);
        }
        if (m_all || (m_adult && m_rng.chance(30))) {
            std::string& s = at(KARTNO).text();
            appendDigits(m_rng, s, 4);
            s += " **** **** ";
            appendDigits(m_rng, s, 4);
            at(KARTTURU).setText(m_rng.pick(tables().cardTypes));
        }
        // Under fillAll the discount is 0, 5, 10 or 15; otherwise it is 0 with no draw taken.
        at(INDORAN).setReal(m_all ? m_rng.range(0, 3) * 5.0 : 0.0);
        if (m_all) at(GUPCODE).setText(m_rng.pick(tables().groupCodes));
        if (m_all || m_rng.chance(2)) phone(m_rng, at(TEL3).text(), m_n, true);
        if (m_all || m_rng.chance(1)) phone(m_rng, at(TEL4).text(), m_n, false);
        if (m_all || m_rng.chance(5)) at(REFERANS).setText(m_rng.pick(tables().references));
        at(AKTARIM).setInt(0);
        if (m_all) at(AKTARILAN).setText("");
        at(PKLC).setInt(0);
    }

    // Whatever is still empty gets an empty value of its kind.
    void fillEmpty() {
        using namespace col;
        for (int c = 0; c < Count; ++c) {
            Value& v = at(c);
            if (v.kind != Value::Null) continue;
            switch (c) {
            case SONFIYAT:
            case GELIR:
            case INDORAN:
                v.setReal(0);
                break;
            case MID:
            case GELISSAYISI:
            case GECELEMESAYISI:
            case IPTALSAYISI:
            case NOSHOWSAYISI:
            case KARALISTE:
            case EK3:
            case CARIID:
            case CCK1YAS:
            case CCK2YAS:
            case AKTARIM:
            case PKLC:
                v.setInt(0);
                break;
            case DOGUMTARIHI:
            case SONGELIS:
            case EVLILIKT:
                // Each date column that was never set gets the birth date text.
                v.setText(dateTimeText(m_birth));
                break;
            default:
                v.setText("");
            }
        }
    }

    Rng& m_rng;
    const GuestChoices& m_def;
    GuestRow& m_row;
    const Nation& m_n;
    const bool m_tc;
    const bool m_all;
    const bool m_adult;
    std::string m_first;
    std::string m_last;
    int m_birth = 0;
    // Points into the Tables place storage chosen in name(); later groups use it.
    const Place* m_home = nullptr;
    int m_kind = KindPassport;
};

} // namespace

// The GuestMaker holds references to rng, def and row only for the length of this call.
void makeGuest(Rng& rng, const GuestChoices& def, GuestRow& row) { GuestMaker(rng, def, row).make(); }

// Draws of 0 to 74 give an hour of 14 to 23, 75 to 89 give 8 to 13, and the rest give 0 to 3. The
// result is seconds since midnight: hour 15, minute 30, second 0 gives 55800.
int arrivalSeconds(Rng& rng) {
    const int r = rng.below(100);
    const int hour = r < 75 ? rng.range(14, 23) : (r < 90 ? rng.range(8, 13) : rng.range(0, 3));
    return hour * 3600 + rng.range(0, 59) * 60 + rng.range(0, 59);
}

} // namespace tavio::demo
