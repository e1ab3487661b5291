/*
 * Lists open collection or payment items and, in notice mode, lets a tapped row start a message.
 * The constructor builds the optional salesman box and the table, then starts the first load;
 * choosing a salesman starts another. Each load sends the current salesman and sign, has the reply
 * reduced to its open rows, and hands store and row positions to the table. The salesman list
 * comes from the first successful reply and is kept from then on.
 */
#include "ayrintilitahsilatpage.h"

#include "pages/raporlar/raporlar.back/raporbildirimi.h"
#include "pages/raporlar/raporlar.back/raporsatirislemleri.h"

#include "classes/qevalan.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevsatirgorunumu.h"
#include "classes/static.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwekranikonu.h"
#include "ui/qwselectbox.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

AyrintiliTahsilatPage::AyrintiliTahsilatPage(qint64 satisElemani, int isaret, bool bildirimModu, Saat saat,
                                             QWidget *parent)
    : RaporCercevesi(
          [isaret] {
              Secenekler s;
              // Any sign other than 0 gives the payment title: 1 picks "ayrintili_odeme", 0 picks
              // "ayrintili_tahsilat".
              s.baslik = Static::getLangData(isaret != 0 ? "ayrintili_odeme" : "ayrintili_tahsilat");
              return s;
          }(),
          parent),
      m_satisElemani(satisElemani), m_isaret(isaret), m_bildirimModu(bildirimModu), m_saat(std::move(saat)),
      m_back(std::make_unique<RaporlarBack>())
{
    setObjectName(QStringLiteral("AyrintiliTahsilatPage"));
    const Json kullanici = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    // Without a stored user or an AUTH_ID the comparison is false, so no box is built and m_kutu
    // stays null. Later code has to test m_kutu for that reason.
    if (QevAlan::tamSayiMetinDahil(kullanici, "AUTH_ID") == 1) {
        kutuyuKur();
        govde()->addWidget(m_kutu);
        govde()->addWidget(QwUI::ayrac());
    }
    auto sutunlar = std::make_shared<std::vector<QwCell>>();
    for (const auto &[baslik, alan] : std::vector<std::pair<const char *, const char *>>{
             {"Kod", "CARI_KODU"}, {"Ünvan", "CARI_UNVAN"}, {"Fiş No", "FISNO"}, {"Tür", "TURU"}, {"Plasiyer", "SALESMAN_NAME"}})
        sutunlar->push_back(QwCell::sutun(QString::fromUtf8(baslik), alan));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Tarih"), "TARIH", EnmCellType::dateTime));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Vade"), "VADE", EnmCellType::dateTime));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Gün"), "GECEN_GUN"));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Tutar"), "TUTAR", EnmCellType::money));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Ödenen"), "ODENEN", EnmCellType::money));
    sutunlar->push_back(QwCell::sutun(QStringLiteral("Kalan"), "KALAN", EnmCellType::money));
    QwAdvancedTable::Secenekler s;
    s.depo = std::make_shared<const QevSatirDeposu>();
    s.columns = std::move(sutunlar);
    s.onRow = [this](const Json &r) { [[maybe_unused]] auto g = satiraDokun(r); };
    m_tablo = new QwAdvancedTable(s);
    m_tablo->setObjectName(QStringLiteral("tahsilatTablosu"));
    govde()->addWidget(m_tablo, 1);
    // This comes last because the load fills m_tablo and may rebuild m_kutu when the reply
    // arrives.
    [[maybe_unused]] auto g = ayrintiliTahsilatGetir();
}

AyrintiliTahsilatPage::~AyrintiliTahsilatPage() = default;

AyrintiliTahsilatPage *AyrintiliTahsilatPage::argumanlardan(const Json &a)
{
    // Absent fields give -1, 0 and false, the same values as the constructor's defaults. The page
    // is made without a parent, so the caller has to place or delete it.
    return new AyrintiliTahsilatPage(QevAlan::tamSayiMetinDahil(a, "satisElemani").value_or(-1),
                                     int(QevAlan::tamSayiMetinDahil(a, "isaret").value_or(0)),
                                     QevAlan::bayrakSayiDahil(a, "bildirimModu").value_or(false));
}

