/*
 * Shows cylinder cards as a list in which the user ticks some and confirms them. The mode number
 * decides the title, where the cards come from and whether they can be ticked. init fills the list
 * once, ciz rebuilds the rows from it, and sec and tumunuSec keep the selection as copies of the
 * cards, matched by ID. onayla hands that selection to the listeners and to the surrounding modal
 * route.
 */
#include "tupkalemlerigenelpage.h"

#include "business/blltupkimlikkarti.h"
#include "classes/qevalan.h"
#include "classes/yetki.h"
#include "pages/nivro/tup_belge/faturafisislemleritupback.h"
#include "ui/qwekranikonu.h"
#include "ui/qwmodalroute.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Compared as a JSON value, so this is the one place that settles when two cards count as the
// same.
Json kimlik(const Json &k) { return QevAlan::deger(k, "ID"); }
} // namespace

// A mode other than 1, 2 or 3 gets an empty title.
QString TupKalemleriGenelPage::getTitle(int tur)
{
    if (tur == 1)
        return QStringLiteral("Eklenemeyen Tüp Kalemleri");
    if (tur == 2)
        return QStringLiteral("Müşteri Tüpleri");
    if (tur == 3)
        return QStringLiteral("Depo Tüplerim");
    return QString();
}

TupKalemleriGenelPage::TupKalemleriGenelPage(int tur, qint64 hedef, std::vector<M_TUP_KIMLIK_KARTI> eklenemeyenler,
                                             qint64 cariRef, QWidget *parent)
    : QWidget(parent), m_tur(tur), m_cariRef(cariRef)
{
    setObjectName(QStringLiteral("TupKalemleriGenelPage"));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    auto *baslik = new QWidget;
    baslik->setObjectName(QStringLiteral("seciciBasligi"));
    baslik->setAttribute(Qt::WA_StyledBackground);
    baslik->setStyleSheet(QStringLiteral("QWidget#seciciBasligi{background:%1;}").arg(QwTema::anaRenk().name()));
    auto *bh = new QHBoxLayout(baslik);
    bh->setContentsMargins(0, 0, 12, 0);
    bh->addWidget(QwUI::baslikCubugu(getTitle(tur)), 1);
    auto *onay = QwUI::ikonDugmesi(QStringLiteral("onaylaButonu"), QwEkranIkonu::ikon(QStringLiteral("check"), Qt::white),
                                   QStringLiteral("Onayla"));
    connect(onay, &QToolButton::clicked, this, [this] { onayla(); });
    bh->addWidget(onay);
    v->addWidget(baslik);

    // Must come before ciz at the end of the constructor, which draws from the list filled here.
    init(hedef, std::move(eklenemeyenler));

    if (tumunuSecCheckbox()) {
        m_tumu = new QCheckBox(QString::fromUtf8("Tümünü Seç"));
        m_tumu->setContentsMargins(12, 6, 12, 0);
        m_tumu->setObjectName(QStringLiteral("tumunuSec"));
        // Uses clicked, which setChecked does not emit. ciz and sec can therefore set the box from
        // code without starting tumunuSec again.
        connect(m_tumu, &QCheckBox::clicked, this, [this](bool b) { tumunuSec(b); });
        v->addWidget(m_tumu);
    }
    m_sahip = new QCheckBox(QString::fromUtf8("Seçilen müşterinin tüpleri"));
    m_sahip->setObjectName(QStringLiteral("sahipFiltresi"));
    connect(m_sahip, &QCheckBox::clicked, this, [this](bool b) { sahipFiltresi(b); });
    v->addWidget(m_sahip);

    auto *alan = new QScrollArea;
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto *icerik = new QWidget;
    m_satirlar = new QVBoxLayout(icerik);
    alan->setWidget(icerik);
    v->addWidget(alan, 1);

    auto *alt = new QWidget;
    auto *ah = new QHBoxLayout(alt);
    auto *ai = new QLabel;
    ai->setPixmap(QwEkranIkonu::ikon(QStringLiteral("info"), Qt::black, 18).pixmap(18, 18));
    ah->addWidget(ai);
    m_toplam = QwUI::etiket(QStringLiteral("toplamMetni"), QString());
    ah->addWidget(m_toplam, 1);
    v->addWidget(alt);
    ciz();
    resize(420, 600);
}

