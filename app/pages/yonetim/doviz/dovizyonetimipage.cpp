#include "dovizyonetimipage.h"

#include "business/blldovizcins.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QCoro::Task<void> dovizleriIndir()
{
    BllDovizCins d;
    co_await d.syncDovizCinsi(false);
}

// The process-wide list, each server currency with `Aktif` as its table row holds it (the
// list marks the Turkish lira row inactive for its own use; sending that would switch the
// lira off on the server).
Json dovizKopyasi()
{
    Json liste = Static::dovizListesi().is_array() ? Static::dovizListesi() : Json::array();
    const auto satirlar = BllDovizCins().getAll();
    if (!satirlar)
        return liste;
    for (Json &d : liste)
        for (const Json &r : *satirlar)
            if (QevAlan::tamSayiMetinDahil(d, "ID").value_or(0) > 0 && QevAlan::deger(r, "ID") == QevAlan::deger(d, "ID")
                && r.contains("Aktif"))
                d["Aktif"] = r["Aktif"];
    return liste;
}

QString oran(const Json &doviz, const char *ad)
{
    const Json &v = QevAlan::deger(doviz, ad);
    return v.is_null() ? QStringLiteral("0") : QevAlan::duzMetin(v);
}

} // namespace

DovizYonetimiPage::DovizYonetimiPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DovizYonetimiPage"));
    // A copy: ticking leaves the process-wide list alone.
    m_dovizler = dovizKopyasi();
    auto *dis = QwUI::beyazSayfa(this);
    dis->addWidget(QwUI::sayfaBasligi(this, Static::getLangData("doviz_kurlari")));
    auto *baslik = new QWidget;
    auto *bh = new QHBoxLayout(baslik);
    bh->setContentsMargins(16, 10, 16, 10);
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("money"), QwTema::anaRenk(), 24).pixmap(24, 24));
    bh->addWidget(ikon);
    bh->addWidget(QwUI::etiket(QStringLiteral("dovizBilgileri"), Static::getLangData("doviz_bilgileri"),
                               QStringLiteral("color:%1;font-weight:600;").arg(QwTema::anaRenk().name())),
                  1);
    dis->addWidget(baslik);
    dis->addWidget(QwUI::ayrac());
    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);
    m_kaydet = new QPushButton(QwEkranIkonu::ikon(QStringLiteral("check"), Qt::white), QString(), this);
    m_kaydet->setObjectName(QStringLiteral("kaydetButonu"));
    m_kaydet->setToolTip(QStringLiteral("Kaydet"));
    m_kaydet->setFixedSize(56, 56);
    m_kaydet->setIconSize(QSize(26, 26));
    m_kaydet->setCursor(Qt::PointingHandCursor);
    m_kaydet->setStyleSheet(QStringLiteral("QPushButton{border-radius:28px;background:%1;}").arg(QwTema::anaRenk().name()));
    connect(m_kaydet, &QPushButton::clicked, this, [this] { QevGorev::baslat(dovizCinsleriKaydet()); });
    ciz();
}

DovizYonetimiPage::~DovizYonetimiPage() = default;

void DovizYonetimiPage::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    m_kaydet->move(width() - m_kaydet->width() - 20, height() - m_kaydet->height() - 20);
    m_kaydet->raise();
}

void DovizYonetimiPage::ciz()
{
    auto *icerik = qwAyracliSatirlar(
        qsizetype(m_dovizler.size()),
        [this](qsizetype i) -> QWidget * {
            const Json &d = m_dovizler[size_t(i)];
            // 1 (or true, as a flag read from the table) is active.
            const bool aktif = QevAlan::bayrakSayiDahil(d, "Aktif").value_or(false);
            auto *kutu = new QWidget;
            kutu->setObjectName(QStringLiteral("satir%1").arg(i));
            auto *h = new QHBoxLayout(kutu);
            h->setContentsMargins(12, 6, 12, 6);
            auto *c = new QCheckBox;
            c->setObjectName(QStringLiteral("aktif"));
            c->setChecked(aktif);
            const int satir = int(i);
            connect(c, &QCheckBox::toggled, this, [this, satir](bool a) { aktifYap(satir, a); });
            h->addWidget(c);
            const Json &simge = QevAlan::deger(d, "DovizSimge");
            const QString sembol = simge.is_null() ? QevAlan::duzMetin(d, "DovizKodu") : QevAlan::duzMetin(simge);
            h->addWidget(QwUI::etiket(QStringLiteral("simge"), sembol,
                                      QStringLiteral("font-weight:700;color:%1;")
                                          .arg(aktif ? QwTema::anaRenk().name() : QStringLiteral("#F44336"))));
            h->addWidget(QwUI::etiket(QStringLiteral("ad"), QevAlan::duzMetin(d, "DovizAdi")), 1);
            for (const auto &[anahtar, etiket] : {std::pair{"EfektifAlis", "efektif_alis"}, std::pair{"EfektifSatis", "efektif_satis"}}) {
                QwInputField::Secenekler s;
                s.labeltext = Static::getLangData(etiket);
                s.value = oran(d, anahtar);
                s.enabled = false;
                auto *f = new QwInputField(s);
                f->setObjectName(QString::fromLatin1(anahtar));
                f->setFixedWidth(150);
                h->addWidget(f);
            }
            return kutu;
        },
        QStringLiteral("satirlar"));
    qwListeIcerigiKoy(m_liste, m_icerik, icerik);
}

QWidget *DovizYonetimiPage::satir(int i) const
{
    return m_icerik ? m_icerik->findChild<QWidget *>(QStringLiteral("satir%1").arg(i)) : nullptr;
}

void DovizYonetimiPage::aktifYap(int i, bool aktif)
{
    if (i < 0 || size_t(i) >= m_dovizler.size())
        return;
    m_dovizler[size_t(i)]["Aktif"] = aktif ? 1 : 0;
    ciz();
}

QCoro::Task<void> DovizYonetimiPage::dovizCinsleriKaydet()
{
    if (m_kaydediliyor)
        co_return;
    QPointer<DovizYonetimiPage> self(this);
    m_kaydediliyor = true;
    Json gonderilecek = Json::array();
    for (const Json &d : m_dovizler)
        if (QevAlan::tamSayiMetinDahil(d, "ID").value_or(0) > 0)
            gonderilecek.push_back(d);
    Json alanlar = Json::object();
    alanlar["dovizler"] = gonderilecek.dump();
    QevHttp http;
    QevHttp::PostSecenekleri s;
    s.showLoading = true;
    const IslemSonucu cevap = co_await http.httpPost(QStringLiteral("/Tanimlamalar/DovizCinsleriKaydet"), std::move(alanlar), s);
    if (cevap.Sonuc != 99) {
        // Not awaited: the screen stays as it is.
        QevGorev::baslat(dovizleriIndir());
        if (self)
            m_kaydediliyor = false;
        co_return;
    }
    // Refused: the ticks shown were not stored; the list comes again from the server.
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    co_await dialogs->islemdeHataOlustu();
    co_await dovizleriIndir();
    if (!self)
        co_return;
    m_kaydediliyor = false;
    m_dovizler = dovizKopyasi();
    ciz();
}
