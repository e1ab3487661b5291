/*
 * Lists the details of one distribution order and adds new ones in bulk from a document picker.
 * The constructor keeps the order, fixes the opening time and prepares m_sablon, the record that
 * each added note reuses. A row tap goes to the detail editor, while the add button goes through
 * detayYonetimModal to irsaliyeSecModal, which calls ekleGuncelle once per chosen note and then
 * reloads. Both the list request and the picker arguments are derived from the stored order.
 */
#include "dagitimemridetaylarpage.h"
#include "ui/qwsayfamodali.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "dagitimback.h"
#include "dagitimemridetayyonetimpage.h"
#include "dagitimemripage.h"
#include "dagitimemriyonetimpage.h"
#include "ui/qwsayfatablosu.h"

#include <QPointer>
#include <algorithm>

namespace {
// Fourteen days in seconds: 14 * 86400 = 1209600, the unit QDateTime::addSecs takes.
constexpr qint64 kOnDortGun = 1209600;

DagitimListeSayfasi::Secenekler detaySecenekleri(const Json &emir)
{
    DagitimListeSayfasi::Secenekler s;
    s.baslik = QevAlan::duzMetin(emir, "FIS_NO");
    s.yol = QStringLiteral("/Belge/DagitimEmriDetayListesi");
    s.ekle = true;
    QwCell durum = QwCell::sutun(QStringLiteral("Durum"), "DURUM");
    // The cell shows a text made from the row's number, with the same wording as the order list.
    durum.cellText = [](const Json &satir) { return DagitimEmriPage::durumMetni(satir); };
    s.sutunlar = {QwCell::sutun(QStringLiteral("İrsaliye"), "IRSALIYE_NO"),
                  QwCell::sutun(QStringLiteral("Fatura"), "FATURA_NO"),
                  QwCell::sutun(QString::fromUtf8("Fiş Tarihi"), "IRSALIYE_TARIHI", EnmCellType::dateTime),
                  durum,
                  QwCell::sutun(QStringLiteral("Cari"), "CARI_ADI"),
                  QwCell::sutun(QString::fromUtf8("Satıcı"), "SATIS_ELEMANI"),
                  QwCell::sutun(QStringLiteral("Adres 1"), "CARI_ADRES1"),
                  QwCell::sutun(QStringLiteral("Adres 2"), "CARI_ADRES2"),
                  QwCell::sutun(QString::fromUtf8("İl"), "CARI_IL"),
                  QwCell::sutun(QString::fromUtf8("İlçe"), "CARI_ILCE"),
                  QwCell::sutun(QStringLiteral("Mahalle"), "CARI_MAHALLE")};
    return s;
}
} // namespace

QDateTime &DagitimEmriDetaylarPage::simdiSaati()
{
    // One clock value shared by all pages and returned by reference, so it can be set from
    // outside; a default-constructed QDateTime is invalid, which makes the constructor use the
    // current time.
    static QDateTime s;
    return s;
}

DagitimEmriDetaylarPage::DagitimEmriDetaylarPage(Json emir, QWidget *parent)
    : DagitimListeSayfasi(detaySecenekleri(emir), parent), m_emir(std::move(emir)),
      m_acilis(simdiSaati().isValid() ? simdiSaati() : QDateTime::currentDateTime())
{
    setObjectName(QStringLiteral("DagitimEmriDetaylarPage"));
    m_sablon = Json::object();
    m_sablon["ID"] = 0;
    // Ties every added note to this order; an order without a usable ID gives -1.
    m_sablon["BASLIK_ID"] = QevAlan::tamSayiMetinDahil(m_emir, "ID").value_or(-1);
    m_sablon["IRSALIYE_ID"] = 0;
    m_sablon["DURUM"] = 1;
    m_sablon["TESLIM_ALAN"] = "";
    m_sablon["TESLIM_TARIHI"] = DagitimEmriYonetimPage::tarihMetni(m_acilis);
    m_sablon["ACIKLAMA"] = "";
    QevGorev::baslat(detaylariGetir());
}

DagitimEmriDetaylarPage *DagitimEmriDetaylarPage::argumanlardan(const Json &a)
{
    const Json &emir = QevAlan::deger(a, "emir");
    return new DagitimEmriDetaylarPage(emir.is_object() ? emir : Json::object());
}

Json DagitimEmriDetaylarPage::formAlanlari() const
{
    Json j = Json::object();
    j["dagitimEmriID"] = DagitimBack::kimlikMetni(m_emir, "ID");
    j["durum"] = "-1";
    return j;
}

