/*
 * Sends the requests for dynamic pages and their queries through one HTTP client, and builds the
 * row parts that list screens draw with. A request method packs its arguments into a form object,
 * starts the call, waits for the reply and hands back rows, raw data, a code or the whole result.
 * Reporting is a separate step: the caller passes the result to sonucuBildir afterwards. For
 * drawing, dynPageActionList describes buttons as JSON, kaydirmaEylemleri turns that into row
 * actions, and listeIcerigi returns the layout the caller fills with rows.
 */
#include "dinamiksayfaback.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwui.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The reply's data as a list of rows; none when it is no list.
std::optional<std::vector<Json>> satirlar(IslemSonucu &sonuc)
{
    // An empty list passes this test and yields an empty vector, so a caller can tell "no rows"
    // from a failed read.
    if (!sonuc.SonucJSON.is_array())
        return std::nullopt;
    std::vector<Json> l;
    l.reserve(sonuc.SonucJSON.size());
    // The rows are moved out of `sonuc`, leaving hollow entries behind; both callers hold it as a
    // local and do not read it again.
    for (Json &r : sonuc.SonucJSON)
        l.push_back(std::move(r));
    return l;
}

Json kimlikAlani(const char *ad, qint64 id)
{
    Json alanlar = Json::object();
    // The id travels as text: 42 under "sayfa_id" becomes {"sayfa_id": "42"}. No range is checked,
    // so -1 goes out as "-1".
    alanlar[ad] = std::to_string(id);
    return alanlar;
}

// The colour has to stay unsigned: 0xFF66BB6A is 4284922730, which does not fit a signed 32-bit
// int.
Json eylem(const char *id, const char *anahtar, const char *ikon, quint32 renk)
{
    return Json{{"color", renk}, {"icon", ikon}, {"label", toStd(Static::getLangData(anahtar))}, {"buttonID", id}};
}

} // namespace

DinamikSayfaBack::DinamikSayfaBack() : m_http(std::make_unique<QevHttp>()) {}
DinamikSayfaBack::~DinamikSayfaBack() = default;

QCoro::Task<std::optional<std::vector<Json>>> DinamikSayfaBack::dinamikSayfaListesiGetir()
{
    auto istek = m_http->httpGet(QStringLiteral("/DinamikSayfa/DinamikSayfalar"));
    // The wait may outlast the screen that owns this object, so the code after it works on locals
    // alone; the other request methods keep the same rule.
    IslemSonucu sonuc = co_await std::move(istek);
    co_return satirlar(sonuc);
}

QCoro::Task<IslemSonucu> DinamikSayfaBack::dinamikSayfaSil(qint64 id)
{
    const Json alanlar = kimlikAlani("sayfa_id", id);
    auto istek = m_http->httpPost(QStringLiteral("/DinamikSayfa/DinamikSayfaSil"), alanlar);
    co_return co_await std::move(istek);
}

QCoro::Task<Json> DinamikSayfaBack::dinamikSayfaGetirByID(qint64 id)
{
    const Json alanlar = kimlikAlani("sayfa_id", id);
    auto istek = m_http->httpPost(QStringLiteral("/DinamikSayfa/DinamikSayfaGetirSayfaID"), alanlar);
    IslemSonucu sonuc = co_await std::move(istek);
    co_return std::move(sonuc.SonucJSON);
}

QCoro::Task<qint64> DinamikSayfaBack::dinamikSayfaKullaniciSil(qint64 id)
{
    const Json alanlar = kimlikAlani("id", id);
    auto istek = m_http->httpPost(QStringLiteral("/DinamikSayfa/SayfaKullaniciSil"), alanlar);
    const IslemSonucu sonuc = co_await std::move(istek);
    co_return sonuc.Sonuc.value_or(99);
}

QCoro::Task<IslemSonucu> DinamikSayfaBack::dinamikSayfaEkleGuncelle(Json sayfa, Json kullanicilar)
{
    Json alanlar = Json::object();
    // The records are nested as text, not as objects: an empty user list is sent as the string
    // "[]". Both texts are made before the first wait.
    alanlar["dyn_page_json"] = sayfa.dump();
    alanlar["dyn_page_clients_json"] = kullanicilar.dump();
    auto istek = m_http->httpPost(QStringLiteral("/DinamikSayfa/DinamikSayfaEkleGuncelle"), alanlar);
    co_return co_await std::move(istek);
}

QCoro::Task<std::optional<std::vector<Json>>> DinamikSayfaBack::dinamikSayfaQueryListesiGetir(qint64 sayfaId)
{
    const Json alanlar = kimlikAlani("sayfa_id", sayfaId);
    auto istek = m_http->httpPost(QStringLiteral("/DinamikSayfa/SayfaSorguListesi"), alanlar);
    IslemSonucu sonuc = co_await std::move(istek);
    co_return satirlar(sonuc);
}

