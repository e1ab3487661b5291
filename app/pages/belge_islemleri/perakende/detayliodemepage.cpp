/*
 * Collects payments for a retail sale in m_odemeler until the grand total is covered, and lets a
 * discount be set on the sale's lines meanwhile. indirimKaydet writes the percentage to the
 * database and reads m_toplamlar again; kalanTutarHesapla subtracts the collected payments from
 * those totals. tutarEkle adds a cash-box or bank payment and, once the rest is covered, calls
 * kapat, which passes the payments as a list to the kapandi signal and the modal route.
 */
#include "detayliodemepage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "islemonaypage.h"
#include "pages/belge_islemleri/bankahesaplistesipage.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"
#include "ui/qwekranikonu.h"
#include "ui/qwmodalroute.h"
#include "ui/qwtema.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString doDil(const char *anahtar) { return Static::getLangData(QString::fromLatin1(anahtar)); }
QString doTutar(double d) { return QStringLiteral("₺ ") + Ortak::formatMoney(d); }

// A section title: an icon and the text, in the colour.
QWidget *doBolumBasligi(const char *anahtar, const char *ikon, const QColor &renk)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 6, 0, 0);
    auto *i = new QLabel;
    i->setPixmap(QwEkranIkonu::ikon(QString::fromLatin1(ikon), renk).pixmap(20, 20));
    h->addWidget(i);
    auto *t = new QLabel(doDil(anahtar));
    t->setObjectName(QString::fromLatin1(anahtar));
    t->setStyleSheet(QStringLiteral("color:%1;font-weight:bold;").arg(renk.name()));
    h->addWidget(t, 1);
    return w;
}

QPushButton *doCip(const char *ad, const char *anahtar, const QColor &renk)
{
    auto *b = new QPushButton(doDil(anahtar));
    b->setObjectName(QString::fromLatin1(ad));
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:12px;padding:4px 12px;}")
                         .arg(renk.name()));
    return b;
}

} // namespace

