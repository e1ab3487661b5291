/*
 * Holds the announcements in m_duyurular and rebuilds the whole list widget from that vector after
 * a successful read, so no row is patched in place. The constructor lays out the header and the
 * scroll list, draws the empty state and starts the first read. Adding, editing and deleting run
 * as coroutines started from widget signals, and they come back to duyurulariGetirMetod, which
 * replaces the vector and calls ciz. The coroutines hold a QPointer to the page and test it before
 * touching members again, because the page can be destroyed while a request or a modal is open.
 */
#include "duyuruhaberyonetimpage.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "duyuruback.h"
#include "duyurueklepage.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The button is made without a parent; the layout it is added to gives it one. The object name
// tells the header's button and the empty box's button apart.
QPushButton *metinDugmesi(const QString &ad, const QString &metin)
{
    auto *b = new QPushButton(QwEkranIkonu::ikon(QStringLiteral("add"), QwTema::anaRenk()), metin);
    b->setObjectName(ad);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("color:%1;").arg(QwTema::anaRenk().name()));
    return b;
}

} // namespace

DuyuruHaberYonetimPage::DuyuruHaberYonetimPage(QWidget *parent)
    : QWidget(parent), m_back(std::make_unique<DuyuruBack>()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("DuyuruHaberYonetimPage"));
    auto *dis = QwUI::beyazSayfa(this);
    dis->addWidget(QwUI::sayfaBasligi(this, QStringLiteral("Duyuru Haber Yönetimi")));
    auto *ust = new QWidget;
    auto *h = new QHBoxLayout(ust);
    h->setContentsMargins(16, 8, 8, 8);
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("image"), QwTema::anaRenk(), 24).pixmap(24, 24));
    h->addWidget(ikon);
    h->addWidget(QwUI::etiket(QStringLiteral("baslik"), QStringLiteral("Duyurular"),
                              QStringLiteral("color:%1; font-weight:600;").arg(QwTema::anaRenk().name())),
                 1);
    m_yeni = metinDugmesi(QStringLiteral("yeniButonu"), QStringLiteral("Yeni"));
    // The lambda drops the signal's checked flag, so duyuruEkleMetod runs with its default id of
    // -1 and opens an empty editor.
    connect(m_yeni, &QPushButton::clicked, this, [this] { QevGorev::baslat(duyuruEkleMetod()); });
    h->addWidget(m_yeni);
    dis->addWidget(ust);
    dis->addWidget(QwUI::ayrac());
    // qwKayanListe fills in m_liste, which is null until then, so it has to run before the stretch
    // is added and before ciz.
    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);
    // m_duyurular is still empty here, so the empty box is what shows until the first read is
    // done.
    ciz();
    QevGorev::baslat(duyurulariGetirMetod());
}

// Defined here because the unique_ptr members point to types the header only forward-declares;
// their deleters need the complete types.
DuyuruHaberYonetimPage::~DuyuruHaberYonetimPage() = default;

// A missing value means the read failed; a present but empty vector is a success and leads to the
// empty box. Both outcomes raise m_yuklemeSayisi and emit yuklendi, so a listener hears of failed
// reads too.
QCoro::Task<void> DuyuruHaberYonetimPage::duyurulariGetirMetod()
{
    QPointer<DuyuruHaberYonetimPage> self(this);
    auto istek = m_back->duyurulariGetir();
    std::optional<std::vector<Json>> liste = co_await std::move(istek);
    if (!self)
        co_return;
    ++m_yuklemeSayisi;
    if (liste) {
        m_duyurular = std::move(*liste);
        // Drawn before the signal goes out, so a listener already finds the new rows.
        ciz();
        Q_EMIT yuklendi();
        co_return;
    }
    // Emitted before the error dialog is awaited, so listeners do not depend on how long that
    // takes.
    Q_EMIT yuklendi();
    co_await m_dialogs->islemdeHataOlustu();
}

// The modal's result is not looked at: the list is read again even when nothing was saved.
QCoro::Task<void> DuyuruHaberYonetimPage::duyuruEkleMetod(qint64 duyuruId)
{
    QPointer<DuyuruHaberYonetimPage> self(this);
    auto *editor = new DuyuruEklePage(duyuruId);
    co_await m_dialogs->showPageInModal(this, editor);
    if (!self)
        co_return;
    co_await duyurulariGetirMetod();
}

