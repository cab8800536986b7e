/*
 * Generates demo guest records from fixed pools of names, places, agencies and text values for
 * each nation, with helpers that turn an Rng into padded numbers, phone numbers, dates and
 * identity numbers. pickNation chooses a nation index by weight, and makeGuest uses that index
 * with GuestChoices to fill a GuestRow, first setting every column to null. When fillAll is set,
 * every column ends up with a value; otherwise many columns are filled only when a chance draw
 * passes. All randomness comes from the Rng passed in, and the pools are read-only.
 */
#include "hotel/DemoGuests.h"

#include <QDate>

#include <charconv>
#include <cstdio>

namespace tavio::demo {

// Entry i is the stringized i-th name of TAVIO_MISAFIR_COLUMNS; the array is sized col::Count, so
// a list longer than Count fails to compile.
const std::array<const char*, col::Count> kMisafirColumns = {
#define TAVIO_COLUMN_NAME(name) #name,
    TAVIO_MISAFIR_COLUMNS(TAVIO_COLUMN_NAME)
#undef TAVIO_COLUMN_NAME
};

// The Kind enum below gives each entry its index, so the two must keep the same order.
const std::array<const char*, 5> kIdentityKinds = {"AVRUPA BİRLİĞİ KİMLİĞİ", "DİĞER", "EHLİYET",
                                                   "NÜFUS CUZDANI", "PASAPORT"};

namespace {

// makeGuest stores kIdentityKinds[kind] and also switches on kind to shape the document number.
enum Kind { KindEu = 0, KindOther = 1, KindLicence = 2, KindCard = 3, KindPassport = 4 };

// ---------------------------------------------------------------- Turkey

const char* const trMale[] = {
    "Ahmet",  "Mehmet", "Mustafa", "Ali",     "Hüseyin",  "Hasan",    "İbrahim",  "İsmail", "Osman",
    "Yusuf",  "Murat",  "Ömer",    "Ramazan", "Halil",    "Süleyman", "Abdullah", "Mahmut", "Recep",
    "Salih",  "Fatih",  "Kadir",   "Emre",    "Hakan",    "Serkan",   "Burak",    "Oğuz",   "Çağrı",
    "Gökhan", "Barış",  "Ümit",    "Özgür",   "Ertuğrul", "Doğan",    "Yiğit",    "Tuğrul", "Cüneyt",
    "Şükrü",  "Ilgaz",  "Uğur",    "Tolga",   "Kürşat",   "Çetin",    "Erdinç",   "Sinan",  "Tarık",
    "Levent", "Volkan", "İlker",   "Ufuk",    "Görkem"};
const char* const trFemale[] = {
    "Ayşe",   "Fatma", "Emine",  "Hatice",  "Zeynep", "Elif",  "Meryem", "Şerife", "Zehra",  "Sultan",
    "Hanife", "Merve", "Özlem",  "Yasemin", "Esra",   "Büşra", "Çiğdem", "Gülşen", "Şükran", "Ebru",
    "Derya",  "İpek",  "Nurşen", "Gözde",   "Sevgi",  "Ümran", "Işıl",   "Ilgın",  "Dilek",  "Gülay",
    "Sibel",  "Pınar", "Tuğba",  "Aslı",    "Şebnem", "Gönül", "Nazlı",  "Deniz",  "Ceren",  "Öykü"};
const char* const trSurnames[] = {
    "Yılmaz",  "Kaya",    "Demir",     "Şahin",  "Çelik",   "Yıldız",  "Yıldırım", "Öztürk", "Aydın",
    "Özdemir", "Arslan",  "Doğan",     "Kılıç",  "Aslan",   "Çetin",   "Kara",     "Koç",    "Kurt",
    "Özkan",   "Şimşek",  "Polat",     "Özcan",  "Korkmaz", "Çakır",   "Erdem",    "Güneş",  "Akgül",
    "Bulut",   "Türkmen", "Uğurlu",    "İnce",   "Ünal",    "Ağaoğlu", "Keskin",   "Tekin",  "Aksoy",
    "Sarı",    "Güler",   "Bozkurt",   "Işık",   "Karataş", "Eren",    "Gündoğdu", "Çınar",  "Sönmez",
    "Durmuş",  "Tunç",    "Öztürkmen", "Ilıcak", "Ergüven"};
// The fourth field is the postcode; makeGuest takes its first two characters as the plate prefix
// when it has five characters.
const Place trPlaces[] = {{"İSTANBUL", "KADIKÖY", "CAFERAĞA", "34710", "Moda Caddesi"},
                          {"İSTANBUL", "ÜSKÜDAR", "ALTUNİZADE", "34662", "Kısıklı Caddesi"},
                          {"İSTANBUL", "BEŞİKTAŞ", "SİNANPAŞA", "34353", "Barbaros Bulvarı"},
                          {"ANKARA", "ÇANKAYA", "KIZILAY", "06420", "Atatürk Bulvarı"},
                          {"ANKARA", "KEÇİÖREN", "ETLİK", "06010", "Yunus Emre Caddesi"},
                          {"İZMİR", "KARŞIYAKA", "BOSTANLI", "35590", "Cemal Gürsel Caddesi"},
                          {"İZMİR", "BORNOVA", "KAZIMDİRİK", "35100", "Mustafa Kemal Caddesi"},
                          {"BURSA", "NİLÜFER", "ÖZLÜCE", "16285", "Fatih Sultan Mehmet Bulvarı"},
                          {"ANTALYA", "MURATPAŞA", "ŞİRİNYALI", "07160", "İsmet Gökşen Caddesi"},
                          {"KONYA", "SELÇUKLU", "BOSNA HERSEK", "42060", "Yeni İstanbul Caddesi"},
                          {"TRABZON", "ORTAHİSAR", "KEMERKAYA", "61100", "Uzun Sokak"},
                          {"ESKİŞEHİR", "ODUNPAZARI", "ARİFİYE", "26010", "Sakarya Caddesi"},
                          {"GAZİANTEP", "ŞAHİNBEY", "GAZİMUHTARPAŞA", "27010", "Suburcu Caddesi"},
                          {"DİYARBAKIR", "KAYAPINAR", "DİCLEKENT", "21070", "Diclekent Bulvarı"},
                          {"MUĞLA", "BODRUM", "GÜMBET", "48400", "Adnan Menderes Caddesi"},
                          {"ERZURUM", "YAKUTİYE", "LALAPAŞA", "25100", "Cumhuriyet Caddesi"},
                          {"ŞANLIURFA", "HALİLİYE", "BAHÇELİEVLER", "63300", "Atatürk Caddesi"},
                          {"ÇANAKKALE", "MERKEZ", "İSMETPAŞA", "17100", "Kemalpaşa Sokak"},
                          {"KAYSERİ", "MELİKGAZİ", "GEVHERNESİBE", "38010", "Sivas Caddesi"},
                          {"SAMSUN", "İLKADIM", "KALE", "55030", "İstiklal Caddesi"}};

// ---------------------------------------------------------------- other nations

const char* const deMale[] = {"Hans",    "Jürgen", "Klaus", "Stefan", "Thomas",
                              "Michael", "Lukas",  "Jörg",  "Uwe",    "Maximilian"};
const char* const deFemale[] = {"Ursula", "Sabine",   "Monika", "Anja", "Julia",
                                "Katrin", "Brigitte", "Gisela", "Lea",  "Hannelore"};
const char* const deSurnames[] = {"Müller", "Schmidt",  "Schneider", "Fischer", "Weber",  "Schäfer",
                                  "Becker", "Hoffmann", "Köhler",    "Krüger",  "Wagner", "Groß"};
// Places of other nations leave the third field empty; makeGuest writes a registry quarter only
// for Turkish guests.
const Place dePlaces[] = {{"BERLIN", "MITTE", "", "10115", "Hauptstraße"},
                          {"MÜNCHEN", "SCHWABING", "", "80801", "Leopoldstraße"},
                          {"KÖLN", "EHRENFELD", "", "50823", "Venloer Straße"},
                          {"HAMBURG", "ALTONA", "", "22765", "Große Bergstraße"},
                          {"DÜSSELDORF", "BILK", "", "40223", "Friedrichstraße"}};

const char* const gbMale[] = {"John", "James", "David", "Oliver", "George", "Harry", "William", "Thomas"};
const char* const gbFemale[] = {"Emma", "Sarah", "Charlotte", "Emily", "Olivia", "Sophie", "Lucy"};
const char* const gbSurnames[] = {"Smith", "Jones",   "Taylor",   "Brown", "Wilson",
                                  "Evans", "O'Brien", "Thompson", "Walker"};
const Place gbPlaces[] = {{"LONDON", "CAMDEN", "", "NW1 6XE", "Baker Street"},
                          {"MANCHESTER", "DIDSBURY", "", "M20 2RN", "Wilmslow Road"},
                          {"BIRMINGHAM", "EDGBASTON", "", "B15 3TN", "Hagley Road"},
                          {"LEEDS", "HEADINGLEY", "", "LS6 3HN", "Otley Road"}};

const char* const ruMale[] = {"Ivan", "Dmitry", "Sergey", "Alexey", "Andrey", "Nikolay", "Vladimir"};
const char* const ruFemale[] = {"Olga", "Natalia", "Elena", "Anastasia", "Tatiana", "Svetlana", "Irina"};
const char* const ruSurnames[] = {"Ivanov", "Petrov",  "Smirnov", "Kuznetsov",
                                  "Popov",  "Sokolov", "Volkov",  "Morozov"};
const Place ruPlaces[] = {{"MOSCOW", "TVERSKOY", "", "125009", "Tverskaya ul."},
                          {"SAINT PETERSBURG", "TSENTRALNY", "", "191025", "Nevsky pr."},
                          {"YEKATERINBURG", "LENINSKY", "", "620014", "ul. Malysheva"},
                          {"NOVOSIBIRSK", "TSENTRALNY", "", "630099", "Krasny pr."}};

const char* const nlMale[] = {"Jan", "Pieter", "Daan", "Sem", "Bram", "Thijs"};
const char* const nlFemale[] = {"Sanne", "Eva", "Lotte", "Anouk", "Femke"};
const char* const nlSurnames[] = {"de Vries", "van Dijk", "Jansen",      "de Jong",
                                  "Bakker",   "Visser",   "van den Berg"};
const Place nlPlaces[] = {{"AMSTERDAM", "CENTRUM", "", "1012 AB", "Damrak"},
                          {"ROTTERDAM", "DELFSHAVEN", "", "3024 AA", "Schiedamseweg"},
                          {"UTRECHT", "BINNENSTAD", "", "3511 LK", "Oudegracht"}};

const char* const frMale[] = {"Jean", "Pierre", "Luc", "Hugo", "François", "Nicolas"};
const char* const frFemale[] = {"Marie", "Élodie", "Camille", "Chloé", "Sophie", "Amélie"};
const char* const frSurnames[] = {"Dupont", "Martin", "Bernard", "Lefèvre", "Moreau", "Girard", "Rousseau"};
const Place frPlaces[] = {{"PARIS", "MONTMARTRE", "", "75018", "Rue Lepic"},
                          {"LYON", "PRESQU'ÎLE", "", "69002", "Rue de la République"},
                          {"MARSEILLE", "LE PANIER", "", "13002", "Rue du Panier"}};

const char* const usMale[] = {"Michael", "Robert", "William", "Christopher", "Daniel"};
const char* const usFemale[] = {"Jennifer", "Ashley", "Jessica", "Amanda", "Megan"};
const char* const usSurnames[] = {"Johnson", "Williams",  "Miller",  "Davis",
                                  "Garcia",  "Rodriguez", "Anderson"};
const Place usPlaces[] = {{"NEW YORK", "MANHATTAN", "", "10001", "W 34th Street"},
                          {"CHICAGO", "LINCOLN PARK", "", "60614", "N Clark Street"},
                          {"BOSTON", "BACK BAY", "", "02116", "Boylston Street"}};

const char* const irMale[] = {"Ali", "Reza", "Mohammad", "Hossein", "Amir", "Mehdi"};
const char* const irFemale[] = {"Maryam", "Zahra", "Fatemeh", "Narges", "Leila"};
const char* const irSurnames[] = {"Rezaei", "Hosseini", "Ahmadi", "Karimi", "Mohammadi", "Moradi"};
const Place irPlaces[] = {{"TAHRAN", "VANAK", "", "19919", "Vali Asr Ave."},
                          {"TEBRİZ", "VALİASR", "", "51368", "Imam St."}};

const char* const uaMale[] = {"Oleksandr", "Andriy", "Mykola", "Taras"};
const char* const uaFemale[] = {"Oksana", "Iryna", "Olena", "Kateryna"};
const char* const uaSurnames[] = {"Shevchenko", "Kovalenko", "Bondarenko", "Tkachenko", "Kravchenko"};
const Place uaPlaces[] = {{"KYIV", "PECHERSK", "", "01001", "Khreshchatyk St."},
                          {"ODESA", "PRYMORSKYI", "", "65000", "Deribasivska St."}};

const char* const azMale[] = {"Elvin", "Rəşad", "Tural", "Orxan"};
const char* const azFemale[] = {"Aysel", "Günay", "Leyla", "Nigar"};
const char* const azSurnames[] = {"Aliyev", "Mammadov", "Hasanov", "Guliyev", "Huseynov"};
const Place azPlaces[] = {{"BAKÜ", "NASİMİ", "", "AZ1000", "Nizami küç."},
                          {"GENCE", "KAPAZ", "", "AZ2000", "Atatürk pr."}};

// Weights add up to 100 (55+12+10+6+5+3+2+3+2+2), matching the below(100) draw in pickNation. The
// TC row must stay first, because makeGuest treats nation 0 as Turkish. Its empty phone prefix
// selects the domestic phone format. The first flag marks nations that can get the EU identity
// card, and the second marks nations whose women's surnames take a trailing 'a'.
const Nation nationList[] = {
    {"TC", "TÜRKİYE CUMHURİYETİ", "TÜRKİYE", "TÜRKÇE", 55, false, false, "", "U", trMale, trFemale,
     trSurnames, trPlaces},
    {"DE", "ALMANYA", "ALMANYA", "ALMANCA", 12, true, false, "+49", "C", deMale, deFemale, deSurnames,
     dePlaces},
    {"RU", "RUSYA FEDERASYONU", "RUSYA", "RUSÇA", 10, false, true, "+7", "7", ruMale, ruFemale, ruSurnames,
     ruPlaces},
    {"GB", "BİRLEŞİK KRALLIK", "İNGİLTERE", "İNGİLİZCE", 6, false, false, "+44", "5", gbMale, gbFemale,
     gbSurnames, gbPlaces},
    {"NL", "HOLLANDA", "HOLLANDA", "HOLLANDACA", 5, true, false, "+31", "NX", nlMale, nlFemale, nlSurnames,
     nlPlaces},
    {"FR", "FRANSA", "FRANSA", "FRANSIZCA", 3, true, false, "+33", "18", frMale, frFemale, frSurnames,
     frPlaces},
    {"US", "AMERİKA BİRLEŞİK DEVLETLERİ", "ABD", "İNGİLİZCE", 2, false, false, "+1", "A", usMale, usFemale,
     usSurnames, usPlaces},
    {"IR", "İRAN", "İRAN", "FARSÇA", 3, false, false, "+98", "K", irMale, irFemale, irSurnames, irPlaces},
    {"UA", "UKRAYNA", "UKRAYNA", "UKRAYNACA", 2, false, false, "+380", "FA", uaMale, uaFemale, uaSurnames,
     uaPlaces},
    {"AZ", "AZERBAYCAN", "AZERBAYCAN", "AZERİCE", 2, false, true, "+994", "C", azMale, azFemale, azSurnames,
     azPlaces},
};

// Each entry packs a two-letter code and a country name around '|'; they are only handed out
// through otherNationalityRows and never used to make guests here.
const char* const otherNationalities[] = {"AT|AVUSTURYA", "BE|BELÇİKA",    "BG|BULGARİSTAN", "CH|İSVİÇRE",
                                          "CN|ÇİN",       "GR|YUNANİSTAN", "IL|İSRAİL",      "IQ|IRAK",
                                          "IT|İTALYA",    "JP|JAPONYA",    "KZ|KAZAKİSTAN",  "PL|POLONYA",
                                          "SE|İSVEÇ",     "SY|SURİYE"};

// pickAgency picks by array position, not by the id in the first field: index 0 holds id 1 and
// index 7 holds id 8.
const Agency agencyList[] = {{1, "TUI", "TUI Deutschland GmbH"},
                             {2, "ODEON", "Odeon Tours"},
                             {3, "CORAL", "Coral Travel"},
                             {4, "PEGAS", "Pegas Touristik"},
                             {5, "JOLLY", "Jolly Tur"},
                             {6, "SETUR", "Setur Servis Turistik A.Ş."},
                             {7, "ETS", "Ets Tur"},
                             {8, "DIREKT", "Doğrudan Satış"}};

// ---------------------------------------------------------------- shared pools

const char* const occupations[] = {
    "MÜHENDİS", "ÖĞRETMEN", "DOKTOR",           "AVUKAT",         "MUHASEBECİ",  "ESNAF", "EMEKLİ",
    "MEMUR",    "İŞÇİ",     "EV HANIMI",        "SERBEST MESLEK", "HEMŞİRE",     "ŞOFÖR", "MİMAR",
    "ECZACI",   "AŞÇI",     "SATIŞ TEMSİLCİSİ", "YAZILIMCI",      "AKADEMİSYEN", "ÇİFTÇİ"};
// Turkish guests draw their workplace from this pool and all others from foreignWorkplaces.
const char* const trWorkplaces[] = {
    "Arçelik A.Ş.", "Türk Telekom",     "Ziraat Bankası", "Devlet Hastanesi", "Milli Eğitim Bakanlığı",
    "Koç Holding",  "Şişecam",          "Ford Otosan",    "Özel Sektör",      "Serbest",
    "Belediye",     "Türk Hava Yolları"};
const char* const foreignWorkplaces[] = {"Siemens AG", "Deutsche Bahn", "Gazprom",  "Philips",
                                         "Renault",    "Google",        "Sberbank", "BP",
                                         "Airbus",     "Self-employed"};
const char* const titles[] = {"Dr.", "Prof. Dr.", "Av.", "Müh.", "Doç. Dr.", "Uzm. Dr."};
const char* const roomWishes[] = {"Deniz manzaralı", "Havuz manzaralı", "Üst kat",
                                  "Sessiz oda",      "Bağlantılı oda",  "Balkonlu"};
const char* const extraWishes[] = {"Bebek yatağı",   "Ekstra yastık", "Glutensiz kahvaltı", "Geç çıkış",
                                   "Alerjik yastık", "Erken giriş",   "Vejetaryen menü"};
const char* const notes[] = {"Düzenli misafir",        "Balayı çifti",
                             "Şirket anlaşmalı",       "Oda değişikliği istedi",
                             "Doğum günü konaklaması", "Sigara içmeyen oda istiyor"};
const char* const longNotes[] = {
    "Geçen konaklamasında klimadan şikâyet etti; oda 3xx katında verilmesin.\nKahvaltıyı odada istiyor.",
    "Eşinin fıstık alerjisi var, mutfağa bildirildi.\nHavalimanı transferi her gelişte ayarlanıyor.",
    "Acenta üzerinden gelir; ekstra harcamaları kendisi öder."};
const char* const issueReasons[] = {"YENİLEME", "DOĞUM", "KAYIP", "DEĞİŞİKLİK"};
const char* const cardTypes[] = {"VISA", "MASTERCARD", "AMEX", "TROY"};
// Used only for Turkish mobile numbers; foreign numbers start with the nation's phone prefix
// instead.
const char* const mobilePrefixes[] = {"0532", "0533", "0535", "0542", "0505", "0555", "0544", "0507"};
const char* const mailDomains[] = {"gmail.com", "hotmail.com", "outlook.com", "yandex.com.tr", "yahoo.com"};
const char* const loyalty[] = {"GOLD", "SILVER", "PLATINUM"};
const char* const references[] = {"İnternet", "Tavsiye", "Acenta", "Fuar", "Sosyal medya"};
const char* const groupCodes[] = {"KONGRE-2026", "ETS-BAHAR", "DÜĞÜN-ÖZKAN", "TUI-YAZ"};
const char* const taxOffices[] = {"Kadıköy", "Çankaya", "Karşıyaka", "Nilüfer", "Muratpaşa", "Selçuklu"};

// Wraps a built-in array as a span of its full length, so rng.pick sees every element and adding
// an entry needs no count change.
template <typename T, size_t N> std::span<const T> span(const T (&a)[N]) { return std::span<const T>(a, N); }

// Writes |v| in decimal with a '-' first when v is negative, and zero-pads the digits to width;
// the sign is not counted. A width of 0, or one below the digit count, pads nothing. Example: v =
// -5 with width 3 gives "-005", and v = 42 with width 7 gives "0000042".
void appendNumber(std::string& s, qint64 v, int width = 0) {
    char buf[24];
    // 24 bytes hold the 19 digits of a positive qint64, so to_chars has room and ec is left
    // unchecked.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v < 0 ? -v : v);
    Q_UNUSED(ec);
    if (v < 0) s += '-';
    for (int pad = width - int(end - buf); pad > 0; --pad)
        s += '0';
    s.append(buf, end);
}

// Each character comes from its own rng.below draw and leading zeros are kept, so exactly count
// characters are appended.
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
    // Maps multi-byte UTF-8 letters to plain ASCII letters. Each entry is compared by raw bytes at
    // the current position, and the first match wins.
    static const std::pair<std::string_view, char> map[] = {
        {"ç", 'c'}, {"Ç", 'c'}, {"ğ", 'g'}, {"Ğ", 'g'}, {"ı", 'i'}, {"İ", 'i'}, {"ö", 'o'},
        {"Ö", 'o'}, {"ş", 's'}, {"Ş", 's'}, {"ü", 'u'}, {"Ü", 'u'}, {"ä", 'a'}, {"é", 'e'},
        {"è", 'e'}, {"ß", 's'}, {"ə", 'e'}, {"î", 'i'}, {"É", 'e'}};
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = utf8[i];
        // In ASCII, lowercase letters and digits pass through and uppercase letters are lowered.
        // Everything else, such as spaces, apostrophes, hyphens and dots, is dropped, so "O'Brien"
        // gives "obrien" and "de Vries" gives "devries".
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
        // A multi-byte character not in the map is dropped whole: the lead byte is skipped, then
        // each continuation byte (10xxxxxx), so the next step starts on a character boundary.
        if (!found) {
            ++i;
            while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
                ++i;
        }
    }
    return out;
}

