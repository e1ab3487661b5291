/*
 * Lists the queries of one page as lines that open into an editor for type and text, with buttons
 * to save and delete. `m_sorgular` is the shared state: the lines are drawn from it, the editors
 * write their changes back into it by index, and `dinamikSayfaQueryClick` sends the entry found
 * there. Adding, saving and deleting each end in a new read, which replaces the entries and
 * redraws the lines. An index is therefore good only until the next read, and the callbacks test
 * it again before use.
 */
#include "dinamiksayfaquerylistesi.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "dinamiksayfaback.h"
#include "dinamiksayfaqueryekleguncellepage.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwselectbox.h"
#include "ui/qwui.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The opened line: a tap beside its controls saves it; a click that a control of the line
// leaves to its parent (the type line does) is no such tap.
class SorguIcerigi : public QwDokunmaAlani
{
public:
    using QwDokunmaAlani::QwDokunmaAlani;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        // An ignored press goes on to the parent widget and never reaches the tap handling of the
        // base class.
        if (kontrolUstunde(e->position().toPoint())) {
            e->ignore();
            return;
        }
        QwDokunmaAlani::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Tested again at the release: a press that began on free space but ends over a control
        // must not count as a tap.
        if (kontrolUstunde(e->position().toPoint())) {
            e->ignore();
            return;
        }
        QwDokunmaAlani::mouseReleaseEvent(e);
    }

private:
    bool kontrolUstunde(const QPoint &p) const
    {
        // Climbs from the deepest child under the point, since that may be an inner part of a
        // control, such as the editor inside an input field. On free space `childAt` gives null
        // and the answer is false.
        for (QWidget *w = childAt(p); w && w != this; w = w->parentWidget())
            if (qobject_cast<QwSelectBox *>(w) || qobject_cast<QwInputField *>(w) || qobject_cast<QAbstractButton *>(w))
                return true;
        return false;
    }
};

} // namespace

DinamikSayfaQueryListesi::DinamikSayfaQueryListesi(Json sayfa, QWidget *parent)
    : QWidget(parent), m_back(std::make_unique<DinamikSayfaBack>()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("DinamikSayfaQueryListesi"));
    // Reads `ID` alone, without looking at `PAGE_ID`; -1 when it is not a whole number.
    m_sayfaId = QevAlan::tamSayiMetinDahil(sayfa, "ID").value_or(-1);
    auto *dis = QwUI::beyazSayfa(this);
    QWidget *bar = QwUI::sayfaBasligi(
        this, QStringLiteral("Query(") + QevAlan::duzMetin(sayfa, "PAGE_NAME") + QStringLiteral(")"), &m_baslik);
    m_ekle = QwUI::ikonDugmesi(QStringLiteral("ekleButonu"), QwEkranIkonu::ikon(QStringLiteral("add"), Qt::white, 24),
                               Static::getLangData("sorgu_ekle"));
    connect(m_ekle, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = dinamikSayfaQueryEkle(); });
    if (auto *h = qobject_cast<QHBoxLayout *>(bar->layout()))
        h->addWidget(m_ekle);
    dis->addWidget(bar);
    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    // The stretch takes up the spare height, so a short list stays at the top.
    m_liste->addStretch(1);
    // Comes last because the read draws its waiting text at once, into the list layout set up
    // above.
    [[maybe_unused]] auto g = dinamikSayfaQueryListesiGetir();
}

DinamikSayfaQueryListesi::~DinamikSayfaQueryListesi() = default;

QCoro::Task<void> DinamikSayfaQueryListesi::dinamikSayfaQueryListesiGetir()
{
    QPointer<DinamikSayfaQueryListesi> ben(this);
    // Numbers the reads so that only the newest one draws. If read 2 starts while read 1 waits,
    // `m_istek` is 2, and reply 1 finds 1 != 2 and is dropped.
    const int istek = ++m_istek;
    listeyiCiz(Static::getLangData("lutfen_bekleyiniz"));
    auto okuma = m_back->dinamikSayfaQueryListesiGetir(m_sayfaId);
    std::optional<std::vector<Json>> liste = co_await std::move(okuma);
    // The pointer is tested first, as the second half reads a member through it.
    if (!ben || istek != ben->m_istek)
        co_return;
    // Emptied before the failure is drawn, so after a failed read an old index finds no entry.
    m_sorgular.clear();
    if (!liste) {
        listeyiCiz(Static::getLangData("islem_hata"));
        co_return;
    }
    m_sorgular = std::move(*liste);
    listeyiCiz(std::nullopt);
}

