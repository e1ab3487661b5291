/*
 * Sends the requests of the report screens and turns their replies into rows, and builds the
 * filter dialogs of the cheque and cash reports. A fetching method fills a RaporIstegi with a path
 * and a form of text values, then passes it through raporGetir and istekGonder to cevapOku, which
 * reads the reply on a worker. The filters are Json maps held by shared pointer: the dialog fields
 * write into them directly and the form builders read them at the next request. The cash filter
 * also needs the list that kasaListesiGetir stores.
 */
#include "raporlarback.h"

#include "business/bllkullanici.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevhttp.h"
#include "classes/qevhttpyuku.h"
#include "classes/qevsatirdeposu.h"
#include "classes/qevsatirgorunumu.h"
#include "classes/qevdialogservice.h"
#include "classes/static.h"
#include "models/m_user.h"
#include "raporfiltredialogu.h"
#include "ui/qwdatetime.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwekranikonu.h"
#include "ui/qwselectbox.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <QDebug>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <simdjson.h>
#include <qcorofuture.h>

RaporlarBack::RaporlarBack() : m_http(std::make_shared<QevHttp>()), m_kullanici(std::make_unique<BllKullanici>()) {}

RaporlarBack::~RaporlarBack() = default;

// Numbers travel in the forms as text, so -1 is sent as "-1".
std::string RaporlarBack::sayi(qint64 n) { return std::to_string(n); }

std::string RaporlarBack::liste(const Json &l) { return l.dump(); }

// The day form carries no time: 5 March 2024 becomes "2024-03-05". An invalid date gives an empty
// text, as QDate::toString does.
std::string RaporlarBack::gun(const QDate &d) { return toStd(d.toString(QStringLiteral("yyyy-MM-dd"))); }

std::string RaporlarBack::tarihSaat(const QDateTime &t) { return QevDateTime::fromQDateTime(t).toSqlText(); }

// QString::toLower does not follow the locale, so a capital "I" becomes "i" and not the Turkish
// dotless "ı".
std::string RaporlarBack::kucukHarf(const QString &metin) { return toStd(metin.toLower()); }

QDate RaporlarBack::filtreGunu(const Json &filtre, const char *anahtar) { return QevAlan::gunYoksaBugun(filtre, anahtar); }

QCoro::Task<RaporCevabi> RaporlarBack::raporGetir(RaporIstegi istek)
{
    // The client lives as long as the call, whatever becomes of this object.
    std::shared_ptr<QevHttp> http = m_http;
    RaporCevabi c = co_await istekGonder(std::move(http), std::move(istek));
    co_return c;
}

// Each call makes a new view over the same shared rows. When yerler is set, the view shows only
// the rows at those positions, in place of all of them.
std::shared_ptr<const QevSatirGorunumu> RaporCevabi::gorunum() const
{
    if (yerler)
        return std::make_shared<const QevSatirGorunumu>(satirlar, *yerler);
    return std::make_shared<const QevSatirGorunumu>(QevSatirGorunumu::tumu(satirlar));
}

// Everything needed comes in by value, so the call does not depend on the RaporlarBack that
// started it. The form goes out only with a POST; a GET sends the path alone.
QCoro::Task<RaporCevabi> RaporlarBack::istekGonder(std::shared_ptr<QevHttp> http, RaporIstegi istek)
{
    IslemSonucu sonuc;
    if (istek.get) {
        QevHttp::GetSecenekleri s;
        s.showLoading = istek.showLoading;
        s.akis = true;
        s.listeleriOkuyanDenetler = true;
        sonuc = co_await http->httpGet(istek.yol, s);
    } else {
        QevHttp::PostSecenekleri s;
        s.showLoading = istek.showLoading;
        s.akis = true;
        s.listeleriOkuyanDenetler = true;
        sonuc = co_await http->httpPost(istek.yol, istek.form, s);
    }
    // The field names are copied into the closure, because the worker must not reach into istek,
    // which this coroutine still uses for its log line.
    const auto oku = [liste = istek.listeAlani, ekler = istek.ekAlanlar](IslemSonucu s) {
        return cevapOku(s, liste, ekler);
    };
    // The envelope is moved to the worker and read there, so a long list of rows does not hold up
    // the calling thread.
    QFuture<RaporCevabi> is = QtConcurrent::run(oku, std::move(sonuc));
    RaporCevabi cevap = co_await is;
    // A failure is only logged here. The caller gets the reply with tamam false and decides
    // whether the user is told.
    if (!cevap.tamam)
        qDebug().noquote() << istek.yol << cevap.hata;
    co_return cevap;
}

