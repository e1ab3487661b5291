/*
 * Edits one campaign header as a single JSON record, m_kayit. The text controls write into that
 * record on change; the date and customer pickers write into it when they finish and then call
 * ciz(), which rebuilds the controls from the record. Saving therefore sends a copy of the record
 * and reads no widget. The picks and the save are coroutines that can outlast the page, so after
 * waiting they test a QPointer to it before touching a member.
 */
#include "kampanyaekleguncellepage.h"

#include "business/bllcarikart.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "kampanyaback.h"
#include "kampanyalarpage.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

// LOGICALREF is -1 because the campaign has no stored row yet. Keys that get no control in ciz(),
// such as CARDTYPE or TRADINGGRP, are sent with the value set here, so a change to one of them
// reaches the server without showing on the screen.
Json KampanyaEkleGuncellePage::yeniKampanya(const QevDateTime &an)
{
    const std::string tarih = an.toSqlText();
    Json k = Json::object();
    k["LOGICALREF"] = -1;
    k["CODE"] = "";
    k["NAME"] = "";
    k["BEGDATE"] = tarih;
    k["ENDDATE"] = tarih;
    k["CLIENTCODE"] = "*";
    k["CLSPECODE"] = "*";
    k["CLSPECODE2"] = "*";
    k["CLSPECODE3"] = "*";
    k["CLSPECODE4"] = "*";
    k["CLSPECODE5"] = "*";
    k["PRIORITY"] = 0;
    k["ACTIVE"] = 0;
    k["CARDTYPE"] = 2;
    k["CLAPPLYCOUNT"] = 0;
    k["SPECODE"] = "";
    k["CYPHCODE"] = "";
    k["PRIORITYGRP"] = "";
    k["DONTFIXLINES"] = 0;
    k["TRADINGGRP"] = "*";
    k["PAYPLANCODE"] = "*";
    k["PPGROUPCODE"] = "*";
    k["TOWNCODE"] = "*";
    k["DISTRICTCODE"] = "*";
    k["CITYCODE"] = "*";
    k["COUNTRYCODE"] = "";
    for (const char *d : {"VARIABLEDEFS1", "VARIABLEDEFS2", "VARIABLEDEFS3", "VARIABLEDEFS4", "VARIABLEDEFS5"})
        k[d] = "";
    return k;
}

// A row that is missing or is not a JSON object falls back to the defaults, so m_kayit is an
// object from the start and can be written by key. m_http has to stay declared before m_back,
// since members are built in declaration order and m_back is built from *m_http.
KampanyaEkleGuncellePage::KampanyaEkleGuncellePage(std::optional<Json> satir, QWidget *parent)
    : QWidget(parent), m_http(std::make_unique<QevHttp>()), m_back(std::make_unique<KampanyaBack>(*m_http)),
      m_dialogs(QevDialogService::olustur()),
      m_kayit(satir && satir->is_object() ? *satir : yeniKampanya(QevDateTime::now()))
{
    setObjectName(QStringLiteral("KampanyaEkleGuncellePage"));
    setMinimumSize(420, 560);
    auto *dis = QwUI::beyazSayfa(this);
    QLabel *baslik = QwUI::baslikCubugu(Static::getLangData("KampanyaListesiPage"));
    auto *cubuk = new QHBoxLayout(baslik);
    cubuk->setContentsMargins(0, 0, 8, 0);
    cubuk->addStretch(1);
    m_kaydet = QwUI::ikonDugmesi(QStringLiteral("kaydetButonu"), QwEkranIkonu::ikon(QStringLiteral("check"), Qt::white),
                                 QStringLiteral("Kaydet"));
    cubuk->addWidget(m_kaydet);
    connect(m_kaydet, &QToolButton::clicked, this, [this] { QevGorev::baslat(kampanyaEkleGuncelle()); });
    dis->addWidget(baslik);
    auto *alan = new QScrollArea;
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto *govde = new QWidget;
    m_liste = new QVBoxLayout(govde);
    m_liste->setContentsMargins(0, 0, 0, 0);
    m_liste->addStretch(1);
    alan->setWidget(govde);
    dis->addWidget(alan, 1);
    ciz();
}

KampanyaEkleGuncellePage::~KampanyaEkleGuncellePage() = default;

// Lays the whole form out anew from m_kayit. Typed text survives this, as it is already in the
// record, but a number field left with text such as "12a" shows the stored number again.
void KampanyaEkleGuncellePage::ciz()
{
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("alanlar"));
    auto *v = new QVBoxLayout(icerik);
    v->setContentsMargins(16, 8, 16, 16);
    v->setSpacing(6);
    v->addWidget(listTileTextField("CODE", Static::getLangData("kodu"), false));
    v->addWidget(listTileTextField("NAME", Static::getLangData("kampanya_adi"), false));
    v->addWidget(listTileDateTime("BEGDATE", Static::getLangData("baslangic_tarihi")));
    v->addWidget(QwUI::ayrac());
    v->addWidget(listTileDateTime("ENDDATE", Static::getLangData("bitis_tarihi")));
    v->addWidget(QwUI::ayrac());
    // This button becomes the suffix of the CLIENTCODE field below, so the code can be typed or
    // picked.
    QToolButton *cariSec = QwUI::ikonDugmesi(QStringLiteral("cariSecButonu"),
                                             QwEkranIkonu::ikon(QStringLiteral("person"), QwTema::anaRenk()),
                                             Static::getLangData("cari_kodu"));
    connect(cariSec, &QToolButton::clicked, this, [this] { QevGorev::baslat(cariSecModal()); });
    v->addWidget(listTileTextField("CLIENTCODE", Static::getLangData("cari_kodu"), false, cariSec));
    const QString ozelKod = Static::getLangData("cari_ozel_kodu");
    v->addWidget(listTileTextField("CLSPECODE", ozelKod, false));
    v->addWidget(listTileTextField("CLSPECODE2", ozelKod + QStringLiteral(" 2"), false));
    v->addWidget(listTileTextField("CLSPECODE3", ozelKod + QStringLiteral(" 3"), false));
    v->addWidget(listTileTextField("CLSPECODE4", ozelKod + QStringLiteral(" 4"), false));
    v->addWidget(listTileTextField("CLSPECODE5", ozelKod + QStringLiteral(" 5"), false));
    v->addWidget(listTileTextField("PRIORITY", Static::getLangData("oncelik"), true));
    v->addWidget(listTileTextField("CLAPPLYCOUNT", Static::getLangData("uygulanma_sayisi"), true));
    v->addStretch(1);
    qwListeIcerigiKoy(m_liste, m_icerik, icerik, 1);
}