// Appends a phone number to s. An empty phone prefix (the Turkish nation) gives the domestic form
// "0532 123 45 67", where the first group is a mobile prefix or a landline area code chosen by
// chance(50). Any other nation gives "prefix 123 1234567", for example "+49 123 4567890".
void phone(Rng& rng, std::string& s, const Nation& n, bool mobile) {
    if (n.phonePrefix[0] == 0) {
        s += mobile ? rng.pick(span(mobilePrefixes)) : (rng.chance(50) ? "0216" : "0312");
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

// Appends an issue date as dd.mm.yyyy, range(30, 3650) days before today; today is a Julian day
// number, as QDate::fromJulianDay expects.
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

std::span<const Nation> nations() { return span(nationList); }

// Rows are returned as the raw "code|name" strings.
std::span<const char* const> otherNationalityRows() { return span(otherNationalities); }

// Subtracts each weight from r in turn; the first nation that makes r negative wins. Example: r =
// 60 passes TC (60-55 = 5) and stops at DE (5-12 < 0), giving index 1. The trailing return 0
// covers an r that outlasts every weight.
int pickNation(Rng& rng) {
    int r = rng.below(100);
    for (size_t i = 0; i < std::size(nationList); ++i) {
        r -= nationList[i].weight;
        if (r < 0) return int(i);
    }
    return 0;
}

std::span<const Agency> agencies() { return span(agencyList); }

// Chooses by the nation's code. Turkish guests take index 4, 5, 6 or 7, and 7 is listed twice, so
// it comes up on two of the five below(5) values. DE, NL and GB take index 0 when chance(60)
// passes, else 2. RU, UA and AZ take 3 when chance(60) passes, else 2. Every other code takes 1 or
// 7 by chance(50). The reference points into agencyList, which lives as long as the program.
const Agency& pickAgency(Rng& rng, int nation) {
    const std::string_view code = nationList[nation].code;
    if (code == "TC") {
        static const int tr[] = {4, 5, 6, 7, 7}; // JOLLY, SETUR, ETS, DIREKT
        return agencyList[tr[rng.below(5)]];
    }
    if (code == "DE" || code == "NL" || code == "GB") return agencyList[rng.chance(60) ? 0 : 2];
    if (code == "RU" || code == "UA" || code == "AZ") return agencyList[rng.chance(60) ? 3 : 2];
    return agencyList[rng.chance(50) ? 1 : 7];
}

// nation must be a valid index into nationList, because no bound is checked before the pool is
// read.
std::string firstNameFor(Rng& rng, int nation, bool male) {
    const Nation& n = nationList[nation];
    return male ? rng.pick(n.male) : rng.pick(n.female);
}

// Women of nations with femaleSuffixA get an 'a' appended, so "Ivanov" becomes "Ivanova" and
// "Aliyev" becomes "Aliyeva"; all other cases return base unchanged.
std::string surnameFor(const std::string& base, int nation, bool male) {
    if (!male && nationList[nation].femaleSuffixA) return base + 'a';
    return base;
}

std::string randomSurname(Rng& rng, int nation) { return rng.pick(nationList[nation].surnames); }

// Builds an 11-digit number: nine digits followed by two check digits. foreigner fixes the first
// two digits to 9 and 9; otherwise the first comes from range(1, 9) and the second from below(10).
std::string tcIdentityNumber(Rng& rng, bool foreigner) {
    int d[11];
    d[0] = foreigner ? 9 : rng.range(1, 9);
    d[1] = foreigner ? 9 : rng.below(10);
    for (int i = 2; i < 9; ++i)
        d[i] = rng.below(10);
    // The tenth digit is (7 times the sum of digits 1, 3, 5, 7 and 9, minus the sum of digits 2,
    // 4, 6 and 8) mod 10. The extra +10 and % 10 turn C++'s negative remainder into 0..9. Example:
    // 123456789 gives odd 25 and even 20, and 175 - 20 = 155, so the tenth digit is 5.
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    d[9] = ((odd * 7 - even) % 10 + 10) % 10;
    // The eleventh digit is the sum of the first ten digits mod 10; continuing the example, 45 + 5
    // = 50 gives 0, so the number is 12345678950.
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += d[i];
    d[10] = sum % 10;
    std::string s(11, '0');
    for (int i = 0; i < 11; ++i)
        s[size_t(i)] = char('0' + d[i]);
    return s;
}

// Formats seconds as hh:mm:ss, with hours wrapping at 24; for example, 50000 gives 13:53:20.
std::string timeText(int seconds) {
    std::string s;
    appendNumber(s, seconds / 3600 % 24, 2);
    s += ':';
    appendNumber(s, seconds / 60 % 60, 2);
    s += ':';
    appendNumber(s, seconds % 60, 2);
    return s;
}

// Formats a Julian day as yyyy-mm-dd and adds " hh:mm:ss" only when seconds is not zero.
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

// Assumes twenty rooms per floor, with floors and rooms both counted from 1: index 0 gives 101, 19
// gives 120, 20 gives 201, 45 gives 306 and 199 gives 1020.
std::string roomNumber(int index) {
    std::string s;
    appendNumber(s, (index / 20 + 1) * 100 + index % 20 + 1);
    return s;
}

// Fills row from def. Every Value is cleared first, then columns are set one by one: some always,
// some only when fillAll is set or a chance draw passes. Draws happen in code order, so inserting
// or moving a draw changes every later value made from the same Rng.
void makeGuest(Rng& rng, const GuestChoices& def, GuestRow& row) {
    using namespace col;
    const Nation& n = nationList[def.nation];
    // Nation 0 counts as Turkish, which depends on the TC row staying first in nationList.
    const bool tc = def.nation == 0;
    const bool all = def.fillAll;
    const bool adult = !def.child;
    for (Value& v : row)
        v.setNull();

    // Names given by the caller are used as they are; an empty name is drawn from the nation's
    // pools, and a drawn surname gets the female form where the nation uses one.
    const std::string first = def.firstName.empty() ? firstNameFor(rng, def.nation, def.male) : def.firstName;
    const std::string last =
        def.surname.empty() ? surnameFor(randomSurname(rng, def.nation), def.nation, def.male) : def.surname;
    // A nonzero def.birthDay is used as given. Otherwise adults are range(20, 75) years old and
    // children range(2, 17) years old, counted in 365-day years before def.today.
    const int birth =
        def.birthDay ? def.birthDay
                     : def.today - (adult ? rng.range(20 * 365, 75 * 365) : rng.range(2 * 365, 17 * 365));
    const Place& home = rng.pick(n.places);

    row[MID].setInt(def.mid);
    // The code is mid zero-padded to seven digits, so mid 42 gives "0000042".
    appendNumber(row[KODU].text(), def.mid, 7);
    row[AD].setText(first);
    row[SOYAD].setText(last);
    {
        std::string& s = row[ADI].text();
        s += first;
        s += ' ';
        s += last;
    }
    if (adult && (all || (tc && rng.chance(10)))) row[UNVANI].setText(rng.pick(span(titles)));
    row[CINSIYETI].setText(def.male ? "E" : "K");
    row[UYRUK].setText(n.code);
    // With fillAll the group is always set. Otherwise it is set only when chance(88) passes, and a
    // second chance(88) then picks STANDART over VIP or GRUP.
    if (all)
        row[GRUBU].setText(rng.chance(85) ? "STANDART" : (rng.chance(50) ? "VIP" : "GRUP"));
    else if (rng.chance(88))
        row[GRUBU].setText(rng.chance(88) ? "STANDART" : (rng.chance(50) ? "VIP" : "GRUP"));
    row[DIL].setText(n.language);

    // Home address.
    {
        std::string& s = row[ADRES1].text();
        s += home.street;
        // Turkish addresses get "No:" and "D:" numbers after the street; other addresses get a
        // single house number.
        if (tc) {
            s += " No: ";
            appendNumber(s, rng.range(1, 180));
            s += " D: ";
            appendNumber(s, rng.range(1, 24));
        } else {
            s += ' ';
            appendNumber(s, rng.range(1, 240));
        }
    }
    row[ADRES2].setText(home.district);
    row[SEHIR].setText(home.city);
    row[ALANKODU].setText(home.postcode);
    row[ULKE].setText(n.country);

    // The same occupation goes into both MESLEGI and ISI. Children get ÖĞRENCİ in both, and a
    // workplace only under fillAll.
    if (adult) {
        const char* job = rng.pick(span(occupations));
        row[MESLEGI].setText(job);
        row[ISI].setText(job);
        if (all || rng.chance(60))
            row[ISYERI].setText(tc ? rng.pick(span(trWorkplaces)) : rng.pick(span(foreignWorkplaces)));
    } else {
        row[MESLEGI].setText("ÖĞRENCİ");
        row[ISI].setText("ÖĞRENCİ");
        if (all) row[ISYERI].setText("Okul");
    }
    // The tax office name and the ten-digit tax number are written together, so VD and VDNO are
    // either both set or both null.
    if (all || (tc && adult && rng.chance(15))) {
        std::string& vd = row[VD].text();
        vd += rng.pick(span(taxOffices));
        appendDigits(rng, row[VDNO].text(), 10);
    }
    if (all || (adult && rng.chance(50))) phone(rng, row[TEL1].text(), n, false);
    if (all || (adult && rng.chance(90))) phone(rng, row[TEL2].text(), n, true);
    if (all || rng.chance(3)) phone(rng, row[FAX].text(), n, false);
    // The address is built from asciiLower of the first and last names (surname "Öztürk" becomes
    // "ozturk"), with an optional number from range(1, 99) before '@'.
    if (all || (adult && rng.chance(70))) {
        std::string& s = row[EMAIL].text();
        s += asciiLower(first);
        s += '.';
        s += asciiLower(last);
        if (rng.chance(40)) appendNumber(s, rng.range(1, 99));
        s += '@';
        s += rng.pick(span(mailDomains));
    }

    // Identity document.
    int kind = KindPassport;
    // The passport is the default. For Turkish guests, r below 80 gives an identity card, below 92
    // a licence, and anything else a passport. Children always get a card, but r is still drawn
    // for them, so the number of draws does not depend on def.child. For other guests, EU nations
    // get the EU card when r is below 25, r of 97 or more gives the other kind, and the rest keep
    // the passport.
    if (tc) {
        const int r = rng.below(100);
        kind = r < 80 ? KindCard : (r < 92 ? KindLicence : KindPassport);
        if (def.child) kind = KindCard;
    } else {
        const int r = rng.below(100);
        if (n.eu && r < 25)
            kind = KindEu;
        else if (r >= 97)
            kind = KindOther;
    }
    row[KIMLIKTURU].setText(kIdentityKinds[size_t(kind)]);
    {
        std::string& s = row[KIMLIKNO].text();
        // The shape of the number follows the document kind, and each branch appends to the
        // still-empty KIMLIKNO text.
        switch (kind) {
        case KindCard:
            if (rng.chance(70)) { // new card: A12K34567
                s += 'A';
                appendDigits(rng, s, 2);
                appendLetters(rng, s, 1);
                appendDigits(rng, s, 5);
            } else { // old card: series and number
                appendLetters(rng, s, 1);
                appendDigits(rng, s, 2);
                s += ' ';
                appendDigits(rng, s, 6);
            }
            break;
        case KindLicence:
            appendDigits(rng, s, 6);
            break;
        case KindEu:
            appendLetters(rng, s, 1);
            appendDigits(rng, s, 8);
            break;
        case KindOther:
            s += 'R';
            appendDigits(rng, s, 7);
            break;
        // A passport number is the nation's passport letters followed by enough digits to make
        // nine characters; "NX" is followed by seven digits.
        default:
            s += n.passportLetters;
            appendDigits(rng, s, 8 - int(std::string_view(n.passportLetters).size()) + 1);
            break;
        }
    }
    issueDate(rng, row[VERILDIGIYER].text(), def.today);

    // Parent names come from the guest's own nation, and Turkish guests always get them.
    const int parentNation = def.nation;
    if (tc || all || rng.chance(40)) {
        row[BABAADI].setText(firstNameFor(rng, parentNation, true));
        row[ANNEADI].setText(firstNameFor(rng, parentNation, false));
    }
    // The birth city is the home city when chance(60) passes, and otherwise another place of the
    // same nation.
    const Place& birthPlace = rng.chance(60) ? home : rng.pick(n.places);
    row[DOGUMYERI].setText(birthPlace.city);
    row[DOGUMTARIHI].setText(dateTimeText(birth));

    // Unmarried guests get empty spouse text. CCK1YAS and CCK2YAS hold a year, today's year minus
    // range(1, 17), not a count of years.
    if (all) {
        row[ESIADI].setText(def.married ? firstNameFor(rng, def.nation, !def.male) + ' ' + last : "");
        row[COCUGUNADI].setText(firstNameFor(rng, def.nation, rng.chance(50)));
        row[COCUK2].setText(firstNameFor(rng, def.nation, rng.chance(50)));
        row[CCK1YAS].setInt(QDate::fromJulianDay(def.today).year() - rng.range(1, 17));
        row[CCK2YAS].setInt(QDate::fromJulianDay(def.today).year() - rng.range(1, 17));
    }
    if (all || rng.chance(10)) row[BEGENDIGIODA].setText(rng.pick(span(roomWishes)));
    if (all || rng.chance(10)) row[EKISTEKLERI].setText(rng.pick(span(extraWishes)));
    // The last price is range(36, 130) times 50, and income is nights times that price, read back
    // from SONFIYAT after it is set. Example: 3 visits of 4 nights each at 2000 gives 12 nights
    // and an income of 24000.
    if (all) { // the demo hotel computes these from the stays
        row[SONODA].setText(roomNumber(rng.below(200)));
        row[SONFIYAT].setReal(rng.range(36, 130) * 50.0);
        row[SONGELIS].setText(dateTimeText(def.today - rng.range(1, 900)));
        const int visits = rng.range(1, 6);
        const int nights = visits * rng.range(2, 7);
        row[GELISSAYISI].setInt(visits);
        row[GECELEMESAYISI].setInt(nights);
        row[GELIR].setReal(nights * row[SONFIYAT].d);
    }
    // The cancel and no-show counts are 0 or 1, and the blacklist flag is always 0.
    row[IPTALSAYISI].setInt(rng.chance(8) ? 1 : 0);
    row[NOSHOWSAYISI].setInt(rng.chance(2) ? 1 : 0);
    row[KARALISTE].setInt(0);
    if (all) row[LISTESEBEB].setText("");
    if (all || rng.chance(8)) row[NOTLAR].setText(rng.pick(span(notes)));
    if (all || rng.chance(3)) row[NOTLAR2].setText(rng.pick(span(longNotes)));
    if (all || rng.chance(10)) row[EK1].setText(rng.pick(span(loyalty)));
    if (all || rng.chance(5)) row[EK2].setText(rng.chance(50) ? "Bülten: Evet" : "Bülten: Hayır");
    if (all || rng.chance(5)) row[EK3].setInt(rng.range(1, 5000));

    // Turkish identity cards record the home district's registry office and an issue reason, which
    // is DOĞUM for children. Passports, and any kind under fillAll, record the home city's police
    // office for Turkish guests, or just the country name for others.
    if (tc && kind == KindCard) {
        std::string& s = row[KOLDYER].text();
        s += home.district;
        s += " NÜFUS MÜD.";
        appendDigits(rng, row[KOLDNO].text(), 5);
        row[VERNO].setText(def.child ? "DOĞUM" : rng.pick(span(issueReasons)));
    } else if (all || kind == KindPassport) {
        std::string& s = row[KOLDYER].text();
        s += tc ? home.city : n.country;
        if (tc) s += " EMNİYET MÜD.";
        appendDigits(rng, row[KOLDNO].text(), 5);
        if (all) row[VERNO].setText("YENİLEME");
    }
    // The account code is "120.01." plus mid padded to six digits, so mid 42 gives
    // "120.01.000042".
    if (all || rng.chance(5)) {
        std::string& s = row[MUHKODU].text();
        s += "120.01.";
        appendNumber(s, def.mid, 6);
    }
    // Turkish guests always get a number with valid check digits; foreigners get one starting with
    // 99, and only under fillAll.
    if (tc)
        row[VATNO].setText(tcIdentityNumber(rng));
    else if (all)
        row[VATNO].setText(tcIdentityNumber(rng, true));
    // For married guests the date is no earlier than 20 years after birth. For unmarried guests
    // under fillAll it is 20 to 40 years after birth, but never later than range(30, 400) days
    // before today.
    if (def.married && (all || rng.chance(60)))
        row[EVLILIKT].setText(dateTimeText(std::max(birth + 20 * 365, def.today - rng.range(200, 12000))));
    else if (all)
        row[EVLILIKT].setText(
            dateTimeText(std::min(birth + rng.range(20 * 365, 40 * 365), def.today - rng.range(30, 400))));
    if (tc)
        row[KUNVAN].setText(def.male ? "Bay" : "Bayan");
    else
        row[KUNVAN].setText(def.male ? "Mr" : (def.married ? "Mrs" : "Ms"));
    row[MHALI].setText(def.married ? "E" : "B");

    // Turkish guests get a registry place, which is the home place half the time, plus volume,
    // family and row numbers. Under fillAll, other guests get empty text in those six columns.
    if (tc) {
        const Place& reg = rng.chance(50) ? home : rng.pick(n.places);
        row[NKOIL].setText(reg.city);
        row[NKOILCE].setText(reg.district);
        row[NKOMAHALLE].setText(reg.quarter);
        appendNumber(row[NCILT].text(), rng.range(1, 250), 3);
        appendNumber(row[NAILESIRA].text(), rng.range(1, 400));
        appendNumber(row[NSIRANO].text(), rng.range(1, 300));
    } else if (all) {
        for (int c : {NKOIL, NKOILCE, NKOMAHALLE, NCILT, NAILESIRA, NSIRANO})
            row[size_t(c)].setText("");
    }
    // Only adults get a plate. A five-character Turkish postcode lends its first two characters as
    // the prefix ("34710" gives "34"); otherwise "34" is used. One to three letters and two to
    // four digits follow, for example "34 AB 123".
    if (adult && (all || (tc && rng.chance(25)))) {
        std::string& s = row[PLAKANO].text();
        if (tc && std::string_view(home.postcode).size() == 5) {
            s.append(home.postcode, 2);
        } else {
            s += "34";
        }
        s += ' ';
        appendLetters(rng, s, rng.range(1, 3));
        s += ' ';
        appendDigits(rng, s, rng.range(2, 4));
    }
    // The billing line copies the text already built in ADRES1, so this must come after the
    // address block.
    if (all) {
        row[CARIID].setInt(rng.range(1, 3));
        row[FUNVAN].setText(first + ' ' + last);
        row[FADRES1].setText(row[ADRES1].s);
        row[FADRES2].setText(std::string(home.district) + " / " + home.city);
    }
    // Only the first and last four digits are drawn, and the middle groups are masked.
    if (all || (adult && rng.chance(30))) {
        std::string& s = row[KARTNO].text();
        appendDigits(rng, s, 4);
        s += " **** **** ";
        appendDigits(rng, s, 4);
        row[KARTTURU].setText(rng.pick(span(cardTypes)));
    }
    // The discount is 5 times range(0, 3) under fillAll, and 0 otherwise.
    row[INDORAN].setReal(all ? rng.range(0, 3) * 5.0 : 0.0);
    if (all) row[GUPCODE].setText(rng.pick(span(groupCodes)));
    if (all || rng.chance(2)) phone(rng, row[TEL3].text(), n, true);
    if (all || rng.chance(1)) phone(rng, row[TEL4].text(), n, false);
    if (all || rng.chance(5)) row[REFERANS].setText(rng.pick(span(references)));
    row[AKTARIM].setInt(0);
    if (all) row[AKTARILAN].setText("");
    row[PKLC].setInt(0);

    // Each column that is still null becomes a typed empty value: 0.0 for the real columns, 0 for
    // the integer columns, the birth date text for the date columns and empty text for the rest.
    // As a result, no column stays null when fillAll is set.
    if (all) { // whatever is still empty gets an empty value of its kind
        for (int c = 0; c < Count; ++c) {
            Value& v = row[size_t(c)];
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
                v.setText(dateTimeText(birth));
                break;
            default:
                v.setText("");
            }
        }
    }
}

// Returns the arrival time as seconds after midnight. When r is below 75 the hour comes from
// range(14, 23), below 90 from range(8, 13), and otherwise from range(0, 3). Example: hour 15,
// minute 30 and second 10 give 55810.
int arrivalSeconds(Rng& rng) {
    const int r = rng.below(100);
    const int hour = r < 75 ? rng.range(14, 23) : (r < 90 ? rng.range(8, 13) : rng.range(0, 3));
    return hour * 3600 + rng.range(0, 59) * 60 + rng.range(0, 59);
}

} // namespace tavio::demo
