/*
 * Shows collections in two tabs: rows of the local database, and the day-end movements the server
 * gives. One filter map and one search text feed both. A local reading stores its rows and calls
 * ciz(), which draws the local tab and asks the server for the other, so the online answer comes
 * later. Readings are numbered and an overtaken one is dropped; coroutines that use the page after
 * a wait check a QPointer first. Corrections, deletions and the document check end by reading the
 * local list again, and a correction first rereads its stored record.
 */
#include "belgelistesitahsilatpage.h"

#include "belgelistesitahsilatback.h"
#include "business/bllbelgenumarasi.h"
#include "business/blltahsilatodeme.h"
#include "business/bllyazici.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "classes/sync.h"
#include "pages/musteri/tahsilat/musteritahsilatodemepage.h"
#include "ui/qwacilirsatir.h"
#include "ui/qwdatetime.h"
#include "ui/qwdrawerappbar.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfieldv2.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include "ui/qwtema.h"

namespace {

constexpr quint32 kListeKirmizisi = 0xFFF44336;

// The state's colour comes as one ARGB number under "renk"; a state without one is drawn in opaque
// black, 0xFF000000.
QColor durumRengi(const Json &isSync)
{
    const Json d = Ortak::syncDurumGetir(isSync);
    return QColor::fromRgba(quint32(QevAlan::tamSayi(d, "renk").value_or(0xFF000000)));
}

// A number as plain text (no grouping), as a correction field starts with it.
QString duzSayi(const Json &v)
{
    // Fifteen significant digits hide binary rounding and leave no trailing zeros: 1234.50 gives
    // "1234.5" and 0.1+0.2 gives "0.3". From 1e15 upwards the 'g' format turns to exponent form.
    if (const auto d = QevAlan::ondalikMetinDahil(v))
        return QString::number(*d, 'g', 15);
    // A value that can't be read as a number is shown as it is rather than as zero.
    return QevAlan::duzMetin(v);
}

// Both char strings are read as Latin-1, so Turkish text belongs in `ipucu`, which is already a
// QString.
QToolButton *ikonButonu(const char *ad, const char *ikon, const QColor &renk, const QString &ipucu)
{
    return QwUI::ikonDugmesi(QString::fromLatin1(ad), QwEkranIkonu::ikon(QString::fromLatin1(ikon), renk, 24), ipucu);
}

} // namespace

// It has no parent, so closing a page leaves it alive, and a page opened later starts with the
// last text searched while its other filters start afresh.
QwTextController *BelgeListesiTahsilatPage::txtBelgeAra()
{
    // Kept for the program's life, shared by every list and both of its tabs.
    static QwTextController *metin = new QwTextController;
    return metin;
}