namespace {

// The named single values of the payload map beside its rows, in one walk of the payload (its
// lists are skipped, not read). The payload lies inside the reply's bytes, which keep
// room for the parser's padding after them.
Json ekAlanlariOku(std::string_view yuk, const std::vector<std::string> &adlar)
{
    Json ekler = Json::object();
    simdjson::ondemand::parser parser;
    const simdjson::padded_string_view metin(yuk.data(), yuk.size(), yuk.size() + size_t(QevHttpYuku::dolguBoyutu));
    auto belge = parser.iterate(metin);
    simdjson::ondemand::object harita;
    // A payload that is no map has no named values; the caller gets an empty map and the rows
    // already read still count.
    if (belge.get_object().get(harita))
        return ekler;
    for (auto alan : harita) {
        std::string_view ad;
        // A broken entry ends the walk, since the parser only moves forward and cannot pick up
        // behind it. The values found so far are kept.
        if (alan.unescaped_key().get(ad))
            return ekler;
        if (std::find(adlar.begin(), adlar.end(), ad) == adlar.end())
            continue;
        simdjson::ondemand::value deger;
        simdjson::ondemand::json_type tur;
        if (alan.value().get(deger) || deger.type().get(tur))
            return ekler;
        // The totals are single values; a list or map here is not read.
        if (tur == simdjson::ondemand::json_type::array || tur == simdjson::ondemand::json_type::object)
            continue;
        // The raw token of the single value is parsed on its own, so numbers, texts, booleans and
        // null keep their type. Parsing is asked not to throw; a token that does not parse is left
        // out.
        Json v = Json::parse(deger.raw_json_token(), nullptr, false);
        if (!v.is_discarded())
            ekler[std::string(ad)] = std::move(v);
    }
    return ekler;
}

} // namespace

// Reads an envelope in two ways: from the reply's bytes when it has them, else from the Json
// already decoded. tamam becomes true only after the rows were made, so each early return is a
// failure with satirlar unset or null. An empty listeAlani means that the payload itself is the
// list.
RaporCevabi RaporlarBack::cevapOku(const IslemSonucu &sonuc, const std::string &listeAlani,
                                   const std::vector<std::string> &ekAlanlar)
{
    RaporCevabi c;
    // A missing result code counts as 99, the code handled as failure below, so an envelope
    // without one is not taken for a success.
    c.sonuc = sonuc.Sonuc.value_or(99);
    if (c.sonuc == 99) {
        c.hata = sonuc.SonucMesaji.value_or(QString());
        // When the envelope brings no message, its payload as plain text serves as the reason.
        if (c.hata.isEmpty())
            c.hata = QevAlan::duzMetin(sonuc.SonucJSON);
        return c;
    }
    const auto alan = QevHttpYuku::Alan::SonucJSON;
    if (sonuc.yuk && sonuc.yuk->var(alan)) {
        const QevHttpYuku &yuk = *sonuc.yuk;
        std::string isaretci;
        if (!listeAlani.empty()) {
            // The entries of a bulk reply's map were found by the decoder: no walk here.
            QString h;
            const auto girdiler = yuk.girdiler(alan, &h);
            if (!girdiler) {
                c.hata = QStringLiteral("yanıt bir harita değil");
                return c;
            }
            // The list is addressed by a JSON pointer: "CariHareketleri" becomes
            // "/CariHareketleri". It is joined without escaping, so a field name must not contain
            // "/" or "~".
            isaretci = "/" + listeAlani;
        }
        c.satirlar = QevSatirDeposu::listeden(yuk, alan, isaretci, &c.hata);
        // A list that could not be read leaves no rows; the reason was already written to hata
        // through the pointer passed above.
        if (!c.satirlar)
            return c;
        if (!ekAlanlar.empty())
            c.ekler = ekAlanlariOku(yuk.ham(alan), ekAlanlar);
        c.tamam = true;
        return c;
    }
    // An envelope made without a reply's bytes.
    const Json *liste = listeAlani.empty() ? &sonuc.SonucJSON : QevAlan::bul(sonuc.SonucJSON, listeAlani);
    if (!liste || !liste->is_array()) {
        c.hata = QStringLiteral("satırlar yok");
        return c;
    }
    c.satirlar = QevSatirDeposu::haritalardan(liste->get_ref<const Json::array_t &>(), &c.hata);
    if (!c.satirlar)
        return c;
    // A named value that is absent is passed over, so a screen has to expect a key missing from
    // ekler.
    for (const std::string &a : ekAlanlar)
        if (const Json *v = QevAlan::bul(sonuc.SonucJSON, a))
            c.ekler[a] = *v;
    c.tamam = true;
    return c;
}

