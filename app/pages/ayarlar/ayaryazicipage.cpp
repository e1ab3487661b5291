/*
 * Builds the printer tab from two sources: the static device settings map and five in-memory lists
 * of print designs. The constructor creates the list widget first and then reads the stored
 * designs, because that read ends in a redraw of the widget. A redraw runs through kur, which
 * makes the controls again from the map, so they show what was last written there. The sync button
 * downloads the designs and then takes the same way of reading and redrawing.
 */
#include "ayaryazicipage.h"

#include "ayarlistesi.h"
#include "classes/qevalan.h"
#include "classes/qevrotalar.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwselectbox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The kinds a design's `SPEC_FIELD1` names, by list.
const char *turu(AyarYaziciPage::Liste l)
{
    // The return after the switch serves only a value outside the enum. These codes are compared
    // with a design's own text, so each must differ from the others or a design would land in two
    // lists.
    switch (l) {
    case AyarYaziciPage::Liste::Fatura: return "FT";
    case AyarYaziciPage::Liste::Siparis: return "SFT";
    case AyarYaziciPage::Liste::Irsaliye: return "IT";
    case AyarYaziciPage::Liste::Tahsilat: return "TMT";
    case AyarYaziciPage::Liste::MalTeslim: return "MTM";
    }
    return "";
}

// Hands out a reference, so read the value at once and do not keep it across a write to the
// settings map.
const Json &yaziciAyari(const char *anahtar) { return QevAlan::deger(Static::ayarlarJson(), anahtar); }

QLabel *etiket(const QString &metin)
{
    auto *m = new QLabel(metin);
    m->setStyleSheet(QStringLiteral("font-size:15px;color:#212121;"));
    return m;
}

} // namespace

AyarYaziciPage::AyarYaziciPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AyarYaziciPage"));
    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    // The builder captures the page, which is fine because the list becomes its child and goes
    // with it.
    m_liste = new AyarListesi([this](AyarListesi &l) { kur(l); });
    dis->addWidget(m_liste);
    // The designs stored by the last download.
    yaziciTasarimlariGetir();
}

AyarYaziciPage::~AyarYaziciPage() = default;

// The enum value is the index into m_listeler. A new kind needs a larger array, a higher loop
// bound in yaziciTasarimlariGetir and a case in turu.
const Json &AyarYaziciPage::tasarimlar(Liste l) const { return m_listeler[int(l)]; }

std::vector<AyarYaziciPage::TasarimSecimi> AyarYaziciPage::tasarimSecimleri()
{
    // Seven keys share five lists: PRINT_DESIGN_FT, PRINT_DESIGN_TT and PRINT_DESIGN_DT all offer
    // the Fatura list. A design of kind "FT" can therefore be picked in three places, while each
    // choice is stored under its own key.
    return {
        {"PRINT_DESIGN_FT", Static::getLangData("fatura_tasarimi"), Liste::Fatura},
        {"PRINT_DESIGN_IT", Static::getLangData("irsaliye_tasarimi"), Liste::Irsaliye},
        {"PRINT_DESIGN_SFT", Static::getLangData("siparis_tasarimi"), Liste::Siparis},
        {"PRINT_DESIGN_TT", QStringLiteral("Teklif Tasarımı"), Liste::Fatura},
        {"PRINT_DESIGN_TMT", Static::getLangData("tm_tasarimi"), Liste::Tahsilat},
        {"PRINT_DESIGN_DT", Static::getLangData("depo_transferi_tasarimi"), Liste::Fatura},
        {"PRINT_DESIGN_MTM", Static::getLangData(QStringLiteral("MTM Tasarim")), Liste::MalTeslim},
    };
}

void AyarYaziciPage::yaziciTasarimlariGetir()
{
    auto satirlar = m_tasarimDeposu.getAll();
    if (!satirlar || satirlar->empty())
        return;
    const std::optional<std::string> metin = QevAlan::metin(satirlar->front(), "DESIGN_JSON");
    if (!metin)
        return;
    // Parsing runs with exceptions turned off. Broken text gives a discarded value, which is no
    // array, so the next test ends the read and the old lists stay.
    const Json liste = Json::parse(*metin, nullptr, false);
    if (!liste.is_array())
        return;
    // The lists are emptied only after the checks above have passed, and before refilling, so a
    // second read does not add the same designs twice.
    for (Json &l : m_listeler)
        l = Json::array();
    for (const Json &tasarim : liste) {
        if (!tasarim.is_object())
            continue;
        const QString tur = QevAlan::duzMetin(tasarim, "SPEC_FIELD1");
        // A design marked "-1" goes into all five lists. One marked "SFT" goes only into list 1,
        // Siparis, and one with an unknown code goes into none.
        for (int i = 0; i < 5; ++i)
            if (tur == QLatin1String("-1") || tur == QLatin1String(turu(Liste(i))))
                m_listeler[i].push_back(tasarim);
    }
    // The select boxes on screen were built from the earlier lists, so they have to be made again.
    yenidenCiz();
}

