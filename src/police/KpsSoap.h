#pragma once
// SOAP 1.1 document/literal messages of the identity service: request envelopes and the reading
// of responses. No network here; KpsClient sends what these build.
#include "police/KpsTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tavio::kps {

// Envelope namespace of SOAP 1.1.
inline constexpr const char* SoapEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";

// Bounds of an answer the readers accept; beyond them they refuse it with a Turkish message.
inline constexpr int MaxAnswerBytes = 4 << 20;
inline constexpr int MaxAnswerDepth = 32;
inline constexpr int MaxAnswerElements = 200000;

// The SOAP action of an operation: the service namespace, "/", the operation name.
QString soapAction(const QString& serviceNs, const QString& operation);

// Request envelopes (UTF-8). Every element below the envelope's body is in serviceNs.
QByteArray tcKimlikNoDogrulaRequest(const QString& serviceNs, qint64 tcKimlikNo);
QByteArray ilListesiGetirRequest(const QString& serviceNs);
QByteArray ilceListesiGetirRequest(const QString& serviceNs);
QByteArray ileBagliIlceListesiGetirRequest(const QString& serviceNs, int ilKodu);
QByteArray kayitYerindenKimlikBilgisiSorgulaRequest(const QString& serviceNs,
                                                    const KayitYerindenKimlikBilgisi& be, const QString& ad,
                                                    const QString& soyad);
QByteArray kisiBilgisindenKimlikBilgisiSorgulaRequest(const QString& serviceNs,
                                                      const TemelBilgilerdenKimlikBilgisi& be);

// Response readers. Each throws Error: with the fault text (cut to a length fit to be shown) when
// the body holds a SOAP fault, with a description when the answer is not the expected response
// or lies beyond the bounds above.
TCKimlikNoDogrulamaSonucu readTCKimlikNoDogrulaResponse(const QByteArray& xml);
QList<IlBilgisi> readIlListesiGetirResponse(const QByteArray& xml);
QList<IlceBilgisi> readIlceListesiGetirResponse(const QByteArray& xml);
QList<IlceBilgisi> readIleBagliIlceListesiGetirResponse(const QByteArray& xml);
KimlikBilgisi readKayitYerindenKimlikBilgisiSorgulaResponse(const QByteArray& xml);
KimlikBilgisi readKisiBilgisindenKimlikBilgisiSorgulaResponse(const QByteArray& xml);

// The fault text when the document is a SOAP fault, else an empty text (also for text that is
// not XML).
QString faultText(const QByteArray& xml);

QString cinsiyetText(CinsiyetTipi c);
// Bilinmiyor for an unknown text.
CinsiyetTipi cinsiyetFromText(QStringView text);

} // namespace tavio::kps