// `saat` may be empty, in which case the system clock gives the first filter its day. The steps
// are ordered: the filter is set before panelKur() reads it, and both columns exist before the
// first reading draws into them.
BelgeListesiTahsilatPage::BelgeListesiTahsilatPage(Saat saat, QWidget *parent)
    : QWidget(parent), m_saat(std::move(saat)), m_back(std::make_unique<BelgeListesiTahsilatBack>()),
      m_yazici(std::make_unique<BllYazici>()), m_sync(std::make_unique<Sync>())
{
    setObjectName(QStringLiteral("BelgeListesiTahsilatPage"));
    m_filtre = BelgeListesiTahsilatBack::ilkFiltre(m_saat ? m_saat() : QevDateTime::now());
    QVBoxLayout *v = QwUI::beyazSayfa(this);

    QWidget *baslik = QwUI::sayfaBasligi(this, Static::getLangData("TahsilatlarPage"));
    m_kontrol = new QToolButton;
    m_kontrol->setObjectName(QStringLiteral("kontrolButonu"));
    m_kontrol->setAutoRaise(true);
    m_kontrol->setText(QStringLiteral("Kontrol"));
    m_kontrol->setStyleSheet(QStringLiteral("QToolButton{color:white;font-weight:600;}"));
    // A clicked signal can't wait for a coroutine, so the button's task is handed to baslat() and
    // runs on by itself.
    connect(m_kontrol, &QToolButton::clicked, this, [this] { baslat(kontrol()); });
    auto *cizgi = new QFrame;
    cizgi->setFrameShape(QFrame::VLine);
    cizgi->setStyleSheet(QStringLiteral("color:white;"));
    m_gonder = ikonButonu("gonderButonu", "navigation", Qt::white, Static::getLangData("gonder"));
    connect(m_gonder, &QToolButton::clicked, this, [this] { baslat(gonder()); });
    if (auto *h = qobject_cast<QHBoxLayout *>(baslik->layout())) {
        h->addStretch(1);
        h->addWidget(m_kontrol);
        h->addWidget(cizgi);
        h->addWidget(m_gonder);
    }
    v->addWidget(baslik);

    m_sekmeler = new QTabWidget;
    m_sekmeler->setObjectName(QStringLiteral("sekmeler"));
    // `kolon` is a reference because qwKayanListe sets it; the member passed in is the layout that
    // later drawings fill. The closing stretch keeps a short list at the top.
    auto sekme = [](QwSearchBar *arama, QVBoxLayout *&kolon) {
        auto *w = new QWidget;
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        l->addWidget(arama);
        l->addWidget(qwKayanListe(kolon, 0), 1);
        kolon->addStretch(1);
        return w;
    };
    QwSearchBar::Secenekler sl;
    sl.controller = txtBelgeAra();
    // A search in the local tab queries the database again, and the drawing that follows asks the
    // server too.
    sl.onSubmit = [this](const QString &) { tahsilatListesiGetir(); };
    sl.iconItems = {QwSearchIconItem{QwEkranIkonu::ikon(QStringLiteral("filter"), QColor(0x21, 0x96, 0xF3)), {},
                                     QStringLiteral("filtre"), Static::getLangData("filtre")}};
    sl.onIconItem = [this](const QString &) { filtrePaneliAc(); };
    m_aramaLocal = new QwSearchBar(sl);
    m_aramaLocal->setObjectName(QStringLiteral("aramaLocal"));
    // The copy keeps the shared text controller and the icon handler, so text typed in one tab
    // appears in the other and the calendar icon opens the same filter panel.
    QwSearchBar::Secenekler se = sl;
    // A search in this tab goes straight to ciz(): the server is asked with the new text, while
    // the local tab is redrawn from the rows already held.
    se.onSubmit = [this](const QString &) { ciz(); };
    se.iconItems = {QwSearchIconItem{QwEkranIkonu::ikon(QStringLiteral("calendar_month"), QColor(0x21, 0x96, 0xF3)), {},
                                     QStringLiteral("tarih"), QString::fromUtf8("Tarih seç")}};
    m_aramaErp = new QwSearchBar(se);
    m_aramaErp->setObjectName(QStringLiteral("aramaErp"));
    m_sekmeler->addTab(sekme(m_aramaLocal, m_localKolon), QStringLiteral("Local"));
    m_sekmeler->addTab(sekme(m_aramaErp, m_onlineKolon), QStringLiteral("Logo Erp"));
    v->addWidget(m_sekmeler, 1);

    panelKur();
    tahsilatListesiGetir();
}

// Defined here because deleting what the unique_ptr members hold needs the complete types, which
// this file includes.
BelgeListesiTahsilatPage::~BelgeListesiTahsilatPage() = default;

// Starts a task nobody waits for. A QCoro task runs from its call up to its first suspension, and
// dropping the Task object doesn't cancel it; the coroutine frees itself when it ends. Its callers
// therefore get no result, and failures must be handled inside the task.
void BelgeListesiTahsilatPage::baslat(QCoro::Task<void> &&t)
{
    [[maybe_unused]] auto g = std::move(t);
}

void BelgeListesiTahsilatPage::tahsilatListesiGetir()
{
    // The search text enters the filter map here, while the panel's fields write their own keys as
    // soon as they change.
    m_filtre["ARANAN"] = toStd(txtBelgeAra()->text());
    baslat(yerelListeyiOku(m_filtre));
}

// `filtre` is taken by value: the coroutine outlives its caller, and later changes in the panel
// must not alter a reading under way.
QCoro::Task<void> BelgeListesiTahsilatPage::yerelListeyiOku(Json filtre)
{
    QPointer<BelgeListesiTahsilatPage> self(this);
    // With reading 1 still walking its rows, a new search makes the counter 2; when 1 returns, 1
    // != 2 and its rows are thrown away.
    const quint64 istek = ++m_yerelIstek;
    auto t = m_back->tahsilatlariGetir(std::move(filtre));
    auto satirlar = co_await std::move(t);
    // A reading overtaken by a newer one (a search typed while a year was being walked)
    // is dropped: the list shows what was asked last.
    if (!self || istek != m_yerelIstek)
        co_return;
    // Set for a failed reading too, so it equals m_yerelIstek whenever the latest reading has come
    // back.
    m_yerelOkunan = istek;
    if (satirlar)
        m_liste = std::move(*satirlar);
    else
        qWarning().noquote() << "Tahsilatlar okunamadı:" << satirlar.error();
    // After a failure m_liste still holds the rows read before, so these are drawn again. yuklendi
    // then tells of the local list alone; the server's answer has its own signal.
    ciz();
    Q_EMIT yuklendi();
}