DetayliOdemePage::DetayliOdemePage(std::vector<M_BANK_ACC> hesaplar, LINE_DETAILS toplamlar, M_CLCARD cari, Json araSatis,
                                   QWidget *parent)
    : QWidget(parent), m_hesaplar(std::move(hesaplar)), m_toplamlar(std::move(toplamlar)), m_cari(std::move(cari)),
      m_araSatis(std::move(araSatis)), m_faturaBack(std::make_unique<FaturaFisIslemleriBack>())
{
    setObjectName(QStringLiteral("DetayliOdemePage"));
    setFixedSize(genislik, yukseklik);
    setAutoFillBackground(true);
    // Stands for "no predefined customer" until the lookup below finds one; with it in place
    // indirimKaydet leaves the database alone.
    m_onTanimliCari.set("LOGICALREF", -1);

    auto *duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 8);
    duzen->setSpacing(6);
    auto *bar = new QLabel(doDil("detayli_odeme"));
    bar->setObjectName(QStringLiteral("baslik"));
    bar->setFixedHeight(52);
    bar->setContentsMargins(16, 0, 16, 0);
    bar->setStyleSheet(QStringLiteral("background:%1;color:white;font-weight:bold;font-size:17px;").arg(QwTema::anaRenk().name()));
    duzen->addWidget(bar);

    auto *govde = new QVBoxLayout;
    govde->setContentsMargins(12, 0, 12, 0);
    govde->setSpacing(6);
    duzen->addLayout(govde, 1);

    m_cariSatiri = new QWidget;
    m_cariSatiri->setObjectName(QStringLiteral("cariSatiri"));
    auto *cs = new QHBoxLayout(m_cariSatiri);
    cs->setContentsMargins(0, 0, 0, 0);
    auto *kisi = new QLabel;
    kisi->setPixmap(QwEkranIkonu::ikon(QStringLiteral("person"), QwTema::anaRenk()).pixmap(22, 22));
    cs->addWidget(kisi);
    auto *cariAdi = new QLabel(m_cari.getQString("DEFINITION_"));
    cariAdi->setObjectName(QStringLiteral("cariAdi"));
    cariAdi->setStyleSheet(QStringLiteral("font-weight:bold;"));
    cs->addWidget(cariAdi, 1);
    // Stays hidden until the predefined customer has been looked up at the end of the constructor.
    m_cariSatiri->hide();
    govde->addWidget(m_cariSatiri);

    // The three information cards.
    auto *kartlar = new QGridLayout;
    kartlar->setSpacing(6);
    // The amount label is handed back through the reference parameter. The three calls below set
    // the labels that bilgilendirmeWListOlustur writes to, so they must come before its first run.
    auto kart = [&](int sutun, const char *anahtar, QLabel *&tutar, const QColor &renk) {
        auto *k = new QFrame;
        k->setObjectName(QStringLiteral("bilgiKarti"));
        k->setFixedHeight(kartYuksekligi);
        // The selector limits the border to the frame; a bare rule would be inherited by the
        // labels inside it.
        k->setStyleSheet(QStringLiteral("#bilgiKarti{background:white;border:1px solid #E0E0E0;border-radius:6px;}"));
        auto *v = new QVBoxLayout(k);
        auto *baslik = new QLabel(doDil(anahtar));
        baslik->setAlignment(Qt::AlignCenter);
        baslik->setStyleSheet(QStringLiteral("color:#616161;"));
        v->addWidget(baslik);
        tutar = new QLabel;
        tutar->setObjectName(QString::fromLatin1(anahtar));
        tutar->setAlignment(Qt::AlignCenter);
        tutar->setStyleSheet(QStringLiteral("color:%1;font-weight:bold;font-size:18px;").arg(renk.name()));
        v->addWidget(tutar);
        kartlar->addWidget(k, 0, sutun);
    };
    kart(0, "islem_tutari", m_islemTutari, QwTema::anaRenk());
    kart(1, "indirim", m_indirimTutari, QwTema::kKirmizi);
    kart(2, "kalan", m_kalan, QwTema::kTuruncu);
    govde->addLayout(kartlar);

    // The discount.
    govde->addWidget(doBolumBasligi("indirim_islemleri", "percent", QwTema::kKirmizi));
    auto *indirimSatiri = new QHBoxLayout;
    m_indirim = new QLineEdit;
    m_indirim->setObjectName(QStringLiteral("indirimDegeri"));
    m_indirim->setPlaceholderText(doDil("indirim_degeri"));
    m_indirim->setMaxLength(alanUzunlugu);
    m_indirim->setMinimumHeight(40);
    indirimSatiri->addWidget(m_indirim, 1);
    m_tutarsal = doCip("tutarsal", "tutarsal", QwTema::kKirmizi);
    m_yuzdesel = doCip("yuzdesel", "yuzdesel", QwTema::anaRenk());
    indirimSatiri->addWidget(m_tutarsal);
    indirimSatiri->addWidget(m_yuzdesel);
    govde->addLayout(indirimSatiri);

    // The payments.
    govde->addWidget(doBolumBasligi("odeme_islemleri", "money", QwTema::anaRenk()));
    m_verilen = new QLineEdit;
    m_verilen->setObjectName(QStringLiteral("verilenTutar"));
    m_verilen->setPlaceholderText(doDil("verilen_tutar"));
    m_verilen->setMaxLength(alanUzunlugu);
    m_verilen->setMinimumHeight(40);
    govde->addWidget(m_verilen);

    auto *odemeSatiri = new QHBoxLayout;
    auto *kasaAlani = new QScrollArea;
    kasaAlani->setObjectName(QStringLiteral("kasalar"));
    kasaAlani->setWidgetResizable(true);
    kasaAlani->setFrameShape(QFrame::NoFrame);
    kasaAlani->setFixedHeight(56);
    kasaAlani->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *kasaIcerik = new QWidget;
    m_kasaSatiri = new QHBoxLayout(kasaIcerik);
    m_kasaSatiri->setContentsMargins(0, 0, 0, 0);
    // This stretch stays behind the box buttons, which kasalariCiz inserts in front of it, so they
    // sit together at the start of the row.
    m_kasaSatiri->addStretch(1);
    kasaAlani->setWidget(kasaIcerik);
    odemeSatiri->addWidget(kasaAlani, 1);
    m_banka = new QPushButton(QwEkranIkonu::ikon(QStringLiteral("credit_card"), QwTema::anaRenk()), doDil("banka"));
    m_banka->setObjectName(QStringLiteral("banka"));
    m_banka->setMinimumHeight(44);
    odemeSatiri->addWidget(m_banka);
    m_cariHesabaAktar = new QPushButton(QwEkranIkonu::ikon(QStringLiteral("supervised_user_circle"), QwTema::kKirmizi),
                                        doDil("cari_hesaba_aktar"));
    m_cariHesabaAktar->setObjectName(QStringLiteral("cariHesabaAktar"));
    m_cariHesabaAktar->setMinimumHeight(44);
    m_cariHesabaAktar->setStyleSheet(QStringLiteral("QPushButton{color:%1;}").arg(QwTema::kKirmizi.name()));
    m_cariHesabaAktar->hide();
    odemeSatiri->addWidget(m_cariHesabaAktar);
    govde->addLayout(odemeSatiri);
    govde->addStretch(1);

    // textChanged also fires for setText and clear, so from here on changes made by the code
    // refresh the amounts just as typing does.
    connect(m_verilen, &QLineEdit::textChanged, this, [this] { bilgilendirmeWListOlustur(); });
    connect(m_tutarsal, &QPushButton::clicked, this, [this] { QevGorev::baslat(indirimAyarla(tutarsal)); });
    connect(m_yuzdesel, &QPushButton::clicked, this, [this] { QevGorev::baslat(indirimAyarla(yuzdesel)); });
    connect(m_banka, &QPushButton::clicked, this, [this] { QevGorev::baslat(bankaHesaplariModalDetayliOdeme()); });
    connect(m_cariHesabaAktar, &QPushButton::clicked, this, &DetayliOdemePage::cariHesabaAktar);

    // Start: the boxes, the given amount, then the predefined customer and the discount
    // cleared.
    personelYetkiIslem();
    m_verilen->setText(QString::number(kalanTutarHesapla()));
    // Must come before the comparison below and before indirimKaydet, as both work with
    // m_onTanimliCari.
    if (const std::optional<M_CLCARD> onTanimli = m_cariKart.onTanimliCariGetir())
        m_onTanimliCari = *onTanimli;
    const bool baska = onTanimliCariDegil();
    m_cariSatiri->setVisible(baska);
    m_cariHesabaAktar->setVisible(baska);
    bilgilendirmeWListOlustur();
    QPointer<DetayliOdemePage> self(this);
    // The page pointer is a parameter and not a capture: captures live in the lambda object, which
    // is gone after this statement, while parameters are kept in the coroutine frame across the
    // wait.
    QevGorev::baslat([](QPointer<DetayliOdemePage> self) -> QCoro::Task<void> {
        co_await self->indirimKaydet(0);
        // Set once the first discount reset has ended, also when it failed, since indirimKaydet
        // only logs failures.
        if (self)
            self->m_hazir = true;
    }(self));
}

