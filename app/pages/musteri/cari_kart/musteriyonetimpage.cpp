/*
 * Edits one customer card in two tabs and sends it to the server. The card in m_kart is the single
 * source of truth: a field writes its column as the user types, other handlers change the card and
 * then call ciz, and ciz copies the card back into the widgets. Order days are kept in m_gunler as
 * a list derived from the number in ORDDAY. Lookups, code proposals and the save are coroutines
 * that work on copies and check that the page still exists before touching it again. kaydet checks
 * the required fields, prepares the card, sends it and closes the page only on success.
 */
#include "musteriyonetimpage.h"

#include "business/bllcarikart.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "musterilistegrupsirketleripage.h"
#include "pages/belge_islemleri/belgekodtanimlaripage.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "ui/qwsekmesirasi.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwinputfield.h"
#include "ui/qwsearchbar.h"
#include "ui/qwselectbox.h"
#include "ui/qwtextcontroller.h"

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include "ui/qwtema.h"

namespace {

// The longest text of the taxpayer-check field.
constexpr int kMukellefSiniri = 123;

QString kartMetni(const M_CLCARD &k, const char *kolon) { return QevAlan::duzMetin(k.get(kolon)); }

// The entries of a lookup list whose ID is 0 or more.
Json negatifOlmayanlar(const char *liste)
{
    // An entry without a whole-number ID counts as -1 and is left out too. A list that is missing
    // or no array gives an empty array, so the select box gets an array in any case.
    Json sonuc = Json::array();
    const Json &l = QevAlan::deger(Static::staticListe(), liste);
    if (l.is_array())
        for (const Json &e : l)
            if (QevAlan::tamSayi(e, "ID").value_or(-1) >= 0)
                sonuc.push_back(e);
    return sonuc;
}

// A column of the scrolling tab page.
QVBoxLayout *sekmeSayfasi(QTabWidget *sekmeler, const QString &baslik)
{
    // Returns the layout of the scrolled content, to which the caller adds its fields. The bottom
    // margin of 80 lets the last field scroll clear of the save button floating over the page.
    auto *kaydirma = new QScrollArea;
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    kaydirma->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *icerik = new QWidget;
    auto *l = new QVBoxLayout(icerik);
    l->setContentsMargins(12, 8, 12, 80);
    l->setSpacing(8);
    kaydirma->setWidget(icerik);
    sekmeler->addTab(kaydirma, baslik);
    return l;
}

// The group company of a picked row: the row read as a card, else a card with the
// row's code and title (a row whose reference is not a whole number).
M_CLCARD grupKarti(const Json &satir)
{
    if (auto k = M_CLCARD::fromJson(satir))
        return *k;
    M_CLCARD k;
    // A column without text in the row is left unset in the card.
    for (const char *kolon : {"CODE", "DEFINITION_"})
        if (auto m = QevAlan::metin(satir, kolon))
            k.set(kolon, *m);
    return k;
}

} // namespace