QWidget *KampanyaEkleGuncellePage::listTileTextField(const char *anahtar, const QString &etiket, bool sayi,
                                                     QWidget *buton)
{
    QwInputField::Secenekler s;
    s.labeltext = etiket;
    s.controller = new QwTextController(QevAlan::duzMetin(m_kayit, anahtar), this);
    const std::string k = anahtar;
    if (sayi) {
        // A whole number is stored as a number; any other text keeps the number stored.
        s.onChange = [this, k](const QString &t) {
            bool tamam = false;
            // Blanks around the number are dropped: " 12 " stores 12. For an empty field, "1a" or
            // a number too large for 64 bits, tamam is false and m_kayit is left alone.
            const qint64 n = t.trimmed().toLongLong(&tamam);
            if (tamam)
                m_kayit[k] = n;
        };
    } else {
        s.onChange = [this, k](const QString &t) { m_kayit[k] = toStd(t); };
    }
    s.suffix = buton;
    auto *alan = new QwInputField(s);
    alan->setObjectName(QString::fromLatin1(anahtar));
    return alan;
}

QWidget *KampanyaEkleGuncellePage::listTileDateTime(const char *anahtar, const QString &etiket)
{
    const std::string k = anahtar;
    auto *satir = new QwDokunmaAlani([this, k] { QevGorev::baslat(tarihSec(k)); });
    satir->setObjectName(QString::fromLatin1(anahtar));
    auto *h = new QHBoxLayout(satir);
    h->setContentsMargins(0, 8, 0, 8);
    h->setSpacing(16);
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("calendar_month"), QwTema::anaRenk(), 24).pixmap(24, 24));
    h->addWidget(ikon);
    auto *metinler = new QVBoxLayout;
    metinler->setSpacing(2);
    metinler->addWidget(QwUI::etiket(QStringLiteral("tarih"), KampanyalarPage::tarihMetni(m_kayit, anahtar),
                                     QStringLiteral("font-size:15px;")));
    metinler->addWidget(QwUI::etiket(QStringLiteral("etiket"), etiket, QStringLiteral("color:#757575;")));
    h->addLayout(metinler, 1);
    return satir;
}

// The key comes by value because the coroutine still needs it after the calendar closes, when the
// row that started it may be gone.
QCoro::Task<void> KampanyaEkleGuncellePage::tarihSec(std::string anahtar)
{
    QPointer<KampanyaEkleGuncellePage> self(this);
    auto secim = m_dialogs->dateTimePicker(this);
    const std::optional<QDateTime> gun = co_await std::move(secim);
    // A calendar closed without a day leaves the stored date as it was.
    if (!self || !gun)
        co_return;
    // Of the pick just the day is used, so its time of day does not reach the record.
    const QevDateTime t(gun->date(), 0);
    m_kayit[anahtar] = t.toSqlText();
    ciz();
}

// cariler is a local of the coroutine, so it lives through the wait for the picker. A cancelled
// pick, or a customer without a readable CODE, leaves CLIENTCODE unchanged.
QCoro::Task<void> KampanyaEkleGuncellePage::cariSecModal()
{
    QPointer<KampanyaEkleGuncellePage> self(this);
    BllCariKart cariler;
    auto secim = cariler.cariSecModal(this);
    const std::optional<Json> secilen = co_await std::move(secim);
    if (!self || !secilen)
        co_return;
    const std::optional<std::string> kod = QevAlan::metin(*secilen, "CODE");
    if (!kod)
        co_return;
    m_kayit["CLIENTCODE"] = *kod;
    ciz();
}

// m_kaydediliyor is up from the tap until the reply, so a second tap in between sends nothing; a
// new campaign could otherwise be posted twice. It is lowered before the result is looked at,
// which lets the user try again after a failure.
QCoro::Task<void> KampanyaEkleGuncellePage::kampanyaEkleGuncelle()
{
    if (m_kaydediliyor)
        co_return;
    m_kaydediliyor = true;
    QPointer<KampanyaEkleGuncellePage> self(this);
    // The copy leaves m_kayit whole for another try, and typing during the wait does not change
    // what is being sent.
    Json baslik = m_kayit;
    auto istek = m_back->kampanyaEkleGuncelle(std::move(baslik));
    const IslemSonucu cevap = co_await std::move(istek);
    if (!self)
        co_return;
    m_kaydediliyor = false;
    if (!cevap.basarili()) {
        // A refused or failed save keeps the editor open with the edits.
        QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("islem_hata"), 2000));
        co_return;
    }
    // The message is started before the page closes, because m_dialogs belongs to the page;
    // closing comes last and nothing of the page is used after it.
    QevGorev::baslat(m_dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("islem_basarili"), 2000));
    qwSayfayiKapat(this);
}
