/*
 * Builds the side panel in which a document's header is edited, as a stack of named rows over the
 * state of the owning page. Opening the panel runs ciz, which discards the old body, makes a new
 * one and hands the rows to ekle, which records each name so that alan can find the row again.
 * Edits go back to the page through callbacks that hold a guarded page pointer, and choices that
 * affect what other rows show ask the page to redraw. Optional rows depend on numbers looked up in
 * a parameter list.
 */
#include "tupbelgebasligi.h"

#include "business/blldovizcins.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "faturafisislemlerituppage.h"
#include "pages/fatura_fis/faturafisbaslik.h"
#include "pages/fatura_fis/faturafisonay.h"
#include "ui/qwbutton.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwselectbox.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString tbDil(const char *anahtar) { return Static::getLangData(anahtar); }

// The numbers used here are 3 for the two shipping rows, 4 for the currency and 5 to 8 for the
// rows of the table in drawerSabitItems.
bool tbSecili(int no) { return FaturaFisOnay::parametreListede("SECILEN_BELGE_ISLEMI_PARAMETRELERI", no); }

// A list that is absent or is not an array becomes an empty array, so the picker gets no choices
// instead of a value it cannot walk through. The result is a copy and does not depend on the
// optional it came from.
Json tbListe(const std::optional<Json> &l) { return l && l->is_array() ? *l : Json::array(); }

// The bar is an argument to the base class constructor, so it is built before any member exists
// and cannot be stored from here. The constructor finds the title and the close button again by
// object name, so a name changed here must be changed there too.
QWidget *tbCubuk()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("cekmeceCubugu"));
    bar->setFixedHeight(56);
    // The background is tied to the bar's object name and so does not spread to child widgets,
    // while the QLabel rule is meant to reach the title inside it.
    bar->setStyleSheet(QStringLiteral("#cekmeceCubugu{background:%1;} QLabel{color:white;font-weight:600;}")
                           .arg(QwTema::anaRenk().name()));
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(12, 0, 4, 0);
    auto *baslik = new QLabel;
    baslik->setObjectName(QStringLiteral("cekmeceBasligi"));
    h->addWidget(baslik, 1);
    h->addWidget(QwUI::ikonDugmesi(QStringLiteral("cekmeceKapat"), QwEkranIkonu::ikon(QStringLiteral("close"), Qt::white),
                                   QStringLiteral("Kapat")));
    return bar;
}

} // namespace

TupBelgeBasligi::TupBelgeBasligi(FaturaFisIslemleriTupPage *sayfa) : QwYanPanel(sayfa, tbCubuk()), m_sayfa(sayfa)
{
    setObjectName(QStringLiteral("tupBelgeBasligi"));
    // findChild gives null when no such label lies below the panel, which is why ciz tests the
    // pointer before setting the title.
    m_baslik = findChild<QLabel *>(QStringLiteral("cekmeceBasligi"));
    if (auto *k = findChild<QToolButton *>(QStringLiteral("cekmeceKapat")))
        connect(k, &QToolButton::clicked, this, [this] { kapat(); });
}

void TupBelgeBasligi::ac()
{
    // Redrawing first means the panel opens with the page's present values, including changes made
    // while it was closed.
    ciz();
    QwYanPanel::ac();
}

QWidget *TupBelgeBasligi::alan(const QString &ad) const
{
    if (!m_govde)
        return nullptr;
    // Only direct children are searched, since ekle puts its rows straight into the body. Labels
    // and buttons nested inside a row are not considered.
    for (QWidget *w : m_govde->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->property("alanAdi").toString() == ad)
            return w;
    return nullptr;
}

// Needs m_govdeKatmani to belong to the current body, so it may run only after ciz has created
// that layout. Adding the widget to the layout also makes the body its parent, which alan relies
// on. The call order fixes both the order on screen and the order of m_alanlar.
void TupBelgeBasligi::ekle(QWidget *w, const QString &ad)
{
    w->setProperty("alanAdi", ad);
    m_govdeKatmani->addWidget(w);
    m_alanlar << ad;
}

QString TupBelgeBasligi::dovizBasligi(const Json &doviz)
{
    QString baslik = QString::fromUtf8("Döviz cinsi ");
    // A rate that cannot be read counts as 0, which differs from 1, so the bracket is still added.
    // A rate of 1 leaves the plain title, while a rate whose text is 32.5 gives "Döviz cinsi
    // (₺32.5)".
    const double kur = QevAlan::ondalikMetinDahil(doviz, "EfektifSatis").value_or(0.0);
    if (kur != 1.0)
        baslik += QString::fromUtf8("(₺") + QevAlan::duzMetin(doviz, "EfektifSatis") + QStringLiteral(")");
    return baslik;
}

