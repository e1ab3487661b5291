/*
 * Draws a two-part balance as plain label rows inside a scroll area. raporGetir() sorts the
 * reply's lines into two lists and adds up their totals, and ciz() builds the whole content anew
 * from those members. The constructor draws once before the reply, so the screen opens with empty
 * lists and zero totals. A failed request shows an error and keeps what was drawn.
 */
#include "geneldurumraporu.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevsatirdeposu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The left label takes the spare width, which pushes the amount to the right edge. The object name
// "tutar" is more than a style hook: ciz() finds the amount label by it.
QWidget *durumSatiri(const QString &sol, const QString &sag, const QString &stil = {})
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("durumSatiri"));
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(12, 2, 12, 2);
    auto *a = new QLabel(sol);
    a->setObjectName(QStringLiteral("aciklama"));
    auto *b = new QLabel(sag);
    b->setObjectName(QStringLiteral("tutar"));
    if (!stil.isEmpty())
        b->setStyleSheet(stil);
    h->addWidget(a, 1);
    h->addWidget(b);
    return w;
}

QLabel *durumBasligi(const QString &metin, const char *renk)
{
    auto *l = new QLabel(metin);
    l->setObjectName(QStringLiteral("durumBasligi"));
    l->setStyleSheet(QStringLiteral("color:%1;font-weight:700;padding:8px 12px 2px 12px;").arg(QLatin1String(renk)));
    return l;
}

} // namespace

GenelDurumRaporu::GenelDurumRaporu(QWidget *parent)
    : RaporCercevesi(
          [] {
              Secenekler s;
              s.baslik = QStringLiteral("Genel Durum Raporu");
              return s;
          }(),
          parent),
      m_back(std::make_unique<RaporlarBack>())
{
    setObjectName(QStringLiteral("GenelDurumRaporu"));
    auto *alan = new QScrollArea;
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto *ic = new QWidget;
    m_kolon = new QVBoxLayout(ic);
    m_kolon->setContentsMargins(0, 0, 0, 0);
    alan->setWidget(ic);
    govde()->addWidget(alan, 1);
    // m_kolon has to exist by now, since ciz() adds its content there.
    ciz();
    [[maybe_unused]] auto g = raporGetir();
}

GenelDurumRaporu::~GenelDurumRaporu() = default;

// Replaces the content instead of updating it. The old widget is hidden at once and deleted later
// by the event loop, so the two are not seen together.
void GenelDurumRaporu::ciz()
{
    if (m_icerik) {
        m_icerik->hide();
        m_icerik->deleteLater();
    }
    m_icerik = new QWidget;
    auto *v = new QVBoxLayout(m_icerik);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // A line whose TUTAR does not read is shown as 0, the same value raporGetir() adds to the
    // total for it.
    auto satirlar = [v](const Json &l) {
        for (const Json &r : l)
            v->addWidget(durumSatiri(QevAlan::duzMetin(QevAlan::deger(r, "ACIKLAMA")),
                                     Ortak::formatMoney(QevAlan::ondalikMetinDahil(r, "TUTAR").value_or(0))));
    };
    v->addWidget(durumBasligi(QStringLiteral("Aktifler"), "#2196F3"));
    satirlar(m_aktifler);
    v->addWidget(durumSatiri(QString(), QStringLiteral("Toplam : ") + Ortak::formatMoney(m_aktif)));
    v->addWidget(durumBasligi(QStringLiteral("Pasifler"), "#F44336"));
    satirlar(m_pasifler);
    v->addWidget(durumSatiri(QString(), QStringLiteral("Toplam : ") + Ortak::formatMoney(m_pasif)));
    // The two totals are added, not subtracted, so liabilities lower the result when they arrive
    // as negative amounts: 1000 and -400 give 600 in green, while 400 and -400 give 0, which is
    // red.
    const bool arti = genelToplam() > 0;
    QWidget *genel = durumSatiri(QString(), QStringLiteral("Genel Durum : ") + Ortak::formatMoney(genelToplam()),
                                 QStringLiteral("color:%1;font-weight:600;").arg(arti ? QStringLiteral("#4CAF50")
                                                                                      : QStringLiteral("#F44336")));
    // The label belongs to m_icerik and goes with it, so a pointer to it holds until the next
    // ciz().
    m_genel = genel->findChild<QLabel *>(QStringLiteral("tutar"));
    m_genel->setProperty("arti", arti);
    v->addWidget(genel);
    v->addStretch(1);
    m_kolon->addWidget(m_icerik);
}

QCoro::Task<void> GenelDurumRaporu::raporGetir()
{
    QPointer<GenelDurumRaporu> ben(this);
    // Set until the reply is in, whether it succeeds or fails.
    m_bekliyor = true;
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Raporlar/GenelDurumRaporu");
    istek.get = true;
    RaporCevabi c = co_await m_back->raporGetir(std::move(istek));
    // The page may have been closed during the wait, so this check comes before any member is
    // used.
    if (!ben)
        co_return;
    m_bekliyor = false;
    if (!c.tamam) {
        co_await hataGoster();
        co_return;
    }
    // A handful of lines: read here.
    m_aktifler = Json::array();
    m_pasifler = Json::array();
    m_aktif = m_pasif = 0;
    for (size_t i = 0; i < c.satirlar->satirSayisi(); ++i) {
        Json r = c.satirlar->satir(i);
        // A line with another direction, or none that reads, goes into neither list and neither
        // total. The amount is read before the line is moved into its list.
        const auto yon = QevAlan::tamSayiMetinDahil(r, "GIRIS_CIKIS");
        const double tutar = QevAlan::ondalikMetinDahil(r, "TUTAR").value_or(0);
        if (yon == 1) {
            m_aktif += tutar;
            m_aktifler.push_back(std::move(r));
        } else if (yon == 0) {
            m_pasif += tutar;
            m_pasifler.push_back(std::move(r));
        }
    }
    ciz();
}