// Redraws the local tab from memory without a query, but each call sends a new request to the
// server.
void BelgeListesiTahsilatPage::ciz()
{
    listeCiz(m_localKolon, m_localIcerik, false);
    baslat(onlineTahsilatListesiGetir());
}

// Before the first successful reading there is no store, and a shared empty one is returned. The
// reference may dangle once m_liste is replaced, so don't hold it across a co_await.
const QevSatirDeposu &BelgeListesiTahsilatPage::liste() const
{
    static const QevSatirDeposu bos;
    return m_liste ? *m_liste : bos;
}

const QevSatirDeposu &BelgeListesiTahsilatPage::onlineListe() const
{
    static const QevSatirDeposu bos;
    return m_online ? *m_online : bos;
}

void BelgeListesiTahsilatPage::listeCiz(QVBoxLayout *kolon, QPointer<QWidget> &icerik, bool online)
{
    // The rows get this shared pointer, not the member, so a row still on screen keeps its own
    // store when a newer reading replaces m_liste or m_online.
    const std::shared_ptr<const QevSatirDeposu> depo = online ? m_online : m_liste;
    QWidget *w = qwAyracliSatirlar(qsizetype(depo ? depo->satirSayisi() : 0),
                                   [&](qsizetype i) { return getTahsilatWidgetItem(depo, size_t(i), online); });
    qwListeIcerigiKoy(kolon, icerik, w);
}

QCoro::Task<void> BelgeListesiTahsilatPage::onlineTahsilatListesiGetir()
{
    QPointer<BelgeListesiTahsilatPage> self(this);
    const quint64 istek = ++m_onlineIstek;
    QwBeklenenSonuc bekle;
    // The waiting view takes the place of the rows at once, though m_online keeps them until a new
    // list arrives.
    qwListeIcerigiKoy(m_onlineKolon, m_onlineIcerik, QwUI::bekleyen(bekle));

    const Json kullanici = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    const auto ref = QevAlan::tamSayiMetinDahil(kullanici, "CLIENT_SLSMAN_REF");
    // With no stored user, or no readable reference in it, the request is still sent, with "-1" as
    // the salesman.
    const QString satisElemanID = ref ? QString::number(*ref) : QStringLiteral("-1");
    // Read from the field, not from m_filtre["ARANAN"], which a search in this tab or a change in
    // the panel does not renew.
    const QString aranan = txtBelgeAra()->text();
    // A missing or unreadable start becomes the present moment, while a missing end stays an empty
    // optional. The send state and means of the filter are not passed, so changing them does not
    // narrow this tab.
    const QevDateTime tarih = QevDateTime::fromIso(QevAlan::metin(m_filtre, "TARIH").value_or(std::string()))
                                  .value_or(QevDateTime::now());
    const std::optional<QevDateTime> tarih2 =
        QevDateTime::fromIso(QevAlan::metin(m_filtre, "TARIH2").value_or(std::string()));
    const QString moduller = QStringLiteral("[4,5,10]");
    auto t = m_back->onlineTahsilatOdemeGetir(aranan, tarih, satisElemanID, moduller, tarih2);
    std::shared_ptr<const QevSatirDeposu> sonuc = co_await std::move(t);
    // A later drawing asked again: its answer is the one shown.
    if (!self || istek != m_onlineIstek)
        co_return;
    // A failed call, or a list refused whole, shows the failure; the rows last read are kept.
    if (!sonuc) {
        QwBeklenenSonuc hata;
        hata.bekliyor = false;
        hata.hata = QStringLiteral("Bir Hata Oluştu");
        qwListeIcerigiKoy(m_onlineKolon, m_onlineIcerik, QwUI::bekleyen(hata));
    } else {
        // Replaced by the answer to the latest request alone, since older answers have left above.
        m_online = std::move(sonuc);
        listeCiz(m_onlineKolon, m_onlineIcerik, true);
    }
    // Emitted after a failure as well as a success; an overtaken request ends without it.
    Q_EMIT onlineYuklendi();
}

