/*
 * Draws the panel and runs its actions as coroutines that, unless given up on the way, end in the
 * same reload. A press starts one of them, it talks to the server, and resimleriGetir then fetches
 * the names into m_resimler and has ciz build the whole content anew. No card is patched in place,
 * so the names and the drawn grid change together. The tasks are dropped by whoever starts them
 * and run on alone, so each watches the panel through a QPointer and checks it after a wait before
 * using a member again.
 */
#include "resimpaneli.h"

#include "business/bllresim.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "platform/filepicker.h"
#include "platform/platform.h"
#include "ui/qwcamera.h"
#include "ui/qwdialogs.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwui.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include "ui/qwtema.h"

namespace {

QToolButton *dugme(const QString &ad, const QString &ikon, const QColor &renk, const QString &ipucu)
{
    return QwUI::ikonDugmesi(ad, QwEkranIkonu::ikon(ikon, renk, 24), ipucu);
}

} // namespace

ResimPaneli::ResimPaneli(ResimPaneliAyari ayar, QWidget *parent) : QWidget(parent), m_ayar(std::move(ayar))
{
    setObjectName(QStringLiteral("resimPaneli"));
    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    // m_liste is null until qwKayanListe fills it in, so the stretch and the first ciz have to
    // come after this line.
    dis->addWidget(qwKayanListe(m_liste, 0));
    m_liste->addStretch(1);
    // Shows the buttons, the title and an empty grid at once, since no names are there yet; the
    // load started next replaces this content when its reply arrives.
    ciz();
    [[maybe_unused]] auto g = resimleriGetir();
}

qint64 ResimPaneli::kaynak() const { return BllResim::referans(m_ayar.kaynakRef); }

QCoro::Task<void> ResimPaneli::resimleriGetir()
{
    QPointer<ResimPaneli> self(this);
    BllResim resim;
    resim.deleteCacheDir();
    const QStringList adlar = co_await resim.stokCariResimleriGetir(kaynak(), m_ayar.tur);
    // The panel can be destroyed while the request is out; m_resimler would then be gone, so the
    // reply is dropped.
    if (!self)
        co_return;
    m_resimler = adlar;
    // Names first, then the drawing, then the callback: a listener finds both resimler() and
    // icerik() already at the new load.
    ciz();
    if (m_yuklendi)
        m_yuklendi();
}

// Builds a fresh content widget from m_ayar and m_resimler and hands it over in the last line,
// together with m_icerik, which tracks the drawn one. Cards and buttons are remade each time, so a
// pointer to one of them must not be kept across a reload.
void ResimPaneli::ciz()
{
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("resimler"));
    auto *kolon = new QVBoxLayout(icerik);
    kolon->setContentsMargins(8, 8, 8, 8);
    auto *ust = new QHBoxLayout;
    ust->addStretch(1);
    if (m_ayar.duzenlenebilir) {
        QToolButton *dosya = dugme(QStringLiteral("dosyaEkleButonu"), QStringLiteral("add"), QwTema::anaRenk(), QString::fromUtf8("Dosyadan resim ekle"));
        connect(dosya, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = dosyadanEkle(); });
        ust->addWidget(dosya);
        QToolButton *kamera = dugme(QStringLiteral("kameraButonu"), QStringLiteral("camera"), QwTema::anaRenk(), QString::fromUtf8("Fotoğraf çek"));
        connect(kamera, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = kameradanEkle(); });
        ust->addWidget(kamera);
    }
    kolon->addLayout(ust);
    auto *baslik = new QLabel(Static::getLangData("resimler"));
    baslik->setObjectName(QStringLiteral("resimlerBasligi"));
    baslik->setStyleSheet(QStringLiteral("color:#FF9800;font-weight:bold;"));
    kolon->addWidget(baslik);
    auto *izgara = new QGridLayout;
    izgara->setSpacing(8);
    for (int i = 0; i < m_resimler.size(); ++i) {
        QWidget *k = kart(m_resimler[i]);
        k->setObjectName(QStringLiteral("resim%1").arg(i));
        // Two to a row: index 0 lands in row 0, column 0, and index 3 in row 1 (3 / 2), column 1
        // (3 % 2).
        izgara->addWidget(k, i / 2, i % 2);
    }
    kolon->addLayout(izgara);
    qwListeIcerigiKoy(m_liste, m_icerik, icerik);
}