// Turns the account movement filter into the request's form. A number field that is missing or
// does not read goes out as "-1", so a partly filled filter still gives a complete form. The
// search text is lowered here, unlike in the cheque, bank and cash forms. Country, city and
// account are fixed and do not come from the filter.
Json RaporlarBack::cariHareketFormu(const Json &f)
{
    auto metin = [&f](const char *k) { return QevAlan::duzMetin(QevAlan::deger(f, k)); };
    auto tam = [&f](const char *k) { return sayi(QevAlan::tamSayiMetinDahil(f, k).value_or(-1)); };
    Json form = Json::object();
    form["aranan"] = kucukHarf(metin("ARANAN"));
    form["specode"] = toStd(metin("SPECODE1"));
    form["specode2"] = toStd(metin("SPECODE2"));
    form["tarih1"] = gun(filtreGunu(f, "TARIH1"));
    form["tarih2"] = gun(filtreGunu(f, "TARIH2"));
    form["module_nr"] = tam("MODUL");
    form["iptal"] = tam("IPTAL");
    form["aktiflik"] = tam("AKTIFLIK");
    form["ulke"] = "";
    form["sehir"] = "";
    form["cari_id"] = "-1";
    form["satis_personel_id"] = tam("SATIS_PERSONELI");
    form["tr_code"] = tam("TRCODE");
    form["hareketOzelKodu"] = toStd(metin("HAREKET_KODU"));
    return form;
}

QCoro::Task<RaporCevabi> RaporlarBack::cariHareketRaporlariGetir(Json filtre)
{
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Raporlar/CariHareketRaporlari");
    istek.form = cariHareketFormu(filtre);
    istek.showLoading = true;
    // This reply is a map: the rows lie under this name and the two totals beside it, so both have
    // to be named for cevapOku to find them.
    istek.listeAlani = "CariHareketleri";
    istek.ekAlanlar = {"ToplamAlacak", "ToplamBorc"};
    RaporCevabi c = co_await raporGetir(std::move(istek));
    co_return c;
}

// ---- cheques and notes ----------------------------------------------------------------------

Json RaporlarBack::cekSenetFiltresi(const QDateTime &simdi)
{
    // The span runs from 30 days back (2592000 seconds) to 365 days ahead (31536000 seconds), as
    // cheques fall due in the future. Both ends keep the time of day of simdi.
    return Json{{"tarih1", tarihSaat(simdi.addSecs(-2592000))},
                {"tarih2", tarihSaat(simdi.addSecs(31536000))},
                {"turID", -1},
                {"durumID", -1}};
}

// The two dates are passed on as the text stored in the filter, not formatted again, so whoever
// writes them must use the form of tarihSaat. A kind or state that does not read goes out as "-1".
Json RaporlarBack::cekSenetFormu(const QString &aranan, const Json &f)
{
    Json form = Json::object();
    form["aranan"] = toStd(aranan);
    form["tarih1"] = QevAlan::metin(f, "tarih1").value_or(std::string());
    form["tarih2"] = QevAlan::metin(f, "tarih2").value_or(std::string());
    form["tur_id"] = sayi(QevAlan::tamSayiMetinDahil(f, "turID").value_or(-1));
    form["durum_id"] = sayi(QevAlan::tamSayiMetinDahil(f, "durumID").value_or(-1));
    return form;
}

