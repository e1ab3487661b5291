#include "rotaback.h"

#include "classes/qevalan.h"
#include "classes/qevdatetime.h"

#include <QDebug>
#include <unordered_map>

RotaBack::RotaBack() = default;
RotaBack::~RotaBack() = default;

namespace {

// Whether the weekday mask holds the weekday (1 Monday to 7 Sunday). A mask that
// `Ortak::orderDays` would leave with no day selected (none, 0 or less, above 127)
// holds none.
bool gunuVar(std::optional<qint64> maske, int gun)
{
    if (!maske || *maske <= 0 || *maske > 127)
        return false;
    return (*maske >> (gun - 1)) & 1;
}

} // namespace

Rows RotaBack::rotaHesapla(Rows adaylar, const Json &loglar, const QDateTime &tarih)
{
    const int gun = tarih.date().dayOfWeek();
    // Per customer, the day of its latest visit on the weekday of `tarih`.
    std::unordered_map<qint64, QDate> sonZiyaret;
    if (loglar.is_array()) {
        sonZiyaret.reserve(loglar.size());
        for (const Json &kayit : loglar) {
            const std::optional<qint64> cari = QevAlan::tamSayiMetinDahil(kayit, "CARI_ID");
            const std::optional<std::string> zaman = QevAlan::metin(kayit, "TARIH");
            if (!cari || !zaman)
                continue;
            const std::optional<QevDateTime> an = QevDateTime::fromIso(*zaman);
            if (!an)
                continue;
            const QDate g = an->toQDateTime().toLocalTime().date();
            if (g.dayOfWeek() != gun)
                continue;
            QDate &son = sonZiyaret[*cari];
            if (!son.isValid() || g > son)
                son = g;
        }
    }

    Rows rota;
    for (Json &aday : adaylar) {
        if (!gunuVar(QevAlan::tamSayiMetinDahil(aday, "ORDDAY"), gun))
            continue;
        const auto ref = QevAlan::tamSayiMetinDahil(aday, "LOGICALREF");
        const auto bulunan = ref ? sonZiyaret.find(*ref) : sonZiyaret.end();
        if (bulunan == sonZiyaret.end()) {
            rota.push_back(std::move(aday));
            continue;
        }
        const QDateTime son = bulunan->second.startOfDay();
        const qint64 siklik = QevAlan::tamSayiMetinDahil(aday, "CLORDFREQ").value_or(1);
        bool ziyaretEdildi;
        if (siklik > 7)
            ziyaretEdildi = son >= tarih.addDays(-siklik);
        else
            ziyaretEdildi = son >= tarih || son.msecsTo(tarih) <= 86400000;
        if (!ziyaretEdildi)
            rota.push_back(std::move(aday));
    }
    return rota;
}

DbResult<Rows> RotaBack::adaylar(int gun) const
{
    // Only the cards of the day are read whole: a salesman's cards spread over the week.
    return m_cariKart.getAllWithSpecificQuery(adayKosulu(), {qint64(1) << (gun - 1)}, false);
}

QCoro::Task<Rows> RotaBack::logoRotaListesi(QDateTime tarih)
{
    const QDate gun = tarih.date();
    const std::optional<Json> loglar = co_await m_log.getLogs(gun);
    auto bulunan = adaylar(gun.dayOfWeek());
    if (!bulunan) {
        qWarning().noquote() << "Rota carileri okunamadı:" << bulunan.error();
        co_return Rows();
    }
    const Json kayitlar = loglar.value_or(Json::array());
    co_return rotaHesapla(std::move(*bulunan), kayitlar, tarih);
}
