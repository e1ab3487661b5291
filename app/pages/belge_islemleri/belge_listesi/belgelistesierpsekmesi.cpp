/*
 * Shows the documents the ERP holds for the module and handles their taps. The screen calls
 * onlineBelgeListesiGetir(), which draws the waiting text, awaits the reply and hands either rows
 * or an error text to ciz(). ciz() rebuilds the content from m_satirlar, and satir() adds one
 * shield per row to m_kalkanlar, so that vector and the store share their indexes. A tap goes
 * through satiraDokun(), which changes m_secilenler without a new fetch. The chosen rows are
 * copies that survive a refetch, so a row that comes back is drawn as chosen again.
 */
#include "belgelistesierpsekmesi.h"

#include "belgesatiri.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "pages/belge_islemleri/belge_detay_online/belgedetayonlinepage.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include "ui/qwtema.h"

namespace {


// The name of the order status in the status list; empty when the list has none.
QString siparisDurumu(const Json &row)
{
    const std::optional<qint64> durum = QevAlan::tamSayiMetinDahil(row, "STATUS");
    if (durum)
        for (const Json &t : QevAlan::deger(Static::staticListe(), "SIPARIS_TURLERI"))
            if (QevAlan::tamSayiMetinDahil(t, "ID") == *durum)
                return Static::getLangData(QevAlan::duzMetin(t, "NAME"));
    return QString();
}

} // namespace

// The options carry borrowed pointers to the screen's search text and filter, so both must stay
// valid for as long as the tab can fetch.
BelgeListesiErpSekmesi::BelgeListesiErpSekmesi(Secenekler secenekler, QWidget *parent)
    : QWidget(parent), m_s(std::move(secenekler))
{
    setObjectName(QStringLiteral("erpSekmesi"));
    auto *kolon = new QVBoxLayout(this);
    kolon->setContentsMargins(8, 8, 8, 0);
    QwSearchBar::Secenekler s;
    s.controller = m_s.aranan;
    s.card = true;
    s.searchButton = false;
    s.onSubmit = [this](const QString &) {
        if (m_s.onAra)
            m_s.onAra();
    };
    s.iconItems = {QwSearchIconItem{QwEkranIkonu::ikon(QStringLiteral("calendar_month"), QColor(0x61, 0x61, 0x61)),
                                    std::nullopt, QStringLiteral("iconFiltre"), QString::fromUtf8("Tarih aralığı seç")}};
    s.onIconItem = [this](const QString &id) {
        if (m_s.onFiltre)
            m_s.onFiltre(id);
    };
    m_arama = new QwSearchBar(s, this);
    m_arama->setObjectName(QStringLiteral("erpArama"));
    kolon->addWidget(m_arama);
    kolon->addWidget(qwKayanListe(m_liste, 0), 1);

    // In the other page types m_onay stays null, and onayYerlestir() relies on that to return
    // early. The button is a child of the tab but sits in no layout, so it can float over the
    // list.
    if (m_s.sayfaTuru == QLatin1String("cokluSecim")) {
        m_onay = new QToolButton(this);
        m_onay->setObjectName(QStringLiteral("secimOnayButonu"));
        m_onay->setToolTip(QString::fromUtf8("Seçimi onayla"));
        m_onay->setFixedSize(56, 56);
        m_onay->setIconSize(QSize(28, 28));
        m_onay->setIcon(QwEkranIkonu::ikon(QStringLiteral("check_circle"), Qt::white, 28));
        m_onay->setCursor(Qt::PointingHandCursor);
        m_onay->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:none;border-radius:28px;}")
                                  .arg(QColor::fromRgba(Static::renkGetir().value).name()));
        m_onay->hide();
        // The choice goes out as an array even for one row, whereas `tekliSecim` hands over the
        // bare row.
        connect(m_onay, &QToolButton::clicked, this, [this] {
            if (!m_secilenler.empty() && m_s.onSecim)
                m_s.onSecim(Json(m_secilenler));
        });
    }
}

BelgeListesiErpSekmesi::~BelgeListesiErpSekmesi() = default;

