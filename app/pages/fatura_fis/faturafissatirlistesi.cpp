#include "faturafissatirlistesi.h"

#include "classes/qevalan.h"
#include "classes/static.h"
#include "faturafisdurumu.h"
#include "faturafisislemleripage.h"
#include "faturafissatiri.h"
#include "main/lumarsayfalari.h"
#include "models/m_currency_type.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfieldv2.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwui.h"

#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QTimer>
#include <unordered_map>
#include <unordered_set>

namespace {

// Fire and forget: the operations guard themselves against a page that is gone.
template <class T>
void baslat(QCoro::Task<T> &&t)
{
    [[maybe_unused]] auto g = std::move(t);
}

// Keeps a widget and all below it out of the sliding row's tap and drag handling.
void filtredenCikar(QWidget *w, QObject *filtre)
{
    if (!w)
        return;
    w->removeEventFilter(filtre);
    for (QWidget *c : w->findChildren<QWidget *>())
        c->removeEventFilter(filtre);
}

qint64 pkId(const Json &satir) { return QevAlan::tamSayi(satir, "PK_ID").value_or(0); }

} // namespace

FaturaFisSatirListesi::FaturaFisSatirListesi(FaturaFisIslemleriPage *sayfa, QWidget *parent)
    : QWidget(parent), m_sayfa(sayfa)
{
    setObjectName(QStringLiteral("satirListesi"));
    auto *duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->setSpacing(0);

    m_kaydirma = new QScrollArea(this);
    m_kaydirma->setObjectName(QStringLiteral("satirKaydirma"));
    m_kaydirma->setWidgetResizable(true);
    m_kaydirma->setFrameShape(QFrame::NoFrame);
    m_kaydirma->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_icerik = new QWidget;
    m_icerikDuzeni = new QVBoxLayout(m_icerik);
    m_icerikDuzeni->setContentsMargins(0, 0, 0, 0);
    m_icerikDuzeni->setSpacing(0);
    m_icerikDuzeni->addStretch(1);
    m_kaydirma->setWidget(m_icerik);
    duzen->addWidget(m_kaydirma, 1);

    m_bos = new QWidget(this);
    auto *bosDuzen = new QVBoxLayout(m_bos);
    m_bosEkle = new QPushButton(QwEkranIkonu::ikon(QStringLiteral("add"), QColor(0x03, 0xA9, 0xF4), 24),
                                Static::getLangData("urun_ekle"), m_bos);
    m_bosEkle->setObjectName(QStringLiteral("bosListeEkle"));
    m_bosEkle->setCursor(Qt::PointingHandCursor);
    m_bosEkle->setStyleSheet(QStringLiteral("QPushButton{color:#03A9F4;background:white;border-radius:18px;"
                                            "border:1px solid %1;padding:8px 18px;}")
                                 .arg(QColor::fromRgba(Static::renkGetir().value).name()));
    connect(m_bosEkle, &QPushButton::clicked, this, [this] { m_sayfa->bosListeEkle(); });

    // The swipe actions of every row; the item's prices and card once their pages exist.
    const auto &sayfalar = LumarSayfalari::kurucular();
    if (sayfalar.count(FaturaFisIslemleriPage::stokFiyatSayfasi()))
        m_basEylemleri << QwSlidableAction{QStringLiteral("btnFiyat"), Static::getLangData("fiyatlar"),
                                           QwEkranIkonu::ikon(QStringLiteral("money"), Qt::white, 24),
                                           QColor::fromRgba(Static::renkGetir().value).darker(130)};
    if (sayfalar.count(FaturaFisIslemleriPage::stokDetaySayfasi()))
        m_basEylemleri << QwSlidableAction{QStringLiteral("btnBilgi"), QStringLiteral("İncele"),
                                           QwEkranIkonu::ikon(QStringLiteral("info"), Qt::white, 24),
                                           QColor(0xFF, 0x57, 0x22)};
    m_sonEylemleri << QwSlidableAction{QStringLiteral("btnSil"), Static::getLangData("sil"),
                                       QwEkranIkonu::ikon(QStringLiteral("delete"), Qt::white, 24),
                                       QColor(0xC6, 0x28, 0x28)};
    bosDuzen->addStretch(1);
    bosDuzen->addWidget(m_bosEkle, 0, Qt::AlignCenter);
    bosDuzen->addStretch(1);
    duzen->addWidget(m_bos, 1);
    m_kaydirma->hide();
}