DetayliOdemePage::~DetayliOdemePage() = default;

bool DetayliOdemePage::onTanimliCariDegil() const
{
    // Optionals are compared here, so a customer without a reference differs from the starting
    // value of -1 and counts as another customer.
    return m_cari.getInt("LOGICALREF") != m_onTanimliCari.getInt("LOGICALREF");
}

Json DetayliOdemePage::odemeListesiJson(const std::vector<OdemeListesi> &odemeler)
{
    Json liste = Json::array();
    for (const OdemeListesi &o : odemeler)
        liste.push_back(o.toJson());
    return liste;
}

// Reads back the form odemeListesiJson writes. One entry that is no map, or whose bank account
// cannot be read, rejects the whole list, so that no payment goes missing unnoticed. Absent
// numbers fall back to 1 for the two types and 0.0 for the amount.
std::optional<std::vector<OdemeListesi>> DetayliOdemePage::odemeListesiOku(const Json &liste)
{
    if (!liste.is_array())
        return std::nullopt;
    std::vector<OdemeListesi> odemeler;
    for (const Json &m : liste) {
        if (!m.is_object())
            return std::nullopt;
        OdemeListesi o;
        o.set("ISLEM_TIPI", QevAlan::tamSayi(m, "ISLEM_TIPI").value_or(1));
        o.set("TAHSILAT_ODEME_TIP", QevAlan::tamSayi(m, "TAHSILAT_ODEME_TIP").value_or(1));
        o.set("VERILEN_TUTAR", QevAlan::ondalik(m, "VERILEN_TUTAR").value_or(0.0));
        // Left unset when missing, as tutarEkle does for a bank payment, so that "no box" is not
        // mistaken for a box numbered 0.
        if (const std::optional<qint64> kasa = QevAlan::tamSayi(m, "KASA_ID"))
            o.set("KASA_ID", *kasa);
        // Anything but a map counts as no account; a map that cannot be read as an account is an
        // error.
        const Json &hesap = QevAlan::deger(m, "BANKA_HESAP");
        if (hesap.is_object()) {
            auto h = M_BANK_ACC::fromJson(hesap);
            if (!h)
                return std::nullopt;
            o.BANKA_HESAP = std::move(*h);
        } else {
            o.BANKA_HESAP = std::nullopt;
        }
        odemeler.push_back(std::move(o));
    }
    return odemeler;
}