QCoro::Task<void> BelgeListesiErpSekmesi::onlineBelgeListesiGetir()
{
    // The tab can be destroyed during the await, so ben is tested before m_istek or another member
    // is read.
    QPointer<BelgeListesiErpSekmesi> ben(this);
    // If fetch 2 starts while fetch 1 is waiting, m_istek is 2 when reply 1 arrives with no = 1,
    // and that reply is dropped even if it comes last.
    const quint64 no = ++m_istek;
    ciz(true, std::nullopt);
    const BelgeFiltresi filtre = m_s.filtre ? *m_s.filtre : BelgeFiltresi();
    const QString aranan = m_s.aranan ? m_s.aranan->text() : QString();
    Json alanlar = BelgeListesiBack::logoFisAlanlari(m_s.modul, filtre, aranan,
                                                     BelgeListesiBack::saticiRefGetir(m_s.modul, m_s.saticiRef));
    auto istek = m_back.logoFisGetir(std::move(alanlar), m_s.modul == 1);
    LogoFisListesi sonuc = co_await std::move(istek);
    // Gone, or a newer drawing asked again meanwhile: this answer is not shown.
    if (!ben || no != m_istek)
        co_return;
    // A failure replaces the drawn list by its text but leaves m_satirlar as it was. The signal
    // follows both outcomes, though not a dropped reply.
    if (!sonuc.satirlar) {
        ciz(false, sonuc.hata);
        Q_EMIT yuklendi();
        co_return;
    }
    m_satirlar = std::move(sonuc.satirlar);
    // This may make m_satirlar point to a copy, so it has to come before ciz(), whose rows keep
    // the store they were drawn from.
    BelgeListesiBack::dovizBilgileriniGetir(m_satirlar);
    ciz(false, std::nullopt);
    Q_EMIT yuklendi();
}

const QevSatirDeposu &BelgeListesiErpSekmesi::satirlar() const
{
    static const QevSatirDeposu bos;
    return m_satirlar ? *m_satirlar : bos;
}

bool BelgeListesiErpSekmesi::secilenlerdeVarmi(const Json &row) const
{
    return refSecili(QevAlan::deger(row, "LOGICALREF"));
}

bool BelgeListesiErpSekmesi::secilenlerdeVarmi(size_t satir) const
{
    if (!m_satirlar || satir >= m_satirlar->satirSayisi())
        return false;
    return refSecili(m_satirlar->deger(satir, m_satirlar->sutun("LOGICALREF")));
}

bool BelgeListesiErpSekmesi::refSecili(const Json &ref) const
{
    if (m_s.sayfaTuru != QLatin1String("cokluSecim"))
        return false;
    for (const Json &s : m_secilenler)
        if (QevAlan::deger(s, "LOGICALREF") == ref)
            return true;
    return false;
}

void BelgeListesiErpSekmesi::satiraDokun(const Json &row)
{
    if (m_s.sayfaTuru == QLatin1String("tekliSecim")) {
        if (m_s.onSecim)
            m_s.onSecim(row);
        return;
    }
    if (m_s.sayfaTuru == QLatin1String("cokluSecim")) {
        // ref may point into row, so row must not be an element of m_secilenler: the erase below
        // would shift it during the comparison.
        const Json &ref = QevAlan::deger(row, "LOGICALREF");
        // Both branches keep the order of the taps. Tapping A, B, C and then B leaves A, C;
        // tapping B once more gives A, C, B.
        if (secilenlerdeVarmi(row))
            std::erase_if(m_secilenler, [&ref](const Json &s) { return QevAlan::deger(s, "LOGICALREF") == ref; });
        else
            m_secilenler.push_back(row);
        // A tick changes the choice only: the shields and the check button follow it,
        // the list is not asked for again.
        for (size_t i = 0; i < m_kalkanlar.size(); ++i)
            if (m_kalkanlar[i])
                kalkaniBoya(m_kalkanlar[i], secilenlerdeVarmi(i));
        onayYerlestir();
        return;
    }
    [[maybe_unused]] auto acilis = Ortak::navPush(this, new BelgeDetayOnlinePage(m_s.modul, row, false));
}

void BelgeListesiErpSekmesi::ciz(bool bekliyor, const std::optional<QString> &hata)
{
    QwBeklenenSonuc durum;
    durum.bekliyor = bekliyor;
    durum.hata = hata;
    // The old shields go first: satir() appends, so leftovers would push shield i away from row i.
    m_kalkanlar.clear();
    if (!bekliyor && !hata) {
        // Read once for the whole list.
        const bool fiyatGor = Yetki::hakVar("BELGE_YETKI", "BELGE_FIYAT_GOR");
        // The builder captures locals by reference, so it must run within this call, and in
        // ascending order for the shields to match the row indexes.
        durum.sonuc = qwAyracliSatirlar(
            qsizetype(satirlar().satirSayisi()), [&](qsizetype i) { return satir(size_t(i), fiyatGor); },
            QStringLiteral("erpListesi"), true);
    }
    qwListeIcerigiKoy(m_liste, m_icerik, QwUI::bekleyen(durum));
    onayYerlestir();
}