TupKalemleriGenelPage::~TupKalemleriGenelPage() = default;

void TupKalemleriGenelPage::init(qint64 hedef, std::vector<M_TUP_KIMLIK_KARTI> eklenemeyenler)
{
    // Modes 2 and 3 query the cards whose last state is at the target customer or depot. A
    // negative target skips the query, and the cards passed in are then used, as in mode 1.
    if ((m_tur == 2 || m_tur == 3) && hedef >= 0) {
        BaseRepository::GetAllArgs a;
        a.entity = Json{{m_tur == 2 ? "SON_DURUM_MUSTERI_ID" : "SON_DURUM_DEPO_ID", hedef}};
        const DbResult<Rows> r = BllTupKimlikKarti().getAll(a);
        // A failed read is only logged; the page then opens with an empty list.
        if (!r)
            qWarning().noquote() << "Tüp kartları okunamadı:" << r.error();
        else
            for (const Json &row : *r)
                if (auto k = M_TUP_KIMLIK_KARTI::fromJson(row))
                    m_liste.push_back(k->toJson());
    } else {
        for (const M_TUP_KIMLIK_KARTI &k : eklenemeyenler)
            m_liste.push_back(k.toJson());
    }
    for (const Json &k : m_liste)
        if (QevAlan::tamSayiMetinDahil(k, "TUP_SAHIBI_ID") == m_cariRef)
            m_sahipListesi.push_back(k);
}

// Only mode 2 depends on a permission. Ticking is blocked just when the stored value is the number
// 0; any value that is not a number allows it.
bool TupKalemleriGenelPage::kutuVar() const
{
    if (m_tur != 2)
        return true;
    // Kept in a local variable so that the reference on the next step has something to refer to.
    const Json nivro = Yetki::kayitliBolum("NIVRO");
    const Json &hak = QevAlan::deger(nivro, "MUSTERI_TUPLER_LISTEYE_EKLEYEBILSIN");
    return !(hak.is_number() && hak.get<double>() == 0);
}

bool TupKalemleriGenelPage::tumunuSecCheckbox() const { return kutuVar(); }

QString TupKalemleriGenelPage::durum(const Json &kart) const
{
    // Only mode 1 has a reason to show; an empty string makes ciz leave the label out.
    return m_tur == 1 ? FaturaFisIslemleriTupBack::eklenememeNedeni(kart) : QString();
}

bool TupKalemleriGenelPage::secili(const Json &kart) const
{
    for (const Json &s : m_secim)
        if (kimlik(s) == kimlik(kart))
            return true;
    return false;
}

// Changes the selection without rebuilding the rows. ciz deletes the row widgets at once, so
// calling it here would destroy the tick box whose click is still being handled.
void TupKalemleriGenelPage::sec(const Json &kart, bool s)
{
    if (!kutuVar())
        return;
    // The test keeps a card from entering twice, which matters because the sizes are compared
    // below.
    if (s && !secili(kart))
        m_secim.push_back(kart);
    if (!s)
        std::erase_if(m_secim, [&](const Json &x) { return kimlik(x) == kimlik(kart); });
    // The box is ticked only when the whole list is selected: with three cards, two selected leave
    // it clear and the third sets it. The test for an empty list prevents a tick when 0 equals 0.
    if (m_tumu)
        m_tumu->setChecked(!m_liste.empty() && m_secim.size() == m_liste.size());
}

void TupKalemleriGenelPage::tumunuSec(bool s)
{
    if (!kutuVar())
        return;
    m_secim.clear();
    // Takes the whole list and not just the rows on view, in line with the size comparison that
    // sets the box.
    if (s)
        m_secim = m_liste;
    // The rows must be redrawn to show their new ticks. This is possible here because the clicked
    // box lies outside the rows that are deleted.
    ciz();
}

