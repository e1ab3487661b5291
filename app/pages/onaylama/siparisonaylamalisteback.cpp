/*
 * Sends a filter to the server and returns the reply's row store, opens the filter dialog on the
 * caller's own filter object, and picks a row's colour. Apart from the HTTP client nothing is kept
 * between calls, so the caller holds the filter and fetches again after the dialog.
 */
#include "siparisonaylamalisteback.h"

#include "business/bllkullanici.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevlisteistegi.h"
#include "siparisonaylamafiltre.h"

SiparisOnaylamaListeBack::SiparisOnaylamaListeBack() : m_http(std::make_shared<QevHttp>()) {}
SiparisOnaylamaListeBack::~SiparisOnaylamaListeBack() = default;

QCoro::Task<std::shared_ptr<const QevSatirDeposu>> SiparisOnaylamaListeBack::sistemSiparisListesi(Json filtre)
{
    const std::shared_ptr<QevHttp> http = m_http;
    Json form = Json::object();
    // Just these keys reach the form, each as text; a further filter field has to be added here
    // too, or the server does not get it.
    for (const char *alan : {"tarih1", "tarih2", "aranan", "slsman_ref", "status", "specode", "cari_id", "skip", "take",
                             "yetkiliID"})
        form[alan] = toStd(QevAlan::duzMetin(filtre, alan));
    auto istek = QevListeIstegi::iste(http, QStringLiteral("/Belge/LogoSiparisListesi"), std::move(form));
    QevListeIstegi::Cevap cevap = co_await std::move(istek);
    co_return std::move(cevap.satirlar);
}

QCoro::Task<void> SiparisOnaylamaListeBack::filtre(QString iconId, std::shared_ptr<Json> filtre, QObject *context)
{
    Json personeller = Json::array();
    for (const M_USER &k : BllKullanici().personellerDDList())
        personeller.push_back(k.toJson());
    if (iconId != QLatin1String("iconFiltre"))
        co_return;
    auto *sayfa = new SiparisOnaylamaFiltre(std::move(filtre), std::move(personeller));
    const auto dialogs = QevDialogService::olustur();
    auto modal = dialogs->showPageInModal(context, sayfa);
    co_await std::move(modal);
}

QColor SiparisOnaylamaListeBack::renkGetir(const Json &yetkiliId, int status)
{
    if (status == 2)
        return QColor(0xF4, 0x43, 0x36);
    if (status == 4)
        return QColor(0x4C, 0xAF, 0x50);
    // Null or a value that yields no integer counts as -99, thus as not sent: -2 gives black, -1
    // or 15 gives orange.
    const qint64 yetkili = yetkiliId.is_null() ? -99 : QevAlan::tamSayiMetinDahil(yetkiliId).value_or(-99);
    return yetkili <= -2 ? QColor(Qt::black) : QColor(0xFF, 0x98, 0x00);
}