void DinamikSayfaQueryListesi::listeyiCiz(const std::optional<QString> &durum)
{
    QVBoxLayout *satirlar = DinamikSayfaBack::listeIcerigi(m_liste, m_icerik, durum, "sorguListesi");
    // No layout means that there are no lines to draw, as with a status text.
    if (!satirlar)
        return;
    const QIcon ikon = QwEkranIkonu::ikon(QStringLiteral("text_snippet"), QColor::fromRgba(Static::renkGetir().value), 24);
    for (size_t i = 0; i < m_sorgular.size(); ++i) {
        // Dividers stand only between lines: three queries get two.
        if (i > 0)
            satirlar->addWidget(QwUI::ayrac());
        QWidget *baslik = DinamikSayfaBack::satirBasligi(ikon, QevAlan::duzMetin(m_sorgular[i], "QUERY_NAME"),
                                                          QMargins(4, 6, 4, 6));
        QwAcilirSatir::Secenekler s;
        s.title = baslik;
        const int sira = int(i);
        // The body is built through this callback, not here, and takes the query by its index, so
        // it starts from what `m_sorgular` holds at that moment.
        s.content = [this, sira] { return icerikKur(sira); };
        auto *satir = new QwAcilirSatir(std::move(s));
        satir->setObjectName(QStringLiteral("sorgu%1").arg(i));
        satirlar->addWidget(satir);
    }
}

// `i` must be a valid index: the entry is read without a test here and in `turuCiz`.
QWidget *DinamikSayfaQueryListesi::icerikKur(int i)
{
    // A tap on the opened line beside its controls saves it.
    auto *icerik = new SorguIcerigi([this, i] { [[maybe_unused]] auto g = dinamikSayfaQueryClick(i, QStringLiteral("btnDuzenle")); });
    icerik->setObjectName(QStringLiteral("sorguIcerigi"));
    icerik->setCursor(Qt::ArrowCursor);
    auto *v = new QVBoxLayout(icerik);
    v->setContentsMargins(12, 4, 12, 8);
    auto *tur = new QwSelectBox(Static::getLangData("sorgu_turu"), Json::array(), Json(), QStringLiteral("ID"),
                                QStringLiteral("NAME"), {});
    tur->setObjectName(QStringLiteral("sorguTuru"));
    turuCiz(i, tur);
    v->addWidget(tur);

    // The change callback writes the text back into the entry, which is how a later save finds it.
    // Its bounds test covers a list that became shorter while this editor still exists.
    QwInputField::Secenekler s;
    s.value = QevAlan::duzMetin(m_sorgular[size_t(i)], "QUERY");
    auto *on = new QLabel(Static::getLangData("sorgu"));
    on->setContentsMargins(8, 0, 8, 0);
    s.fieldIcon = on;
    s.onChange = [this, i](const QString &t) {
        if (size_t(i) < m_sorgular.size())
            m_sorgular[size_t(i)]["QUERY"] = toStd(t);
    };
    auto *sorgu = new QwInputField(s);
    sorgu->setObjectName(QStringLiteral("sorguMetni"));
    v->addWidget(sorgu);

    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    auto *kaydet = new QPushButton(Static::getLangData("kaydet"));
    kaydet->setObjectName(QStringLiteral("kaydetButonu"));
    // Does the same as a tap on the free space of the line.
    connect(kaydet, &QPushButton::clicked, this,
            [this, i] { [[maybe_unused]] auto g = dinamikSayfaQueryClick(i, QStringLiteral("btnDuzenle")); });
    dugmeler->addWidget(kaydet);
    auto *sil = new QPushButton(Static::getLangData("sil"));
    sil->setObjectName(QStringLiteral("silButonu"));
    sil->setStyleSheet(QStringLiteral("QPushButton{color:#E53935;}"));
    connect(sil, &QPushButton::clicked, this,
            [this, i] { [[maybe_unused]] auto g = dinamikSayfaQueryClick(i, QStringLiteral("btnSil")); });
    dugmeler->addWidget(sil);
    v->addLayout(dugmeler);
    return icerik;
}

void DinamikSayfaQueryListesi::turuCiz(int i, QwSelectBox *tur)
{
    // The callback may run after the box is gone, so it holds a pointer that turns null instead of
    // the plain one.
    QPointer<QwSelectBox> p(tur);
    tur->yenidenKur(Static::getLangData("sorgu_turu"), QevAlan::deger(Static::staticListe(), "DINAMIK_QUERY_TURLERI"),
                    QevAlan::deger(m_sorgular[size_t(i)], "QUERY_TYPE"), QStringLiteral("ID"), QStringLiteral("NAME"),
                    [this, i, p](const Json &deger) {
                        // The list may have been read again and be shorter by now; the choice is
                        // then dropped.
                        if (size_t(i) >= m_sorgular.size())
                            return;
                        m_sorgular[size_t(i)]["QUERY_TYPE"] = deger;
                        // Rebuilds the box from the entry just changed, so that it shows the new
                        // choice.
                        if (p)
                            turuCiz(i, p);
                    });
}

