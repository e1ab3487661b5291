/*
 * Shows one slip row for approval: headings and totals are read from that row while the page is
 * built, and the line table is filled later by a coroutine the constructor starts. Both server
 * calls work on a local copy of the shared back object and watch the page through a QPointer, so a
 * reply that comes after the page is gone changes nothing. The button starts kaydet, whose flag
 * holds off a second run until the first has its answer. That answer has three forms: no value
 * leaves the page silently as it was, false shows an error, true shows success and closes.
 */
#include "kontrolluonaystokfispage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "pages/belge_islemleri/belge_detay_online/belgedetayonlineback.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "sevkislemleriback.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// A field that gives no number counts as 0, so the table, the totals and the discount formula need
// no check of their own for gaps.
double onayFisSayi(const Json &satir, const char *alan) { return QevAlan::ondalikMetinDahil(satir, alan).value_or(0.0); }

QString onayFisPara(double v) { return Ortak::formatMoney(v); }

} // namespace

KontrolluOnayStokFisPage::KontrolluOnayStokFisPage(int mod, Json fis, QWidget *parent)
    : QWidget(parent), m_mod(mod), m_fis(std::move(fis)), m_detay(std::make_shared<BelgeDetayOnlineBack>()),
      m_back(std::make_shared<SevkIslemleriBack>()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("KontrolluOnayStokFisPage"));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    QWidget *bas = QwUI::sayfaBasligi(this, Static::getLangData("kontrollu_onay"));
    m_onayla = new QPushButton(Static::getLangData("onayla"));
    m_onayla->setObjectName(QStringLiteral("onaylaButonu"));
    m_onayla->setFlat(true);
    m_onayla->setCursor(Qt::PointingHandCursor);
    m_onayla->setStyleSheet(QStringLiteral("QPushButton{color:white;font-weight:bold;border:none;padding:4px 12px;}"));
    connect(m_onayla, &QPushButton::clicked, this, [this] { QevGorev::baslat(kaydet()); });
    // The cast gives null when the header's layout is not a horizontal box, and the button is then
    // not added to it.
    if (auto *h = qobject_cast<QHBoxLayout *>(bas->layout()))
        h->addWidget(m_onayla);
    v->addWidget(bas);

    auto *alan = new QScrollArea;
    alan->setFrameShape(QFrame::NoFrame);
    alan->setWidgetResizable(true);
    auto *govde = new QWidget;
    auto *g = new QVBoxLayout(govde);
    g->setContentsMargins(12, 12, 12, 12);
    g->setSpacing(12);

    m_ustBaslik = QwUI::etiket(QStringLiteral("ustBaslik"), ustBaslik(), QStringLiteral("font-size:16px;font-weight:600;"));
    m_altBaslik = QwUI::etiket(QStringLiteral("altBaslik"), altBaslik(), QStringLiteral("color:#616161;"));
    g->addWidget(m_ustBaslik);
    g->addWidget(m_altBaslik);

    m_tablo = new QTableWidget(0, 5);
    m_tablo->setObjectName(QStringLiteral("satirTablosu"));
    m_tablo->setHorizontalHeaderLabels({Static::getLangData("malzeme_hizmet"), Static::getLangData("miktar"),
                                        Static::getLangData("birim_fiyat"), Static::getLangData("indirim"),
                                        Static::getLangData("tutar")});
    m_tablo->verticalHeader()->hide();
    m_tablo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tablo->setSelectionMode(QAbstractItemView::NoSelection);
    // The item column takes the spare width; the minimum section size keeps the number columns
    // readable, and the scroll bar appears when they no longer fit.
    m_tablo->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tablo->horizontalHeader()->setMinimumSectionSize(90);
    m_tablo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tablo->setMinimumHeight(160);
    m_tablo->setStyleSheet(QStringLiteral("QTableWidget{border:1px solid #E0E0E0;border-radius:4px;background:white;}"));
    g->addWidget(m_tablo, 1);
    g->addWidget(toplamlarBlogu());
    g->addStretch(1);
    alan->setWidget(govde);
    v->addWidget(alan, 1);

    // Started last because a QCoro task runs at once up to its first real wait: the table must
    // already exist in case the reply is there without one.
    QevGorev::baslat(fisDetaylariGetir());
}

