/*
 * Lists the document number series in four tabs, one for each DOC_TYPE, and edits or adds a series
 * in a bottom sheet. listeYukle reads a tab's rows in a later turn of the event loop and listeCiz
 * draws them. A tapped row or the add button leads to belgeNoEkleDuzenle, which works on a record
 * of its own, stores it once the sheet is confirmed and then reloads the tabs. The per-tab state
 * sits in m_sekme, where the index is DOC_TYPE minus 1.
 */
#include "belgenopage.h"

#include "business/bllbelgenumarasi.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "ui/qevtabbar.h"
#include "ui/qwdialogs.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwselectbox.h"
#include "ui/qwui.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// The number of tabs and the highest DOC_TYPE. sekmeAnahtarlari must give at least this many
// texts, because the constructor indexes them up to it.
constexpr int kTurSayisi = 4;

// Made without a parent; the layout that takes the button gives it one.
QToolButton *ikonDugmesi(const QString &ad, const QIcon &ikon, int boy)
{
    auto *b = new QToolButton;
    b->setObjectName(ad);
    b->setAutoRaise(true);
    b->setIcon(ikon);
    b->setIconSize(QSize(boy, boy));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QString metin(const M_DOC_NUMBER &s, const char *alan) { return QevAlan::duzMetin(s.get(alan)); }

// The kind line of the sheet: a chosen transaction code becomes the row's OP_TYPE and the
// line is drawn again with it (a dismissed choice gives back the value it had).
struct TurSecimi
{
    // The same record that the text fields of the sheet write to, so the choice and the typed
    // values end up in one row.
    std::shared_ptr<M_DOC_NUMBER> satir;
    // Guarded, since the box belongs to the sheet and can be deleted before a copy of this functor
    // is.
    QPointer<QwSelectBox> kutu;
    Json turler;

    void operator()(const Json &deger) const
    {
        // A null value changes nothing, which lets the form call this once just to draw the line
        // and connect it.
        if (deger.is_number_integer())
            satir->set("OP_TYPE", deger);
        // Rebuilding passes a copy of this functor as the new callback, so the next choice is
        // handled the same way. The copies share one row through the pointer.
        if (kutu)
            kutu->yenidenKur(Static::getLangData("numaralandirma_turu"), turler, satir->get("OP_TYPE"),
                             QStringLiteral("TRCODE"), QStringLiteral("NAME"), *this);
    }
};

} // namespace

// The order carries meaning: the first text is the tab of DOC_TYPE 1, the last that of DOC_TYPE 4.
QStringList BelgeNoPage::sekmeAnahtarlari()
{
    return {QStringLiteral("SiparislerPage"), QStringLiteral("FaturalarPage"), QStringLiteral("IrsaliyelerPage"),
            QStringLiteral("TahsilatlarPage")};
}

// Picks the numbering kinds whose TYPE equals docType, in the order of the static list. If that
// list is no array the result is empty and the select box has nothing to offer.
Json BelgeNoPage::turler(int docType)
{
    Json l = Json::array();
    const Json &hepsi = QevAlan::deger(Static::staticListe(), "LOCAL_NUMARALANDIRMA_TURLERI");
    if (hepsi.is_array())
        for (const Json &t : hepsi)
            if (QevAlan::tamSayi(t, "TYPE") == docType)
                l.push_back(t);
    return l;
}

QString BelgeNoPage::satirBasligi(const M_DOC_NUMBER &satir)
{
    const auto opType = satir.getInt("OP_TYPE");
    const auto docType = satir.getInt("DOC_TYPE");
    // Both values are needed for the lookup, so a row lacking either gets the text for no kind.
    if (!opType || !docType)
        return turYok();
    const Json &hepsi = QevAlan::deger(Static::staticListe(), "LOCAL_NUMARALANDIRMA_TURLERI");
    // Matched on TRCODE and TYPE together, so an equal code under another document type does not
    // lend its name.
    if (hepsi.is_array())
        for (const Json &t : hepsi)
            if (QevAlan::tamSayi(t, "TRCODE") == opType && QevAlan::tamSayi(t, "TYPE") == docType)
                return QevAlan::duzMetin(t, "NAME");
    return turYok();
}

