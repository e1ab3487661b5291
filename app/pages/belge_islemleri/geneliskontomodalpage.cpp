/*
 * Keeps the whole state of the form in one map, m_sonuc: the field callbacks write the typed
 * numbers into it, modSec writes the mode flag, and ciz derives the buttons, the icon and the
 * visible fields from it. The constructor fills the map before it builds the widgets and calls ciz
 * last, once the pointers ciz uses are set. onayla hands a copy of the map first to the kapandi
 * signal and then to the surrounding modal route, if there is one.
 */
#include "geneliskontomodalpage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "ui/qwbutton.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfieldv2.h"
#include "ui/qwmodalroute.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The key and the label at one index belong to the same field, and m_alanlar and the visibility
// table in ciz use that index too, so all four must keep the same order and length.
constexpr std::array<const char *, 6> kAnahtarlar{"indirimDegeri", "indirim2", "indirim3",
                                                  "indirim4",      "indirim5", "indirim6"};
constexpr std::array<const char *, 6> kEtiketler{"İndirim değeri", "İndirim 2", "İndirim 3",
                                                 "İndirim 4",      "İndirim 5", "İndirim 6"};

QPixmap ikonResmi(const char *ad) { return QwEkranIkonu::ikon(QString::fromUtf8(ad), Static::renkGetir().value, 20).pixmap(20, 20); }

} // namespace

GenelIskontoModalPage::GenelIskontoModalPage(Json belgeYetki, QWidget *parent)
    : QWidget(parent), m_yetki(std::move(belgeYetki))
{
    setObjectName(QStringLiteral("genelIskontoModalPage"));
    m_sonuc = Json::object();
    m_sonuc["tutarsalIndirim"] = false;
    for (const char *k : kAnahtarlar)
        m_sonuc[k] = 0.0;
    // Read once, so the right stays as it was when the page opened. A missing number compares
    // unequal to 1, so the right is off unless the tree holds exactly 1.
    const Json agac = Yetki::kayitliAgac();
    m_genisletilmis =
        QevAlan::tamSayi(QevAlan::deger(QevAlan::deger(agac, "YETKI_ROOT"), "BELGE_YETKI"), "GENISLETILMIS_ISKONTO") == 1;

    auto *kok = new QVBoxLayout(this);
    auto *baslik = new QLabel(QStringLiteral("Genel iskonto uygula"), this);
    baslik->setObjectName(QStringLiteral("baslik"));
    QFont f = baslik->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    baslik->setFont(f);
    kok->addWidget(baslik);

    auto *modlar = new QHBoxLayout;
    m_yuzdesel = new QwButton(true, QStringLiteral("Yüzdesel"), [this] { modSec(false); },
                              QwEkranIkonu::ikon(QStringLiteral("pie_chart"), Qt::white, 20));
    m_yuzdesel->setObjectName(QStringLiteral("yuzdesel"));
    m_tutarsal = new QwButton(false, QStringLiteral("Tutarsal"), [this] { modSec(true); },
                              QwEkranIkonu::ikon(QStringLiteral("money"), Static::renkGetir().value, 20));
    m_tutarsal->setObjectName(QStringLiteral("tutarsal"));
    modlar->addWidget(m_yuzdesel);
    modlar->addWidget(m_tutarsal);
    kok->addLayout(modlar);

    for (size_t i = 0; i < kAnahtarlar.size(); ++i) {
        QwInputFieldV2::Secenekler s;
        s.initialValue = QStringLiteral("0");
        s.labeltext = QString::fromUtf8(kEtiketler[i]);
        s.selectAll = true;
        s.keyboardType = QwKlavyeTuru::OndalikSayi;
        // Captured by value below; it points to a string literal, so it stays valid long after the
        // loop has ended.
        const char *anahtar = kAnahtarlar[i];
        // Each change is parsed and stored at once, so onayla needs no pass over the fields.
        s.onChanged = [this, anahtar](const QString &metin) { m_sonuc[anahtar] = Ortak::inputFormatMoney(metin); };
        auto *ikon = new QLabel;
        ikon->setPixmap(ikonResmi("pie_chart"));
        s.prefixIcon = ikon;
        // Only this icon is kept, because the first field holds an amount in one mode and a
        // percentage in the other; ciz swaps the pixmap.
        if (i == 0)
            m_degerIkonu = ikon;
        auto *alan = new QwInputFieldV2(s, this);
        alan->setObjectName(QStringLiteral("alan_%1").arg(QString::fromUtf8(anahtar)));
        m_alanlar[i] = alan;
        kok->addWidget(alan);
    }
    kok->addStretch(1);

    auto *alt = new QHBoxLayout;
    alt->addStretch(1);
    m_onay = new QwButton(true, QString(), [this] { onayla(); },
                          QwEkranIkonu::ikon(QStringLiteral("check_circle"), Qt::white, 28),
                          QwButton::Stil{.koseYaricapi = 28});
    m_onay->setObjectName(QStringLiteral("onayButonu"));
    m_onay->setToolTip(QStringLiteral("Uygula"));
    alt->addWidget(m_onay);
    kok->addLayout(alt);

    setMinimumWidth(320);
    ciz();
}

bool GenelIskontoModalPage::tutarsal() const { return QevAlan::bayrak(m_sonuc, "tutarsalIndirim").value_or(false); }

void GenelIskontoModalPage::modSec(bool tutarsal)
{
    // Set before the redraw, as ciz takes the mode from the map and not from a parameter.
    m_sonuc["tutarsalIndirim"] = tutarsal;
    ciz();
}

// Creates no widgets and sets both the on and the off state of everything it touches, so it can
// run after every switch without leaving traces of the other mode.
void GenelIskontoModalPage::ciz()
{
    const bool tutar = tutarsal();
    const QColor ana = Static::renkGetir().value;
    m_yuzdesel->setFilled(!tutar);
    m_yuzdesel->setButtonIcon(QwEkranIkonu::ikon(QStringLiteral("pie_chart"), tutar ? ana : QColor(Qt::white), 20));
    m_tutarsal->setFilled(tutar);
    m_tutarsal->setButtonIcon(QwEkranIkonu::ikon(QStringLiteral("money"), tutar ? QColor(Qt::white) : ana, 20));
    m_degerIkonu->setPixmap(ikonResmi(tutar ? "money" : "pie_chart"));

    const auto hak = [this](const char *k) { return QevAlan::bayrakSayiDahil(m_yetki, k).value_or(false); };
    // In percent mode with ISKONTO2_DEGISTIR granted, ISKONTO3_DEGISTIR refused and no extended
    // right, this reads true, true, false, false, false, false, so fields 0 and 1 show. In amount
    // mode only the first entry can be true.
    const std::array<bool, 6> gorunur{true,
                                      !tutar && hak("ISKONTO2_DEGISTIR"),
                                      !tutar && hak("ISKONTO3_DEGISTIR"),
                                      !tutar && m_genisletilmis,
                                      !tutar && m_genisletilmis,
                                      !tutar && m_genisletilmis};
    for (size_t i = 0; i < m_alanlar.size(); ++i)
        m_alanlar[i]->setVisible(gorunur[i]);
}

void GenelIskontoModalPage::onayla()
{
    // A slot on kapandi may delete the page, so the guard is tested before the page is touched
    // again. The local copy of the map outlives such a deletion, which a reference to m_sonuc
    // would not.
    QPointer<GenelIskontoModalPage> self(this);
    const Json sonuc = m_sonuc;
    Q_EMIT kapandi(sonuc);
    if (!self)
        return;
    if (QwModalRoute *r = QwModalRoute::of(this))
        r->kapat(sonuc);
}
