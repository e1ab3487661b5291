/*
 * Posts a request whose reply list is read into a row store while the reply is decoded. The
 * overload with a shared client waits on the other one, so its own frame keeps the client alive
 * meanwhile.
 */
#include "qevlisteistegi.h"

QCoro::Task<QevListeIstegi::Cevap> QevListeIstegi::iste(std::shared_ptr<QevHttp> http, QString yol, Json alanlar,
                                                        QevHttpPostSecenekleri secenekler, std::string anahtar,
                                                        std::string icAnahtar)
{
    // The client is held here until the call answered.
    auto istek = iste(*http, std::move(yol), std::move(alanlar), std::move(secenekler), std::move(anahtar),
                      std::move(icAnahtar));
    co_return co_await std::move(istek);
}

QCoro::Task<QevListeIstegi::Cevap> QevListeIstegi::iste(QevHttp &http, QString yol, Json alanlar,
                                                        QevHttpPostSecenekleri secenekler, std::string anahtar,
                                                        std::string icAnahtar)
{
    // `dolum` ties both ends together: its reader goes into the request, and the store that reader
    // filled is taken from it afterwards.
    const QevSatirDeposu::Dolum dolum =
        icAnahtar.empty() ? QevSatirDeposu::dolum(QevHttpYuku::Alan::SonucJSON, std::move(anahtar))
                          : QevSatirDeposu::dolum(QevHttpYuku::Alan::SonucJSON, std::move(anahtar), std::move(icAnahtar));
    secenekler.akis = true;
    secenekler.listeOkuyucu = dolum.okuyucu;
    auto istek = http.httpPost(std::move(yol), std::move(alanlar), std::move(secenekler));
    Cevap c;
    c.zarf = co_await std::move(istek);
    // Asked for after the wait, since the reader fills the store while the reply is decoded.
    c.satirlar = dolum.depo();
    co_return c;
}