QCoro::Task<IslemSonucu> DinamikSayfaBack::dinamikSayfaSorguSil(qint64 sorguId)
{
    const Json alanlar = kimlikAlani("sorgu_id", sorguId);
    auto istek = m_http->httpPost(QStringLiteral("/DinamikSayfa/SayfaSorguSil"), alanlar);
    co_return co_await std::move(istek);
}

QCoro::Task<IslemSonucu> DinamikSayfaBack::dinamikSayfaQueryEkleGuncelle(Json sorgu)
{
    Json alanlar = Json::object();
    alanlar["dyn_page_query_json"] = sorgu.dump();
    auto istek = m_http->httpPost(QStringLiteral("/DinamikSayfa/SayfaSorguEkleGuncelle"), alanlar);
    co_return co_await std::move(istek);
}

namespace {
// The notice outlives the screen that asked for it: it keeps its own dialog service.
QCoro::Task<void> basariNotu()
{
    const std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    auto not_ = dialogs->snackBar(Static::getLangData("bilgi"), Static::getLangData("islem_basarili"), 2000);
    co_await std::move(not_);
}
} // namespace

QCoro::Task<bool> DinamikSayfaBack::sonucuBildir(QObject *context, IslemSonucu sonuc)
{
    if (sonuc.basarili()) {
        // The notice runs from this call up to its own first wait, and dropping the task does not
        // cancel it, so true is returned while it is still showing.
        [[maybe_unused]] auto g = basariNotu();
        co_return true;
    }
    const std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    auto uyari = dialogs->showAlert(context, Static::getLangData("uyari"), Static::getLangData("islem_hata"), false);
    co_await std::move(uyari);
    co_return false;
}

Json DinamikSayfaBack::dynPageActionList(int tur)
{
    // Material green, blue and red, shade 400.
    if (tur == 1)
        return Json::array({eylem("btnQuery", "sorgu_listesi", "format_list_numbered", 0xFF66BB6A)});
    return Json::array({eylem("btnDuzenle", "duzenle", "settings", 0xFF42A5F5),
                        eylem("btnSil", "sil", "delete_sweep", 0xFFEF5350)});
}

QList<QwSlidableAction> DinamikSayfaBack::kaydirmaEylemleri(const Json &girdiler)
{
    QList<QwSlidableAction> l;
    if (!girdiler.is_array())
        return l;
    // The cast brings the colour back to 32 bits: 4284922730 is 0xFF66BB6A again, an opaque green.
    // An entry without a colour becomes opaque grey.
    for (const Json &g : girdiler)
        l << QwSlidableAction{QevAlan::duzMetin(g, "buttonID"), QevAlan::duzMetin(g, "label"),
                              QwEkranIkonu::ikon(QevAlan::duzMetin(g, "icon"), Qt::white, 24),
                              QColor::fromRgba(quint32(QevAlan::tamSayi(g, "color").value_or(0xFF9E9E9E)))};
    return l;
}

// The widget comes back without a parent, so the caller must place it somewhere that takes
// ownership.
QWidget *DinamikSayfaBack::satirBasligi(const QIcon &ikon, const QString &ad, const QMargins &kenar)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(kenar);
    auto *simge = new QLabel;
    simge->setPixmap(ikon.pixmap(24, 24));
    h->addWidget(simge);
    auto *etiket = new QLabel(ad);
    etiket->setObjectName(QStringLiteral("ad"));
    // Under Qt's automatic format a name such as "<b>A</b>" would be rendered as markup.
    etiket->setTextFormat(Qt::PlainText);
    QFont f = etiket->font();
    f.setWeight(QFont::Medium);
    etiket->setFont(f);
    h->addWidget(etiket, 1);
    return w;
}

QVBoxLayout *DinamikSayfaBack::listeIcerigi(QVBoxLayout *liste, QPointer<QWidget> &icerik,
                                            const std::optional<QString> &durum, const char *ad)
{
    // Presence decides, not content: even an empty text counts as a status. Waiting and failure
    // texts both go through `hata`, so callers must check for null before adding rows.
    if (durum) {
        QwBeklenenSonuc d;
        d.bekliyor = false;
        d.hata = *durum;
        qwListeIcerigiKoy(liste, icerik, QwUI::bekleyen(d));
        return nullptr;
    }
    auto *sutun = new QWidget;
    sutun->setObjectName(QString::fromLatin1(ad));
    auto *satirlar = new QVBoxLayout(sutun);
    satirlar->setContentsMargins(0, 0, 0, 0);
    satirlar->setSpacing(0);
    qwListeIcerigiKoy(liste, icerik, sutun);
    return satirlar;
}
