#include "qevlisteistegi.h"

QCoro::Task<QevListeIstegi::Cevap> QevListeIstegi::iste(std::shared_ptr<QevHttp> http, QString yol, Json alanlar,
                                                        QevHttpPostSecenekleri secenekler, std::string anahtar)
{
    const QevSatirDeposu::Dolum dolum = QevSatirDeposu::dolum(QevHttpYuku::Alan::SonucJSON, std::move(anahtar));
    secenekler.akis = true;
    secenekler.listeOkuyucu = dolum.okuyucu;
    auto istek = http->httpPost(std::move(yol), std::move(alanlar), std::move(secenekler));
    Cevap c;
    c.zarf = co_await std::move(istek);
    c.satirlar = dolum.depo();
    co_return c;
}
