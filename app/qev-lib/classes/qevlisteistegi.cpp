#include "qevlisteistegi.h"

QCoro::Task<QevListeIstegi::Cevap> QevListeIstegi::iste(std::shared_ptr<QevHttp> http, QString yol, Json alanlar,
                                                        QevHttpPostSecenekleri secenekler, std::string anahtar)
{
    // The client is held here until the call answered.
    auto istek = iste(*http, std::move(yol), std::move(alanlar), std::move(secenekler), std::move(anahtar));
    co_return co_await std::move(istek);
}

QCoro::Task<QevListeIstegi::Cevap> QevListeIstegi::iste(QevHttp &http, QString yol, Json alanlar,
                                                        QevHttpPostSecenekleri secenekler, std::string anahtar)
{
    const QevSatirDeposu::Dolum dolum = QevSatirDeposu::dolum(QevHttpYuku::Alan::SonucJSON, std::move(anahtar));
    secenekler.akis = true;
    secenekler.listeOkuyucu = dolum.okuyucu;
    auto istek = http.httpPost(std::move(yol), std::move(alanlar), std::move(secenekler));
    Cevap c;
    c.zarf = co_await std::move(istek);
    c.satirlar = dolum.depo();
    co_return c;
}