void DetayliOdemePage::personelYetkiIslem()
{
    // The confirmation page offers the same boxes for a cash sale.
    m_kasalar = IslemOnayPage::kasaListesi(1);
    kasalariCiz();
}

// The rest after the collected payments, without the amount still being typed. Rounding to two
// decimals removes binary leftovers: 0.80 less payments of 0.70 and 0.10 gives a tiny positive
// number in floating point, which would count as unpaid, but becomes 0.00 here.
double DetayliOdemePage::kalanTutarHesapla() const
{
    double odenen = 0;
    for (const OdemeListesi &o : m_odemeler)
        odenen += o.getReal("VERILEN_TUTAR").value_or(0);
    return Ortak::inputFormatMoney(QString::number(m_toplamlar.tutar("GENEL_TOPLAM") - odenen, 'f', 2));
}

// Serves the running display; tutarEkle reads the same field through Ortak::girilenSayi, which
// reports bad input.
double DetayliOdemePage::verilenTutar() const { return Ortak::inputFormatMoney(m_verilen->text()); }

void DetayliOdemePage::bilgilendirmeWListOlustur()
{
    m_islemTutari->setText(doTutar(m_toplamlar.tutar("GENEL_TOPLAM")));
    m_indirimTutari->setText(doTutar(m_toplamlar.tutar("TOPLAM_ISKONTO")));
    // Takes off the typed amount too: with a total of 250, payments of 100 and 50 typed, the card
    // shows 100. Typing more than the rest takes it below zero.
    m_kalan->setText(doTutar(kalanTutarHesapla() - verilenTutar()));
}

void DetayliOdemePage::kasalariCiz()
{
    // deleteLater waits for the event loop, so the old buttons are hidden at once to keep them
    // from showing beside the new ones.
    for (QPushButton *b : m_kasaDugmeleri) {
        b->hide();
        b->deleteLater();
    }
    m_kasaDugmeleri.clear();
    for (const Json &k : m_kasalar) {
        const std::optional<qint64> ref = QevAlan::tamSayiMetinDahil(k, "LOGICALREF");
        auto *b = new QPushButton(QevAlan::duzMetin(k, "NAME"));
        b->setObjectName(QStringLiteral("kasa"));
        b->setMinimumHeight(44);
        // The first test keeps a box without a reference from matching an m_sonKasa that is still
        // empty.
        const bool son = ref && ref == m_sonKasa;
        b->setProperty("secili", son);
        const QColor renk = QwTema::anaRenk();
        b->setStyleSheet(son ? QStringLiteral("QPushButton{background:%1;color:white;border:1px solid %1;border-radius:4px;"
                                              "padding:0 14px;}")
                                   .arg(renk.name())
                             : QStringLiteral("QPushButton{background:white;color:%1;border:1px solid %1;border-radius:4px;"
                                              "padding:0 14px;}")
                                   .arg(renk.name()));
        connect(b, &QPushButton::clicked, this, [this, ref] {
            // Remembered before the payment is tried, so the box is marked even if the amount is
            // refused. The timer has the page as its context and is dropped if tutarEkle closes
            // the page and it is destroyed.
            m_sonKasa = ref;
            // Drawn again after this click: the button may be the one clicked.
            QTimer::singleShot(0, this, &DetayliOdemePage::kasalariCiz);
            tutarEkle(1, ref, M_BANK_ACC());
        });
        // The index counts the new buttons only, so they line up in order ahead of the stretch and
        // of old buttons that still await deletion.
        m_kasaSatiri->insertWidget(m_kasaDugmeleri.size(), b);
        m_kasaDugmeleri << b;
    }
}

