#include "qevdialogservice.h"

#include "qevbaglantidurumu.h"
#include "qevnavigatorkey.h"

#include <QDebug>
#include <QObject>

namespace {

struct KapaliYukleniyor final : QevDialogService::Yukleniyor
{
    bool m_kapandi = false;
    void kapat() override { m_kapandi = true; }
    bool acik() const override { return false; }
    bool kapandi() const override { return m_kapandi; }
};

// Without the component kit nothing is shown: an overlay never opens and an alert is
// only written to the debug log.
struct EkransizDialogService final : QevDialogService
{
    std::shared_ptr<Yukleniyor> showLoading(QObject *) override { return std::make_shared<KapaliYukleniyor>(); }
    QCoro::Task<bool> showAlert(QObject *, QString title, QString message, bool) override
    {
        qInfo().noquote() << "uyarı (ekran yok):" << title << message;
        co_return false;
    }
};

std::function<std::unique_ptr<QevDialogService>()> &kayitliKurucu()
{
    static std::function<std::unique_ptr<QevDialogService>()> k;
    return k;
}

} // namespace

std::unique_ptr<QevDialogService> QevDialogService::olustur()
{
    if (kayitliKurucu())
        if (auto s = kayitliKurucu()())
            return s;
    return std::make_unique<EkransizDialogService>();
}

void QevDialogService::setKurucu(std::function<std::unique_ptr<QevDialogService>()> k) { kayitliKurucu() = std::move(k); }

std::function<std::unique_ptr<QevDialogService>()> QevDialogService::kurucu() { return kayitliKurucu(); }

// Without a screen every dialog answers as dismissed.
QCoro::Task<void> QevDialogService::snackBar(QString title, QString message, int, std::optional<quint32>)
{
    qInfo().noquote() << "bildirim (ekran yok):" << title << message;
    co_return;
}

QCoro::Task<int> QevDialogService::showRadioAlert(QObject *, QString, Json, std::optional<int>, QString, QString)
{
    co_return -1;
}

QCoro::Task<std::optional<QDateTime>> QevDialogService::dateTimePicker(QObject *)
{
    co_return std::nullopt;
}

QCoro::Task<Json> QevDialogService::showPageInModal(QObject *, QObject *page, bool, bool)
{
    if (page && !page->parent())
        page->deleteLater();
    co_return Json();
}

QCoro::Task<Json> QevDialogService::servisAdresiSec(QObject *, Json)
{
    co_return Json();
}

void QevDialogService::showSifirlaModal(QObject *) {}
void QevDialogService::modulGuncelle(const QString &) {}
void QevDialogService::sifirlaModalKapat() {}

QCoro::Task<bool> QevDialogService::islemdeHataOlustu(bool sunucuIsi)
{
    // When the newest call got no reply from the server, the alert says so instead of a
    // failure of the operation itself; said once, until another call gets none.
    const bool ulasamadi = sunucuIsi && QevBaglantiDurumu::sonCagriUlasamadi();
    if (sunucuIsi)
        QevBaglantiDurumu::setSonCagriUlasamadi(false);
    const QString metin = !ulasamadi
                              ? QStringLiteral("İşlem sırasında bir hata oluştu!")
                              : QString::fromUtf8("Sunucuya ulaşılamadı. İnternet bağlantınızı ve sunucu adresini kontrol "
                                                  "edip tekrar deneyiniz.");
    QObject *baglam = navigatorKey().currentContext();
    const QString baslik = QStringLiteral("Uyarı");
    auto uyari = showAlert(baglam, baslik, metin, false);
    co_return co_await std::move(uyari);
}
