#include "qwaramaparametrebutonu.h"

#include "business/view/bllviewstokkarti.h"
#include "classes/qevalan.h"
#include "classes/static.h"
#include "qwikon.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr const char *kTemizle = "URUN_SECILINCE_ARAMA_TEMIZLENSIN";

// Whether the row's box is ticked: the option's value; clearing the search counts as on
// while the map does not have it.
bool isaretli(const Json &map, const char *key)
{
    if (!map.is_object())
        return false;
    const Json *v = QevAlan::bul(map, key);
    return v ? QevAlan::bayrak(*v).value_or(false) : std::string(key) == kTemizle;
}

QFrame *ayrac(QWidget *parent)
{
    auto *cizgi = new QFrame(parent);
    cizgi->setObjectName(QStringLiteral("ayrac"));
    cizgi->setFrameShape(QFrame::HLine);
    cizgi->setFixedHeight(1);
    cizgi->setStyleSheet(QStringLiteral("background:#e0e0e0;border:none;"));
    return cizgi;
}
} // namespace

QwAramaParametreButonu::QwAramaParametreButonu(Json &aramaParametreleri, std::function<void()> onChanged,
                                               QWidget *parent)
    : QToolButton(parent), m_parametreler(&aramaParametreleri), m_onChanged(std::move(onChanged))
{
    const QColor renk = QColor::fromRgba(Static::renkGetir().value);
    setIcon(QwIkon::renkliIkon(QIcon(QStringLiteral(":/assets/icons/settings.png")), 24, renk));
    setIconSize(QSize(24, 24));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(Static::getLangData("_DigerIslemlerPage"));
    connect(this, &QToolButton::clicked, this, &QwAramaParametreButonu::menuAc);
}

const std::vector<std::pair<const char *, const char *>> &QwAramaParametreButonu::satirlar()
{
    static const std::vector<std::pair<const char *, const char *>> s = {
        {"ADI", "urun_adi"},
        {"KODU", "urun_kodu"},
        {"BARKOD", "urun_barkodu"},
        {"MIKTAR_KATSAYI", "miktar_katsayi"},
        {"SERI_VARYANT_ARAMA", "seri_lot_varyant_arama"},
        {kTemizle, nullptr},
    };
    return s;
}

void QwAramaParametreButonu::menuAc()
{
    if (m_menu)
        m_menu->close();
    auto *menu = new QFrame(this, Qt::Popup | Qt::FramelessWindowHint);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("aramaParametreMenusu"));
    menu->setStyleSheet(QStringLiteral("QFrame#aramaParametreMenusu{background:white;border-radius:6px;}"));
    auto *dikey = new QVBoxLayout(menu);
    dikey->setContentsMargins(0, 4, 0, 4);
    dikey->setSpacing(0);

    const auto &liste = satirlar();
    for (size_t i = 0; i < liste.size(); ++i) {
        const char *key = liste[i].first;
        auto *satir = new QWidget(menu);
        satir->setObjectName(QString::fromLatin1(key));
        if (i == 0)
            satir->setFixedWidth(300); // sets the width of the whole menu
        auto *yatay = new QHBoxLayout(satir);
        yatay->setContentsMargins(16, 6, 8, 6);
        auto *baslik = new QLabel(liste[i].second ? Static::getLangData(liste[i].second)
                                                  : QStringLiteral("Arama temizle"),
                                  satir);
        auto *kutu = new QCheckBox(satir);
        kutu->setChecked(isaretli(*m_parametreler, key));
        yatay->addWidget(baslik, 1);
        yatay->addWidget(kutu);
        connect(kutu, &QCheckBox::toggled, this, [this, key, kutu](bool deger) {
            (*m_parametreler)[key] = deger;
            // The row shows the value the map now holds.
            const QSignalBlocker blok(kutu);
            kutu->setChecked(isaretli(*m_parametreler, key));
            kutu->update();
            if (m_onChanged)
                m_onChanged();
        });
        dikey->addWidget(satir);
        if (i < 4)
            dikey->addWidget(ayrac(menu));
    }
    menu->adjustSize();
    menu->move(mapToGlobal(QPoint(0, 50)));
    m_menu = menu;
    menu->show();
}

namespace {
// Loading the component kit makes this the search-option button of the item searches.
void kaydet()
{
    BllViewStokKarti::setAramaParametreKurucu([](Json &parametreler, std::function<void()> onChanged) -> QObject * {
        return new QwAramaParametreButonu(parametreler, std::move(onChanged));
    });
}
} // namespace
Q_CONSTRUCTOR_FUNCTION(kaydet)