// Reads a whole number typed by the user. " 12 " gives 12; an empty text, "12a" or a number too
// large for 64 bits gives none, which the callers take as a reason to keep the old value.
std::optional<qint64> BelgeNoPage::tamSayiMetni(const QString &metin)
{
    bool ok = false;
    const qint64 n = metin.trimmed().toLongLong(&ok);
    if (metin.trimmed().isEmpty() || !ok)
        return std::nullopt;
    return n;
}

// The common look of the sheet's text fields. No length limit is set, and without a keyboardType
// the choice is left to the field. The field has no parent until a layout takes it.
QwInputField *BelgeNoPage::getTextField(const QString &label, const QString &text,
                                        std::function<void(const QString &)> onChange,
                                        std::optional<QwKlavyeTuru> keyboardType)
{
    QwInputField::Secenekler s;
    s.value = text;
    s.labeltext = label;
    s.maxLength = QwInputField::sinirsiz;
    s.keyboardType = keyboardType;
    s.border = QwInputBorder::cerceve(QColor(0x9E, 0x9E, 0x9E), 1.0, 8.0);
    s.onChange = std::move(onChange);
    return new QwInputField(s);
}

// m_sekme gets its full size here, before anything else, because the tab loop and the loads below
// index into it.
BelgeNoPage::BelgeNoPage(QWidget *parent) : QWidget(parent), m_sekme(kTurSayisi)
{
    setObjectName(QStringLiteral("BelgeNoPage"));
    auto *dis = QwUI::beyazSayfa(this);

    dis->addWidget(QwUI::sayfaBasligi(this, Static::getLangData("belge_numarasi"), &m_baslik));
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);

    QList<QevTabItem> sekmeler;
    const QStringList anahtarlar = sekmeAnahtarlari();
    for (int i = 0; i < kTurSayisi; ++i) {
        QVBoxLayout *duzen = nullptr;
        QScrollArea *alan = qwKayanListe(duzen, 0);
        alan->setObjectName(QStringLiteral("liste%1").arg(i + 1));
        // The stretch stays last and pushes the rows to the top; listeCiz inserts its content at
        // position 0, above it.
        duzen->addStretch(1);
        m_sekme[size_t(i)].duzen = duzen;
        sekmeler.push_back({Static::getLangData(anahtarlar[i]), alan});
    }
    m_sekmeler = new QevTabBar(sekmeler);
    m_sekmeler->setObjectName(QStringLiteral("sekmeler"));
    dis->addWidget(m_sekmeler, 1);

    auto *alt = new QHBoxLayout;
    alt->setContentsMargins(8, 4, 16, 16);
    alt->addStretch(1);
    // The round add button of the lower right corner.
    m_ekle = new QToolButton;
    m_ekle->setObjectName(QStringLiteral("ekleButonu"));
    m_ekle->setText(QStringLiteral("+"));
    m_ekle->setFixedSize(56, 56);
    m_ekle->setCursor(Qt::PointingHandCursor);
    m_ekle->setStyleSheet(QStringLiteral("QToolButton{background:%1;color:white;border:none;border-radius:28px;"
                                         "font-size:28px;font-weight:600;}")
                              .arg(ana.name()));
    m_ekle->setToolTip(Static::getLangData("ekle"));
    m_ekle->setAccessibleName(m_ekle->toolTip());
    connect(m_ekle, &QToolButton::clicked, this, [this] {
        // A new series starts with just the type of the tab in front; the rest is filled in on the
        // sheet.
        M_DOC_NUMBER yeni;
        yeni.set("DOC_TYPE", seciliTur());
        [[maybe_unused]] auto g = belgeNoEkleDuzenle(yeni);
    });
    alt->addWidget(m_ekle);
    dis->addLayout(alt);

    // Comes last, since drawing needs the layout that each tab received in the loop above.
    listeleriYukle();
}

