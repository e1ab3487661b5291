/*
 * Builds the common parts of the distribution editors and carries their sends through to the
 * answer. An editor lays out its fields in the scrolling column, binds each text field to a key of
 * its record and adds the button row. A tap then leads to `gonder`, which posts the fields and
 * hands the reply code to `sonucuGoster`, where the page is closed or left open. The page owns the
 * record and the busy flag, and both are reached through raw pointers, so they must live as long
 * as the page's fields and sends use them.
 */
#include "dagitimform.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "ui/qwinputfield.h"
#include "ui/qwtextcontroller.h"
#include "dagitimback.h"
#include "ui/qwsayfakapat.h"
#include "classes/qevgorev.h"
#include "classes/staticenums.h"
#include "ui/qwdialogs.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace DagitimForm {

namespace {
// The button is made without a parent; adding it to the row's layout gives it to the row widget.
QPushButton *formDugmesi(const QString &ad, const QString &metin, const QColor &renk)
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

// Both clicks use `sayfa` as context, so the callbacks can hold the page's plain `this`. Without
// `silVar`, `d.sil` stays null, and callers must expect that.
Dugmeler dugmeler(QWidget *sayfa, bool silVar, std::function<void()> onay, std::function<void()> sil)
{
    Dugmeler d;
    d.satir = new QWidget(sayfa);
    d.satir->setObjectName(QStringLiteral("dugmeler"));
    auto *h = new QHBoxLayout(d.satir);
    h->setContentsMargins(12, 8, 12, 12);
    h->setSpacing(12);
    if (silVar) {
        d.sil = formDugmesi(QStringLiteral("silButonu"), QStringLiteral("Sil"), QColor(0xF4, 0x43, 0x36));
        h->addWidget(d.sil, 1);
    }
    d.onay = formDugmesi(QStringLiteral("onayButonu"), QStringLiteral("Onayla"), QwTema::anaRenk());
    // Equal stretch factors give the two buttons half the row each; a lone confirm button fills
    // it.
    h->addWidget(d.onay, 1);
    QObject::connect(d.onay, &QPushButton::clicked, sayfa, [onay] { onay(); });
    if (d.sil)
        QObject::connect(d.sil, &QPushButton::clicked, sayfa, [sil] { sil(); });
    return d;
}

// The scroll area is returned without a parent, so the caller has to place it in a layout. The
// content widget gets its layout before `setWidget`, as `QScrollArea` requires for it to show.
QVBoxLayout *kaydirmaliForm(QScrollArea **kaydirma)
{
    auto *k = new QScrollArea;
    k->setWidgetResizable(true);
    k->setFrameShape(QFrame::NoFrame);
    auto *icerik = new QWidget;
    auto *form = new QVBoxLayout(icerik);
    form->setContentsMargins(12, 12, 12, 12);
    form->setSpacing(10);
    k->setWidget(icerik);
    *kaydirma = k;
    return form;
}

QwInputField *metinAlani(QObject *sahip, Json *kayit, const char *anahtar, const QString &etiket, bool para)
{
    // The key is copied into a string because the change callback outlives this call, while
    // `anahtar` is only a pointer.
    const std::string k = anahtar;
    QwInputField::Secenekler s;
    s.controller = new QwTextController(QevAlan::jsonMetni(*kayit, k), sahip);
    s.labeltext = etiket;
    // With `para` the record receives the result of `inputFormatMoney`, otherwise the typed text
    // as it is, so a plain field stores "12" as text.
    if (para)
        s.onChange = [kayit, k](const QString &t) { (*kayit)[k] = Ortak::inputFormatMoney(t); };
    else
        s.onChange = [kayit, k](const QString &t) { (*kayit)[k] = toStd(t); };
    auto *f = new QwInputField(s);
    f->setObjectName(QString::fromLatin1(anahtar));
    return f;
}

// Only code 1 closes the page. With `notla` nothing is awaited before closing; otherwise the user
// has to dismiss the alert first, and the page may be gone by then, hence the check on `self`.
QCoro::Task<void> sonucuGoster(QWidget *sayfa, qint64 kod, bool notla)
{
    QPointer<QWidget> self(sayfa);
    if (kod != 1) {
        const std::unique_ptr<QevDialogService> d = QevDialogService::olustur();
        co_await d->islemdeHataOlustu();
        co_return;
    }
    if (notla) {
        DagitimBack::basariliNotu();
        qwSayfayiKapat(sayfa);
        co_return;
    }
    auto bilgi = DagitimBack::basariliGoster(sayfa);
    co_await std::move(bilgi);
    if (self)
        qwSayfayiKapat(self);
}

// The flag is set before the first wait, so a second tap that arrives during the post finds it set
// and returns. It stays set while the answer is shown, which also blocks a new send behind an open
// alert.
QCoro::Task<void> gonder(QWidget *sayfa, std::shared_ptr<DagitimBack> back, QString yol, Json alanlar, bool *mesgul,
                         bool notla)
{
    if (*mesgul)
        co_return;
    *mesgul = true;
    QPointer<QWidget> self(sayfa);
    auto istek = back->gonder(std::move(yol), std::move(alanlar), !notla);
    const qint64 kod = co_await std::move(istek);
    // `mesgul` points into the page, so once the page is gone it must not be written.
    if (!self)
        co_return;
    auto sonuc = sonucuGoster(sayfa, kod, notla);
    co_await std::move(sonuc);
    // A successful answer may have closed and destroyed the page, so the flag is reset only if the
    // page still exists.
    if (self)
        *mesgul = false;
}

QToolButton *menuGirdisi(const char *ad, const QString &metin)
{
    auto *b = new QToolButton;
    b->setObjectName(QString::fromLatin1(ad));
    b->setText(metin);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton{color:#2196f3;}"));
    return b;
}

// Either callback may be empty: the "Detaylar" button then just closes the menu, and "Düzenle"
// does nothing.
QCoro::Task<void> detayMenusu(QString baslik, std::function<void()> detay, std::function<QCoro::Task<void>()> duzenle)
{
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("detayMenusu"));
    auto *v = new QVBoxLayout(icerik);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(QwUI::ayrac());
    QToolButton *b = menuGirdisi("detaylar", QStringLiteral("☰ Detaylar"));
    v->addWidget(b);
    QPointer<QWidget> menu(icerik);
    // The details open first; the menu goes once they stand in its place.
    QObject::connect(b, &QToolButton::clicked, icerik, [menu, detay] {
        if (detay)
            detay();
        if (menu)
            qwSayfayiKapat(menu);
    });
    // The coroutine lambda takes the menu and `duzenle` as parameters instead of captures.
    // Parameters are copied into the coroutine's frame, while captures would vanish with the
    // temporary lambda at the end of the statement, before the editor closes.
    auto islem = [menu, duzenle](enmIslemMenu e) {
        if (e != enmIslemMenu::duzenle || !duzenle)
            return;
        QevGorev::baslat([](QPointer<QWidget> m, std::function<QCoro::Task<void>()> d) -> QCoro::Task<void> {
            auto t = d();
            co_await std::move(t);
            if (m)
                qwSayfayiKapat(m);
        }(menu, duzenle));
    };
    QwDialogs dialogs;
    auto ac = dialogs.islemMenu(baslik, icerik, false, islem);
    co_await std::move(ac);
}

} // namespace DagitimForm
