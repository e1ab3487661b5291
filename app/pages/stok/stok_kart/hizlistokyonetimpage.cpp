/*
 * Builds a short entry form for one stock item and runs its save from the check of the fields to
 * the closing of the window. The constructor lays the controls out and keeps the text fields in
 * m_alanlar under their column names; the check and the save both read them back through metin().
 * kaydet() awaits the check, posts one record, has the stock cards downloaded, shows a message and
 * closes. m_calisiyor covers that whole chain, and since the page may be destroyed at any
 * co_await, kaydet() tests its QPointer before it touches a member again.
 */
#include "hizlistokyonetimpage.h"

#include "business/bllmiktarbirimdetay.h"
#include "business/bllstokkarti.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "stokkartalanlari.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwinputfield.h"
#include "ui/qwtextcontroller.h"

#include <QCheckBox>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace StokKartAlanlari;

HizliStokYonetimPage::HizliStokYonetimPage(const QString &barkod, QWidget *parent)
    : QWidget(parent), m_http(std::make_shared<QevHttp>()), m_stok(std::make_shared<BllStokKarti>()),
      m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("HizliStokYonetimPage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMinimumSize(400, 600);

    // The title bar stays outside the scroll area, so only the fields move when the window is too
    // low for them.
    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);
    dis->addWidget(SatirPenceresi::baslikCubugu(this, Static::getLangData("hizli_urun_yonetimi")));
    auto *kaydirma = new QScrollArea;
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    auto *icerik = new QWidget;
    auto *l = new QVBoxLayout(icerik);
    // The wide bottom margin lets the last field scroll clear of the save button, which floats
    // over this corner.
    l->setContentsMargins(12, 8, 12, 88);
    l->setSpacing(8);
    kaydirma->setWidget(icerik);
    dis->addWidget(kaydirma, 1);

    // The calls to this lambda set the order on screen. The name given becomes both the object
    // name and the key in m_alanlar, so it must match what metin() is asked for.
    const auto alanEkle = [this, l](const char *ad, const QString &etiket, const QString &deger, bool sayi) {
        MetinAlani a;
        a.etiket = etiket;
        a.deger = deger;
        a.nesneAdi = QString::fromLatin1(ad);
        if (sayi)
            a.keyboardType = QwKlavyeTuru::OndalikSayi;
        auto *f = listTileTextField(a);
        m_alanlar[ad] = f;
        l->addWidget(f);
    };
    alanEkle("ADI", QStringLiteral("Ürün adı"), QString(), false);
    alanEkle("BARKOD", QStringLiteral("Barkod"), barkod, false);

    // Kept as a member because the dropdown gives back only a reference; kaydet() looks the row up
    // again for its set and conversion factors.
    m_birimler = birimListesi();
    QwDropdownButtonFormField::Secenekler b;
    b.dataItemValue = QStringLiteral("LOGICALREF");
    b.dataItemText = QStringLiteral("NAME");
    b.labelText = Static::getLangData("birim");
    m_birim = new QwDropdownButtonFormField(
        QString::number(m_birimId), m_birimler,
        [this](const QString &v) {
            // A value that is not a number falls back to -1, which eksikAlanlar() reports as no
            // unit chosen.
            bool tamam = false;
            const qint64 id = v.toLongLong(&tamam);
            m_birimId = tamam ? id : -1;
        },
        b);
    m_birim->setObjectName(QStringLiteral("birim"));
    l->addWidget(m_birim);

    alanEkle("SATIN_ALMA_FIYATI", QStringLiteral("Satınalma Fiyatı"), QString(), true);
    alanEkle("SATIS_FIYATI", QStringLiteral("Satış Fiyatı"), QString(), true);
    m_kdvDahil = new QCheckBox(Static::getLangData("kdv_dahil"));
    m_kdvDahil->setObjectName(QStringLiteral("KDV_DAHIL"));
    m_kdvDahil->setChecked(true);
    l->addWidget(m_kdvDahil);
    m_plu = new QCheckBox(QStringLiteral("PLU"));
    m_plu->setObjectName(QStringLiteral("PLU"));
    l->addWidget(m_plu);
    alanEkle("RAF", QStringLiteral("Raf Bilgisi"), QString(), false);
    alanEkle("KDV", QStringLiteral("KDV"), QString(), true);
    l->addStretch(1);

    // The button belongs to the page and not to a layout, so resizeEvent() has to place it. That
    // method uses m_kaydet without a null test: the button must exist before the page is first
    // shown.
    m_kaydet = SatirPenceresi::onayButonu(QStringLiteral("kaydetButonu"), true);
    m_kaydet->setParent(this);
    // A QCoro task starts at once and runs on after its Task object is gone, so the save outlives
    // g.
    connect(m_kaydet, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = kaydet(); });
}