// 0 is the local tab and any other number the ERP tab. The search takes direct children, so rows
// must stay directly under the content widget; while the waiting or failure view stands there, the
// list is empty.
QList<QwAcilirSatir *> BelgeListesiTahsilatPage::satirlar(int sekme) const
{
    const QPointer<QWidget> &icerik = sekme == 0 ? m_localIcerik : m_onlineIcerik;
    return icerik ? icerik->findChildren<QwAcilirSatir *>(QString(), Qt::FindDirectChildrenOnly)
                  : QList<QwAcilirSatir *>();
}

// The cheque or note details come before EXPIRY_DATE. If they are present but hold no due date, or
// can't be read as a map, `simdi` is shown; a date that is there but unreadable gives an empty
// text. 5 March 2024, 14:30 is written "05/03/2024 14:30".
QString BelgeListesiTahsilatPage::vadeTarihi(const Json &row, const QDateTime &simdi)
{
    const QString bicim = QStringLiteral("dd/MM/yyyy HH:mm");
    const QString cekSenet = QevAlan::duzMetin(row, "CEK_SENET_BILGISI_JSON");
    if (!cekSenet.isEmpty()) {
        const Json j = Ortak::qevJsonDecode(cekSenet);
        const Json *vade = j.is_object() ? QevAlan::bul(j, "vadeTarihi") : nullptr;
        if (!vade || vade->is_null())
            return simdi.toString(bicim);
        const auto t = QevDateTime::fromIso(QevAlan::metin(*vade).value_or(std::string()));
        return t ? t->toQDateTime().toString(bicim) : QString();
    }
    const auto t = QevDateTime::fromIso(QevAlan::metin(row, "EXPIRY_DATE").value_or(std::string()));
    return t ? t->toQDateTime().toString(bicim) : QString();
}

// A missing or unreadable type counts as 0, so a code is looked up for every row.
int BelgeListesiTahsilatPage::trCode(const Json &row)
{
    const int mType = int(QevAlan::tamSayiMetinDahil(row, "M_TYPE").value_or(0));
    const int cpType = int(QevAlan::tamSayiMetinDahil(row, "CP_TYPE").value_or(0));
    return MusteriTahsilatOdemePage::trCodeGetir(mType, cpType);
}

QWidget *BelgeListesiTahsilatPage::getTahsilatWidgetItem(const std::shared_ptr<const QevSatirDeposu> &depo, size_t satir,
                                                         bool online)
{
    // A local row's title is read from its cells; a day-end entry is made a list row while
    // its texts are made, and none is kept.
    const Json giris = online ? BelgeListesiTahsilatBack::onlineSatir(*depo, satir) : Json();
    // Both tabs share the code below through this one accessor. Its `auto` return type drops
    // references, so each call gives a value of its own.
    const auto alan = [&](const char *ad) { return online ? QevAlan::deger(giris, ad) : depo->deger(satir, depo->sutun(ad)); };
    const QColor renk = durumRengi(alan("IS_SYNC"));
    auto *baslik = new QWidget;
    auto *h = new QHBoxLayout(baslik);
    h->setContentsMargins(0, 0, 0, 0);
    auto *ikon = new QLabel;
    ikon->setObjectName(QStringLiteral("durumIkonu"));
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("security"), renk, 32).pixmap(32, 32));
    h->addWidget(ikon);
    auto *orta = new QVBoxLayout;
    auto *unvan = new QLabel(QevAlan::duzMetin(alan("CARI")));
    unvan->setObjectName(QStringLiteral("unvan"));
    // An absent or unreadable STATUS is an empty optional, which does not equal 0, so such a row
    // keeps the colour of its send state.
    const QColor unvanRengi = QevAlan::tamSayiMetinDahil(alan("STATUS")) == 0 ? QwTema::kDerinTuruncu : renk;
    unvan->setStyleSheet(QStringLiteral("font-weight:bold;color:%1;").arg(unvanRengi.name()));
    orta->addWidget(unvan);
    const QString tutar = Ortak::formatMoney(QevAlan::ondalikMetinDahil(alan("TOTAL")).value_or(0));
    // The label is rich text for the sake of the bold amount, so the values are escaped first: a
    // number "A<1" becomes "A&lt;1" and is not taken for a tag.
    auto *alt = new QLabel(QevAlan::duzMetin(alan("FICHE_NO")).toHtmlEscaped() + QStringLiteral(" <b>")
                           + tutar.toHtmlEscaped() + QStringLiteral("</b>"));
    alt->setObjectName(QStringLiteral("altSatir"));
    alt->setTextFormat(Qt::RichText);
    orta->addWidget(alt);
    h->addLayout(orta, 1);
    auto *tur = new QLabel(QevAlan::duzMetin(alan("ISLEM_TUR_ADI")));
    tur->setObjectName(QStringLiteral("islemTuru"));
    h->addWidget(tur);

    QwAcilirSatir::Secenekler s;
    s.title = baslik;
    // The row's map is made when it is opened.
    s.content = [this, depo, satir, online] {
        // The captured pointer and index belong together: `satir` still names the same row after
        // the list has been read again, because the old store is kept with it.
        return tabloIcerigi(online ? BelgeListesiTahsilatBack::onlineSatir(*depo, satir) : depo->satir(satir), online);
    };
    return new QwAcilirSatir(std::move(s));
}