// Finds the line by the name given in `listeyiCiz`, "sorgu0" for the first; null when there is no
// such line.
QwAcilirSatir *DinamikSayfaQueryListesi::satir(int i) const
{
    return m_icerik ? m_icerik->findChild<QwAcilirSatir *>(QStringLiteral("sorgu%1").arg(i)) : nullptr;
}

// Null when the line is missing or has no body. The search stays inside this line's body, because
// the control names repeat in each line; the three lookups below work the same way.
QwSelectBox *DinamikSayfaQueryListesi::turSecimi(int i) const
{
    QwAcilirSatir *s = satir(i);
    return s && s->icerik() ? s->icerik()->findChild<QwSelectBox *>(QStringLiteral("sorguTuru")) : nullptr;
}

QwInputField *DinamikSayfaQueryListesi::sorguAlani(int i) const
{
    QwAcilirSatir *s = satir(i);
    return s && s->icerik() ? s->icerik()->findChild<QwInputField *>(QStringLiteral("sorguMetni")) : nullptr;
}

QPushButton *DinamikSayfaQueryListesi::kaydetButonu(int i) const
{
    QwAcilirSatir *s = satir(i);
    return s && s->icerik() ? s->icerik()->findChild<QPushButton *>(QStringLiteral("kaydetButonu")) : nullptr;
}

QPushButton *DinamikSayfaQueryListesi::silButonu(int i) const
{
    QwAcilirSatir *s = satir(i);
    return s && s->icerik() ? s->icerik()->findChild<QPushButton *>(QStringLiteral("silButonu")) : nullptr;
}

// Looks for a label named "hata" in the current body; null when there is none.
QLabel *DinamikSayfaQueryListesi::durumMetni() const
{
    return m_icerik ? m_icerik->findChild<QLabel *>(QStringLiteral("hata")) : nullptr;
}

QCoro::Task<void> DinamikSayfaQueryListesi::dinamikSayfaQueryEkle()
{
    QPointer<DinamikSayfaQueryListesi> ben(this);
    auto modal = m_dialogs->showPageInModal(this, new DinamikSayfaQueryEkleGuncellePage(m_sayfaId));
    co_await std::move(modal);
    if (!ben)
        co_return;
    // Reads again however the form was closed, since its result is not looked at.
    co_await dinamikSayfaQueryListesiGetir();
}

QCoro::Task<void> DinamikSayfaQueryListesi::dinamikSayfaQueryClick(int i, QString buttonID)
{
    QPointer<DinamikSayfaQueryListesi> ben(this);
    // An index left over from an earlier list ends here without a message.
    if (i < 0 || size_t(i) >= m_sorgular.size())
        co_return;
    // A copy, because the list may be replaced during the waits below and `i` could then mean
    // another query.
    const Json sorgu = m_sorgular[size_t(i)];
    if (buttonID == QLatin1String("btnDuzenle")) {
        auto kayit = m_back->dinamikSayfaQueryEkleGuncelle(sorgu);
        IslemSonucu sonuc = co_await std::move(kayit);
        if (!ben)
            co_return;
        auto bildirim = DinamikSayfaBack::sonucuBildir(this, std::move(sonuc));
        co_await std::move(bildirim);
        if (!ben)
            co_return;
        // Runs after a failed save as well, so edits not stored on the server, those in other
        // opened lines included, give way to what is read.
        co_await dinamikSayfaQueryListesiGetir();
    } else if (buttonID == QLatin1String("btnSil")) {
        // An `ID` that is not a whole number is sent as -1.
        auto silme = m_back->dinamikSayfaSorguSil(QevAlan::tamSayiMetinDahil(sorgu, "ID").value_or(-1));
        IslemSonucu sonuc = co_await std::move(silme);
        if (!ben)
            co_return;
        // Here the list is read first and the message shown after it, the reverse of saving;
        // `sonuc` is kept across that wait for the message.
        co_await dinamikSayfaQueryListesiGetir();
        if (!ben)
            co_return;
        co_await DinamikSayfaBack::sonucuBildir(this, std::move(sonuc));
    }
}