// Called with type 1 and a box reference for cash, and with type 4, no box and the chosen account
// for a bank payment. KASA_ID is set only when a reference is given.
void DetayliOdemePage::tutarEkle(int islemTipi, std::optional<qint64> kasa, const M_BANK_ACC &hesap)
{
    // Keeps a late call from adding a payment after the list has been handed over.
    if (m_kapandi)
        return;
    const double kalan = kalanTutarHesapla();
    if (kalan <= 0) {
        // Paid in full already: nothing more is collected, not even a payment of 0.
        kapat();
        return;
    }
    // The typed amount is checked: letters, an empty field, 0 or a negative amount are
    // said and add nothing.
    Ortak::GirilenSayiKurali kural;
    kural.alanAdi = doDil("verilen_tutar");
    kural.sifirOlabilir = false;
    const Ortak::GirilenSayi girilen = Ortak::girilenSayi(m_verilen->text(), kural);
    if (!girilen.deger) {
        const QString baslik = doDil("uyari");
        // Started without waiting, as this method is no coroutine. The typed text stays in the
        // field to be corrected.
        QevGorev::baslat(m_dialogs->showAlert(this, baslik, girilen.hata, false));
        return;
    }
    const double verilen = *girilen.deger;
    OdemeListesi o;
    o.set("ISLEM_TIPI", islemTipi);
    o.set("TAHSILAT_ODEME_TIP", 1);
    o.BANKA_HESAP = hesap;
    if (kasa)
        o.set("KASA_ID", *kasa);
    // The payment is capped at the rest: with 100 open, typing 60 records 60 and keeps the page
    // open, while typing 150 records 100 and closes it.
    const bool tamami = verilen >= kalan;
    o.set("VERILEN_TUTAR", tamami ? kalan : verilen);
    // Added before the field is cleared, because clear fires textChanged and its handler must
    // already count this payment.
    m_odemeler.push_back(std::move(o));
    m_verilen->clear();
    if (tamami) {
        kapat();
        return;
    }
    bilgilendirmeWListOlustur();
}

// The number of accounts decides: none gives an alert, a single one is used without asking, and
// more open the picker.
QCoro::Task<void> DetayliOdemePage::bankaHesaplariModalDetayliOdeme()
{
    QPointer<DetayliOdemePage> self(this);
    if (m_hesaplar.empty()) {
        const QString baslik = doDil("uyari"), metin = doDil("uyari_banka_hesabi");
        co_await m_dialogs->showAlert(this, baslik, metin, false);
        co_return;
    }
    if (m_hesaplar.size() == 1) {
        tutarEkle(4, std::nullopt, m_hesaplar.front());
        co_return;
    }
    auto sec = BankaHesapListesiPage::sec(this, m_hesaplar);
    const std::optional<M_BANK_ACC> hesap = co_await std::move(sec);
    // The page may be gone when the picker ends, and a picker closed without a choice adds
    // nothing.
    if (!self || !hesap)
        co_return;
    tutarEkle(4, std::nullopt, *hesap);
}