// Rebuilds everything instead of updating single rows, so rows may appear or vanish with the
// page's state. References taken from the page in here are used only during the call; the
// callbacks, which live longer, capture copies or guarded pointers.
void TupBelgeBasligi::ciz()
{
    FaturaFisIslemleriTupPage *s = m_sayfa;
    if (!s)
        return;
    if (m_baslik)
        m_baslik->setText(QevAlan::duzMetin(s->cari().get("DEFINITION_")));
    // Deletion is put off to the event loop because a redraw can start from a click on a widget
    // inside this very body. Deleting it at once would destroy the sender while its handler is
    // still running.
    if (m_govde)
        m_govde->deleteLater();
    // ekle appends to this list, so without clearing it each redraw would add the same names
    // again.
    m_alanlar.clear();
    auto *govde = new QWidget;
    // From here on alan searches the new body, even though the old one may still await deletion.
    m_govde = govde;
    m_govdeKatmani = new QVBoxLayout(govde);
    m_govdeKatmani->setContentsMargins(0, 0, 0, 0);
    m_govdeKatmani->setSpacing(6);
    icerik()->addWidget(govde);
    // The callbacks can run after the page has gone, for instance from a task that finishes late,
    // so they test this pointer before each use.
    QPointer<FaturaFisIslemleriTupPage> sp(s);
    QPointer<TupBelgeBasligi> self(this);

    // The slip number and its look-up.
    auto *ara = QwUI::ikonDugmesi(QStringLiteral("fisNoAra"), QwEkranIkonu::ikon(QStringLiteral("sync"), QwTema::anaRenk()),
                                  QString::fromUtf8("Numara al"));
    connect(ara, &QToolButton::clicked, this, [sp] {
        if (sp)
            QevGorev::baslat(sp->fisNumarasiGetir(true));
    });
    // Typing stores the text in the page's header at once and does not redraw, so the field being
    // edited is not replaced under the cursor.
    ekle(FaturaFisBaslik::drawerTextFormField(
             QevAlan::duzMetin(s->baslik(), "FIS_NO"), tbDil("fis_numarasi"),
             [sp](const QString &t) {
                 if (sp)
                     sp->baslik()["FIS_NO"] = toStd(t);
             },
             QStringLiteral("receipt"), 16, ara),
         QStringLiteral("fisNo"));

    if (tbSecili(3)) {
        QString ad = QevAlan::duzMetin(QevAlan::deger(s->baslik(), "SEVK_ADRESI"), "NAME");
        // The dashes keep the row visible and large enough to tap while no address has been
        // chosen.
        if (ad.isEmpty())
            ad = QStringLiteral("- - - - - - - -");
        auto *adres = new QwDokunmaAlani([sp] {
            if (sp)
                QevGorev::baslat(sp->sevkAdresiSec());
        });
        auto *av = new QVBoxLayout(adres);
        av->setContentsMargins(12, 4, 12, 4);
        av->setSpacing(0);
        av->addWidget(new QLabel(tbDil("sevk_adresi")));
        auto *deger = new QLabel(ad);
        deger->setObjectName(QStringLiteral("deger"));
        deger->setStyleSheet(QStringLiteral("color:#616161;"));
        av->addWidget(deger);
        ekle(adres, QStringLiteral("sevkAdresi"));

        auto *cari = new QWidget;
        auto *ch = new QHBoxLayout(cari);
        ch->setContentsMargins(4, 0, 4, 0);
        // Bound by reference to the page's optional, whose state decides both the button text and
        // whether the clear button is made.
        const std::optional<M_CLCARD> &sevk = s->sevkHesapCarisi();
        auto *secB = new QPushButton(sevk ? QevAlan::duzMetin(sevk->get("DEFINITION_")) : QStringLiteral("Sevk hesap carisi"));
        secB->setObjectName(QStringLiteral("sevkHesapCarisiButonu"));
        secB->setFlat(true);
        secB->setCursor(Qt::PointingHandCursor);
        secB->setStyleSheet(QStringLiteral("color:%1;text-align:left;").arg(QwTema::anaRenk().name()));
        connect(secB, &QPushButton::clicked, this, [sp] {
            if (sp)
                QevGorev::baslat(sp->musteriSecModal());
        });
        ch->addWidget(secB, 1);
        if (sevk) {
            auto *sil = QwUI::ikonDugmesi(QStringLiteral("sevkHesapCarisiSil"),
                                          QwEkranIkonu::ikon(QStringLiteral("delete_sweep"), Qt::red), QStringLiteral("Temizle"));
            connect(sil, &QToolButton::clicked, this, [sp] {
                if (!sp)
                    return;
                // Emptying the optional comes before the redraw, so that the row returns to its
                // placeholder and loses its clear button.
                sp->sevkHesapCarisi().reset();
                sp->ciz();
            });
            ch->addWidget(sil);
        }
        ekle(cari, QStringLiteral("sevkHesapCarisi"));
    }

    drawerSabitItems();

    // The helper captures by reference because it is used only within this call. The callback
    // inside it outlives the call and therefore keeps its own copy of the key.
    auto aciklama = [&](const char *anahtar, const QString &etiket, int uzunluk, const QString &ad) {
        ekle(FaturaFisBaslik::drawerTextFormField(
                 QevAlan::duzMetin(s->baslik(), anahtar), etiket,
                 [sp, k = std::string(anahtar)](const QString &t) {
                     if (sp)
                         sp->baslik()[k] = toStd(t);
                 },
                 QStringLiteral("chat"), uzunluk),
             ad);
    };
    aciklama("ACIKLAMA1", tbDil("aciklama") + QStringLiteral(" 1"), 48, QStringLiteral("aciklama1"));
    if (tbSecili(4)) {
        const Json &doviz = s->doviz();
        ekle(FaturaFisBaslik::drawerSelectItem(dovizBasligi(doviz), QStringLiteral("DovizTipi"), QStringLiteral("DovizAdi"),
                                               QevAlan::deger(doviz, "DovizTipi"), QStringLiteral("money"),
                                               s->aktifDovizler(),
                                               [sp](const Json &v) {
                                                   // A null value means nothing was picked, so the
                                                   // currency stays as it is and no redraw is needed.
                                                   if (!sp || v.is_null())
                                                       return;
                                                   // The picker returns only the DovizTipi value, while
                                                   // the title and the totals need the whole record
                                                   // with its rate, so the record is looked up again.
                                                   // If no record matches, the currency stays
                                                   // unchanged.
                                                   for (const Json &c : sp->aktifDovizler())
                                                       if (QevAlan::deger(c, "DovizTipi") == v) {
                                                           sp->setDoviz(c);
                                                           break;
                                                       }
                                                   // The rate in the title and the converted amounts in
                                                   // the totals both depend on the currency, so the
                                                   // page redraws.
                                                   sp->ciz();
                                               }),
             QStringLiteral("doviz"));
    }
    aciklama("ACIKLAMA2", tbDil("aciklama") + QStringLiteral(" 2"), 48, QStringLiteral("aciklama2"));
    aciklama("ACIKLAMA3", tbDil("aciklama") + QStringLiteral(" 3"), 48, QStringLiteral("aciklama3"));
    aciklama("OZEL_KOD", tbDil("ozel_kod"), 10, QStringLiteral("ozelKod"));

    toplamlar();

    auto *logo = new QwDokunmaAlani([sp] {
        if (!sp)
            return;
        // The type is switched before the redraw so that the picture and its tooltip are read from
        // the new type.
        sp->irsaliyeTuruDegistir();
        sp->ciz();
    });
    auto *lh = new QHBoxLayout(logo);
    lh->setContentsMargins(0, 4, 0, 4);
    auto *resim = new QLabel;
    resim->setObjectName(QStringLiteral("logoResmi"));
    // When no image can be loaded from this resource path the pixmap is null, and the type's text
    // stands in for the picture.
    const QPixmap p(QStringLiteral(":/assets/img/logo/") + QevAlan::duzMetin(s->faturaTuru(), "PATH"));
    if (!p.isNull())
        resim->setPixmap(p.scaledToHeight(42, Qt::SmoothTransformation));
    else
        resim->setText(QevAlan::duzMetin(s->faturaTuru(), "TEXT"));
    resim->setToolTip(QevAlan::duzMetin(s->faturaTuru(), "TEXT"));
    resim->setFixedHeight(42);
    lh->addWidget(resim, 0, Qt::AlignCenter);
    ekle(logo, QStringLiteral("faturaTuru"));

    QwButton::Stil st;
    auto *onayla = new QwButton(true, tbDil("onayla"), [sp, self] {
        if (!sp)
            return;
        // The task's result is not examined here; the panel closes as soon as baslat returns. The
        // panel pointer is tested afterwards because the save may already have taken the page, and
        // this panel with it, away.
        QevGorev::baslat(sp->kaydet());
        if (self)
            self->kapat();
    });
    onayla->setObjectName(QStringLiteral("onaylaButonu"));
    onayla->setFixedHeight(60);
    ekle(onayla, QStringLiteral("onayla"));
    m_govdeKatmani->addStretch(1);
}