BelgeNoPage::~BelgeNoPage() = default;

// Turns the tab index into a DOC_TYPE. The bounds keep the result within 1 to 4: index 3 gives 4,
// and -1, when no tab is current, gives 1.
int BelgeNoPage::seciliTur() const { return qBound(0, m_sekmeler->currentIndex(), kTurSayisi - 1) + 1; }

const std::vector<M_DOC_NUMBER> &BelgeNoPage::satirlar(int docType) const
{
    // Static, so the reference returned for a type out of range stays valid after the call.
    static const std::vector<M_DOC_NUMBER> bos;
    if (docType < 1 || docType > kTurSayisi)
        return bos;
    return m_sekme[size_t(docType - 1)].satirlar;
}

QWidget *BelgeNoPage::satir(int docType, int i) const
{
    if (docType < 1 || docType > kTurSayisi)
        return nullptr;
    const Sekme &s = m_sekme[size_t(docType - 1)];
    // Null as well while the tab shows its waiting content, which holds no rows.
    return s.icerik ? s.icerik->findChild<QWidget *>(QStringLiteral("satir%1").arg(i)) : nullptr;
}

void BelgeNoPage::listeleriYukle()
{
    for (int tur = 1; tur <= kTurSayisi; ++tur)
        listeYukle(tur);
}

// Expects a docType from 1 to 4; the index is not checked here. The waiting state is drawn at once
// and the read is put off.
void BelgeNoPage::listeYukle(int docType)
{
    Sekme &s = m_sekme[size_t(docType - 1)];
    // Two loads in quick succession take the numbers 1 and 2; the timer of the first then sees 2
    // and does nothing, so the rows are read once.
    const int okuma = ++s.okuma;
    listeCiz(docType, true);
    // A zero timer returns to the event loop first. With the page as its context, the call is
    // dropped when the page is deleted before it runs.
    QTimer::singleShot(0, this, [this, docType, okuma] {
        Sekme &sekme = m_sekme[size_t(docType - 1)];
        if (okuma != sekme.okuma)
            return;
        // Rows and widgets are replaced in the same call, so the indexes held by the drawn lines
        // fit the vector.
        sekme.satirlar = BllBelgeNumarasi().getLocalBelgeNumarasi(docType);
        listeCiz(docType, false);
    });
}

void BelgeNoPage::listeCiz(int docType, bool bekliyor)
{
    Sekme &s = m_sekme[size_t(docType - 1)];
    // The old content is taken out and hidden at once, while its deletion waits for the event
    // loop; without hiding it could still be seen until then.
    if (s.icerik) {
        s.duzen->removeWidget(s.icerik);
        s.icerik->hide();
        s.icerik->deleteLater();
    }
    QwBeklenenSonuc durum;
    durum.bekliyor = bekliyor;
    if (!bekliyor) {
        auto *liste = new QWidget;
        liste->setObjectName(QStringLiteral("satirlar"));
        auto *satirlar = new QVBoxLayout(liste);
        satirlar->setContentsMargins(0, 0, 0, 0);
        satirlar->setSpacing(0);
        for (size_t i = 0; i < s.satirlar.size(); ++i) {
            if (i > 0)
                satirlar->addWidget(QwUI::ayrac());
            const M_DOC_NUMBER &kayit = s.satirlar[i];
            // The row is found again by its index when tapped, so the line holds no reference into
            // the vector.
            const int sira = int(i);
            auto *satir = new QwDokunmaAlani([this, docType, sira] { satirAc(docType, sira); });
            satir->setObjectName(QStringLiteral("satir%1").arg(i));
            auto *d = new QVBoxLayout(satir);
            d->setContentsMargins(16, 8, 16, 8);
            d->setSpacing(2);
            auto *baslik = new QLabel(satirBasligi(kayit));
            baslik->setObjectName(QStringLiteral("baslik"));
            baslik->setStyleSheet(QStringLiteral("font-size:15px;"));
            d->addWidget(baslik);
            // The same function makes the preview on the sheet, so list and sheet show a series in
            // the same form.
            auto *alt = new QLabel(BllBelgeNumarasi::onIzlemeOlustur(kayit));
            alt->setObjectName(QStringLiteral("altBaslik"));
            alt->setStyleSheet(QStringLiteral("color:#757575;"));
            d->addWidget(alt);
            satirlar->addWidget(satir);
        }
        durum.sonuc = liste;
    }
    s.icerik = QwUI::bekleyen(durum);
    s.duzen->insertWidget(0, s.icerik);
}