QWidget *BelgeListesiErpSekmesi::satir(size_t i, bool fiyatGor)
{
    // The row as a map while its texts are made; none is kept.
    const std::shared_ptr<const QevSatirDeposu> depo = m_satirlar;
    const Json row = depo->satir(i);
    auto *w = new QwDokunmaAlani;
    w->setObjectName(QStringLiteral("erpSatiri"));
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(12, 8, 12, 8);
    auto *ikon = new QLabel;
    ikon->setObjectName(QStringLiteral("kalkan"));
    kalkaniBoya(ikon, secilenlerdeVarmi(i));
    m_kalkanlar.emplace_back(ikon);
    h->addWidget(ikon);

    auto *v = new QVBoxLayout;
    v->setSpacing(2);
    v->addWidget(QwUI::etiket(QStringLiteral("cariAdi"), QevAlan::ilkMetin(row, {"CARIUNVAN", "CLCARD_DEFINITION"}),
                              QStringLiteral("font-weight:bold;")));
    QString tarih;
    if (const auto gun = Ortak::shortDate(QevAlan::duzMetin(row, "DATE_")))
        tarih = Ortak::formatDatetime(*gun);
    v->addWidget(QwUI::etiket(QStringLiteral("tarihNumara"),
                              tarih + QStringLiteral(" | ") + QevAlan::ilkMetin(row, {"FICHENO", "GENEXP4"})));
    const QString mor = QStringLiteral("color:%1;").arg(QwTema::kMor.name());
    if (m_s.modul == 1) {
        v->addWidget(QwUI::etiket(QStringLiteral("satici"), QevAlan::duzMetin(row, "SLSMAN_DEFINITION")));
        v->addWidget(QwUI::etiket(QStringLiteral("durum"), QStringLiteral("Durum : ") + siparisDurumu(row), mor));
    } else if (m_s.modul == 3) {
        // BILLED = 0 gives the not-invoiced text. A missing value is an empty optional, which does
        // not equal 0, so it takes the same text as 1.
        const bool faturasiz = QevAlan::tamSayiMetinDahil(row, "BILLED") == 0;
        v->addWidget(QwUI::etiket(QStringLiteral("durum"),
                                  QStringLiteral("Durum : ") +
                                      Static::getLangData(faturasiz ? "faturalandirilmamis" : "faturalandirilmis"),
                                  mor));
    }
    h->addLayout(v, 1);
    if (fiyatGor) {
        QLabel *tutar = QwUI::etiket(QStringLiteral("tutar"), BelgeSatiri::tutarMetni(row, true),
                                     QStringLiteral("font-weight:bold;"));
        tutar->setWordWrap(false);
        tutar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(tutar);
    }
    // The handler holds its own share of the store: after a newer fetch replaces m_satirlar, index
    // i still means the row that was drawn.
    w->setOnTap([this, depo, i] { satiraDokun(depo->satir(i)); });
    return w;
}

void BelgeListesiErpSekmesi::kalkaniBoya(QLabel *kalkan, bool secili)
{
    // A new label has no `secili` property yet, so its first call paints even for false. Later
    // calls return early unless the state changed, which spares a pixmap for each untouched row on
    // a tick.
    if (kalkan->property("secili").isValid() && kalkan->property("secili").toBool() == secili)
        return;
    const QColor renk = secili ? QwTema::kYesil : QColor::fromRgba(Static::renkGetir().value);
    kalkan->setPixmap(QwEkranIkonu::ikon(QStringLiteral("security"), renk, 32).pixmap(32, 32));
    kalkan->setProperty("secili", secili);
}

QList<QWidget *> BelgeListesiErpSekmesi::satirWidgetlari() const
{
    QList<QWidget *> l;
    if (m_icerik)
        for (QWidget *w : m_icerik->findChildren<QWidget *>(QStringLiteral("erpSatiri")))
            l << w;
    return l;
}

QString BelgeListesiErpSekmesi::durumMetni() const
{
    if (!m_icerik || m_icerik->findChild<QWidget *>(QStringLiteral("erpListesi")))
        return QString();
    QStringList t;
    for (QLabel *l : m_icerik->findChildren<QLabel *>())
        t << l->text();
    // findChildren() does not return the object it is called on, so content that is itself a label
    // is added here.
    if (auto *l = qobject_cast<QLabel *>(m_icerik.data()))
        t << l->text();
    return t.join(QLatin1Char(' '));
}

void BelgeListesiErpSekmesi::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    onayYerlestir();
}

void BelgeListesiErpSekmesi::onayYerlestir()
{
    if (!m_onay)
        return;
    m_onay->setVisible(!m_secilenler.empty());
    // Keeps 16 pixels to the right and bottom edges: in a 400 by 600 tab the 56 pixel button lands
    // at 328, 528. No layout moves it, so resizeEvent() has to repeat this.
    m_onay->move(width() - m_onay->width() - 16, height() - m_onay->height() - 16);
    m_onay->raise();
}