// `islem` is reached in two ways, by submitting the field and by the tick button, and gets the
// text as it stands then. The button exists in editable fields only.
QwInputFieldV2 *BelgeListesiTahsilatPage::tahsilatCellTextField(const QString &etiket, const QString &ilk,
                                                                bool duzenlenebilir,
                                                                std::function<void(const QString &)> islem,
                                                                QWidget *onEk)
{
    QwInputFieldV2::Secenekler s;
    s.initialValue = ilk;
    s.labeltext = etiket;
    s.keyboardType = QwKlavyeTuru::OndalikSayi;
    s.textAlign = Qt::AlignCenter;
    s.enabled = duzenlenebilir;
    s.onSubmit = islem;
    s.prefixIcon = onEk;
    QToolButton *onay = nullptr;
    if (duzenlenebilir) {
        onay = ikonButonu("onayButonu", "check_circle", QColor(0x21, 0x96, 0xF3), Static::getLangData("tamam"));
        s.suffixIcon = onay;
    }
    auto *alan = new QwInputFieldV2(s);
    if (onay) {
        QPointer<QwInputFieldV2> a(alan);
        // The field is the connection's context, so the link ends with it.
        connect(onay, &QToolButton::clicked, alan, [a, islem] {
            if (a)
                islem(a->controller()->text());
        });
    }
    return alan;
}