Json DagitimEmriDetaylarPage::seciciArgumanlari() const
{
    Json a = Json::object();
    a["modul"] = 3;
    a["ilkSekme"] = 1;
    a["sayfaTuru"] = "cokluSecim";
    a["ambarNo"] = QevAlan::tamSayiMetinDahil(m_emir, "AMBAR").value_or(0);
    a["saticiRef"] = QevAlan::tamSayiMetinDahil(m_emir, "SATICI_ID").value_or(-1);
    // Counted from the opening time, not from the tap: a page opened on the 20th at 10:00 asks
    // from the 6th at 10:00, however long it stays open.
    a["tarih1"] = toStd(m_acilis.addSecs(-kOnDortGun).toString(Qt::ISODate));
    return a;
}

void DagitimEmriDetaylarPage::satiraDokun(const Json &satir) { QevGorev::baslat(detayYonetimModal(satir)); }

void DagitimEmriDetaylarPage::ekleDokun() { QevGorev::baslat(detayYonetimModal(std::nullopt)); }

QCoro::Task<void> DagitimEmriDetaylarPage::detayYonetimModal(std::optional<Json> detay)
{
    if (!detay) {
        // Without a row there is nothing to edit, so the picker runs instead and does its own
        // reload.
        auto sec = irsaliyeSecModal();
        co_await std::move(sec);
        co_return;
    }
    auto ac = editorAc(new DagitimEmriDetayYonetimPage(*detay));
    co_await std::move(ac);
}

QSize DagitimEmriDetaylarPage::seciciBoyutu(const QWidget *pencere) { return QwSayfaModali::seciciBoyutu(pencere); }

QCoro::Task<void> DagitimEmriDetaylarPage::irsaliyeSecModal()
{
    // The page can be closed while the picker or a request is awaited, so `self` is checked after
    // those awaits before any member is used.
    QPointer<DagitimEmriDetaylarPage> self(this);
    QWidget *secici = QwSayfaTablosu::sayfa(QStringLiteral("BelgeListesiPage"), seciciArgumanlari());
    if (!secici)
        co_return;
    // A list of documents with their columns: as large as the other pickers, within the window.
    secici->setMinimumSize(seciciBoyutu(window()));
    const auto dialogs = QevDialogService::olustur();
    auto modal = dialogs->showPageInModal(this, secici, true, true);
    const Json secilenler = co_await std::move(modal);
    // A cancelled picker gives no array or an empty one; leaving here avoids a pointless reload.
    if (!self || !secilenler.is_array() || secilenler.empty())
        co_return;
    // The chosen notes live in this frame, so the loop stays valid across its awaits. With three
    // notes of which the second has no LOGICALREF, the first and third are sent, one alert is
    // shown for the second and the list reloads once.
    for (const Json &irsaliye : secilenler) {
        const std::optional<qint64> ref = QevAlan::tamSayiMetinDahil(irsaliye, "LOGICALREF");
        if (!ref) {
            DagitimBack::hataGoster();
            continue;
        }
        auto ekle = ekleGuncelle(*ref);
        const qint64 kod = co_await std::move(ekle);
        // Closing the page midway ends the loop: notes not yet sent are dropped, and neither the
        // signal nor the reload follows.
        if (!self)
            co_return;
        if (kod != 1)
            DagitimBack::hataGoster();
    }
    // Emitted once the loop is through, even when some notes failed, and before the list is
    // reloaded.
    Q_EMIT eklemelerBitti();
    auto yukle = detaylariGetir();
    co_await std::move(yukle);
}

QCoro::Task<qint64> DagitimEmriDetaylarPage::ekleGuncelle(qint64 irsaliyeId)
{
    // Changes the shared template in place, which works because irsaliyeSecModal awaits each call
    // before making the next. The record is turned into text before the request, so a later change
    // cannot alter it.
    m_sablon["IRSALIYE_ID"] = irsaliyeId;
    Json alanlar = Json::object();
    alanlar["dataJSON"] = m_sablon.dump();
    // A local hold on the companion keeps it alive if the page closes during the request; after
    // the await only the code is used.
    const std::shared_ptr<DagitimBack> back = m_back;
    auto istek = back->gonder(QStringLiteral("/Belge/DagitimEmriDetayEkleGuncelle"), std::move(alanlar), false);
    const qint64 kod = co_await std::move(istek);
    co_return kod;
}
