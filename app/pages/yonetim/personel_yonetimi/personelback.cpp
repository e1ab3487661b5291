/*
 * Wraps the server calls and the local depot read of the personnel screens, and builds the action
 * menu of a user. Calls with arguments mostly pack them into text fields through form, await the
 * reply and reduce it to a list, a value or a code. In most of them a missing Sonuc or 99 means
 * failure, kept apart from a good reply with null data. Plain list calls share listeGetir and
 * listeVerisi, while the customer list goes through a row store and, if need be, a worker thread.
 * The menu closes with the ID of the chosen button, which personelClick hands back.
 */
#include "personelback.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevlisteistegi.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QFuture>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <qcorofuture.h>

namespace {

// Builds the field object from name and text pairs. It starts as an object, so no pairs give {}
// and not null; a name given twice keeps its last text.
Json form(std::initializer_list<std::pair<const char *, QString>> alanlar)
{
    Json f = Json::object();
    for (const auto &[ad, deger] : alanlar)
        f[ad] = toStd(deger);
    return f;
}

// Plain decimal digits without group separators, whatever the locale: 1234567 gives "1234567".
QString sayi(qint64 v) { return QString::number(v); }

// The customers of an assignment reply, read on a worker into the row store.
std::shared_ptr<const QevSatirDeposu> carileriOku(const IslemSonucu &cevap)
{
    // Runs on a pool thread, so it works from the reply alone. A null pointer stands for failure,
    // an empty store for a good reply without customers.
    if (!cevap.Sonuc || *cevap.Sonuc == 99)
        return nullptr;
    const auto alan = QevHttpYuku::Alan::SonucJSON;
    if (cevap.yuk) {
        // When the reply carries a yuk, the kind of its data decides and SonucJSON is not
        // consulted: absent or null gives an empty store, a list is read, another kind counts as
        // failure.
        const std::optional<QevHttpYuku::Deger::Tur> tur = cevap.yuk->tur(alan);
        if (!tur || *tur == QevHttpYuku::Deger::Tur::Null)
            return QevSatirDeposu::haritalardan({});
        if (*tur != QevHttpYuku::Deger::Tur::Liste)
            return nullptr;
        return QevSatirDeposu::listeden(*cevap.yuk, alan, {});
    }
    if (cevap.SonucJSON.is_null())
        return QevSatirDeposu::haritalardan({});
    if (!cevap.SonucJSON.is_array())
        return nullptr;
    // Passes the array by reference instead of copying it first; get_ref throws on another type,
    // so the check above has to come before it.
    return QevSatirDeposu::haritalardan(cevap.SonucJSON.get_ref<const Json::array_t &>());
}

// The action menu: the user's name over the question, a button "duzenle", then one
// option per action; closes itself with the chosen `buttonID`.
class PersonelIslemMenusu : public QWidget
{
public:
    PersonelIslemMenusu(const QString &ad, const QList<QwSlidableAction> &eylemler)
    {
        setObjectName(QStringLiteral("PersonelIslemMenusu"));
        setAutoFillBackground(true);
        setStyleSheet(QStringLiteral("PersonelIslemMenusu{background:white;}"));
        setMinimumWidth(340);
        auto *v = new QVBoxLayout(this);
        v->setContentsMargins(0, 12, 0, 12);
        v->setSpacing(0);
        auto *baslik = new QPushButton;
        baslik->setObjectName(QStringLiteral("menuBasligi"));
        baslik->setFlat(true);
        baslik->setCursor(Qt::PointingHandCursor);
        baslik->setStyleSheet(QStringLiteral("QPushButton{text-align:left;border:none;padding:0;}"));
        auto *bh = new QHBoxLayout(baslik);
        bh->setContentsMargins(20, 4, 16, 8);
        auto *metinler = new QVBoxLayout;
        metinler->setSpacing(2);
        auto *adEtiketi = QwUI::etiket(QStringLiteral("ad"), ad, QStringLiteral("font-weight:700;font-size:15px;"));
        // Both labels let the mouse through, so a tap on the text reaches the title button beneath
        // them.
        adEtiketi->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *soru = QwUI::etiket(QStringLiteral("soru"), Static::getLangData("hangi_islemi_yapmak_istersiniz"),
                                  QStringLiteral("color:#616161;"));
        soru->setAttribute(Qt::WA_TransparentForMouseEvents);
        metinler->addWidget(adEtiketi);
        metinler->addWidget(soru);
        bh->addLayout(metinler, 1);
        auto *duzenle = new QPushButton(Static::getLangData("duzenle"));
        duzenle->setObjectName(QStringLiteral("duzenleButonu"));
        duzenle->setCursor(Qt::PointingHandCursor);
        duzenle->setStyleSheet(QStringLiteral("QPushButton{border-radius:18px;padding:8px 16px;color:white;background:%1;}")
                                   .arg(QwTema::anaRenk().name()));
        bh->addWidget(duzenle);
        // A push button sizes itself by its own text and icon, not by a layout placed inside it;
        // without this minimum the title row could be too low for its two labels.
        baslik->setMinimumHeight(56);
        v->addWidget(baslik);
        // The title row and the button inside it give the same answer. The inner button takes its
        // own clicks, so one tap does not fire both.
        QObject::connect(baslik, &QPushButton::clicked, this, [this] { qwSayfayiKapat(this, Json("btnDuzenle")); });
        QObject::connect(duzenle, &QPushButton::clicked, this, [this] { qwSayfayiKapat(this, Json("btnDuzenle")); });
        for (const QwSlidableAction &e : eylemler) {
            v->addWidget(QwUI::ayrac());
            // Adding the option to this layout makes the menu its parent, which the option relies
            // on to close the menu when clicked.
            v->addWidget(PersonelBack::simpleDialogOptions(e.label, e.buttonID, e.icon));
        }
    }
};

QColor derinMor() { return QColor(0x67, 0x3A, 0xB7); }

// The actions of a user row (white icons on their colours) or of the menu (icons in the
// colours, on white).
QList<QwSlidableAction> eylemListesi(int tur, bool menu)
{
    // In the menu the icon takes the action's colour; in a user row it is white and the colour
    // travels separately in the last field.
    auto eylem = [menu](const char *id, const QString &etiket, const char *ikon, const QColor &renk) {
        return QwSlidableAction{QString::fromLatin1(id), etiket,
                                QwEkranIkonu::ikon(QString::fromLatin1(ikon), menu ? renk : QColor(Qt::white)), renk};
    };
    // Any kind but 1 yields the delete action alone.
    if (tur != 1)
        return {eylem("btnSil", Static::getLangData("sil"), "delete_sweep", QColor::fromRgba(0xFFEF5350))};
    return {eylem("btnDuzenle", Static::getLangData("duzenle"), "settings", derinMor()),
            eylem("btnRota", Static::getLangData("RotaPage"), "alt_route", QColor(0x4C, 0xAF, 0x50)),
            eylem("btnMusteriler", Static::getLangData("musteriler"), "person_outline", QColor(0xFF, 0x57, 0x22)),
            eylem("btnYetki", Static::getLangData("yetki_ve_ozellikler"), "security", QwTema::anaRenk()),
            eylem("btnPlasiyerBazliMusteriler", QStringLiteral("Plasiyer bazlı müşteriler"), "supervised_user_circle",
                  derinMor())};
}

} // namespace