QWidget *BelgeListesiTahsilatPage::tabloIcerigi(const Json &row, bool online)
{
    // Just the value 1 locks a local row; 0 or a missing IS_SYNC leaves it editable. This is the
    // state when the row was opened, so tahsilatGuncelle() checks the stored record again.
    const bool duzenlenebilir = !online && QevAlan::tamSayiMetinDahil(row, "IS_SYNC") != 1;
    auto *tablo = new QWidget;
    tablo->setObjectName(QStringLiteral("satirTablosu"));
    auto *g = new QGridLayout(tablo);
    g->setContentsMargins(4, 4, 4, 4);
    const QStringList basliklar{QStringLiteral("*"), QStringLiteral("Tutar"), QStringLiteral("Fis No"),
                                QStringLiteral("Vade Tarihi"), QStringLiteral("Banka/Islem")};
    for (int i = 0; i < basliklar.size(); ++i) {
        auto *b = new QLabel(basliklar[i]);
        b->setStyleSheet(QStringLiteral("font-weight:bold;"));
        g->addWidget(b, 0, i);
    }
    g->setRowMinimumHeight(1, 100);

    auto *eylemler = new QWidget;
    auto *eh = new QHBoxLayout(eylemler);
    eh->setContentsMargins(0, 0, 0, 0);
    QToolButton *yazdirB = ikonButonu("yazdirButonu", "print", QColor(0x21, 0x96, 0xF3), Static::getLangData("yazdir"));
    // `row` is captured by value here and in the handlers below, since the caller's map is gone by
    // the time a button is clicked.
    connect(yazdirB, &QToolButton::clicked, this, [this, row] { yazdir(row); });
    eh->addWidget(yazdirB);
    // An empty setting counts as off.
    if (QevAlan::bayrak(QevAlan::sistemAyari("LOGO_GITMEYEN_BELGELERI_SILME")).value_or(false)) {
        QToolButton *sil = ikonButonu("silButonu", "delete_sweep", QColor::fromRgba(kListeKirmizisi), Static::getLangData("sil"));
        // The setting alone decides whether the button appears; neither the tab nor the send state
        // is looked at.
        connect(sil, &QToolButton::clicked, this, [this, row] { baslat(tahsilatSil(row)); });
        eh->addWidget(sil);
    }
    g->addWidget(eylemler, 1, 0);

    QwInputFieldV2 *tutar = tahsilatCellTextField(
        Static::getLangData("tutar"), duzSayi(QevAlan::deger(row, "TOTAL")), duzenlenebilir, [this, row](const QString &m) {
            if (m.isEmpty())
                return;
            // The copy carries FICHE_NO as it was drawn. As a correction writes both fields, a
            // number typed beside it but not yet submitted is not saved with the amount.
            Json kopya = row;
            kopya["TOTAL"] = Ortak::inputFormatMoney(m);
            baslat(tahsilatGuncelle(kopya));
        });
    tutar->setObjectName(QStringLiteral("tutarAlani"));
    tutar->setFixedWidth(200);
    g->addWidget(tutar, 1, 1);

    QToolButton *yenile = ikonButonu("numaraYenileButonu", "sync", QColor(0x21, 0x96, 0xF3),
                                     Static::getLangData("belge_numarasi"));
    yenile->setEnabled(duzenlenebilir);
    // Fetches a number and then goes through the same question and checks as a typed one.
    connect(yenile, &QToolButton::clicked, this, [this, row] { baslat(belgeNumarasiYenile(row)); });
    QwInputFieldV2 *numara = tahsilatCellTextField(
        Static::getLangData("belge_numarasi"), QevAlan::duzMetin(row, "FICHE_NO"), duzenlenebilir,
        [this, row](const QString &m) {
            if (m.isEmpty())
                return;
            Json kopya = row;
            kopya["FICHE_NO"] = toStd(m);
            baslat(tahsilatGuncelle(kopya));
        },
        yenile);
    numara->setObjectName(QStringLiteral("numaraAlani"));
    numara->setMinimumWidth(200);
    g->addWidget(numara, 1, 2);

    auto *vade = new QLabel(vadeTarihi(row, QDateTime::currentDateTime()));
    vade->setObjectName(QStringLiteral("vadeTarihi"));
    g->addWidget(vade, 1, 3);
    // Null falls back to the name of the transaction kind; an empty text is not null and is shown
    // empty.
    const Json &banka = QevAlan::deger(row, "BANK_ACC");
    auto *bankaL = new QLabel(banka.is_null() ? QevAlan::duzMetin(row, "ISLEM_TUR_ADI") : QevAlan::duzMetin(banka));
    bankaL->setObjectName(QStringLiteral("bankaIslem"));
    g->addWidget(bankaL, 1, 4);

    auto *kaydir = new QScrollArea;
    kaydir->setFrameShape(QFrame::NoFrame);
    kaydir->setWidgetResizable(true);
    kaydir->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    kaydir->setWidget(tablo);
    // The fixed height holds the heading line and the row of at least 100 pixels; with the
    // vertical bar off, a narrow window is served by scrolling sideways.
    kaydir->setFixedHeight(150);
    return kaydir;
}

// Asks, rereads, checks, writes, then reloads. `row` is a copy with the corrected value in it,
// owned by the coroutine through all its waits.
QCoro::Task<void> BelgeListesiTahsilatPage::tahsilatGuncelle(Json row)
{
    QPointer<BelgeListesiTahsilatPage> self(this);
    const auto dialogs = QevDialogService::olustur();
    const QString soru = QevAlan::duzMetin(row, "CARI") + QStringLiteral(" ' ın / nın ")
                         + Static::getLangData("guncellenecektir_onayliyor_musunuz");
    auto sor = dialogs->showAlert(this, Static::getLangData("uyari"), soru, true);
    const bool evet = co_await std::move(sor);
    // `self` is tested before anything else, as the page may have been closed while the question
    // stood open.
    if (!self || !evet)
        co_return;
    // The map came from the list as drawn, which may be old, so the record is fetched anew by its
    // key. A failed read is reported like a missing record.
    const auto kayitlar = BllTahsilatOdeme().getAll({.entity = Json{{"PK_ID", QevAlan::deger(row, "PK_ID")}}});
    if (!kayitlar || kayitlar->empty()) {
        auto n = dialogs->snackBar(Static::getLangData("bilgi"), QStringLiteral("Güncellenecek kayıt bulunamadı"), 4000,
                                   kListeKirmizisi);
        co_await std::move(n);
        co_return;
    }
    // A row drawn with IS_SYNC 0 and sent while the question was open now reads 1 and is refused
    // here.
    if (QevAlan::tamSayiMetinDahil(kayitlar->front(), "IS_SYNC") == 1) {
        auto n = dialogs->snackBar(Static::getLangData("bilgi"),
                                   QStringLiteral("Veri sunucuya gönderildiği için güncelleme işlemi yapamazsınız."),
                                   4000, kListeKirmizisi);
        co_await std::move(n);
        co_return;
    }
    if (const DbStatus s = m_back->tahsilatGuncelle(row); !s) {
        qWarning().noquote() << "Tahsilat güncellenemedi:" << s.error();
        auto u = dialogs->islemdeHataOlustu();
        co_await std::move(u);
        co_return;
    }
    // Reloaded before the notice, so the list need not wait for the message to close. Nothing of
    // the page is used after that last wait, so no further check is needed.
    tahsilatListesiGetir();
    auto n = dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("islem_basariyla_tamamlandi"), 4000);
    co_await std::move(n);
}