HizliStokYonetimPage::~HizliStokYonetimPage() = default;

HizliStokYonetimPage *HizliStokYonetimPage::argumanlardan(const Json &a)
{
    // The page has no parent here; the caller has to take ownership.
    return new HizliStokYonetimPage(QevAlan::duzMetin(a, "barkod"));
}

QCoro::Task<void> HizliStokYonetimPage::ac(QObject *context, QString barkod)
{
    // Held in the coroutine frame, so the service lives until the modal has completed.
    auto dialogs = QevDialogService::olustur();
    auto *sayfa = new HizliStokYonetimPage(barkod);
    auto acilis = dialogs->showPageInModal(context, sayfa);
    co_await std::move(acilis);
}

Json HizliStokYonetimPage::birimListesi()
{
    Json liste = Json::array();
    liste.push_back(Json{{"LOGICALREF", -1}, {"NAME", "Seçiniz"}});
    if (auto satirlar = BllMiktarBirimDetay().getAll())
        for (Json &s : *satirlar) {
            // A reference that cannot be read counts as 0 and the row is dropped. 22 is left out
            // too, 23 is the first one kept.
            const qint64 ref = QevAlan::tamSayiMetinDahil(s, "LOGICALREF").value_or(0);
            if (ref > 22 || ref == -1)
                liste.push_back(std::move(s));
        }
    // -1 sorts before every kept reference, and the stable sort keeps the placeholder ahead of a
    // table row that also has -1.
    std::stable_sort(liste.begin(), liste.end(), [](const Json &a, const Json &b) {
        return QevAlan::tamSayiMetinDahil(a, "LOGICALREF").value_or(0) <
               QevAlan::tamSayiMetinDahil(b, "LOGICALREF").value_or(0);
    });
    return liste;
}

QString HizliStokYonetimPage::metin(const char *ad) const
{
    // A name without a field reads as empty text, the same as a field left blank.
    auto it = m_alanlar.find(ad);
    return it == m_alanlar.end() ? QString() : it->second->controller()->text();
}

QwInputField *HizliStokYonetimPage::alan(const QString &ad) const
{
    auto it = m_alanlar.find(toStd(ad));
    return it == m_alanlar.end() ? nullptr : it->second;
}

QString HizliStokYonetimPage::eksikAlanlar() const
{
    const QString son = QStringLiteral(" \r\n");
    QString mesaj;
    // Only an exactly empty text is missing.
    const std::pair<const char *, const char *> alanlar[] = {
        {"ADI", "Lütfen ürün adını giriniz"},
        {"KDV", "Lütfen kdv oranını giriniz"},
        {"BARKOD", "Lütfen barkod numarasını giriniz"},
        {"SATIN_ALMA_FIYATI", "Lütfen satınalma fiyatını giriniz"},
        {"SATIS_FIYATI", "Lütfen satış fiyatını giriniz"},
    };
    for (const auto &[ad, satir] : alanlar)
        if (metin(ad).isEmpty())
            mesaj += QString::fromUtf8(satir) + son;
    // The placeholder's -1 ends up here. With only the barcode filled in, the message has five
    // lines: name, VAT, purchase price, sales price and unit.
    if (m_birimId < 1)
        mesaj += QStringLiteral("Lütfen birim seçimi yapınız") + son;
    return mesaj;
}