// The caller's card is shared, not copied, so every edit reaches the caller's record even if the
// page is never saved. Without a card the page works on its own new one.
MusteriYonetimPage::MusteriYonetimPage(std::shared_ptr<M_CLCARD> kart, QWidget *parent)
    : QWidget(parent), m_kart(kart ? std::move(kart) : std::make_shared<M_CLCARD>(yeniKart())),
      m_bll(std::make_shared<BllCariKart>()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("MusteriYonetimPage"));
    // Tab walks the fields in the order they are read.
    QwSekmeSirasi::uygula(this);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMinimumSize(400, 600);

    // Start: the code of an existing card stays; the save option of the stored rights.
    m_kodAlani = yeniMi();
    // Value 1 lets the user decide: ciz then shows the activity select, and kaydet passes the
    // choice on to the save. A missing or unreadable right counts as 0.
    m_kayitSecenegi =
        int(QevAlan::tamSayiMetinDahil(Yetki::kayitliBolum("CARI_YETKI"), "CARI_KAYIT_SECENEGI").value_or(0));

    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);
    auto *ust = SatirPenceresi::baslikCubugu(this, Static::getLangData(yeniMi() ? "yeni" : "duzenle"));
    m_baslik = ust->findChild<QLabel *>(QStringLiteral("baslik"));
    dis->addWidget(ust);

    m_sekmeler = new QTabWidget;
    m_sekmeler->setObjectName(QStringLiteral("sekmeler"));
    dis->addWidget(m_sekmeler, 1);

    // ---- General tab
    QVBoxLayout *genel = sekmeSayfasi(m_sekmeler, Static::getLangData("genel_bilgiler"));
    {
        // This field belongs to no card column. It has no change handler and ciz skips it; its
        // text enters the card only through mukellefMetniKontrol.
        m_mukellefMetni = new QwTextController(QString(), this);
        QwInputField::Secenekler s;
        s.controller = m_mukellefMetni;
        s.labeltext = QStringLiteral("Mükellef kontrolü için Tck no veya Vergi numarası giriniz.");
        QToolButton *b = yaziButonu(QStringLiteral("Mükellef kontrol"), QStringLiteral("mukellefButonu"));
        connect(b, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = mukellefMetniKontrol(); });
        m_mukellefButonlari[QStringLiteral("MUKELLEF")] = b;
        s.suffix = b;
        auto *f = new QwInputField(s);
        f->setObjectName(QStringLiteral("MUKELLEF"));
        f->lineEdit()->setMaxLength(kMukellefSiniri);
        // The long label may not widen the page beyond the window.
        f->setSizePolicy(QSizePolicy::Ignored, f->sizePolicy().verticalPolicy());
        m_alanlar["MUKELLEF"] = f;
        genel->addWidget(f);
    }
    // Both select boxes start without entries. ciz fills them, for the first time at the end of
    // this constructor.
    m_kartTipi = new QwSelectBox(Static::getLangData("cari_turu"), Json::array(), Json(), QStringLiteral("ID"),
                                 QStringLiteral("NAME"), {});
    m_kartTipi->setObjectName(QStringLiteral("CARDTYPE"));
    genel->addWidget(m_kartTipi);
    m_aktiflik = new QwSelectBox(Static::getLangData("cari_aktiflik"), Json::array(), Json(), QStringLiteral("ID"),
                                 QStringLiteral("ADI"), {});
    m_aktiflik->setObjectName(QStringLiteral("ACTIVE"));
    genel->addWidget(m_aktiflik);

    m_sahis = new QCheckBox(QStringLiteral("Şahıs şirketi"));
    m_sahis->setObjectName(QStringLiteral("ISPERSCOMP"));
    // Uses clicked, not toggled, because ciz sets the box with setChecked, which does not emit
    // clicked; only a tap by the user clears a number. Ticking empties TAXNR and unticking empties
    // TCKNO, so the number of the hidden field does not stay in the card.
    connect(m_sahis, &QCheckBox::clicked, this, [this](bool acik) {
        m_kart->set("ISPERSCOMP", acik ? 1 : 0);
        m_kart->set(acik ? "TAXNR" : "TCKNO", "");
        ciz();
    });
    genel->addWidget(m_sahis);
    m_eFatura = new QCheckBox(QStringLiteral("E-Fatura Mükellefiyeti"));
    m_eFatura->setObjectName(QStringLiteral("ACCEPTEINV"));
    connect(m_eFatura, &QCheckBox::clicked, this, [this](bool acik) {
        m_kart->set("ACCEPTEINV", acik ? 1 : 0);
        ciz();
    });
    genel->addWidget(m_eFatura);

    m_kodOner = new QToolButton;
    m_kodOner->setObjectName(QStringLiteral("kodOnerButonu"));
    m_kodOner->setToolTip(QString::fromUtf8("Yeni kod öner"));
    m_kodOner->setAutoRaise(true);
    m_kodOner->setIcon(QwSearchBar::aramaIkonu(QwTema::anaRenk()));
    m_kodOner->setCursor(Qt::PointingHandCursor);
    connect(m_kodOner, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = sonEklenenKodGetir(); });
    genel->addWidget(metinAlani(Static::getLangData("cari_kodu"), "CODE", m_kodOner));
    genel->addWidget(metinAlani(Static::getLangData("unvan") + QStringLiteral(" 1"), "DEFINITION_"));
    genel->addWidget(metinAlani(Static::getLangData("unvan") + QStringLiteral(" 2"), "DEFINITION2"));
    genel->addWidget(metinAlani(Static::getLangData("yetkili"), "INCHARGE"));
    genel->addWidget(metinAlani(Static::getLangData("vergi_dairesi"), "TAXOFFICE"));
    // Both number fields are built here, and ciz shows just one of them, depending on ISPERSCOMP.
    // Their buttons share an object name, so the map by column is what tells them apart.
    for (const char *kolon : {"TAXNR", "TCKNO"}) {
        const QString ad = QString::fromLatin1(kolon);
        QToolButton *b = yaziButonu(QStringLiteral("Mükellef kontrol"), QStringLiteral("mukellefButonu"));
        connect(b, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = mukellefKontrol(); });
        m_mukellefButonlari[ad] = b;
        genel->addWidget(
            metinAlani(Static::getLangData(ad == QLatin1String("TAXNR") ? "vergi_numarasi" : "kimlik_numarasi"), kolon, b));
    }
    genel->addWidget(metinAlani(Static::getLangData("e_posta"), "EMAILADDR"));
    genel->addWidget(metinAlani(Static::getLangData("post_label_code"), "POSTLABELCODE"));
    genel->addWidget(metinAlani(Static::getLangData("sender_label_code"), "SENDERLABELCODE"));
    genel->addWidget(metinAlani(Static::getLangData("telefon") + QStringLiteral(" 1"), "TELNRS1"));
    genel->addWidget(metinAlani(Static::getLangData("telefon") + QStringLiteral(" 2"), "TELNRS2"));
    // The number is the code type handed to kodSec, which picks the target column from it: 2
    // writes CYPHCODE, anything else SPECODE. The two calls below must keep to that pairing.
    const auto kodButonu = [this](const QString &kolon, int kodTuru) {
        auto *b = new QToolButton;
        b->setObjectName(QStringLiteral("kodSecButonu"));
        b->setAutoRaise(true);
        b->setText(QStringLiteral("…"));
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QToolButton::clicked, this, [this, kodTuru] { [[maybe_unused]] auto g = kodSec(kodTuru); });
        m_kodButonlari[kolon] = b;
        return b;
    };
    genel->addWidget(metinAlani(Static::getLangData("specode"), "SPECODE", kodButonu(QStringLiteral("SPECODE"), 1)));
    genel->addStretch(1);

    // ---- Other tab
    QVBoxLayout *diger = sekmeSayfasi(m_sekmeler, Static::getLangData("diger_bilgiler"));
    auto *gunBaslik = new QLabel(Static::getLangData("siparis_gunleri"));
    QFont kalin = gunBaslik->font();
    kalin.setBold(true);
    gunBaslik->setFont(kalin);
    diger->addWidget(gunBaslik);
    m_gunSatiri = new QWidget;
    m_gunSatiri->setObjectName(QStringLiteral("siparisGunleri"));
    auto *gunler = new QHBoxLayout(m_gunSatiri);
    gunler->setContentsMargins(0, 0, 0, 0);
    gunler->setSpacing(4);
    // The boxes are stored in ID order, so day 1 sits at index 0 and day 7 at index 6; gunKutusu
    // relies on this.
    for (int id = 1; id <= 7; ++id) {
        auto *c = new QCheckBox;
        c->setObjectName(QStringLiteral("gun%1").arg(id));
        connect(c, &QCheckBox::clicked, this, [this, id] {
            for (const Json &g : m_gunler)
                if (QevAlan::tamSayi(g, "ID") == id) {
                    // rotaSec replaces m_gunler through rotaAyarla, which invalidates this loop
                    // and its reference g. Hence the copy, and the return straight after the call.
                    const Json gun = g;
                    rotaSec(gun);
                    return;
                }
        });
        gunler->addWidget(c);
        m_gunKutulari.push_back(c);
    }
    gunler->addStretch(1);
    auto *gunKaydirma = new QScrollArea;
    gunKaydirma->setFrameShape(QFrame::NoFrame);
    gunKaydirma->setWidgetResizable(true);
    gunKaydirma->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The extra 20 pixels leave room for the horizontal scroll bar, so it does not cover the boxes
    // in a narrow window.
    gunKaydirma->setFixedHeight(m_gunSatiri->sizeHint().height() + 20);
    gunKaydirma->setWidget(m_gunSatiri);
    diger->addWidget(gunKaydirma);
    {
        QwInputField::Secenekler s;
        s.controller = new QwTextController(QString::number(m_kart->getInt("CLORDFREQ").value_or(0)), this);
        s.labeltext = QStringLiteral("Sipariş Sıklığı");
        // Text that is no whole number is stored as 0: " 12 " gives 12, while "12a" and an empty
        // field give 0. ciz applies the same rule when it compares the field with the card.
        s.onChange = [this](const QString &t) {
            bool tamam = false;
            const qint64 n = t.trimmed().toLongLong(&tamam);
            m_kart->set("CLORDFREQ", tamam ? n : 0);
        };
        auto *f = new QwInputField(s);
        f->setObjectName(QStringLiteral("CLORDFREQ"));
        m_alanlar["CLORDFREQ"] = f;
        diger->addWidget(f);
    }
    m_grupSatiri = new QwDokunmaAlani([this] { [[maybe_unused]] auto g = grupSirketiSec(); });
    m_grupSatiri->setObjectName(QStringLiteral("grupSirketiSatiri"));
    {
        auto *l = new QVBoxLayout(m_grupSatiri);
        l->setContentsMargins(4, 8, 4, 8);
        l->setSpacing(2);
        auto *b = new QLabel(Static::getLangData("cari_grup_sirketi"));
        b->setFont(kalin);
        l->addWidget(b);
        m_grupMetni = new QLabel;
        m_grupMetni->setObjectName(QStringLiteral("grupSirketi"));
        m_grupMetni->setStyleSheet(QStringLiteral("color:#616161;"));
        l->addWidget(m_grupMetni);
    }
    diger->addWidget(m_grupSatiri);
    diger->addWidget(metinAlani(Static::getLangData("adres") + QStringLiteral(" 1"), "ADDR1"));
    diger->addWidget(metinAlani(Static::getLangData("adres") + QStringLiteral(" 2"), "ADDR2"));
    diger->addWidget(metinAlani(Static::getLangData("ilce"), "TOWN"));
    diger->addWidget(metinAlani(Static::getLangData("sehir"), "CITY"));
    diger->addWidget(metinAlani(Static::getLangData("fax"), "FAXNR"));
    diger->addWidget(metinAlani(Static::getLangData("posta_kodu"), "POSTCODE"));
    diger->addWidget(
        metinAlani(Static::getLangData("yetki_kodu"), "CYPHCODE", kodButonu(QStringLiteral("CYPHCODE"), 2)));
    diger->addStretch(1);

    // Redraws half a second after a tab change. The page is the timer's context object, so a page
    // destroyed in the meantime is not drawn.
    connect(m_sekmeler, &QTabWidget::currentChanged, this, [this] { QTimer::singleShot(500, this, [this] { ciz(); }); });

    // The floating save button over the lower right corner.
    m_kaydet = SatirPenceresi::onayButonu(QStringLiteral("kaydetButonu"), true);
    // The button belongs to no layout; resizeEvent gives it its place.
    m_kaydet->setParent(this);
    connect(m_kaydet, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = kaydet(); });

    // Has to come last: it fills m_gunler and calls ciz, which uses the fields, select boxes and
    // labels built above without checking them for null.
    rotaAyarla();
}