QCoro::Task<void> BelgeListesiTahsilatPage::belgeNumarasiYenile(Json row)
{
    QPointer<BelgeListesiTahsilatPage> self(this);
    // Held in the coroutine's frame, so the object lives until its answer has come.
    auto numara = std::make_shared<BllBelgeNumarasi>();
    auto t = numara->belgeNumarasiGetir(4, trCode(row), -1);
    const QString no = co_await std::move(t);
    // An empty text or "~" counts as no number, and the row is left as it was without a message.
    if (!self || no.isEmpty() || no == QStringLiteral("~"))
        co_return;
    row["FICHE_NO"] = toStd(no);
    // The new number reaches the record only if the user agrees to the question in
    // tahsilatGuncelle().
    auto g = tahsilatGuncelle(row);
    co_await std::move(g);
}

QCoro::Task<void> BelgeListesiTahsilatPage::tahsilatSil(Json row)
{
    QPointer<BelgeListesiTahsilatPage> self(this);
    const auto dialogs = QevDialogService::olustur();
    auto sor = dialogs->showAlert(this, QStringLiteral("Bilgi"),
                                  QStringLiteral("İlgili tahsilat silinecektir. Onaylıyor musunuz?"), true);
    const bool evet = co_await std::move(sor);
    if (!self || !evet)
        co_return;
    // A row of the ERP tab has no local key and deletes nothing.
    const Json &pk = QevAlan::deger(row, "PK_ID");
    // `pk` refers into `row`, which is the coroutine's own copy and so outlasts the question
    // above.
    if (!pk.is_null()) {
        if (const DbStatus s = BllTahsilatOdeme().delete_(Json{{"PK_ID", pk}}); !s)
            qWarning().noquote() << "Tahsilat silinemedi:" << s.error();
    }
    // Runs after a failed deletion too, and the row then shows again because it is still stored.
    tahsilatListesiGetir();
}

QCoro::Task<void> BelgeListesiTahsilatPage::kontrol()
{
    QPointer<BelgeListesiTahsilatPage> self(this);
    QStringList guidler;
    // Rows without a GUID have nothing the server could know them by.
    const QevSatirDeposu &d = liste();
    // The column is looked up once for the whole loop. `d` must not be used after the wait below,
    // since a new reading may have replaced its store; the GUIDs are copied out before it.
    const int guid = d.sutun("SPEC_FIELD3");
    for (size_t i = 0; i < d.satirSayisi(); ++i)
        if (const QString g = QevAlan::duzMetin(d.deger(i, guid)); !g.isEmpty())
            guidler << g;
    auto t = m_sync->belgeKontrol(2, 0, guidler);
    co_await std::move(t);
    // The rows checked are those of the last successful reading under the filter; rereading them
    // shows whatever the check changed in the database.
    if (self)
        tahsilatListesiGetir();
}

// Nothing of the page is touched after the wait, so no QPointer is kept here.
QCoro::Task<void> BelgeListesiTahsilatPage::gonder()
{
    SyncSunucuyaGonderArgs a;
    a.context = this;
    a.showLoading = true;
    auto t = m_sync->sunucuyaGonder(a);
    co_await std::move(t);
}

void BelgeListesiTahsilatPage::yazdir(const Json &row)
{
    YazdirArgs a;
    a.belgeTur = 2;
    // The print job takes a list of records, here made of this one row.
    a.fisDetaylari = Json::array({row});
    a.dovizKuru = QevAlan::ondalikMetinDahil(row, "TRRATE");
    // A row without a local key, such as one of the ERP tab, is printed with -1 as its id.
    const qint64 id = QevAlan::tamSayiMetinDahil(row, "PK_ID").value_or(-1);
    baslat(m_yazici->yazdir(this, id, std::move(a)));
}