// Defined here because the header only forward-declares QevDialogService, and the unique_ptr needs
// the full type to delete it.
KontrolluOnayStokFisPage::~KontrolluOnayStokFisPage() = default;

QString KontrolluOnayStokFisPage::ustBaslik() const { return QevAlan::duzMetin(m_fis, "CARIUNVAN"); }

QString KontrolluOnayStokFisPage::altBaslik() const
{
    // A date that cannot be read leaves the left side empty, while the separator and the slip
    // number still show.
    const auto gun = Ortak::shortDate(QevAlan::duzMetin(m_fis, "DATE_"));
    return (gun ? Ortak::formatDatetime(*gun) : QString()) + QStringLiteral("  |  ") + QevAlan::duzMetin(m_fis, "FICHENO");
}

double KontrolluOnayStokFisPage::indirimOrani(const Json &satir)
{
    // 10 pieces at 5 make 50 gross; a net of 45 gives (50 - 45) * 100 / 50 = 10. A net above the
    // gross gives a negative percentage, for example -10 for 55.
    const double brut = onayFisSayi(satir, "AMOUNT") * onayFisSayi(satir, "PRICE");
    const double oran = (brut - onayFisSayi(satir, "LINENET")) * 100.0 / brut;
    // A gross of 0 divides by zero and yields NaN or infinity; both are shown as 0.
    return std::isfinite(oran) ? oran : 0.0;
}

std::vector<std::pair<QString, double>> KontrolluOnayStokFisPage::toplamlar() const
{
    // The subtotal is not read from the row but derived: the net total contains the VAT, so 118
    // with a VAT of 18 gives 100.
    const double net = onayFisSayi(m_fis, "NETTOTAL"), kdv = onayFisSayi(m_fis, "TOTALVAT");
    return {{QStringLiteral("toplam"), onayFisSayi(m_fis, "GROSSTOTAL")},
            {QStringLiteral("indirim_toplam"), onayFisSayi(m_fis, "TOTALDISCOUNTS")},
            {QStringLiteral("ara_toplam"), net - kdv},
            {QStringLiteral("kdv_toplam"), kdv},
            {QStringLiteral("genel_toplam"), net}};
}

QWidget *KontrolluOnayStokFisPage::toplamlarBlogu()
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("toplamlar"));
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    auto *bas = QwUI::etiket(QStringLiteral("toplamlarBasligi"), Static::getLangData("toplamlar"),
                             QStringLiteral("font-weight:bold;color:%1;").arg(QwTema::kDerinTuruncu.name()));
    bas->setAlignment(Qt::AlignRight);
    v->addWidget(bas);
    // Each key serves twice: as the language key of the label and, after "toplam_", as the object
    // name of the amount.
    for (const auto &[anahtar, tutar] : toplamlar()) {
        v->addWidget(QwUI::ayrac());
        auto *satir = new QHBoxLayout;
        satir->addStretch(1);
        auto *etiket = new QLabel(Static::getLangData(anahtar) + QStringLiteral(" : "));
        etiket->setStyleSheet(QStringLiteral("color:#757575;"));
        auto *deger = new QLabel(onayFisPara(tutar));
        deger->setObjectName(QStringLiteral("toplam_") + anahtar);
        satir->addWidget(etiket);
        satir->addWidget(deger);
        v->addLayout(satir);
    }
    return w;
}