MusteriYonetimPage::~MusteriYonetimPage() = default;

MusteriYonetimPage *MusteriYonetimPage::argumanlardan(const Json &a)
{
    const Json &cari = QevAlan::deger(a, "cari");
    // A null customer means a new card, whereas a value that can't be read as a card gives null,
    // which the caller has to handle.
    if (cari.is_null())
        return new MusteriYonetimPage;
    const std::optional<M_CLCARD> kart = SatirPenceresi::cari(cari);
    if (!kart)
        return nullptr;
    return new MusteriYonetimPage(std::make_shared<M_CLCARD>(*kart));
}

M_CLCARD MusteriYonetimPage::yeniKart()
{
    M_CLCARD k;
    // -1 makes yeniMi true, which leaves the code open for editing and sets the title of the page.
    k.set("LOGICALREF", -1);
    k.set("DEFINITION_", "");
    k.set("DEFINITION2", "");
    return k;
}

// Collects every missing item instead of stopping at the first, one per line. A person's card
// needs TCKNO and any other card TAXNR, so an empty card with ISPERSCOMP 1 yields two lines: title
// and identity number. An empty result means the card may be saved.
QString MusteriYonetimPage::eksikAlanlar(const M_CLCARD &kart)
{
    const QString son = QStringLiteral(" \r\n");
    QString metin;
    if (kartMetni(kart, "DEFINITION_").isEmpty())
        metin += QStringLiteral("Lütfen cari unvanını giriniz.") + son;
    const bool sahis = kart.getInt("ISPERSCOMP").value_or(0) == 1;
    if (sahis && kartMetni(kart, "TCKNO").isEmpty())
        metin += QStringLiteral("Lütfen kimlik numarasını giriniz.") + son;
    if (!sahis && kartMetni(kart, "TAXNR").isEmpty())
        metin += QStringLiteral("Lütfen vergi kimlik numarasını giriniz.") + son;
    return metin;
}