// The panel is a child of the page outside its layout, so it lies over the tabs and resizeEvent()
// has to place it. Its fields start from m_filtre and write back to it directly; there is no
// separate draft to cancel.
void BelgeListesiTahsilatPage::panelKur()
{
    auto *panel = new QFrame(this);
    m_panel = panel;
    panel->setObjectName(QStringLiteral("filtrePaneli"));
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(QStringLiteral("#filtrePaneli{background:white;border-left:1px solid #E0E0E0;}"));
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_filtreOnay = ikonButonu("filtreOnayButonu", "check_circle", Qt::white, Static::getLangData("tamam"));
    connect(m_filtreOnay, &QToolButton::clicked, this, [this] { filtreyiUygula(); });
    v->addWidget(new QwDrawerAppBar({m_filtreOnay}));
    auto *govde = new QWidget;
    auto *g = new QVBoxLayout(govde);
    g->setContentsMargins(12, 12, 12, 12);
    g->setSpacing(10);

    auto secim = [this](const char *liste, const char *anahtar, const QString &etiket) {
        QwDropdownButtonFormField::Secenekler s;
        s.dataItemValue = QStringLiteral("ID");
        s.dataItemText = QStringLiteral("NAME");
        s.labelText = etiket;
        const std::string alan = anahtar;
        return new QwDropdownButtonFormField(QevAlan::duzMetin(m_filtre, anahtar), Static::staticListe()[liste],
                                             [this, alan](const QString &d) {
                                                 // The chosen ID arrives as text and is stored as a
                                                 // number: "-1" becomes -1, and text that is no
                                                 // number becomes 0.
                                                 m_filtre[alan] = d.toLongLong();
                                                 // Asks the server again and redraws the local rows
                                                 // already held; the local query with the new choice
                                                 // waits for the tick button.
                                                 ciz();
                                             },
                                             s);
    };
    m_gonderim = secim("GONDERILME_TURLERI", "IS_SYNC", Static::getLangData("gonderim_durumu"));
    m_gonderim->setObjectName(QStringLiteral("gonderimSecimi"));
    g->addWidget(m_gonderim);
    m_tur = secim("TAHSILAT_TURLERI", "M_TYPE", Static::getLangData("tahsilat_turu"));
    m_tur->setObjectName(QStringLiteral("turSecimi"));
    g->addWidget(m_tur);

    auto tarihAlani = [this](const char *baslik, const char *anahtar) {
        const std::string alan = anahtar;
        return QwDateTime::gunAlani(QString::fromUtf8(baslik), QevAlan::gunYoksaBugun(m_filtre, anahtar),
                                    [this, alan](const QDateTime &t) {
                                        // Kept as ISO text, the form onlineTahsilatListesiGetir()
                                        // parses back.
                                        m_filtre[alan] = QevDateTime::fromQDateTime(t).toIso();
                                        ciz();
                                    });
    };
    m_baslangic = tarihAlani("Başlangıç Tarihi", "TARIH");
    m_baslangic->setObjectName(QStringLiteral("baslangicTarihi"));
    g->addWidget(m_baslangic);
    m_bitis = tarihAlani("Bitiş Tarihi", "TARIH2");
    m_bitis->setObjectName(QStringLiteral("bitisTarihi"));
    g->addWidget(m_bitis);
    g->addStretch(1);
    v->addWidget(govde, 1);
    panel->hide();
}

void BelgeListesiTahsilatPage::filtrePaneliAc()
{
    // The null event places the panel for the present width without passing a resize to QWidget.
    resizeEvent(nullptr);
    m_panel->show();
    // Needed because the panel shares its parent with the tabs and could otherwise lie beneath
    // them.
    m_panel->raise();
}

// Reads the local list even if no field was changed, and through ciz() the server's as well.
void BelgeListesiTahsilatPage::filtreyiUygula()
{
    m_panel->hide();
    tahsilatListesiGetir();
}

void BelgeListesiTahsilatPage::resizeEvent(QResizeEvent *e)
{
    if (e)
        QWidget::resizeEvent(e);
    if (m_panel) {
        // Four fifths of the page, at least 300 but no wider than the page: 1000 gives 800, 320
        // gives 256 raised to 300, and 280 gives 280. The panel is set against the right edge, so
        // at 1000 it starts at x = 200.
        const int w = qMin(width(), qMax(300, width() * 4 / 5));
        m_panel->setGeometry(width() - w, 0, w, height());
    }
}