QCoro::Task<RaporCevabi> RaporlarBack::cekSenetHareketleriGetir(QString aranan, Json filtre)
{
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Raporlar/CekSenetHareketleri");
    istek.form = cekSenetFormu(aranan, filtre);
    RaporCevabi c = co_await raporGetir(std::move(istek));
    co_return c;
}

QCoro::Task<RaporCevabi> RaporlarBack::cekSenetHareketleriGetirParcali(QString aranan, Json filtre, qint64 cari)
{
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Raporlar/CekSenetHareketleriWithCsPay");
    istek.form = cekSenetFormu(aranan, filtre);
    // The account is added to the common cheque form after it is built, so both cheque requests
    // share the same filter fields.
    istek.form["cari_id"] = sayi(cari);
    RaporCevabi c = co_await raporGetir(std::move(istek));
    co_return c;
}

namespace {

// Gives the moment stored in the filter for a date field to start from. A text that is missing or
// does not read as a date gives the present moment, and the filter itself is not changed.
QDateTime filtreAni(const Json &f, const char *k)
{
    const auto t = QevDateTime::fromIso(QevAlan::metin(f, k).value_or(std::string()));
    return t ? t->toQDateTime() : QDateTime::currentDateTime();
}

// A select field of the dialogs over a lookup list {ID, NAME}.
QwSelectBox *secimAlani(const QString &baslik, const char *liste, std::shared_ptr<Json> filtre, const char *anahtar,
                        const char *ad)
{
    const std::string a = anahtar;
    const Json &satirlar = QevAlan::deger(Static::staticListe(), liste);
    // A lookup that is no array gives a box without choices. The callback holds its own share of
    // the filter and its own copy of the key, so both last as long as the box.
    auto *kutu = new QwSelectBox(baslik, satirlar.is_array() ? satirlar : Json::array(), QevAlan::deger(*filtre, anahtar),
                                 QStringLiteral("ID"), QStringLiteral("NAME"), [filtre, a](const Json &v) {
                                     // A choice that does not read as a number leaves the earlier
                                     // value in the filter.
                                     if (auto n = QevAlan::tamSayiMetinDahil(v))
                                         (*filtre)[a] = *n;
                                 });
    kutu->setObjectName(QString::fromLatin1(ad));
    return kutu;
}

} // namespace

// The returned widget has no parent, so the caller must show it or delete it. Its fields write
// into the shared filter as soon as something is chosen.
QWidget *RaporlarBack::cekSenetFiltreIcerigi(std::shared_ptr<Json> filtre)
{
    auto *d = new RaporFiltreDialogu(QStringLiteral("Filtre"));
    QVBoxLayout *v = d->alanlar();
    auto tarih = [filtre](const char *baslik, const char *anahtar, const char *ad) {
        const std::string a = anahtar;
        // The field shows only the day, but a choice is stored as date and time text, because
        // cekSenetFormu sends the stored text unchanged.
        auto *t = QwDateTime::gunAlani(Static::getLangData(QString::fromLatin1(baslik)), filtreAni(*filtre, anahtar).date(),
                                       [filtre, a](const QDateTime &gun) { (*filtre)[a] = tarihSaat(gun); });
        t->setObjectName(QString::fromLatin1(ad));
        return t;
    };
    v->addWidget(tarih("baslangic_tarihi", "tarih1", "baslangicTarihi"));
    v->addWidget(QwUI::ayrac());
    v->addWidget(tarih("bitis_tarihi", "tarih2", "bitisTarihi"));
    v->addWidget(QwUI::ayrac());
    v->addWidget(secimAlani(QStringLiteral("Durum"), "CEK_SENET_DURUM_TURLERI", filtre, "durumID", "durum"));
    v->addWidget(QwUI::ayrac());
    v->addWidget(secimAlani(QStringLiteral("Tür"), "CEK_SENET_TURLERI", filtre, "turID", "tur"));
    return d;
}

