#pragma once
// Building blocks of the demo hotel and the benchmark register: a small deterministic random
// source, the nationalities with their names and places, and one guest row of MISAFIR.
#include <QtGlobal>

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace tavio::demo {

// SplitMix64: the same numbers for the same seed on every platform and library.
class Rng {
public:
    explicit Rng(quint64 seed) : m_state(seed * 0x9E3779B97F4A7C15ULL + 0x6A09E667F3BCC909ULL) {}
    quint64 next() {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return n <= 1 ? 0 : int(next() % quint64(n)); }
    int range(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T> const T& pick(std::span<const T> items) {
        return items[size_t(below(int(items.size())))];
    }

private:
    quint64 m_state;
};

// clang-format off
// Columns of MISAFIR, in the register's order: one list gives the column numbers and names.
#define TAVIO_MISAFIR_COLUMNS(X) \
    X(MID) X(KODU) X(AD) X(SOYAD) X(ADI) X(UNVANI) X(CINSIYETI) X(UYRUK) X(GRUBU) X(DIL) \
    X(ADRES1) X(ADRES2) X(SEHIR) X(ALANKODU) X(ULKE) X(ISYERI) X(MESLEGI) X(VD) X(VDNO) \
    X(TEL1) X(TEL2) X(FAX) X(EMAIL) X(KIMLIKTURU) X(KIMLIKNO) X(VERILDIGIYER) X(BABAADI) \
    X(DOGUMYERI) X(DOGUMTARIHI) X(ESIADI) X(COCUGUNADI) X(BEGENDIGIODA) X(EKISTEKLERI) \
    X(SONODA) X(SONFIYAT) X(SONGELIS) X(GELISSAYISI) X(GECELEMESAYISI) X(IPTALSAYISI) \
    X(NOSHOWSAYISI) X(GELIR) X(KARALISTE) X(LISTESEBEB) X(NOTLAR) X(NOTLAR2) X(EK1) X(EK2) \
    X(EK3) X(KOLDYER) X(KOLDNO) X(VERNO) X(MUHKODU) X(VATNO) X(ANNEADI) X(EVLILIKT) \
    X(KUNVAN) X(MHALI) X(NKOIL) X(NKOILCE) X(NKOMAHALLE) X(NCILT) X(NAILESIRA) X(NSIRANO) \
    X(ISI) X(PLAKANO) X(CARIID) X(FUNVAN) X(FADRES1) X(FADRES2) X(COCUK2) X(CCK1YAS) \
    X(CCK2YAS) X(KARTNO) X(KARTTURU) X(INDORAN) X(GUPCODE) X(TEL3) X(TEL4) X(REFERANS) \
    X(AKTARIM) X(AKTARILAN) X(PKLC)
// clang-format on

namespace col {
enum MisafirColumn : int {
#define TAVIO_COLUMN_NUMBER(name) name,
    TAVIO_MISAFIR_COLUMNS(TAVIO_COLUMN_NUMBER)
#undef TAVIO_COLUMN_NUMBER
        Count
};
} // namespace col
extern const std::array<const char*, col::Count> kMisafirColumns;

// One column value of a generated row; text is UTF-8.
struct Value {
    enum Kind : quint8 { Null, Int, Real, Text };
    Kind kind = Null;
    qint64 i = 0;
    double d = 0;
    std::string s;

    void setNull() { kind = Null; }
    void setInt(qint64 v) {
        kind = Int;
        i = v;
    }
    void setReal(double v) {
        kind = Real;
        d = v;
    }
    void setText(std::string_view v) {
        kind = Text;
        s.assign(v);
    }
    std::string& text() {
        kind = Text;
        s.clear();
        return s;
    }
};
using GuestRow = std::array<Value, col::Count>;

struct Place {
    const char* city;     // SEHIR, NKOIL; upper case
    const char* district; // ADRES2, NKOILCE; upper case
    const char* quarter;  // NKOMAHALLE (Turkey only)
    const char* postcode; // ALANKODU; in Turkey its first two digits are the plate code
    const char* street;
};

struct Nation {
    const char* code;     // UYRUK.KODU
    const char* name;     // UYRUK.ADI
    const char* country;  // ULKE
    const char* language; // DIL
    int weight;           // share of the rooms, per cent
    bool eu;              // holds European Union identity cards
    bool femaleSuffixA;   // Ivanov / Ivanova
    const char* phonePrefix;
    const char* passportLetters;
    std::span<const char* const> male;
    std::span<const char* const> female;
    std::span<const char* const> surnames;
    std::span<const Place> places;
};

std::span<const Nation> nations();                   // index 0 is "TC"
std::span<const char* const> otherNationalityRows(); // "KODU|ADI" of nationalities without guests
int pickNation(Rng& rng);                            // by weight

// The five identity document kinds, as the register offers them.
extern const std::array<const char*, 5> kIdentityKinds; // A, D, E, N, P

struct Agency {
    int id;
    const char* code;
    const char* name;
};
std::span<const Agency> agencies();
const Agency& pickAgency(Rng& rng, int nation);

// What the caller decides about one person; makeGuest invents the rest.
struct GuestChoices {
    qint64 mid = 0;
    int nation = 0;
    bool male = true;
    bool child = false;
    bool married = false;
    std::string firstName; // empty: picked
    std::string surname;   // empty: picked (with the female form where the nation has one)
    int birthDay = 0;      // Julian day; 0: picked from the age class
    int today = 0;         // Julian day of the working date
    bool fillAll = false;  // give every column a value (benchmark register)
};

std::string firstNameFor(Rng& rng, int nation, bool male);
std::string surnameFor(const std::string& base, int nation, bool male);
std::string randomSurname(Rng& rng, int nation);

void makeGuest(Rng& rng, const GuestChoices& def, GuestRow& row);

// An 11-digit number that passes the T.C. identity number check; foreign residents' numbers
// begin with 99.
std::string tcIdentityNumber(Rng& rng, bool foreigner = false);

std::string dateTimeText(int julianDay, int seconds = 0); // 'YYYY-MM-DD HH:MM:SS'
std::string timeText(int seconds);                        // 'HH:MM:SS'
// Arrival time in seconds of the day: mostly afternoon and evening, some early arrivals and some
// after midnight.
int arrivalSeconds(Rng& rng);
std::string roomNumber(int index); // 101..120, 201..220, ...

} // namespace tavio::demo