// A missing reference counts as 0, so it makes the card new just like -1 does.
bool MusteriYonetimPage::yeniMi() const { return m_kart->getInt("LOGICALREF").value_or(0) <= 0; }

// Ties a field to one card column: it starts with the column's text and writes each change back.
// The field is also entered in m_alanlar, which makes ciz refresh it. The handler captures the
// column name as its own string, so it does not depend on the pointer passed in.
QwInputField *MusteriYonetimPage::metinAlani(const QString &etiket, const char *kolon, QWidget *suffix)
{
    const std::string k = kolon;
    QwInputField::Secenekler s;
    s.controller = new QwTextController(kartMetni(*m_kart, kolon), this);
    s.labeltext = etiket;
    s.suffix = suffix;
    s.onChange = [this, k](const QString &t) { m_kart->set(k, toStd(t)); };
    auto *f = new QwInputField(s);
    f->setObjectName(QString::fromLatin1(kolon));
    m_alanlar[k] = f;
    return f;
}

QToolButton *MusteriYonetimPage::yaziButonu(const QString &metin, const QString &nesneAdi)
{
    auto *b = new QToolButton;
    b->setObjectName(nesneAdi);
    b->setText(metin);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton{color:%1;border:none;font-weight:600;padding:2px 6px;}")
                         .arg(QwTema::anaRenk().name()));
    return b;
}