QCoro::Task<void> RaporlarBack::cekSenetRaporfiltre(std::shared_ptr<Json> filtre, QObject *context)
{
    // The service is held by the coroutine, so it stays alive for as long as the dialog is
    // awaited.
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    QWidget *sayfa = cekSenetFiltreIcerigi(std::move(filtre));
    co_await dialogs->showPageInModal(context, sayfa, true);
}

// ---- banks and cash -------------------------------------------------------------------------

Json RaporlarBack::bankaFormu(const QString &aranan, const Json &banka, const QDateTime &bas, const QDateTime &bit)
{
    Json form = Json::object();
    form["aranan"] = toStd(aranan);
    form["tarih1"] = tarihSaat(bas);
    form["tarih2"] = tarihSaat(bit);
    // Without a chosen bank banka is not a map and "-1" is sent; a bank whose LOGICALREF does not
    // read is sent the same way.
    form["bankaID"] = banka.is_object() ? sayi(QevAlan::tamSayiMetinDahil(banka, "LOGICALREF").value_or(-1)) : std::string("-1");
    return form;
}

QCoro::Task<RaporCevabi> RaporlarBack::bankaRaporuGetir(QString aranan, int tur, Json banka, QDateTime bas, QDateTime bit)
{
    RaporIstegi istek;
    // Only kind 1 asks for the status report. Any other number, 2 or 0 alike, asks for the
    // movements.
    istek.yol = QStringLiteral("/Raporlar/") + (tur == 1 ? QStringLiteral("BankaDurumRaporu") : QStringLiteral("BankaHareketRaporu"));
    istek.form = bankaFormu(aranan, banka, bas, bit);
    istek.showLoading = true;
    RaporCevabi c = co_await raporGetir(std::move(istek));
    co_return c;
}

QCoro::Task<RaporCevabi> RaporlarBack::kasaListesiGetir()
{
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Tanimlamalar/KasaListesi");
    istek.form = Json{{"kasa_id", "-1"}};
    RaporCevabi c = co_await raporGetir(std::move(istek));
    // The stored list changes only after a good reply, so a failed refresh keeps the cash boxes
    // known before. The rows are copied out as Json maps, since kasaSecenekleri reads them by
    // field name.
    if (c.tamam) {
        Json liste = Json::array();
        for (size_t i = 0; i < c.satirlar->satirSayisi(); ++i)
            liste.push_back(c.satirlar->satir(i));
        m_kasaListesi = std::move(liste);
    }
    co_return c;
}

// Both days start as the same day, so the first report covers simdi's date alone. They are stored
// as "yyyy-MM-dd" without a time, unlike the dates of the cheque filter.
Json RaporlarBack::kasaFiltresi(const QDateTime &simdi)
{
    const std::string bugun = gun(simdi.date());
    return Json{{"ARANAN", ""}, {"TARIH1", bugun}, {"TARIH2", bugun}, {"SATIS_PERSONELI", -1}, {"KASA", -1}};
}

// Builds the form from the keys that kasaFiltresi sets and the cash dialog changes. The direction
// is fixed at "-1", as the dialog has no field for it.
Json RaporlarBack::kasaHareketFormu(const Json &f)
{
    Json form = Json::object();
    form["kasa_id"] = sayi(QevAlan::tamSayiMetinDahil(f, "KASA").value_or(-1));
    form["giris_cikis"] = "-1";
    form["aranan"] = toStd(QevAlan::duzMetin(QevAlan::deger(f, "ARANAN")));
    form["tarih1"] = gun(filtreGunu(f, "TARIH1"));
    form["tarih2"] = gun(filtreGunu(f, "TARIH2"));
    form["satis_personel_id"] = sayi(QevAlan::tamSayiMetinDahil(f, "SATIS_PERSONELI").value_or(-1));
    return form;
}

QCoro::Task<RaporCevabi> RaporlarBack::kasaHareketleriGetir(Json filtre)
{
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Raporlar/KasaHareketleri");
    istek.form = kasaHareketFormu(filtre);
    istek.listeAlani = "RaporListe";
    RaporCevabi c = co_await raporGetir(std::move(istek));
    co_return c;
}

