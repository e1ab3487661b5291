#include "qevdialogservice.h"

#include <QDebug>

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

std::function<std::unique_ptr<QevDialogService>()> &kurucu()
{
    static std::function<std::unique_ptr<QevDialogService>()> k;
    return k;
}

} // namespace

std::unique_ptr<QevDialogService> QevDialogService::olustur()
{
    if (kurucu())
        if (auto s = kurucu()())
            return s;
    return std::make_unique<EkransizDialogService>();
}

void QevDialogService::setKurucu(std::function<std::unique_ptr<QevDialogService>()> k) { kurucu() = std::move(k); }