QCoro::Task<void> AyarYaziciPage::yaziciTasarimlariSync()
{
    // The tab can be destroyed while the download is awaited. The guarded pointer turns null then,
    // and the read is skipped instead of running on a dead object.
    QPointer<AyarYaziciPage> ben(this);
    // The download's client is the class's own and outlives this tab.
    BllYaziciTasarimi depo;
    co_await depo.syncYaziciTasarimi();
    if (ben)
        ben->yaziciTasarimlariGetir();
}

void AyarYaziciPage::yenidenCiz() { m_liste->ciz(); }

// The stored value is passed as text and matched against the ID column. A list name that the
// static lists do not hold gives an empty dropdown.
QWidget *AyarYaziciPage::acilirListe(const char *anahtar, const char *liste)
{
    QwDropdownButtonFormField::Secenekler s;
    s.dataItemValue = QStringLiteral("ID");
    s.dataItemText = QStringLiteral("NAME");
    const std::string ad(anahtar);
    auto *alan = new QwDropdownButtonFormField(
        QevAlan::duzMetin(yaziciAyari(anahtar)), Static::staticListe().value(liste, Json::array()),
        [ad](const QString &deger) {
            // The ID arrives as text and is stored as a number: "3" becomes 3. Text that is no
            // whole number, the empty one included, leaves the map as it was.
            bool ok = false;
            const qint64 id = deger.toLongLong(&ok);
            if (ok)
                Static::ayarlarJson()[ad] = id;
        },
        s);
    alan->setObjectName(QString::fromLatin1(anahtar));
    return alan;
}