FaturaFisSatiri *FaturaFisSatirListesi::satir(int i) const
{
    return i >= 0 && i < satirSayisi() ? m_satirlar[size_t(i)].satir : nullptr;
}

QwSlidableListView *FaturaFisSatirListesi::kayanSatir(int i) const
{
    return i >= 0 && i < satirSayisi() ? m_satirlar[size_t(i)].kayan : nullptr;
}

void FaturaFisSatirListesi::satirBagla(FaturaFisSatiri *s)
{
    FaturaFisDurumu *d = m_sayfa->durum();
    // A typed quantity goes into the line of the editor's totals at once; it reaches the
    // database only when it is stored.
    s->miktarDegisti = [d, s](double miktar) {
        const qint64 pk = pkId(s->satir());
        for (M_ORDER_LINE &l : d->toplamlar.DETAYLAR)
            if (l.getInt("PK_ID").value_or(0) == pk) {
                l.set("AMOUNT", miktar);
                break;
            }
    };
    s->miktarKaydet = [this, d, s] {
        const qint64 pk = pkId(s->satir());
        for (const M_ORDER_LINE &l : d->toplamlar.DETAYLAR)
            if (l.getInt("PK_ID").value_or(0) == pk) {
                baslat(m_sayfa->siparisDetayGuncelle(l.toJson()));
                return;
            }
    };
    s->miktarAdim = [this, s](bool arttir) { baslat(m_sayfa->miktarArttirAzalt(arttir, s->satir())); };
}

FaturaFisSatirListesi::Yer FaturaFisSatirListesi::yerYap(bool duzen, bool promosyon)
{
    Yer y;
    y.satir = new FaturaFisSatiri(duzen, promosyon);
    satirBagla(y.satir);
    QwSlidableListView::Secenekler s;
    s.rows = {Json::object()};
    s.index = 0;
    s.child = y.satir;
    // A promotion line in edit mode can be neither tapped nor swiped.
    if (!(duzen && promosyon)) {
        s.startActions = m_basEylemleri;
        s.endActions = m_sonEylemleri;
        FaturaFisSatiri *satir = y.satir;
        s.onTap = [this, satir](const Json &) { baslat(m_sayfa->satirDetayAc(satir->satir())); };
        s.onButton = [this, satir](const Json &, const QString &id) {
            const Json l = satir->satir();
            if (id == QLatin1String("btnFiyat"))
                baslat(m_sayfa->fiyatlariAc(l));
            else if (id == QLatin1String("btnBilgi"))
                baslat(m_sayfa->urunDetay(QevAlan::tamSayi(l, "STOCKREF").value_or(0)));
            else if (id == QLatin1String("btnSil"))
                baslat(m_sayfa->detaySil(pkId(l)));
        };
    }
    y.kayan = new QwSlidableListView(std::move(s));
    y.kayan->setObjectName(QStringLiteral("kayanSatir"));
    // The quantity field and its buttons take their own clicks.
    if (duzen && !promosyon) {
        filtredenCikar(y.satir->miktarAlani(), y.kayan);
        filtredenCikar(y.satir->arttirButonu(), y.kayan);
        filtredenCikar(y.satir->azaltButonu(), y.kayan);
    }
    y.kap = new QWidget;
    auto *l = new QVBoxLayout(y.kap);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(y.kayan);
    l->addWidget(QwUI::ayrac());
    return y;
}

