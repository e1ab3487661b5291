/*
 * Collects a new query in one JSON record and sends it. Each field writes its change straight into
 * `m_kayit`, so `queryEkle` has nothing to gather and passes the record as it stands. The type box
 * is rebuilt from that record after each choice, which makes the record the single source of what
 * is shown and sent.
 */
#include "dinamiksayfaqueryekleguncellepage.h"

#include "classes/qevalan.h"
#include "classes/static.h"
#include "dinamiksayfaback.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "ui/qwinputfield.h"
#include "ui/qwselectbox.h"
#include "ui/qwui.h"

#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

DinamikSayfaQueryEkleGuncellePage::DinamikSayfaQueryEkleGuncellePage(qint64 sayfaId, QWidget *parent)
    : QWidget(parent), m_back(std::make_unique<DinamikSayfaBack>())
{
    setObjectName(QStringLiteral("DinamikSayfaQueryEkleGuncellePage"));
    setMinimumSize(420, 420);
    // Filled before the controls are made, because `turuCiz` below already reads `QUERY_TYPE` from
    // it.
    m_kayit = Json::object();
    m_kayit["ID"] = -1;
    m_kayit["DYN_PAGE_ID"] = sayfaId;
    m_kayit["QUERY_NAME"] = "";
    m_kayit["QUERY_TYPE"] = "L";
    m_kayit["QUERY"] = "";

    auto *dis = QwUI::beyazSayfa(this);
    m_kaydet = SatirPenceresi::onayButonu(QStringLiteral("kaydetButonu"), false);
    connect(m_kaydet, &QToolButton::clicked, this, [this] { [[maybe_unused]] auto g = queryEkle(); });
    dis->addWidget(SatirPenceresi::baslikCubugu(this, Static::getLangData("sorgu_ekle"), m_kaydet));
    auto *govde = new QVBoxLayout;
    govde->setContentsMargins(16, 16, 16, 16);
    govde->setSpacing(12);
    dis->addLayout(govde, 1);

    QwInputField::Secenekler ad;
    ad.labeltext = Static::getLangData("sorgu_adi");
    ad.onChange = [this](const QString &t) { m_kayit["QUERY_NAME"] = toStd(t); };
    m_adAlani = new QwInputField(ad);
    m_adAlani->setObjectName(QStringLiteral("sorguAdi"));
    govde->addWidget(m_adAlani);

    // Made without entries or callback; `turuCiz` supplies both.
    m_tur = new QwSelectBox(Static::getLangData("sorgu_turu"), Json::array(), Json(), QStringLiteral("ID"),
                            QStringLiteral("NAME"), {});
    m_tur->setObjectName(QStringLiteral("sorguTuru"));
    turuCiz();
    govde->addWidget(m_tur);

    QwInputField::Secenekler sorgu;
    sorgu.labeltext = Static::getLangData("sorgu");
    sorgu.minLines = 5;
    sorgu.maxLines = 6;
    sorgu.maxLength = QwInputField::sinirsiz;
    sorgu.onChange = [this](const QString &t) { m_kayit["QUERY"] = toStd(t); };
    m_sorguAlani = new QwInputField(sorgu);
    m_sorguAlani->setObjectName(QStringLiteral("sorguMetni"));
    govde->addWidget(m_sorguAlani);
    govde->addStretch(1);
}

DinamikSayfaQueryEkleGuncellePage::~DinamikSayfaQueryEkleGuncellePage() = default;

void DinamikSayfaQueryEkleGuncellePage::turuCiz()
{
    // The callback stores the choice first and then rebuilds the box, so the rebuilt box takes its
    // selection from the updated record.
    m_tur->yenidenKur(Static::getLangData("sorgu_turu"), QevAlan::deger(Static::staticListe(), "DINAMIK_QUERY_TURLERI"),
                      QevAlan::deger(m_kayit, "QUERY_TYPE"), QStringLiteral("ID"), QStringLiteral("NAME"),
                      [this](const Json &deger) {
                          m_kayit["QUERY_TYPE"] = deger;
                          turuCiz();
                      });
}

QCoro::Task<void> DinamikSayfaQueryEkleGuncellePage::queryEkle()
{
    QPointer<DinamikSayfaQueryEkleGuncellePage> ben(this);
    // Drops a second press while a save or its message is still open; otherwise the same new query
    // could be sent twice.
    if (m_kaydediliyor)
        co_return;
    m_kaydediliyor = true;
    auto kayit = m_back->dinamikSayfaQueryEkleGuncelle(m_kayit);
    IslemSonucu sonuc = co_await std::move(kayit);
    // The form may be closed during either wait, so each one is followed by this test before a
    // member is used.
    if (!ben)
        co_return;
    auto bildirim = DinamikSayfaBack::sonucuBildir(this, std::move(sonuc));
    const bool tamam = co_await std::move(bildirim);
    if (!ben)
        co_return;
    // Cleared after a failure too, so the user can correct the entry and save again.
    m_kaydediliyor = false;
    if (tamam)
        SatirPenceresi::kapat(this, Json(true));
}
