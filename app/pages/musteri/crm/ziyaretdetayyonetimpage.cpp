/*
 * Edits one activity held as Json and sends it to the server. The constructor settles the record,
 * draws the fields at once and then asks for the templates, whose answer draws them again. The
 * field callbacks write straight into m_aktivite and ciz builds the fields from that same record,
 * so a redraw loses nothing already entered. kaydet checks the record, sends a copy and closes the
 * form only on the answer 1. The header, the fields, the check and the closing come from
 * ZiyaretYonetimPage, so both forms work alike.
 */
#include "ziyaretdetayyonetimpage.h"

#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevdialogservice.h"
#include "classes/qevlocalstorage.h"
#include "classes/static.h"
#include "crmback.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwselectbox.h"
#include "ui/qwui.h"
#include "ziyaretyonetimpage.h"

#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

Json ZiyaretDetayYonetimPage::yeniAktivite(qint64 ziyaretId)
{
    // Without a stored user an empty object stands in, so the form can still be opened.
    const Json kullanici = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    return Json{{"ID", -1},
                {"ZIYARET_ID", ziyaretId},
                {"BASLIK", ""},
                {"ICERIK", ""},
                {"SABLON_ID", 0},
                {"DURUM_ID", 1},
                {"JVR_CLIENT_ID", QevAlan::deger(kullanici, "CLIENT_SLSMAN_REF")},
                {"LAT", 0},
                {"LNG", 0},
                {"TARIH", QevDateTime::now().toSqlText()}};
}

// Only a JSON object counts as an activity to edit; no value, null or an array starts a new one.
// ziyaretId is used for a new record alone: an edited one keeps the ZIYARET_ID it came with.
ZiyaretDetayYonetimPage::ZiyaretDetayYonetimPage(qint64 ziyaretId, std::optional<Json> aktivite, QWidget *parent)
    : QWidget(parent), m_aktivite(aktivite && aktivite->is_object() ? std::move(*aktivite) : yeniAktivite(ziyaretId)),
      m_back(std::make_unique<CrmBack>())
{
    setObjectName(QStringLiteral("ZiyaretDetayYonetimPage"));
    setMinimumSize(380, 480);
    QVBoxLayout *dis = QwUI::beyazSayfa(this);
    dis->addWidget(ZiyaretYonetimPage::formBasligi(Static::getLangData("ziyaret_detay"), m_baslik, m_kaydet));
    connect(m_kaydet, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = kaydet(); });
    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);
    // The form is usable before the templates arrive; until then the template box has an empty
    // list.
    ciz();
    [[maybe_unused]] auto g = sablonlariGetir();
}

ZiyaretDetayYonetimPage::~ZiyaretDetayYonetimPage() = default;

QCoro::Task<void> ZiyaretDetayYonetimPage::sablonlariGetir()
{
    QPointer<ZiyaretDetayYonetimPage> self(this);
    const Json sablonlar = co_await m_back->ziyaretDetaySablonGetir();
    // The form may have been closed during the wait, so no member is touched before this check.
    if (!self)
        co_return;
    m_sablonlar = sablonlar;
    // The box gets its rows when it is built, so the new templates show only after a redraw.
    ciz();
}

void ZiyaretDetayYonetimPage::ciz()
{
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("alanlar"));
    auto *kolon = new QVBoxLayout(icerik);
    kolon->setContentsMargins(12, 8, 12, 12);
    kolon->setSpacing(6);

    auto secim = [&](const char *ad, const QString &baslik, const Json &satirlar, const char *anahtar, const char *metin) {
        const std::string k = anahtar;
        auto *s = new QwSelectBox(baslik, satirlar, QevAlan::deger(m_aktivite, anahtar), QStringLiteral("ID"),
                                  QString::fromLatin1(metin), [this, k](const Json &deger) {
                                      m_aktivite[k] = deger;
                                      // A redraw makes the box show the new choice.
                                      ciz();
                                  });
        s->setObjectName(QString::fromLatin1(ad));
        kolon->addWidget(s);
    };
    secim("sablon", Static::getLangData("sablon_secimi"), m_sablonlar, "SABLON_ID", "ADI");
    kolon->addWidget(QwUI::ayrac());
    secim("durum", Static::getLangData("ziyaret_durumu"), QevAlan::deger(Static::staticListe(), "ZIYARET_DURUM_TURLERI"),
          "DURUM_ID", "NAME");

    // Text edits only update the record. A redraw here would replace the field being typed in at
    // each keystroke.
    auto alan = [&](const char *ad, const char *anahtar, const QString &baslik, int satir) {
        const std::string k = anahtar;
        kolon->addWidget(ZiyaretYonetimPage::metinAlani(QString::fromLatin1(ad), QevAlan::duzMetin(m_aktivite, anahtar),
                                                        baslik, satir,
                                                        [this, k](const QString &metin) { m_aktivite[k] = toStd(metin); }));
    };
    alan("konu", "BASLIK", QStringLiteral("Konu"), 1);
    alan("icerik", "ICERIK", QStringLiteral("İçerik"), 6);
    kolon->addWidget(ZiyaretYonetimPage::tarihAlani(m_aktivite, [this](const std::string &t) { m_aktivite["TARIH"] = t; }));
    qwListeIcerigiKoy(m_liste, m_icerik, icerik);
}

QCoro::Task<void> ZiyaretDetayYonetimPage::kaydet()
{
    if (m_kaydediliyor)
        co_return;
    // Set before the first wait, so a second click during the alert or the sending returns at
    // once. Each way out that leaves the form open has to clear it again.
    m_kaydediliyor = true;
    QPointer<ZiyaretDetayYonetimPage> self(this);
    const std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    // With false only BASLIK and ICERIK are checked.
    if (const std::optional<QString> eksik = ZiyaretYonetimPage::eksikAlan(m_aktivite, false)) {
        const QString baslik = Static::getLangData("uyari");
        co_await dialogs->showAlert(this, baslik, *eksik, false);
        if (self)
            m_kaydediliyor = false;
        co_return;
    }
    // A copy is sent: edits made during the wait stay in the form and do not reach the running
    // request.
    Json kayit = m_aktivite;
    auto gonderim = m_back->ziyaretDetayEkleGuncelle(std::move(kayit));
    const qint64 sonuc = co_await std::move(gonderim);
    if (!self)
        co_return;
    // Cleared for both outcomes. Any answer but 1 keeps the form open with its contents, ready for
    // another try.
    m_kaydediliyor = false;
    if (sonuc == 1) {
        [[maybe_unused]] auto n = dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("islem_basarili"), 1000);
        ZiyaretYonetimPage::formuKapat(this);
        co_return;
    }
    [[maybe_unused]] auto n = dialogs->snackBar(Static::getLangData("uyari"), Static::getLangData("islem_hata"), 2000);
}