QCoro::Task<void> DetayliOdemePage::indirimAyarla(int mod)
{
    QPointer<DetayliOdemePage> self(this);
    // Removes the present discount first, so that the grand total read below is the undiscounted
    // one. It also means that a value refused further down leaves the sale without a discount.
    co_await indirimKaydet(0);
    if (!self)
        co_return;
    // An empty field is no discount; anything else must read as a number of 0 or more.
    double deger = 0;
    if (!m_indirim->text().trimmed().isEmpty()) {
        Ortak::GirilenSayiKurali kural;
        kural.alanAdi = doDil("indirim_degeri");
        const Ortak::GirilenSayi girilen = Ortak::girilenSayi(m_indirim->text(), kural);
        if (!girilen.deger) {
            const QString baslik = doDil("uyari");
            co_await m_dialogs->showAlert(this, baslik, girilen.hata, false);
            co_return;
        }
        deger = *girilen.deger;
    }
    bool asti = false;
    // The lines store a percentage, so an amount is converted: 30 off a total of 200 gives 100 *
    // 30 / 200 = 15. With a total of 0 or less there is nothing to divide by; then an amount of 0
    // passes as no discount and any other is refused.
    if (mod == tutarsal) {
        // A share of the undiscounted grand total, whatever was paid already, rounded as a
        // typed percentage would be.
        const double toplam = m_toplamlar.tutar("GENEL_TOPLAM");
        if (toplam > 0)
            deger = Ortak::inputFormatMoney(Json(100.0 * deger / toplam));
        else
            asti = deger != 0;
    }
    // Covers both modes: 250 off a total of 200 becomes 125 and is refused just like a typed 125.
    // Exactly 100 is allowed.
    if (asti || deger > 100) {
        const QString baslik = doDil("uyari"), metin = doDil("max_iskonto_oranini_gectiniz");
        co_await m_dialogs->showAlert(this, baslik, metin, false);
        co_return;
    }
    co_await indirimKaydet(deger);
}

// Stores the percentage on the sale's lines and brings the totals, the given amount and the cards
// up to date. Failures are only logged, so a caller cannot tell whether the discount was written.
QCoro::Task<void> DetayliOdemePage::indirimKaydet(double yuzde)
{
    QPointer<DetayliOdemePage> self(this);
    const qint64 onTanimli = m_onTanimliCari.getInt("LOGICALREF").value_or(-1);
    const qint64 araSatis = QevAlan::tamSayiMetinDahil(m_araSatis, "PK_ID").value_or(-1);
    // Without the cash-sale customer the sale's lines cannot be told: the given totals stay.
    if (onTanimli <= 0) {
        qWarning().noquote() << "Ön tanımlı cari bulunamadı: satış indirimi yazılmadı.";
        co_return;
    }
    // The values are bound in the order of the question marks. A sale without a readable PK_ID is
    // looked up as -1, here and in the query for the totals below.
    const auto yazildi =
        m_siparisDetay.execRawQuery("update M_ORDER_LINE set DISCOUNT3 = ? where CLIENTREF = ? and ORDFICHEREF = ? and ARA_SATIS_ID=?",
                                    DbParams{Json(yuzde), Json(onTanimli), Json(-1), Json(araSatis)});
    // A failed write does not stop the method: the totals are still read, so the page shows what
    // the lines really hold.
    if (!yazildi)
        qWarning().noquote() << "Satış indirimi yazılamadı:" << yazildi.error();
    FisDetayListeleArgs args;
    args.araSatisID = araSatis;
    // A copy in the coroutine frame, so the call that spans the wait gets no reference into a page
    // that may be destroyed meanwhile.
    const M_CLCARD cari = m_onTanimliCari;
    auto liste = m_faturaBack->detayListele(cari, 7, args);
    DbResult<LINE_DETAILS> toplamlar = co_await std::move(liste);
    if (!self)
        co_return;
    // If the read fails, the former totals stay and the amounts below are worked out from them.
    if (toplamlar)
        m_toplamlar = std::move(*toplamlar);
    else
        qWarning().noquote() << "Satışın toplamları okunamadı:" << toplamlar.error();
    // Replaces whatever was typed with the new rest. Payments already collected still count: if
    // the total falls from 200 to 180 with 50 paid, 130 is proposed.
    m_verilen->setText(QString::number(kalanTutarHesapla()));
    // Needed besides the signal, because setText with an unchanged text fires no textChanged
    // although the totals may have changed.
    bilgilendirmeWListOlustur();
}

// Closes with the payments collected so far. The open part gets no entry of its own, and an amount
// typed but not added is left out.
void DetayliOdemePage::cariHesabaAktar() { kapat(); }

void DetayliOdemePage::kapat()
{
    if (m_kapandi)
        return;
    // Set before the signal, so that a slot leading back into kapat or tutarEkle finds the page
    // closed and the list is sent only once.
    m_kapandi = true;
    // Empty when nothing was collected, for example when the whole sale goes to the customer's
    // account or the total was already 0.
    const Json liste = odemeListesiJson(m_odemeler);
    Q_EMIT kapandi(liste);
    if (QwModalRoute *r = QwModalRoute::of(this))
        r->kapat(liste);
}