// Adds the rows whose number is selected, in the order of the table and not of the numbers: 7, 8,
// 6, 5. Each entry pairs a list and its value and label columns with the customer column that
// receives the choice. A new row needs only a new entry, unless its column holds a number.
void TupBelgeBasligi::drawerSabitItems()
{
    FaturaFisIslemleriTupPage *s = m_sayfa;
    QPointer<FaturaFisIslemleriTupPage> sp(s);
    struct Sabit
    {
        int no;
        const char *baslik;
        // Points into the page's constants, which is enough because the table lives only for this
        // call and tbListe copies the list.
        const std::optional<Json> *liste;
        const char *deger;
        const char *etiket;
        const char *kart;
        const char *ad;
    };
    const M_SABIT_MODEL &m = s->sabitler();
    const Sabit sabitler[] = {
        {7, "odeme_plani", &m.odemePlanlari, "LOGICALREF", "DEFINITION_", "PAYMENTREF", "odemePlani"},
        {8, "tasiyici_kodu", &m.tasiyicilar, "CODE", "TITLE", "DELIVERYFIRM", "tasiyiciKodu"},
        {6, "teslim_sekli", &m.teslimSekilleri, "SCODE", "SDEF", "DELIVERYMETHOD", "teslimSekli"},
        {5, "ticari_islem_grubu", &m.ticariIslemGruplari, "GCODE", "GDEF", "TRADINGGRP", "ticariIslemGrubu"},
    };
    for (const Sabit &k : sabitler) {
        if (!tbSecili(k.no))
            continue;
        // Worked out here and captured by value, since the table entry is gone when the callback
        // runs.
        const bool sayi = k.no == 7;
        ekle(FaturaFisBaslik::drawerSelectItem(tbDil(k.baslik), QString::fromUtf8(k.deger), QString::fromUtf8(k.etiket),
                                               s->cari().get(k.kart), QStringLiteral("category"), tbListe(*k.liste),
                                               [sp, kart = std::string(k.kart), sayi](const Json &v) {
                                                   if (!sp || v.is_null())
                                                       return;
                                                   // The plan is a reference; the other columns are texts.
                                                   if (sayi)
                                                       sp->cari().set(kart, QevAlan::tamSayiMetinDahil(v).value_or(0));
                                                   else
                                                       sp->cari().set(kart, v.is_string() ? v : Json(toStd(QevAlan::duzMetin(v))));
                                                   sp->ciz();
                                               }),
             QString::fromUtf8(k.ad));
    }
}