PersonelBack::PersonelBack() : m_http(std::make_unique<QevHttp>()) {}

PersonelBack::~PersonelBack() = default;

PersonelBack::Liste PersonelBack::listeVerisi(const IslemSonucu &cevap)
{
    if (!cevap.Sonuc || *cevap.Sonuc == 99)
        return std::nullopt;
    // Null has to be tested before the array check, which would otherwise turn a good but empty
    // reply into a failure.
    if (cevap.SonucJSON.is_null())
        return std::vector<Json>{};
    if (!cevap.SonucJSON.is_array())
        return std::nullopt;
    return std::vector<Json>(cevap.SonucJSON.begin(), cevap.SonucJSON.end());
}

QCoro::Task<PersonelBack::Liste> PersonelBack::listeGetir(QString yol)
{
    const IslemSonucu cevap = co_await m_http->httpGet(yol);
    co_return listeVerisi(cevap);
}

QCoro::Task<PersonelBack::Liste> PersonelBack::personelListesiGetir()
{
    co_return co_await listeGetir(QStringLiteral("/Kullanici/PersonelListesi"));
}

QCoro::Task<Json> PersonelBack::personelGetirByID(qint64 kullaniciId)
{
    Json kayit = co_await m_kullanici.personelGetirByID(kullaniciId);
    // Anything but an object becomes null, so the caller has one case to test for an unreadable
    // record.
    co_return kayit.is_object() ? kayit : Json();
}