void FaturaFisSatirListesi::ciz()
{
    FaturaFisDurumu *d = m_sayfa->durum();
    std::vector<M_ORDER_LINE> &satirlar = d->toplamlar.DETAYLAR;
    const bool bos = satirlar.empty();
    m_bos->setVisible(bos);
    m_kaydirma->setVisible(!bos);

    FaturaFisSatirGorunumu g;
    g.fiyatGor = FaturaFisDurumu::fiyatGorebilir();
    g.duzenlemeModu = d->duzenlemeModu;
    g.kdvDahil = d->kdvDahilGorunum == 1;
    g.okutmaMiktariGoster = QevAlan::bayrak(Static::ayarlarJson(), "OKUTMA_MIKTARI_GOSTER").value_or(false);
    g.secilenDoviz = d->belgeDovizi.is_object() ? d->belgeDovizi : Json::object();
    const M_CURRENCY_TYPE &yerel = Static::yerelParaBirimiDovizObje();
    g.yerelSimge = toQString(yerel.getText("DovizSimge").value_or(""));
    g.yerelDovizTipi = yerel.getInt("DovizTipi").value_or(0);
    const bool gorunumAyni = m_gorunum && *m_gorunum == g;
    m_gorunum = g;

    // The rows of the last drawing by line key: a line that is still there keeps its row
    // (and is not filled again when nothing of it changed).
    std::unordered_map<qint64, Yer> eskiler;
    std::vector<Yer> artanlar;
    for (Yer &y : m_satirlar) {
        const qint64 pk = pkId(y.satir->satir());
        if (pk != 0 && !eskiler.count(pk))
            eskiler.emplace(pk, y);
        else
            artanlar.push_back(y);
    }
    for (auto &[pk, y] : m_havuz)
        if (!eskiler.emplace(pk, y).second)
            artanlar.push_back(y);
    m_havuz.clear();
    std::vector<Yer> yeni;
    yeni.reserve(satirlar.size());
    bool sira = m_satirlar.size() == satirlar.size();
    // Rows are made at most a batch per turn of the event loop, so a long document opens
    // (or changes edit mode) without holding the screen; the rest follow on later turns.
    int yapilan = 0; // in this drawing
    size_t sinir = satirlar.size();
    m_icerik->setUpdatesEnabled(false);
    for (size_t i = 0; i < satirlar.size(); ++i) {
        M_ORDER_LINE &satir = satirlar[i];
        if (!satir.getReal("SATIR_ISKONTO_TOPLAM"))
            satir.set("SATIR_ISKONTO_TOPLAM", 0.0);
        const bool promosyon = satir.getInt("SITEID").value_or(0) == 1;
        const qint64 pk = satir.getInt("PK_ID").value_or(0);
        Yer y;
        auto it = eskiler.find(pk);
        if (it != eskiler.end() && it->second.satir->duzenlemeModu() == g.duzenlemeModu &&
            it->second.satir->promosyon() == promosyon) {
            y = it->second;
            eskiler.erase(it);
            if (y.kap->isHidden())
                y.kap->show();
        } else if (m_turdaYapilan >= kParti) {
            sinir = i;
            break;
        } else {
            y = yerYap(g.duzenlemeModu, promosyon);
            ++m_turdaYapilan;
            ++yapilan;
        }
        if (sira && m_satirlar[i].kap != y.kap)
            sira = false;
        y.kayan->kapat();
        Json harita = satir.toJson();
        if (!gorunumAyni || y.satir->satir() != harita)
            y.satir->doldur(harita, g);
        yeni.push_back(y);
    }
    if (sinir < satirlar.size()) {
        sira = false;
        // Rows of lines not reached yet wait, hidden, for the next turn.
        std::unordered_set<qint64> kalanlar;
        for (size_t i = sinir; i < satirlar.size(); ++i)
            kalanlar.insert(satirlar[i].getInt("PK_ID").value_or(0));
        for (auto it = eskiler.begin(); it != eskiler.end();) {
            if (kalanlar.count(it->first)) {
                m_icerikDuzeni->removeWidget(it->second.kap);
                it->second.kap->hide();
                m_havuz.emplace(it->first, it->second);
                it = eskiler.erase(it);
            } else {
                ++it;
            }
        }
        if (!m_devamBekliyor) {
            m_devamBekliyor = true;
            QTimer::singleShot(1, this, [this] {
                m_devamBekliyor = false;
                m_turdaYapilan = 0;
                ciz();
            });
        }
    } else if (yapilan > 0 && !m_sayacSifirlanacak) {
        // The batch counts per turn: the next turn may make a batch again.
        m_sayacSifirlanacak = true;
        QTimer::singleShot(0, this, [this] {
            m_sayacSifirlanacak = false;
            m_turdaYapilan = 0;
        });
    }
    for (auto &[pk, y] : eskiler)
        artanlar.push_back(y);
    for (Yer &y : artanlar) {
        m_icerikDuzeni->removeWidget(y.kap);
        y.kap->hide();
        y.kap->deleteLater();
    }
    if (!sira) {
        // Lay the rows out in the new order, moving only those out of place (a new line
        // on top moves nothing else); the stretch stays last.
        for (size_t i = 0; i < yeni.size(); ++i) {
            QLayoutItem *yerdeki = m_icerikDuzeni->itemAt(int(i));
            if (yerdeki && yerdeki->widget() == yeni[i].kap)
                continue;
            m_icerikDuzeni->removeWidget(yeni[i].kap);
            m_icerikDuzeni->insertWidget(int(i), yeni[i].kap);
        }
    }
    m_satirlar = std::move(yeni);
    m_icerik->setUpdatesEnabled(true);
}