QCoro::Task<void> KontrolluOnayStokFisPage::fisDetaylariGetir()
{
    // The page can be closed during the wait, so nothing of it may be touched afterwards before
    // this pointer is tested.
    QPointer<KontrolluOnayStokFisPage> self(this);
    const qint64 ref = QevAlan::tamSayiMetinDahil(m_fis, "LOGICALREF").value_or(0);
    // The local copy keeps the back object alive until the call ends, even when the page and its
    // member are gone by then.
    const std::shared_ptr<BelgeDetayOnlineBack> detay = m_detay;
    auto istek = detay->logoStokFisHareketGetir(ref, false);
    std::optional<std::vector<Json>> satirlar = co_await std::move(istek);
    if (!self)
        co_return;
    // A failed fetch leaves the table empty; the totals come from the slip row.
    m_satirlar = satirlar ? std::move(*satirlar) : std::vector<Json>();
    tabloyuDoldur();
    // Sent after a failed fetch too, so it means the attempt has ended and not that lines arrived.
    Q_EMIT yuklendi();
}

void KontrolluOnayStokFisPage::tabloyuDoldur()
{
    m_tablo->setRowCount(int(m_satirlar.size()));
    for (int r = 0; r < int(m_satirlar.size()); ++r) {
        const Json &s = m_satirlar[size_t(r)];
        const QString kod = QevAlan::duzMetin(s, "CODE"), ad = QevAlan::duzMetin(s, "IS_DEFINITION");
        // The cell's text stays in the item for whoever reads the table's model, while the two
        // labels set over it do the visible drawing.
        auto *ilk = new QTableWidgetItem(kod + QLatin1Char('\n') + ad);
        m_tablo->setItem(r, 0, ilk);
        auto *hucre = new QWidget;
        auto *hv = new QVBoxLayout(hucre);
        hv->setContentsMargins(6, 2, 6, 2);
        hv->setSpacing(0);
        auto *kodEtiketi = new QLabel(kod);
        kodEtiketi->setStyleSheet(QStringLiteral("font-size:10px;color:#616161;background:transparent;"));
        auto *adEtiketi = new QLabel;
        adEtiketi->setStyleSheet(QStringLiteral("background:transparent;"));
        // Cut to 260 pixels as measured in the label's own font; the tooltip keeps the whole name.
        adEtiketi->setText(adEtiketi->fontMetrics().elidedText(ad, Qt::ElideRight, 260));
        adEtiketi->setToolTip(ad);
        hv->addWidget(kodEtiketi);
        hv->addWidget(adEtiketi);
        // The labels have transparent backgrounds, so the item's own text would show through them
        // if it kept its colour.
        ilk->setForeground(Qt::transparent);
        m_tablo->setCellWidget(r, 0, hucre);
        const double degerler[] = {onayFisSayi(s, "AMOUNT"), onayFisSayi(s, "PRICE"), indirimOrani(s), onayFisSayi(s, "LINENET")};
        for (int c = 0; c < 4; ++c) {
            auto *it = new QTableWidgetItem(onayFisPara(degerler[c]));
            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Column 0 holds the item, so value c goes to column c + 1; the order of the array
            // must follow the header labels.
            m_tablo->setItem(r, c + 1, it);
        }
        m_tablo->setRowHeight(r, 44);
    }
}

QCoro::Task<void> KontrolluOnayStokFisPage::kaydet()
{
    // One approval at a time.
    if (m_onaylaniyor)
        co_return;
    // Set before the wait: the event loop runs on during it, and another click would otherwise get
    // past the test above.
    m_onaylaniyor = true;
    QPointer<KontrolluOnayStokFisPage> self(this);
    const std::shared_ptr<SevkIslemleriBack> back = m_back;
    auto onay = back->stokFisiOnayla(this, m_mod, m_fis);
    const std::optional<bool> sonuc = co_await std::move(onay);
    if (!self)
        co_return;
    // No value means there is no outcome to report: the flag is released, and neither the signal
    // nor a message is sent.
    if (!sonuc) {
        m_onaylaniyor = false;
        co_return;
    }
    const bool tamam = *sonuc;
    // Released before the signal, so a slot that answers it by calling kaydet again is not turned
    // away.
    m_onaylaniyor = false;
    Q_EMIT onaylandi(tamam);
    if (tamam) {
        QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("bilgi"),
                                             Static::getLangData("islem_basariyla_tamamlandi"), 1000));
        SatirPenceresi::kapat(this, Json());
    } else {
        QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("islem_hata"), 1000));
    }
}
