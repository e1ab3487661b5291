/*
 * Lets the user walk a category tree: the path to the chosen category on the left, its
 * subcategories as buttons beside it. Every press goes to kategoriSec(), which stores the choice,
 * has yukle() fetch the children and the path, tells the caller and then has ciz() build the whole
 * line anew. m_secili is the source of the rest: m_altlar and m_yol are derived from it in
 * yukle(), and ciz() only reads them. Loading waits until the widget is first shown or a category
 * is chosen.
 */
#include "qwkategori.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/static.h"
#include "qwbutton.h"
#include "qwekranikonu.h"
#include "qwpadrow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include "ui/qwtema.h"

namespace {
} // namespace

QwKategori::QwKategori(SecimGeriCagrisi secildi, QWidget *parent)
    : QWidget(parent), m_secildi(std::move(secildi)), m_secili(tumu())
{
    setObjectName(QStringLiteral("QwKategori"));
    auto *dis = new QHBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    m_satir = new QScrollArea;
    m_satir->setObjectName(QStringLiteral("kategoriSatiri"));
    m_satir->setFrameShape(QFrame::NoFrame);
    // The line is as wide as what it holds; the area scrolls it, the children's row does not.
    m_satir->setWidgetResizable(false);
    m_satir->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_satir->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_satir->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_satir->setFixedHeight(64);
    dis->addWidget(m_satir);
    m_yol = {tumu()};
}

// The root entry, made here rather than loaded. Its ID of -1 is also what a category without a
// readable ID falls back to, so both are treated as the root.
Json QwKategori::tumu()
{
    Json t = Json::object();
    t["ID"] = -1;
    t["ADI"] = "Tümü";
    return t;
}

// Reads the product references out of the URUNLER field, keeping their order and any duplicates.
// Elements that give no integer are skipped, and content that is not an array gives an empty list.
std::vector<qint64> QwKategori::urunler(const Json &kategori)
{
    std::vector<qint64> sonuc;
    const Json liste = Ortak::qevJsonDecode(QevAlan::deger(kategori, "URUNLER"));
    if (!liste.is_array())
        return sonuc;
    for (const Json &u : liste)
        if (const auto ref = QevAlan::tamSayiMetinDahil(u))
            sonuc.push_back(*ref);
    return sonuc;
}

// The first show loads and draws without calling the callback, as nothing has been chosen yet.
// Later shows keep the line as it is.
void QwKategori::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (m_yuklendi)
        return;
    m_yuklendi = true;
    yukle();
    ciz();
}

// The flag is set here too, so a category chosen before the first show is not loaded a second time
// by showEvent(). The callback runs after the children and path are loaded but before the line is
// redrawn.
void QwKategori::kategoriSec(const Json &kategori)
{
    m_yuklendi = true;
    m_secili = kategori;
    yukle();
    if (m_secildi) {
        // The root passes no list at all, which the caller can tell from the empty list of a
        // category without products.
        const qint64 id = QevAlan::tamSayi(m_secili, "ID").value_or(-1);
        if (id > 0)
            m_secildi(m_secili, urunler(m_secili));
        else
            m_secildi(m_secili, std::nullopt);
    }
    ciz();
}

void QwKategori::yukle()
{
    const qint64 id = QevAlan::tamSayi(m_secili, "ID").value_or(-1);
    m_altlar = m_bll.kategoriGetirParentID(id);
    m_yol = m_bll.tersKategoriListesi(id);
    // The root goes in front, so the path begins with it whatever was chosen and the user can
    // return to the start.
    m_yol.insert(m_yol.begin(), tumu());
}

void QwKategori::ciz()
{
    const QColor ana = QwTema::anaRenk();
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("kategoriIcerigi"));
    auto *satir = new QHBoxLayout(icerik);
    satir->setContentsMargins(4, 4, 4, 4);
    satir->setSpacing(8);

    auto *kutu = new QFrame;
    kutu->setObjectName(QStringLiteral("kategoriYolu"));
    const QColor acik = QColor::fromRgba(Static::renkGetirOpacity().value);
    kutu->setStyleSheet(QStringLiteral("#kategoriYolu{border:1px solid %1;border-radius:5px;background:%2;}")
                            .arg(ana.name(), acik.name(QColor::HexArgb)));
    auto *yolDuzeni = new QHBoxLayout(kutu);
    yolDuzeni->setContentsMargins(6, 2, 6, 2);
    yolDuzeni->setSpacing(0);
    // Separators stand only between entries: a path of three gets two.
    for (size_t i = 0; i < m_yol.size(); ++i) {
        if (i > 0) {
            auto *ayrac = new QLabel(QStringLiteral(" > "));
            ayrac->setObjectName(QStringLiteral("yolAyraci"));
            ayrac->setStyleSheet(QStringLiteral("color:%1;").arg(ana.name()));
            yolDuzeni->addWidget(ayrac);
        }
        // The button keeps its own copy, because its click leads to yukle(), which replaces m_yol
        // while the handler is still using the category. The subcategory buttons below copy theirs
        // from m_altlar for the same reason.
        const Json kategori = m_yol[i];
        auto *b = new QToolButton;
        b->setObjectName(QStringLiteral("yolOgesi"));
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setText(QevAlan::duzMetin(kategori, "ADI"));
        b->setStyleSheet(QStringLiteral("QToolButton{color:%1;border:none;padding:4px;}").arg(ana.name()));
        connect(b, &QToolButton::clicked, this, [this, kategori] { kategoriSec(kategori); });
        yolDuzeni->addWidget(b);
    }
    satir->addWidget(kutu);

    QList<QWidget *> dugmeler;
    for (const Json &alt : m_altlar) {
        const Json kategori = alt;
        auto *b = new QwButton(false, QevAlan::duzMetin(kategori, "ADI"), [this, kategori] { kategoriSec(kategori); },
                               QwEkranIkonu::ikon(QStringLiteral("category"), ana, 18));
        b->setObjectName(QStringLiteral("altKategori"));
        b->setFixedHeight(40);
        dugmeler << b;
    }
    auto *altlar = new QwPadRow(dugmeler);
    altlar->setObjectName(QStringLiteral("altKategoriler"));
    altlar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    satir->addWidget(altlar, 1);

    // The line shown before goes once the press that replaced it has finished.
    if (QWidget *eski = m_satir->takeWidget())
        eski->deleteLater();
    // setWidget() deletes a widget that is still in place at once, and with it the button whose
    // click is being handled; that is why the old line is taken out first.
    m_satir->setWidget(icerik);
    // The area does not resize its content, so the line takes its own preferred size here and
    // scrolls when that is wider than the area.
    icerik->adjustSize();
}