QwInputField *MusteriYonetimPage::alan(const QString &kolon) const
{
    auto it = m_alanlar.find(toStd(kolon));
    return it == m_alanlar.end() ? nullptr : it->second;
}

QToolButton *MusteriYonetimPage::mukellefButonu(const QString &kolon) const
{
    auto it = m_mukellefButonlari.find(kolon);
    return it == m_mukellefButonlari.end() ? nullptr : it->second;
}

QToolButton *MusteriYonetimPage::kodSecButonu(const QString &kolon) const
{
    auto it = m_kodButonlari.find(kolon);
    return it == m_kodButonlari.end() ? nullptr : it->second;
}

// Takes the day's ID from 1 to 7, not an index; anything outside gives null.
QCheckBox *MusteriYonetimPage::gunKutusu(int id) const
{
    return id >= 1 && id <= int(m_gunKutulari.size()) ? m_gunKutulari[size_t(id - 1)] : nullptr;
}

void MusteriYonetimPage::ciz()
{
    // The text fields show the card; a field is rewritten only where it differs, so the
    // cursor of the field being typed in stays where it is.
    for (const auto &[kolon, f] : m_alanlar) {
        if (kolon == "MUKELLEF")
            continue;
        QString metin;
        if (kolon == "CLORDFREQ") {
            bool tamam = false;
            // Compared as numbers, not as text, so that typing is not disturbed. With 0 in the
            // card an emptied field stays empty, and with 5 in the card a typed "05" stays as it
            // is.
            const qint64 yazilan = f->controller()->text().trimmed().toLongLong(&tamam);
            const qint64 deger = m_kart->getInt("CLORDFREQ").value_or(0);
            if ((tamam ? yazilan : 0) == deger)
                continue;
            metin = QString::number(deger);
        } else {
            metin = kartMetni(*m_kart, kolon.c_str());
        }
        if (f->controller()->text() != metin)
            f->controller()->setText(metin);
    }
    // Exactly one of the two number fields is visible; a card without ISPERSCOMP is treated as a
    // company and shows TAXNR.
    const bool sahis = m_kart->getInt("ISPERSCOMP").value_or(0) == 1;
    alan(QStringLiteral("TAXNR"))->setVisible(!sahis);
    alan(QStringLiteral("TCKNO"))->setVisible(sahis);
    m_sahis->setChecked(sahis);
    m_eFatura->setChecked(m_kart->getInt("ACCEPTEINV").value_or(0) == 1);
    // m_kodAlani is set once in the constructor, so for an existing card the code can be neither
    // typed nor proposed.
    alan(QStringLiteral("CODE"))->lineEdit()->setReadOnly(!m_kodAlani);
    m_kodOner->setEnabled(m_kodAlani);

    // The selects show CARDTYPE 3 and ACTIVE 0 while the column is empty, and write the
    // column only when their list closes (with the shown value when nothing was chosen).
    const Json kartTipi = m_kart->isNull("CARDTYPE") ? Json(3) : m_kart->get("CARDTYPE");
    m_kartTipi->yenidenKur(Static::getLangData("cari_turu"), QevAlan::deger(Static::staticListe(), "CARI_TURLERI"),
                           kartTipi, QStringLiteral("ID"), QStringLiteral("NAME"), [this](const Json &v) {
                               m_kart->set("CARDTYPE", v);
                               ciz();
                           });
    const Json aktiflik = m_kart->isNull("ACTIVE") ? Json(0) : m_kart->get("ACTIVE");
    m_aktiflik->yenidenKur(Static::getLangData("cari_aktiflik"), negatifOlmayanlar("MUSTERI_AKTIFLIK"), aktiflik,
                           QStringLiteral("ID"), QStringLiteral("ADI"), [this](const Json &v) {
                               m_kart->set("ACTIVE", v);
                               ciz();
                           });
    m_aktiflik->setVisible(m_kayitSecenegi == 1);

    // Stops at the shorter of the two lists, so a day list with fewer than seven entries leaves
    // the remaining boxes untouched.
    for (size_t i = 0; i < m_gunKutulari.size() && i < m_gunler.size(); ++i) {
        m_gunKutulari[i]->setText(QevAlan::duzMetin(m_gunler[i], "NAME"));
        m_gunKutulari[i]->setChecked(QevAlan::bayrak(m_gunler[i], "SELECTED").value_or(false));
    }

    // Compares an optional: an empty CARDTYPE is not equal to 4, so the group company row shows
    // for it as well.
    m_grupSatiri->setVisible(m_kart->getInt("CARDTYPE") != 4);
    m_grupMetni->setText(m_grupSirketi ? kartMetni(*m_grupSirketi, "DEFINITION_")
                                       : Static::getLangData("grup_sirketi_secmek_icin_tiklayiniz"));
}