// Amounts are read once while the rows are built, so a later change in the lines shows only after
// the next redraw.
void TupBelgeBasligi::toplamlar()
{
    FaturaFisIslemleriTupPage *s = m_sayfa;
    auto *kutu = new QWidget;
    auto *v = new QVBoxLayout(kutu);
    v->setContentsMargins(12, 8, 12, 8);
    v->setSpacing(4);
    const std::pair<const char *, const char *> satirlar[] = {
        {"toplam", "TOPLAM"},         {"indirim_toplam", "TOPLAM_ISKONTO"}, {"ara_toplam", "ARA_TOPLAM"},
        {"ek_vergiler", "TOPLAM_EK_VERGI"}, {"kdv_toplam", "TOPLAM_KDV"},   {"genel_toplam", "GENEL_TOPLAM"},
    };
    for (const auto &[anahtar, alan] : satirlar) {
        const double tutar = s->detaylar().tutar(alan);
        auto *h = new QHBoxLayout;
        auto *b = new QLabel(tbDil(anahtar));
        b->setStyleSheet(QStringLiteral("font-weight:600;"));
        // The plain amount comes first, followed by the text that BllDovizCins makes from the same
        // amount and the chosen currency.
        auto *t = new QLabel(Ortak::formatMoney(tutar) + BllDovizCins::dovizFiyatHesaplaStr(s->doviz(), tutar));
        // The translation key forms the object name, so the "kdv_toplam" row is found as
        // "toplam_kdv_toplam".
        t->setObjectName(QStringLiteral("toplam_") + QString::fromUtf8(anahtar));
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(b);
        h->addWidget(t, 1);
        v->addLayout(h);
    }
    ekle(kutu, QStringLiteral("toplamlar"));
}