void AyarYaziciPage::kur(AyarListesi &l)
{
    // The reference must not be const: the switch rows below get the map itself together with a
    // key.
    Json &ayarlar = Static::ayarlarJson();

    l.ekle(AyarListesi::baslik(QStringLiteral("receipt"), Static::getLangData("yazici_ayarlari")));
    l.ekle(AyarListesi::satir(Static::getLangData("yazici_tipi"), acilirListe("PRINTER_TYPE", "YAZICI_TURLERI")));
    l.ekle(AyarListesi::satir(Static::getLangData("bt_turu"), acilirListe("BLUETOOTH_TYPE", "BLUETOOTH_TURLERI")));
    l.ekle(AyarListesi::anahtar(ayarlar, "OTOMATIK_BT_YAZICI_SECIMI", Static::getLangData("otomatik_bt_yazici_secimi")));
    l.ekle(AyarListesi::anahtar(ayarlar, "BELGE_ISLEM_SONRASI_YAZDIRMA_SOR",
                                Static::getLangData("belge_islemi_sonrasi_yazdirma_sor")));
    l.ekle(AyarListesi::anahtar(ayarlar, "BELGE_ISLEM_SONRASI_YAZDIRMA_TASARIM_SOR",
                                QStringLiteral("Belge İşlemi Sonrası Tasarım Sor")));

    auto *pdf = new QLabel(pdfBasligi());
    pdf->setObjectName(QStringLiteral("pdfBasligi"));
    pdf->setContentsMargins(8, 12, 8, 4);
    // The leading blanks are part of the title.
    pdf->setTextFormat(Qt::PlainText);
    pdf->setStyleSheet(QStringLiteral("color:#2196F3;font-weight:600;font-size:15px;"));
    QFont yazi = pdf->font();
    yazi.setWeight(QFont::DemiBold);
    pdf->setFont(yazi);
    l.ekle(pdf);

    {
        auto *w = new QWidget;
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(16, 8, 16, 8);
        // Two dropdowns share one row, each under its own caption; the equal stretch of 1 gives
        // them the same share of the width.
        for (auto [baslik, anahtar, liste] :
             {std::tuple{"Sayfa Yön", "PDF_SAYFA_YONU", "YAZDIRMA_ORIENTATION_TURLERI"},
              std::tuple{"Sayfa Türü", "PDF_SAYFA_TIPI", "YAZDIRMA_SAYFA_TURLERI"}}) {
            auto *yari = new QWidget;
            auto *v = new QVBoxLayout(yari);
            v->setContentsMargins(0, 0, 0, 0);
            v->addWidget(etiket(QString::fromUtf8(baslik)));
            v->addWidget(acilirListe(anahtar, liste));
            h->addWidget(yari, 1);
        }
        l.ekle(w);
    }

    {
        QwInputField::Secenekler s;
        s.value = QevAlan::duzMetin(yaziciAyari("YAZICI_SERVIS_ADRESI"));
        s.hintText = Static::getLangData("yazici_servis_adresi");
        s.maxLength = QwInputField::sinirsiz;
        s.keyboardType = QwKlavyeTuru::OndalikSayi;
        // The plain, enabled and focused states each have their own border, so all three are
        // turned off to keep the frame from appearing on focus.
        s.border = QwInputBorder{QwInputBorder::Tur::Yok};
        s.enabledBorder = QwInputBorder{QwInputBorder::Tur::Yok};
        s.focusedBorder = QwInputBorder{QwInputBorder::Tur::Yok};
        // An emptied field stores nothing: the address keeps its last non-empty text.
        s.onChange = [](const QString &metin) {
            if (!metin.isEmpty())
                Static::ayarlarJson()["YAZICI_SERVIS_ADRESI"] = toStd(metin);
        };
        auto *alan = new QwInputField(s);
        alan->setObjectName(QStringLiteral("YAZICI_SERVIS_ADRESI"));
        auto *kap = new QWidget;
        auto *v = new QVBoxLayout(kap);
        v->setContentsMargins(16, 4, 16, 4);
        v->addWidget(alan);
        l.ekle(kap);
    }

    {
        auto *sync = new QToolButton;
        sync->setObjectName(QStringLiteral("tasarimSync"));
        sync->setAutoRaise(true);
        sync->setIcon(QwEkranIkonu::ikon(QStringLiteral("sync"), QColor(0x4C, 0xAF, 0x50), 24));
        sync->setIconSize(QSize(24, 24));
        sync->setCursor(Qt::PointingHandCursor);
        sync->setToolTip(QString::fromUtf8("Yazıcı tasarımlarını sunucudan al"));
        // The task is dropped on purpose: a QCoro task starts at once and runs on without its
        // handle. The named variable only silences the unused-result warning.
        connect(sync, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = yaziciTasarimlariSync(); });
        l.ekle(AyarListesi::baslik(QStringLiteral("description"), Static::getLangData("tasarimlar"), sync));
    }
    // The design list of the server, for users whose page list holds it.
    if (Yetki::menuGetirPageComponent("YaziciTasarimlariPage").is_object()) {
        auto *yonet = new QToolButton;
        yonet->setObjectName(QStringLiteral("tasarimYonetimi"));
        yonet->setAutoRaise(true);
        yonet->setIcon(QwEkranIkonu::ikon(QStringLiteral("edit"), QColor::fromRgba(Static::renkGetir().value), 24));
        yonet->setIconSize(QSize(24, 24));
        yonet->setCursor(Qt::PointingHandCursor);
        yonet->setToolTip(Static::getLangData("yazici_tasarimlari"));
        // The handler captures nothing from the tab, so opening the design page does not depend on
        // this widget staying alive.
        connect(yonet, &QToolButton::clicked, this,
                [] { [[maybe_unused]] auto g = QevRotalar::pushNamed(QStringLiteral("/YaziciTasarimlariPage")); });
        l.ekle(AyarListesi::satir(Static::getLangData("yazici_tasarimlari"), yonet));
    }

    for (const TasarimSecimi &t : tasarimSecimleri()) {
        const std::string ad(t.anahtar);
        QPointer<AyarYaziciPage> ben(this);
        // The box gets the design list of its kind and the stored value as Json. Unlike the
        // dropdowns of acilirListe, the answer is stored just as it is handed over, without a
        // conversion to a number.
        auto *secim = new QwSelectBox(t.baslik, m_listeler[int(t.liste)], yaziciAyari(t.anahtar), QStringLiteral("ID"),
                                      QStringLiteral("NAME"), [ad, ben](const Json &deger) {
                                          // The choice is written before the guard is tested. The
                                          // map is static, so the choice is kept even if the tab
                                          // has gone in the meantime; only the redraw needs the
                                          // tab.
                                          Static::ayarlarJson()[ad] = deger;
                                          if (ben)
                                              ben->yenidenCiz();
                                      });
        secim->setObjectName(QString::fromLatin1(t.anahtar));
        auto *kap = new QWidget;
        auto *v = new QVBoxLayout(kap);
        v->setContentsMargins(8, 2, 8, 2);
        v->addWidget(secim);
        l.ekle(kap);
    }
}