void MusteriYonetimPage::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Raised on each resize so that the tab widget can't cover it, then placed 16 pixels from the
    // right and bottom edges.
    m_kaydet->raise();
    m_kaydet->move(width() - m_kaydet->width() - 16, height() - m_kaydet->height() - 16);
}

// Rebuilds the day list from ORDDAY, so the boxes show what the card holds and not what was
// tapped.
void MusteriYonetimPage::rotaAyarla()
{
    m_gunler = Ortak::orderDays(m_kart->getInt("ORDDAY").value_or(0));
    ciz();
}

void MusteriYonetimPage::rotaSec(const Json &gun)
{
    const auto id = QevAlan::tamSayi(gun, "ID");
    // The tapped day is flipped in the list, the whole list is turned back into one number for
    // ORDDAY, and rotaAyarla reads that number again. A list that gives no number stores 0.
    for (Json &g : m_gunler)
        if (QevAlan::tamSayi(g, "ID") == id)
            g["SELECTED"] = !QevAlan::bayrak(g, "SELECTED").value_or(false);
    m_kart->set("ORDDAY", Ortak::orderDaysOfNumber(m_gunler).value_or(0));
    rotaAyarla();
}

QCoro::Task<void> MusteriYonetimPage::mukellefMetniKontrol()
{
    const QString metin = m_mukellefMetni->text();
    // The length alone decides: exactly 11 characters make the card a person's and go to TCKNO,
    // while any other length, such as 10, goes to TAXNR. The other number is emptied each time.
    // The query must come after this, since it takes its input from the card.
    const bool kimlik = metin.size() == 11;
    m_kart->set("ISPERSCOMP", kimlik ? 1 : 0);
    m_kart->set("TCKNO", kimlik ? toStd(metin) : std::string());
    m_kart->set("TAXNR", kimlik ? std::string() : toStd(metin));
    ciz();
    co_await mukellefKontrol();
}