void TupKalemleriGenelPage::sahipFiltresi(bool acik)
{
    // The selection is left alone, so a ticked card stays selected when the filter changes the
    // rows on view.
    m_filtre = acik;
    ciz();
}

// The signal goes out before the route closes, and both carry the same array, which is also
// returned. With nothing ticked it is an empty array, and the cards otherwise stand in the order
// of selection.
Json TupKalemleriGenelPage::onayla()
{
    Json secim = Json::array();
    for (const Json &k : m_secim)
        secim.push_back(k);
    Q_EMIT kapandi(secim);
    // The page may be shown outside a modal route; then only the signal and the return value
    // deliver the result.
    if (QwModalRoute *r = QwModalRoute::of(this))
        r->kapat(secim);
    return secim;
}

void TupKalemleriGenelPage::ciz()
{
    if (m_tumu)
        m_tumu->setChecked(!m_liste.empty() && m_secim.size() == m_liste.size());
    if (m_sahip)
        m_sahip->setChecked(m_filtre);
    if (!m_satirlar)
        return;
    // takeAt hands over ownership of the item, so both it and its widget are deleted. The stretch
    // at the end has no widget, and deleting null does nothing.
    while (QLayoutItem *it = m_satirlar->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    const bool kutu = kutuVar();
    for (const Json &k : gorunenListe()) {
        auto *satir = new QWidget;
        satir->setObjectName(QStringLiteral("tupKartSatiri"));
        auto *h = new QHBoxLayout(satir);
        if (kutu) {
            auto *c = new QCheckBox;
            c->setObjectName(QStringLiteral("kartKutusu"));
            c->setToolTip(QevAlan::duzMetin(k, "SERI_NO"));
            c->setChecked(secili(k));
            // The card is captured by value, because the handler runs long after the loop variable
            // has gone.
            connect(c, &QCheckBox::clicked, this, [this, k](bool b) { sec(k, b); });
            h->addWidget(c);
        }
        auto *v = new QVBoxLayout;
        if (const QString d = durum(k); !d.isEmpty())
            v->addWidget(QwUI::etiket(QStringLiteral("nedenMetni"), d, QStringLiteral("color:#F44336;font-weight:bold;")));
        v->addWidget(QwUI::etiket(QStringLiteral("stokAdi"), QevAlan::duzMetin(k, "TUP_STOK_ADI"),
                                  QStringLiteral("color:#FF5722;font-weight:bold;")));
        // Leaves out empty texts, so callers pass an empty string when the value behind a label is
        // missing and no bare label appears.
        auto italik = [&](const char *ad, const QString &t) {
            if (!t.isEmpty())
                v->addWidget(QwUI::etiket(QString::fromLatin1(ad), t, QStringLiteral("font-style:italic;")));
        };
        const QString seri = QevAlan::duzMetin(k, "SERI_NO");
        italik("seriNo", seri.isEmpty() ? QString() : QStringLiteral("Seri No : ") + seri);
        const QString musteri = QevAlan::duzMetin(k, "SON_DURUM_MUSTERI");
        const QString depo = QevAlan::duzMetin(k, "SON_DURUM_DEPO");
        // One of the two names is enough for the line; it is dropped only when both are empty.
        italik("musteriDepo", musteri.isEmpty() && depo.isEmpty()
                                  ? QString()
                                  : QString::fromUtf8("Müşteri / Depo : ") + musteri + QStringLiteral("  |  ") + depo);
        const QString hareket = QevAlan::duzMetin(k, "HAREKET_DURUM_ADI");
        italik("sonHareket", hareket.isEmpty() ? QString() : QStringLiteral("Son Hareket : ") + hareket);
        h->addLayout(v, 1);
        m_satirlar->addWidget(satir);
        m_satirlar->addWidget(QwUI::ayrac());
    }
    m_satirlar->addStretch(1);
    // Counts the rows on view, not the ticked ones, so the number follows the list that was just
    // drawn.
    m_toplam->setText(QStringLiteral("Toplam: ") + QString::number(gorunenListe().size()));
}