QCoro::Task<bool> HizliStokYonetimPage::boslukKontrol()
{
    // With nothing missing the task completes without suspending and no alert is shown.
    const QString mesaj = eksikAlanlar();
    if (mesaj.isEmpty())
        co_return true;
    auto uyari = m_dialogs->showAlert(this, QStringLiteral("Uyarı"), mesaj, false);
    co_await std::move(uyari);
    co_return false;
}

QCoro::Task<void> HizliStokYonetimPage::kaydet()
{
    // One save at a time: a second tap while it runs sends nothing twice.
    if (m_calisiyor)
        co_return;
    // A path that leaves the page open must clear this flag again, or the button stays dead. The
    // success path leaves it set because the window closes.
    m_calisiyor = true;
    // Becomes null when the page is deleted during a co_await; the coroutine's own this pointer
    // would not show that.
    QPointer<HizliStokYonetimPage> ben(this);
    const bool tamam = co_await boslukKontrol();
    if (!ben)
        co_return;
    if (!tamam) {
        m_calisiyor = false;
        co_return;
    }
    Json birim = Json::object();
    // A row without a readable reference cannot match, because an empty optional is unequal to
    // every number.
    for (const Json &b : m_birimler)
        if (QevAlan::tamSayiMetinDahil(b, "LOGICALREF") == m_birimId) {
            birim = b;
            break;
        }
    Json stok = Json::object();
    // Prices and the VAT rate go out as the typed text, the unit as a number and the two check
    // boxes as booleans.
    stok["ADI"] = toStd(metin("ADI"));
    stok["BARKOD"] = toStd(metin("BARKOD"));
    stok["BIRIM_ID"] = m_birimId;
    stok["SATIS_FIYATI"] = toStd(metin("SATIS_FIYATI"));
    stok["SATIN_ALMA_FIYATI"] = toStd(metin("SATIN_ALMA_FIYATI"));
    stok["PLU"] = m_plu->isChecked();
    stok["KDV"] = toStd(metin("KDV"));
    stok["KDV_DAHIL"] = m_kdvDahil->isChecked();
    stok["BIRIM_SET_ID"] = QevAlan::deger(birim, "UNITSETREF");
    stok["CONVFACT1"] = QevAlan::deger(birim, "CONVFACT1");
    stok["CONVFACT2"] = QevAlan::deger(birim, "CONVFACT2");
    stok["OZEL_KOD4"] = "";
    Json form = Json::object();
    // The record travels as a string: the form has the single field stok_json with the serialised
    // object in it.
    form["stok_json"] = stok.dump();
    QevHttp::PostSecenekleri secenekler;
    secenekler.showLoading = true;
    // The local copy keeps the HTTP object alive if the page is destroyed while the request runs.
    auto http = m_http;
    auto istek = http->httpPost(QStringLiteral("/malzeme/HizliStokEkleGuncelle"), std::move(form), secenekler);
    const IslemSonucu cevap = co_await std::move(istek);
    if (!ben)
        co_return;
    if (!cevap.basarili()) {
        // The flag is cleared only after this dialog has completed, so no second save starts
        // behind it.
        auto hata = m_dialogs->islemdeHataOlustu();
        co_await std::move(hata);
        if (ben)
            m_calisiyor = false;
        co_return;
    }
    // The download comes after the server's success reply, as the new item is not there to fetch
    // before that. The local copy keeps the object alive meanwhile.
    auto stokBll = m_stok;
    auto indirme = stokBll->stoKartiSunucudanGetir();
    co_await std::move(indirme);
    if (!ben)
        co_return;
    auto bilgi = m_dialogs->showAlert(
        this, QStringLiteral("Bilgi"),
        QStringLiteral("İşlem başarılı. Ekran kapandıktan sonra lütfen temp ürün listesini çekiniz."), false);
    co_await std::move(bilgi);
    if (ben)
        SatirPenceresi::kapat(this, Json());
}

void HizliStokYonetimPage::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The button must stay above the scroll area, which fills the same space. With a 56 by 56
    // button on a 400 by 600 page, the corner lands at 328, 528.
    m_kaydet->raise();
    m_kaydet->move(width() - m_kaydet->width() - 16, height() - m_kaydet->height() - 16);
}