// Sends a copy of the card and writes the answer into the shared record rather than swapping the
// pointer, so the caller's card changes with it. The local bll keeps the business object alive if
// the page goes away during the wait.
QCoro::Task<void> MusteriYonetimPage::mukellefKontrol()
{
    QPointer<MusteriYonetimPage> ben(this);
    auto bll = m_bll;
    const M_CLCARD kart = *m_kart;
    auto kontrol = bll->mukellefKontrol(kart);
    const M_CLCARD sonuc = co_await std::move(kontrol);
    if (!ben)
        co_return;
    *m_kart = sonuc;
    ciz();
}

QCoro::Task<void> MusteriYonetimPage::sonEklenenKodGetir()
{
    if (!m_kodAlani)
        co_return;
    QPointer<MusteriYonetimPage> ben(this);
    auto bll = m_bll;
    const QString kod = kartMetni(*m_kart, "CODE");
    // The proposal is based on the typed code and the card type; an unset type is passed as -1.
    const int tip = int(m_kart->getInt("CARDTYPE").value_or(-1));
    auto oneri = bll->cariSonEklenenKodGetir(kod, tip);
    const QString yeni = co_await std::move(oneri);
    // A failed proposal keeps the code as typed.
    if (!ben || yeni.isEmpty())
        co_return;
    m_kart->set("CODE", toStd(yeni));
    ciz();
}