// Renames the stored rows to the ID and NAME the drop-down reads: a box with LOGICALREF 7 becomes
// ID 7. The first row's -1 equals the KASA value of a new filter, so an untouched filter shows
// "Kasa Seçiniz". Before kasaListesiGetir has succeeded, that row is the only one.
Json RaporlarBack::kasaSecenekleri() const
{
    Json l = Json::array({Json{{"ID", -1}, {"NAME", "Kasa Seçiniz"}}});
    for (const Json &k : m_kasaListesi)
        l.push_back(Json{{"ID", QevAlan::deger(k, "LOGICALREF")}, {"NAME", QevAlan::deger(k, "NAME")}});
    return l;
}

namespace {

// A line of the cash filter: a calendar icon in the main colour and the day as
// "dd/MM/yyyy"; a tap opens the calendar and a chosen day is stored.
QWidget *gunSatiri(std::shared_ptr<Json> filtre, const char *anahtar, const char *ad)
{
    const std::string a = anahtar;
    auto *b = new QToolButton;
    b->setObjectName(QString::fromLatin1(ad));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(QwEkranIkonu::ikon(QStringLiteral("calendar_month"), QwTema::anaRenk(), 24));
    b->setToolTip(QStringLiteral("Tarih"));
    // The label is read back from the filter each time, so the button shows the day that
    // filtreGunu will give the request.
    auto yaz = [b, filtre, a] {
        b->setText(RaporlarBack::filtreGunu(*filtre, a.c_str()).toString(QStringLiteral("dd/MM/yyyy")));
    };
    yaz();
    QObject::connect(b, &QToolButton::clicked, b, [b, filtre, a, yaz]() {
        // This lambda captures nothing and takes all it needs as parameters, because a coroutine
        // keeps its parameters across a wait but not the captures of a closure that is already
        // gone.
        [](QPointer<QToolButton> ben, std::shared_ptr<Json> f, std::string k, std::function<void()> yeniden) -> QCoro::Task<void> {
            std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
            const std::optional<QDateTime> secilen = co_await dialogs->dateTimePicker(ben.data());
            // A cancelled calendar leaves the filter as it was. The button is tested too, since
            // the dialog may be closed while the calendar is open, and redrawing the label needs
            // it.
            if (!secilen || !ben)
                co_return;
            (*f)[k] = RaporlarBack::gun(secilen->date());
            yeniden();
        }(QPointer<QToolButton>(b), filtre, a, yaz);
    });
    return b;
}

QWidget *yildizliSecim(const QString &ipucu, const Json &satirlar, const QString &deger, const QString &metin,
                       std::shared_ptr<Json> filtre, const char *anahtar, const char *ad)
{
    const std::string a = anahtar;
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    auto *yildiz = new QLabel;
    yildiz->setPixmap(QwEkranIkonu::ikon(QStringLiteral("folder_special"), QwTema::anaRenk(), 24).pixmap(24, 24));
    h->addWidget(yildiz);
    QwDropdownButtonFormField::Secenekler s;
    s.dataItemValue = deger;
    s.dataItemText = metin;
    s.labelText = ipucu;
    // The stored number is turned into text to find the selected row, so -1 selects the row whose
    // value reads "-1".
    auto *alan = new QwDropdownButtonFormField(QevAlan::duzMetin(QevAlan::deger(*filtre, anahtar)), satirlar,
                                               [filtre, a](const QString &v) {
                                                   // The drop-down answers with text; it is stored as a
                                                   // number again so that the filter keeps one type.
                                                   // Text that is no number changes nothing.
                                                   if (auto n = QevAlan::tamSayiMetinDahil(Json(toStd(v))))
                                                       (*filtre)[a] = *n;
                                               },
                                               s);
    alan->setObjectName(QString::fromLatin1(ad));
    h->addWidget(alan, 1);
    return w;
}

} // namespace