void AyrintiliTahsilatPage::kutuyuKur()
{
    const Json secili = m_satisElemani;
    // The helper receives the present box, null on the first call, and whatever it returns becomes
    // m_kutu. On that first call the salesman list is still an empty array.
    m_kutu = RaporCercevesi::satisElemaniKutusu(m_kutu, m_satisElemanlari, secili, [this](const Json &v) { satisElemaniSec(v); });
}

void AyrintiliTahsilatPage::satisElemaniSec(const Json &ref)
{
    // A choice that yields no integer falls back to -1, the value the page also starts with by
    // default.
    m_satisElemani = QevAlan::tamSayiMetinDahil(ref).value_or(-1);
    QPointer<AyrintiliTahsilatPage> ben(this);
    // The rebuild is queued because this method is called from the box's own callback, which
    // should return before the box is touched. By then the page may be gone, hence the guard.
    QMetaObject::invokeMethod(this, [ben] { if (ben && ben->m_kutu) ben->kutuyuKur(); }, Qt::QueuedConnection);
    [[maybe_unused]] auto g = ayrintiliTahsilatGetir();
}

QCoro::Task<void> AyrintiliTahsilatPage::ayrintiliTahsilatGetir()
{
    QPointer<AyrintiliTahsilatPage> ben(this);
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Raporlar/AyrintiliTahsilatRaporu");
    // No field shows a search text here: it is always empty.
    istek.form = Json{{"satisElemanID", RaporlarBack::sayi(m_satisElemani)},
                      {"cariID", "-1"},
                      {"aranan", ""},
                      {"sign", RaporlarBack::sayi(m_isaret)}};
    auto gonderim = m_back->raporGetir(std::move(istek));
    // This step turns the raw rows into the positions of the open ones and the list of salesmen,
    // and stores both in the reply. It captures nothing, so it does not depend on the page still
    // existing.
    const Hazirlik acikKalemler = [](RaporCevabi &c) {
        RaporSatirIslemleri::AcikKalemler a = RaporSatirIslemleri::acikKalemler(*c.satirlar);
        c.yerler = std::move(a.yerler);
        c.ekler["satisElemanlari"] = std::move(a.satisElemanlari);
    };
    auto yukle = raporIste(std::move(gonderim), acikKalemler);
    std::optional<RaporCevabi> c = co_await std::move(yukle);
    if (!ben || !c || !c->tamam)
        co_return;
    // Later requests can name a single salesman, so their replies must not replace the choices.
    // The flag falls only after a usable reply: if the first load fails, the next successful one
    // supplies the list.
    if (m_ilkYukleme) {
        m_satisElemanlari = std::move(c->ekler["satisElemanlari"]);
        if (m_kutu)
            kutuyuKur();
        m_ilkYukleme = false;
    }
    // The table gets the complete store together with the positions to show, so the hidden rows
    // stay in the store and no row is copied out.
    m_satirlar = c->gorunum();
    m_tablo->setDepo(m_satirlar->depo(), m_satirlar->yerler());
}

// The row is taken by value, so it lives in the coroutine's own frame; the reference given to the
// row callback need not last beyond the first wait.
QCoro::Task<void> AyrintiliTahsilatPage::satiraDokun(Json satir)
{
    if (!m_bildirimModu)
        co_return;
    // A clock passed to the constructor replaces the system time here, which makes the time used
    // for the notice predictable.
    const QDateTime simdi = m_saat ? m_saat() : QDateTime::currentDateTime();
    RaporBildirimTuru tur = RaporBildirimi::ayrintiliTahsilat();
    co_await RaporBildirimi::bildirimGonder(this, std::move(satir), std::move(tur), simdi);
}