QCoro::Task<void> MusteriYonetimPage::kodSec(int kodTuru)
{
    QPointer<MusteriYonetimPage> ben(this);
    const BelgeKodFiltresi filtre = BelgeKodFiltresi::cariKarti(kodTuru);
    auto secim = BelgeKodTanimlariPage::sec(this, filtre);
    const std::optional<QString> kod = co_await std::move(secim);
    // Closing the picker without a choice leaves the column as it was.
    if (!ben || !kod)
        co_return;
    m_kart->set(kodTuru == 2 ? "CYPHCODE" : "SPECODE", toStd(*kod));
    ciz();
}

QCoro::Task<void> MusteriYonetimPage::grupSirketiSec()
{
    QPointer<MusteriYonetimPage> ben(this);
    auto secim = MusteriListeGrupSirketleriPage::sec(this);
    const std::optional<Json> satir = co_await std::move(secim);
    if (!ben || !satir)
        co_return;
    // Held in the page and not in m_kart; ciz shows its DEFINITION_ as the row's text.
    m_grupSirketi = grupKarti(*satir);
    ciz();
}

// Returns true without waiting when nothing is missing, otherwise only after the alert is closed.
// No member is used after that wait, so this method needs no guard; kaydet checks the page itself.
QCoro::Task<bool> MusteriYonetimPage::boslukKontrol()
{
    const QString eksik = eksikAlanlar(*m_kart);
    if (eksik.isEmpty())
        co_return true;
    auto uyari = m_dialogs->showAlert(this, QStringLiteral("Uyarı"), eksik, false);
    co_await std::move(uyari);
    co_return false;
}

QCoro::Task<void> MusteriYonetimPage::kaydet()
{
    // A second tap while the save runs starts nothing.
    if (m_calisiyor)
        co_return;
    // Set before the first wait, otherwise a tap during the check could start a second save. Each
    // path that leaves the page open has to clear it again, or the button would stay dead.
    m_calisiyor = true;
    QPointer<MusteriYonetimPage> ben(this);
    const bool kaydedilebilir = co_await boslukKontrol();
    if (!ben)
        co_return;
    if (!kaydedilebilir) {
        m_calisiyor = false;
        co_return;
    }
    const bool kullaniciSecimli = m_kayitSecenegi == 1;
    // The card as it goes to the server is the caller's card from now on.
    *m_kart = BllCariKart::kayitIcinHazirla(*m_kart, kullaniciSecimli);
    auto bll = m_bll;
    // The request gets its own copy, taken after the preparation, so typing during the wait does
    // not alter what is sent.
    const M_CLCARD kart = *m_kart;
    auto kayit = bll->cariEkleGuncelleOnline(kart, this, kullaniciSecimli);
    const IslemSonucu sonuc = co_await std::move(kayit);
    if (!ben)
        co_return;
    // Only a result that is present and equal to 1 counts as success; a missing one is treated
    // like an error.
    if (sonuc.Sonuc && *sonuc.Sonuc == 1) {
        const Json kartJson = m_kart->toJson();
        // Emitted before the window closes, so listeners receive the saved card while the page
        // still exists. The flag stays set here because the page is finished.
        Q_EMIT kapandi(kartJson);
        SatirPenceresi::kapat(this, kartJson);
        co_return;
    }
    auto uyari = m_dialogs->showAlert(
        this, QStringLiteral("Hata"),
        QStringLiteral("İşlem sırasında bir hata oluştu. Lütfen yöneticiniz ile irtibata geçiniz."), false);
    co_await std::move(uyari);
    // Cleared only once the error message is closed, so no new save can start behind it. The page
    // stays open with the prepared card.
    if (ben)
        m_calisiyor = false;
}