// Makes the cash dialog from the local users and the cash boxes fetched earlier, so
// kasaListesiGetir has to have finished for the boxes to appear. Like the cheque dialog, it is
// returned without a parent and belongs to the caller.
QWidget *RaporlarBack::kasaFiltreIcerigi(std::shared_ptr<Json> filtre)
{
    Json kullanicilar = Json::array();
    for (const M_USER &u : m_kullanici->personellerDDList()) {
        Json r = u.toJson();
        // The drop-down shows CLIENT_NAME, so a user without one gets an empty text in place of a
        // missing or null field.
        if (!r.contains("CLIENT_NAME") || r["CLIENT_NAME"].is_null())
            r["CLIENT_NAME"] = "";
        kullanicilar.push_back(std::move(r));
    }
    auto *d = new RaporFiltreDialogu(QStringLiteral("Filtre"));
    QVBoxLayout *v = d->alanlar();
    v->addWidget(gunSatiri(filtre, "TARIH1", "baslangicGunu"));
    v->addWidget(gunSatiri(filtre, "TARIH2", "bitisGunu"));
    v->addWidget(QwUI::ayrac());
    v->addWidget(yildizliSecim(Static::getLangData("satis_personeli"), kullanicilar, QStringLiteral("CLIENT_SLSMAN_REF"),
                               QStringLiteral("CLIENT_NAME"), filtre, "SATIS_PERSONELI", "satisPersoneli"));
    v->addWidget(QwUI::ayrac());
    v->addWidget(yildizliSecim(Static::getLangData("kasa"), kasaSecenekleri(), QStringLiteral("ID"), QStringLiteral("NAME"),
                               filtre, "KASA", "kasa"));
    return d;
}

QCoro::Task<void> RaporlarBack::kasaRaporfiltre(QString id, std::shared_ptr<Json> filtre, QObject *context)
{
    QWidget *sayfa = kasaFiltreIcerigi(std::move(filtre));
    if (id != QStringLiteral("iconFiltre")) {
        // The content has no parent at this point, so nothing else would free it when the id is
        // not "iconFiltre".
        delete sayfa;
        co_return;
    }
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    co_await dialogs->showPageInModal(context, sayfa, true);
}

// ---- trade figures ---------------------------------------------------------------------------

QCoro::Task<RaporCevabi> RaporlarBack::karlilikAnalizRaporuGetir(QString aranan, QDateTime bas, QDateTime bit)
{
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Raporlar/KarlilikAnalizRaporu");
    // Both ends are sent with their time of day, so the caller chooses the hours that bound the
    // first and last day.
    istek.form = Json{{"aranan", toStd(aranan)}, {"tarih1", tarihSaat(bas)}, {"tarih2", tarihSaat(bit)}};
    istek.showLoading = true;
    RaporCevabi c = co_await raporGetir(std::move(istek));
    co_return c;
}

QCoro::Task<RaporCevabi> RaporlarBack::getAlimSatimRaporlari(qint64 satisElemani)
{
    RaporIstegi istek;
    istek.yol = QStringLiteral("/Raporlar/AlimSatimRaporu");
    istek.form = Json{{"satisElemanID", sayi(satisElemani)}};
    istek.showLoading = true;
    RaporCevabi c = co_await raporGetir(std::move(istek));
    co_return c;
}

QCoro::Task<RaporCevabi> RaporlarBack::getKonumRaporlari(QString aranan, qint64 clientID, qint64 cariID, Json konumTurleri,
                                                         QString tarih1, QString tarih2)
{
    RaporIstegi istek;
    istek.yol = QStringLiteral("/DigerIslemler/KonumRaporlariGetir");
    // The two dates go out exactly as the caller wrote them. The place kinds are packed into one
    // field as JSON text, so kinds 1 and 3 are sent as "[1,3]", and a value that is no array as
    // "[]".
    istek.form = Json{{"tarih1", toStd(tarih1)},
                      {"tarih2", toStd(tarih2)},
                      {"clientID", sayi(clientID)},
                      {"cariID", sayi(cariID)},
                      {"aranan", toStd(aranan)},
                      {"konumTurleri", liste(konumTurleri.is_array() ? konumTurleri : Json::array())}};
    RaporCevabi c = co_await raporGetir(std::move(istek));
    co_return c;
}