QWidget *ResimPaneli::kart(const QString &ad)
{
    auto *kart = new QFrame;
    kart->setFrameShape(QFrame::StyledPanel);
    auto *v = new QVBoxLayout(kart);
    v->setContentsMargins(4, 4, 4, 4);
    auto *ust = new QHBoxLayout;
    // Only the picture's name is lowered, so the constant in BllResim has to stay in lower case or
    // nothing would match it.
    const bool varsayilan = ad.toLower() == QLatin1String(BllResim::varsayilanResimAdi);
    auto *isaret = new QToolButton;
    isaret->setObjectName(QStringLiteral("varsayilanButonu"));
    isaret->setToolTip(QString::fromUtf8("Varsayılan resim yap"));
    isaret->setProperty("varsayilan", varsayilan);
    if (varsayilan) {
        isaret->setIcon(QwEkranIkonu::ikon(QStringLiteral("check_circle"), Qt::white, 20));
        isaret->setStyleSheet(
            QStringLiteral("QToolButton{background:%1;border:none;border-radius:4px;}").arg(QwTema::anaRenk().name()));
    } else {
        isaret->setIcon(QwEkranIkonu::ikon(QStringLiteral("check_circle_outline"), QColor(0x21, 0x96, 0xF3), 20));
        isaret->setStyleSheet(QStringLiteral("QToolButton{border:1px solid #2196F3;border-radius:4px;}"));
        connect(isaret, &QToolButton::clicked, this, [this, ad] { [[maybe_unused]] auto g = varsayilanResimYap(ad); });
    }
    ust->addWidget(isaret);
    ust->addStretch(1);
    if (m_ayar.duzenlenebilir) {
        QToolButton *sil = dugme(QStringLiteral("silButonu"), QStringLiteral("delete"), QColor(0xF4, 0x43, 0x36), Static::getLangData("sil"));
        connect(sil, &QToolButton::clicked, this, [this, ad] { [[maybe_unused]] auto g = resimSil(ad); });
        ust->addWidget(sil);
    }
    v->addLayout(ust);
    const Json ref = m_ayar.kaynakRef;
    const int tur = m_ayar.tur;
    auto *resim = new QwDokunmaAlani;
    resim->setObjectName(QStringLiteral("resim"));
    auto *rv = new QVBoxLayout(resim);
    rv->setContentsMargins(0, 0, 0, 0);
    if (auto *w = qobject_cast<QWidget *>(BllResim::resimGetirWidget(ref, tur, 500, ad)))
        rv->addWidget(w);
    resim->setOnTap([this, ref, tur, ad] {
        // The dialog gets a widget of its own, because the one made above belongs to the card's
        // layout and would leave the card if it were shown elsewhere.
        auto *buyuk = qobject_cast<QWidget *>(BllResim::resimGetirWidget(ref, tur, 500, ad));
        if (!buyuk)
            return;
        [[maybe_unused]] auto g = QwDialogs().showImageDetail(this, buyuk);
    });
    v->addWidget(resim, 1);
    return kart;
}

// The name is taken by value: the coroutine keeps its own copy while it waits, whatever becomes of
// the card that was pressed.
QCoro::Task<void> ResimPaneli::varsayilanResimYap(QString ad)
{
    QPointer<ResimPaneli> self(this);
    Json form = Json::object();
    form["image_type"] = std::to_string(m_ayar.tur);
    form["image_name"] = toStd(ad);
    form["source_ref"] = std::to_string(kaynak());
    QevHttp http;
    co_await http.httpPost(QStringLiteral("/DigerIslemler/VarsayilanResimAyarla"), std::move(form));
    // The reply is not looked at; the reload shows which picture is the default on the server now.
    if (self)
        co_await resimleriGetir();
}

QCoro::Task<void> ResimPaneli::dosyadanEkle()
{
    QPointer<ResimPaneli> self(this);
    const std::optional<QString> yol = co_await Platform::get<FilePicker>().pickFile(this);
    // With no file chosen nothing has changed, so this path ends without a reload.
    if (!self || !yol)
        co_return;
    BllResim resim;
    co_await resim.resimEkleGuncelle(*yol, kaynak(), m_ayar.tur);
    if (self)
        co_await resimleriGetir();
}

QCoro::Task<void> ResimPaneli::kameradanEkle()
{
    QPointer<ResimPaneli> self(this);
    const Json cekilen = co_await Ortak::navPush(this, new QwCamera);
    if (!self)
        co_return;
    if (cekilen.is_array()) {
        BllResim resim;
        const qint64 ref = kaynak();
        const int tur = m_ayar.tur;
        // One after another: the server numbers the pictures as they come.
        for (const Json &c : cekilen) {
            co_await resim.resimEkleGuncelle(QevAlan::duzMetin(c, "path"), ref, tur);
            // If the panel goes away between two uploads, the remaining pictures are not sent;
            // those already sent are not taken back.
            if (!self)
                co_return;
        }
    }
    co_await resimleriGetir();
}

QCoro::Task<void> ResimPaneli::resimSil(QString ad)
{
    QPointer<ResimPaneli> self(this);
    // The service is held by the coroutine until it ends, so it outlives the wait for the answer.
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    const QString baslik = Static::getLangData("uyari");
    const bool evet = co_await dialogs->showAlert(this, baslik, m_ayar.silmeSorusu, true);
    if (!self || !evet)
        co_return;
    BllResim resim;
    co_await resim.resimSil(ad, kaynak(), m_ayar.tur);
    if (self)
        co_await resimleriGetir();
}
