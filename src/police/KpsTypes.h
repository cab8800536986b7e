#pragma once
// Structures of the civil registry's public identity service, with the service's own names.
#include <QList>
#include <QString>

namespace tavio {

struct IlBilgisi {
    int Kod = 0;
    QString Ad;
};

struct IlceBilgisi {
    int Kod = 0;
    QString Ad;
    int IlKod = 0;
};

enum class CinsiyetTipi { Bilinmiyor = 0, Erkek = 1, Kadin = 2 };

struct TCKimlikNoDogrulamaSonucu {
    qint64 TCKimlikNo = 0;
    QString Ad, Soyad;
    int DogumYil = 0;
};

struct KayitYerindenKimlikBilgisi {
    int IlceKod = 0;
    int CiltKod = 0;
    int AileSiraNo = 0;
    int BireySiraNo = 0;
};

// Empty texts are left out of the request.
struct TemelBilgilerdenKimlikBilgisi {
    int IlceKod = 0;
    QString Ad, Soyad, BabaAd, AnaAd;
    CinsiyetTipi Cinsiyet = CinsiyetTipi::Bilinmiyor;
    int DogumYil = 0;
};

struct KimlikBilgisi {
    qint64 TCKimlikNo = 0;
    QString Ad, Soyad, AnaAd, BabaAd;
    int DogumYil = 0;
    CinsiyetTipi Cinsiyet = CinsiyetTipi::Bilinmiyor;
    int IlKod = 0;
    QString IlAd;
    int IlceKod = 0;
    QString IlceAd;
    int CiltKod = 0;
    QString CiltAd;
    int AileSiraNo = 0;
    int BireySiraNo = 0;
};

} // namespace tavio