QCoro::Task<IslemSonucu> PersonelBack::personelEkleGuncelle(Json kayit)
{
    co_return co_await m_kullanici.personelEkleGuncelle(std::move(kayit));
}

QCoro::Task<IslemSonucu> PersonelBack::personelSayfaKaydet(Json sayfalar, qint64 kullaniciId)
{
    // The pages are dumped to JSON text and sent as one string field, not as a nested array or
    // object.
    Json alanlar = form({{"sayfaJson", QString::fromStdString(sayfalar.dump())}, {"clientID", sayi(kullaniciId)}});
    QevHttp::PostSecenekleri s;
    s.showLoading = true;
    co_return co_await m_http->httpPost(QStringLiteral("/Kullanici/SayfaYetkiKaydet"), std::move(alanlar), s);
}

QCoro::Task<int> PersonelBack::personelYetkiKopyala(qint64 kullaniciId, qint64 kaynakId, int kopyalamaTuru)
{
    // The fields are listed in the other order from the parameters: kullaniciId 5 and kaynakId 9
    // send kopyalanacakPersonelID "9" and personelID "5".
    Json alanlar = form({{"kopyalanacakPersonelID", sayi(kaynakId)},
                         {"personelID", sayi(kullaniciId)},
                         {"kopyalamaTuru", sayi(kopyalamaTuru)}});
    const IslemSonucu cevap = co_await m_http->httpPost(QStringLiteral("/Kullanici/YetkiKopyala"), std::move(alanlar));
    // A reply without a code is reported as 99, the value the other calls here take for failure,
    // so the caller has a single number to test.
    co_return cevap.Sonuc ? int(*cevap.Sonuc) : 99;
}

QCoro::Task<std::shared_ptr<const QevSatirDeposu>> PersonelBack::personelCarileriGetir(QString atanmayanAranan,
                                                                                        QString personelAranan,
                                                                                        int aramaTuru, QString specode)
{
    Json alanlar = form({{"atanmayanCarilerAranan", atanmayanAranan},
                         {"personelCarileriAranan", personelAranan},
                         {"aramaTuru", sayi(aramaTuru)},
                         {"personelSpecode", specode}});
    // The customers go into the row store in the reply decoder's own pass, on its worker.
    auto istek = QevListeIstegi::iste(*m_http, QStringLiteral("/Kullanici/PersonelCarileri"), std::move(alanlar));
    QevListeIstegi::Cevap okuma = co_await std::move(istek);
    // Only the envelope is moved out; okuma.satirlar stays usable for the test and the return
    // below.
    IslemSonucu cevap = std::move(okuma.zarf);
    if (cevap.Sonuc && *cevap.Sonuc != 99 && okuma.satirlar)
        co_return okuma.satirlar;
    // No list read in the decode (null, another kind, a failure): what is left is small.
    QFuture<std::shared_ptr<const QevSatirDeposu>> is = QtConcurrent::run(&carileriOku, std::move(cevap));
    // Awaiting the future suspends this coroutine instead of blocking its thread. The reply was
    // moved into the job, so the worker shares no local variable with it.
    std::shared_ptr<const QevSatirDeposu> depo = co_await is;
    co_return depo;
}

QCoro::Task<std::optional<Json>> PersonelBack::personelCariAta(qint64 cariId, QString specode, bool guncelle)
{
    Json alanlar = form({{"cariID", sayi(cariId)}, {"specode", specode}, {"guncelle", guncelle ? "1" : "0"}});
    const IslemSonucu cevap = co_await m_http->httpPost(QStringLiteral("/Kullanici/PersonelCariAta"), std::move(alanlar));
    if (!cevap.Sonuc || *cevap.Sonuc == 99)
        co_return std::nullopt;
    // Null data comes back as a value holding JSON null, which the caller must tell apart from the
    // empty optional of a failed call.
    co_return cevap.SonucJSON;
}