// The row is not taken out of m_duyurular here; it leaves the screen when the reload brings a list
// without it.
QCoro::Task<void> DuyuruHaberYonetimPage::duyuruSilMetod(qint64 id)
{
    QPointer<DuyuruHaberYonetimPage> self(this);
    const bool tamam = co_await m_back->duyuruSil(id);
    if (!self)
        co_return;
    if (!tamam) {
        QevGorev::baslat(m_dialogs->snackBar(QStringLiteral("Uyarı"), QStringLiteral("İşlem sırasında bir hata oluştu"), 2000));
        co_return;
    }
    // Started as a task of its own, so the reload below does not wait for the message.
    QevGorev::baslat(m_dialogs->snackBar(QStringLiteral("Bilgi"), QStringLiteral("İşlem başarıyla tamamlandı"), 2000));
    co_await duyurulariGetirMetod();
}

void DuyuruHaberYonetimPage::ciz()
{
    QWidget *icerik = nullptr;
    if (m_duyurular.empty()) {
        auto *kutu = new QFrame;
        kutu->setObjectName(QStringLiteral("bosKutu"));
        // The id selector keeps the border on the frame; a rule without a selector would also
        // reach the label and button inside.
        kutu->setStyleSheet(QStringLiteral("#bosKutu { border:1px solid #BDBDBD; border-radius:8px; }"));
        auto *v = new QVBoxLayout(kutu);
        v->setContentsMargins(16, 16, 16, 16);
        auto *metin = QwUI::etiket(QStringLiteral("bosMetin"), QStringLiteral("Henüz duyuru eklenmemiş"));
        metin->setAlignment(Qt::AlignCenter);
        v->addWidget(metin);
        QPushButton *ekle = metinDugmesi(QStringLiteral("bosEkleButonu"), QStringLiteral("Duyuru eklemek için dokunun"));
        connect(ekle, &QPushButton::clicked, this, [this] { QevGorev::baslat(duyuruEkleMetod()); });
        v->addWidget(ekle, 0, Qt::AlignCenter);
        auto *sarici = new QWidget;
        auto *sv = new QVBoxLayout(sarici);
        sv->setContentsMargins(16, 16, 16, 16);
        sv->addWidget(kutu);
        icerik = sarici;
    } else {
        icerik = qwAyracliSatirlar(
            qsizetype(m_duyurular.size()),
            [this](qsizetype i) -> QWidget * {
                const Json &d = m_duyurular[size_t(i)];
                const qint64 id = QevAlan::tamSayiMetinDahil(d, "ID").value_or(-1);
                // The handlers capture the id by value, not the row, since the next read replaces
                // m_duyurular while these widgets still exist.
                auto *satir = new QwDokunmaAlani([this, id] { QevGorev::baslat(duyuruEkleMetod(id)); });
                satir->setObjectName(QStringLiteral("satir%1").arg(i));
                auto *h = new QHBoxLayout(satir);
                h->setContentsMargins(16, 10, 8, 10);
                auto *v = new QVBoxLayout;
                v->setSpacing(2);
                auto *b = QwUI::etiket(QStringLiteral("baslik"), QevAlan::duzMetin(d, "BASLIK"), QStringLiteral("font-weight:600;"));
                // QLabel guesses the format by default; a title such as <b>x</b> is to show as
                // typed.
                b->setTextFormat(Qt::PlainText);
                v->addWidget(b);
                v->addWidget(QwUI::etiket(QStringLiteral("tarih"), DuyuruBack::tarihMetni(d, "ISLEM_TARIHI"),
                                          QStringLiteral("color:#757575;")));
                h->addLayout(v, 1);
                QToolButton *sil = QwUI::ikonDugmesi(QStringLiteral("silButonu"),
                                                     QwEkranIkonu::ikon(QStringLiteral("delete"), QColor(0xE5, 0x39, 0x35)),
                                                     QStringLiteral("Sil"));
                connect(sil, &QToolButton::clicked, this, [this, id] { QevGorev::baslat(duyuruSilMetod(id)); });
                h->addWidget(sil);
                return satir;
            },
            QStringLiteral("satirlar"));
    }
    qwListeIcerigiKoy(m_liste, m_icerik, icerik);
}

// The index is the row's position in m_duyurular, from 0. Null comes back for an index out of
// range and while the empty box is shown.
QWidget *DuyuruHaberYonetimPage::satir(int i) const
{
    return m_icerik ? m_icerik->findChild<QWidget *>(QStringLiteral("satir%1").arg(i)) : nullptr;
}

// The search goes below m_icerik because the content is the margin wrapper and the box is its
// child.
QWidget *DuyuruHaberYonetimPage::bosKutu() const
{
    return m_icerik ? m_icerik->findChild<QWidget *>(QStringLiteral("bosKutu")) : nullptr;
}
