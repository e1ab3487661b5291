#include "dagitimform.h"

#include "classes/qevdialogservice.h"
#include "dagitimback.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwtema.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace DagitimForm {

namespace {
QPushButton *dugme(const QString &ad, const QString &metin, const QColor &renk)
{
    auto *b = new QPushButton(metin);
    b->setObjectName(ad);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(44);
    b->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:6px;"
                                    "font-weight:600;padding:0 16px;}")
                         .arg(renk.name()));
    return b;
}
} // namespace

Dugmeler dugmeler(QWidget *sayfa, bool silVar)
{
    Dugmeler d;
    d.satir = new QWidget(sayfa);
    d.satir->setObjectName(QStringLiteral("dugmeler"));
    auto *h = new QHBoxLayout(d.satir);
    h->setContentsMargins(12, 8, 12, 12);
    h->setSpacing(12);
    if (silVar) {
        d.sil = dugme(QStringLiteral("silButonu"), QStringLiteral("Sil"), QColor(0xF4, 0x43, 0x36));
        h->addWidget(d.sil, 1);
    }
    d.onay = dugme(QStringLiteral("onayButonu"), QStringLiteral("Onayla"), QwTema::anaRenk());
    h->addWidget(d.onay, 1);
    return d;
}

QCoro::Task<void> sonucuGoster(QWidget *sayfa, qint64 kod)
{
    QPointer<QWidget> self(sayfa);
    if (kod != 1) {
        const std::unique_ptr<QevDialogService> d = QevDialogService::olustur();
        co_await d->islemdeHataOlustu();
        co_return;
    }
    auto bilgi = DagitimBack::basariliGoster(sayfa);
    co_await std::move(bilgi);
    if (self)
        qwSayfayiKapat(self);
}

QCoro::Task<void> gonder(QWidget *sayfa, std::shared_ptr<DagitimBack> back, QString yol, Json alanlar, bool *mesgul)
{
    if (*mesgul)
        co_return;
    *mesgul = true;
    QPointer<QWidget> self(sayfa);
    auto istek = back->gonder(std::move(yol), std::move(alanlar));
    const qint64 kod = co_await std::move(istek);
    if (!self)
        co_return;
    auto sonuc = sonucuGoster(sayfa, kod);
    co_await std::move(sonuc);
    if (self)
        *mesgul = false;
}

} // namespace DagitimForm