QCoro::Task<bool> PersonelBack::cariAtamaSil(qint64 cariId)
{
    Json alanlar = form({{"cariID", sayi(cariId)}});
    const IslemSonucu cevap = co_await m_http->httpPost(QStringLiteral("/Kullanici/CariAtamaSil"), std::move(alanlar));
    // Any code other than 99 counts as done, 0 included.
    co_return cevap.Sonuc && *cevap.Sonuc != 99;
}

QCoro::Task<PersonelBack::Liste> PersonelBack::satisPersonelleriGetir()
{
    co_return co_await listeGetir(QStringLiteral("/Kullanici/SatisPersonelleriTablo"));
}

QCoro::Task<PersonelBack::Liste> PersonelBack::departmanlariGetir()
{
    co_return co_await listeGetir(QStringLiteral("/Tanimlamalar/Departmanlar"));
}

QCoro::Task<PersonelBack::Liste> PersonelBack::kasalariGetir()
{
    co_return co_await listeGetir(QStringLiteral("/Tanimlamalar/Kasalar"));
}

std::vector<Json> PersonelBack::depolariGetir() const
{
    auto satirlar = m_depo.getAll();
    // No result from the depot table becomes an empty vector, so the caller cannot tell it from a
    // table without rows.
    if (!satirlar)
        return {};
    return std::vector<Json>(satirlar->begin(), satirlar->end());
}

QCoro::Task<PersonelBack::Liste> PersonelBack::sayfalariGetir(qint64 kullaniciId, qint64 yetkiId)
{
    Json alanlar = form({{"clientID", sayi(kullaniciId)}, {"yetkiID", sayi(yetkiId)}});
    const IslemSonucu cevap = co_await m_http->httpPost(QStringLiteral("/Kullanici/YetkilerYonetim"), std::move(alanlar));
    if (!cevap.Sonuc || *cevap.Sonuc == 99 || !cevap.SonucJSON.is_object())
        co_return std::nullopt;
    const Json *sayfalar = QevAlan::bul(cevap.SonucJSON, "YetkiliSayfalar");
    // A missing or null page list means no pages; only a value of another kind is a failure.
    if (!sayfalar || sayfalar->is_null())
        co_return std::vector<Json>{};
    if (!sayfalar->is_array())
        co_return std::nullopt;
    std::vector<Json> tr;
    // A page without a CULTURE text gives an empty optional, which equals no string, so it is
    // dropped like a page of another culture. The comparison is exact: "tr" does not match.
    for (const Json &s : *sayfalar)
        if (QevAlan::metin(s, "CULTURE") == std::string("tr-TR"))
            tr.push_back(s);
    co_return tr;
}

QList<QwSlidableAction> PersonelBack::startEndActionList(int tur)
{
    return eylemListesi(tur, false);
}

QWidget *PersonelBack::simpleDialogOptions(const QString &label, const QString &buttonID, const QIcon &icon)
{
    auto *b = new QPushButton(icon, label);
    b->setObjectName(buttonID);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setIconSize(QSize(22, 22));
    b->setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:8px 20px;border:none;}"
                                    "QPushButton:hover{background:#F5F5F5;}"));
    QObject::connect(b, &QPushButton::clicked, b, [b, buttonID] {
        // The parent is looked up at the click because the button is created without one and gets
        // it when added to the menu's layout. A button that has no parent closes itself.
        QWidget *menu = b->parentWidget();
        qwSayfayiKapat(menu ? menu : b, Json(toStd(buttonID)));
    });
    return b;
}

QCoro::Task<Json> PersonelBack::personelClick(QObject *context, Json satir)
{
    // Kind 1 gives five actions and kind 2 adds the delete action, six in the order shown.
    QList<QwSlidableAction> eylemler = eylemListesi(1, true);
    eylemler += eylemListesi(2, true);
    auto *menu = new PersonelIslemMenusu(QevAlan::duzMetin(satir, "CLIENT_NAME"), eylemler);
    // Lives in the coroutine's frame, so the dialog service lasts until the modal has answered.
    std::unique_ptr<QevDialogService> dialogs = QevDialogService::olustur();
    Json secim = co_await dialogs->showPageInModal(context, menu);
    // A choice arrives as the button's ID text; any other result is turned into null.
    co_return secim.is_string() ? secim : Json();
}