void BelgeNoPage::satirAc(int docType, int i)
{
    const std::vector<M_DOC_NUMBER> &l = satirlar(docType);
    if (i < 0 || i >= int(l.size()))
        return;
    // A copy, so what is typed on the sheet does not alter the row in the list unless it is stored
    // and read again.
    M_DOC_NUMBER satir = l[size_t(i)];
    if (satir.isNull("PK_ID")) {
        // The entry of a type without a series: a new series of the tab's type that
        // starts where the stored documents left off (number 1 and 10 characters, as a
        // new series).
        M_DOC_NUMBER yeni;
        yeni.set("DOC_TYPE", docType);
        yeni.set("DOC_SERI", satir.get("DOC_SERI"));
        satir = yeni;
    }
    [[maybe_unused]] auto g = belgeNoEkleDuzenle(satir);
}

// The record is taken by value because the coroutine outlives the call that started it. It runs
// until the sheet opens, waits there for the answer and then stores or leaves.
QCoro::Task<void> BelgeNoPage::belgeNoEkleDuzenle(M_DOC_NUMBER kayit)
{
    QPointer<BelgeNoPage> ben(this);
    // Noted before the wait, so a record without a type gets the tab from which the sheet was
    // opened.
    const int sekmeTuru = seciliTur();
    // Shared between this coroutine and the callbacks of the fields, whichever of them lasts
    // longer.
    auto satir = std::make_shared<M_DOC_NUMBER>(std::move(kayit));
    const int docType = int(satir->getInt("DOC_TYPE").value_or(sekmeTuru));

    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("belgeNoFormu"));
    auto *d = new QVBoxLayout(icerik);
    d->setContentsMargins(16, 8, 16, 16);
    d->setSpacing(12);

    // 1. The kind: its transaction code is the row's OP_TYPE.
    const Json kinds = turler(docType);
    auto *tur = new QwSelectBox(Static::getLangData("numaralandirma_turu"), kinds, satir->get("OP_TYPE"),
                                QStringLiteral("TRCODE"), QStringLiteral("NAME"), {});
    tur->setObjectName(QStringLiteral("numaralandirmaTuru"));
    // The box was made without a callback; this call rebuilds it with one, and the null value
    // leaves OP_TYPE as it was.
    TurSecimi{satir, tur, kinds}(Json());
    d->addWidget(tur);

    // 2. The series text and the next number side by side.
    auto *yanYana = new QHBoxLayout;
    yanYana->setSpacing(12);
    // The text goes into the record at each change, without trimming or checking.
    auto *seri = getTextField(Static::getLangData("seri"), metin(*satir, "DOC_SERI"),
                              [satir](const QString &t) { satir->set("DOC_SERI", toStd(t)); });
    seri->setObjectName(QStringLiteral("seri"));
    yanYana->addWidget(seri, 1);
    auto *sira = getTextField(
        Static::getLangData("sira") + QStringLiteral(" No"), metin(*satir, "DOC_NUMBER"),
        [satir](const QString &t) {
            // Unreadable input leaves the last good number: after "12", typing "12a" or clearing
            // the field still keeps 12 in the record, whatever the field shows.
            if (const auto n = tamSayiMetni(t))
                satir->set("DOC_NUMBER", *n);
        },
        QwKlavyeTuru::Sayi);
    sira->setObjectName(QStringLiteral("sira"));
    yanYana->addWidget(sira, 1);
    d->addLayout(yanYana);

    // 3. The length of a whole number, the series included.
    auto *hane = getTextField(
        Static::getLangData("hane_sayisi_seri_dahil"), metin(*satir, "NUMBER_OF_CHAR"),
        [satir](const QString &t) {
            // Follows the same rule as the number field: the record keeps its length until a whole
            // number is typed.
            if (const auto n = tamSayiMetni(t))
                satir->set("NUMBER_OF_CHAR", *n);
        },
        QwKlavyeTuru::Sayi);
    hane->setObjectName(QStringLiteral("haneSayisi"));
    d->addWidget(hane);

    // 4. The preview, worked out only on its refresh button.
    auto *onIzlemeSatiri = new QHBoxLayout;
    auto *onIzlemeMetni = new QVBoxLayout;
    onIzlemeMetni->setSpacing(2);
    auto *onIzlemeBasligi = new QLabel(Static::getLangData("on_izleme"));
    onIzlemeBasligi->setStyleSheet(QStringLiteral("color:#757575;"));
    onIzlemeMetni->addWidget(onIzlemeBasligi);
    // Starts with the last preview worked out on this page, since m_onIzleme outlives the sheet;
    // it is not computed for the present record until the button is pressed.
    auto *onIzleme = new QLabel(m_onIzleme);
    onIzleme->setObjectName(QStringLiteral("onIzleme"));
    onIzleme->setStyleSheet(QStringLiteral("font-size:16px;font-weight:600;"));
    onIzlemeMetni->addWidget(onIzleme);
    onIzlemeSatiri->addLayout(onIzlemeMetni, 1);
    const QColor ana = QColor::fromRgba(Static::renkGetir().value);
    auto *yenile = ikonDugmesi(QStringLiteral("onIzlemeYenile"), QwEkranIkonu::ikon(QStringLiteral("sync"), ana, 28), 28);
    yenile->setToolTip(QString::fromUtf8("Ön izlemeyi yenile"));
    // The form is the context, so the connection ends with it and the captured label, one of its
    // children, is still there when this runs. The page is checked separately, as m_onIzleme
    // belongs to it.
    connect(yenile, &QToolButton::clicked, icerik, [this, ben, satir, onIzleme] {
        if (!ben)
            return;
        m_onIzleme = BllBelgeNumarasi::onIzlemeOlustur(*satir);
        onIzleme->setText(m_onIzleme);
    });
    onIzlemeSatiri->addWidget(yenile);
    d->addLayout(onIzlemeSatiri);

    QwDialogs dialogs;
    auto *kalem = new QLabel;
    kalem->setPixmap(QwEkranIkonu::ikon(QStringLiteral("format_list_numbered"), ana, 24).pixmap(24, 24));
    const std::optional<QString> baslik = Static::getLangData("belge_numarasi");
    auto sayfa = dialogs.showBottomModal(this, icerik, kalem, baslik);
    const std::optional<bool> onay = co_await std::move(sayfa);
    // A dismissed sheet counts as a refusal: nothing is written and the edited record is dropped.
    if (!ben || !onay.value_or(false))
        co_return;

    // The type is filled in before storing, because getLocalBelgeNumarasi is asked for rows by
    // that type.
    if (satir->isNull("DOC_TYPE"))
        satir->set("DOC_TYPE", sekmeTuru);
    const auto yazilan = BllBelgeNumarasi().insertOrUpdate(satir->toJson());
    // A failed write is logged and shown, and the lists are reloaded all the same, so they show
    // what is stored.
    if (!yazilan) {
        qWarning().noquote() << "Belge numarası serisi kaydedilemedi:" << yazilan.error();
        auto hata = QevDialogService::olustur();
        co_await hata->islemdeHataOlustu();
    }
    // Checked again, because the page can go while the error dialog is open. All four tabs are
    // read anew, not just the one in front.
    if (ben)
        ben->listeleriYukle();
}
