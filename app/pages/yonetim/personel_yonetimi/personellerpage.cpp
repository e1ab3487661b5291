/*
 * Lists the users and starts the actions on them: add, edit, delete, open a related page, or send
 * them all to the cloud. m_tum holds the last loaded list and m_gosterilen the part that passed
 * the search; ciz draws only the latter. Row buttons, the add button and the choice made after a
 * tap all meet in personelClick, which picks the action by a button ID and reloads the list after
 * a delete or an edit. With m_mod 1 the page serves as a picker: a tap closes it with the row as
 * its result.
 */
#include "personellerpage.h"

#include "business/bllkullanici.h"
#include "business/bllservisbilgisi.h"
#include "classes/qevaramakatlama.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevgorev.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "personelback.h"
#include "personelekleguncellepage.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Kept as UTF-8 bytes, so they must be read with QString::fromUtf8; a Latin-1 conversion would
// garble the Turkish letters.
const char *kBulutSorusu = "Kullanıcılar buluta gönderilecektir. Onaylıyor musunuz?";
const char *kGenelHata = "İşlem sırasında bir hata oluştu!";

// The `NAME` of the first row whose `anahtar` equals the value; empty when none.
QString adBul(const std::vector<Json> &satirlar, const char *anahtar, const Json &deger)
{
    const auto aranan = QevAlan::tamSayiMetinDahil(deger);
    // Without this return, an unreadable value would match the first row whose own key is
    // unreadable, since two empty optionals compare equal.
    if (!aranan)
        return {};
    for (const Json &s : satirlar)
        if (QevAlan::tamSayiMetinDahil(s, anahtar) == aranan)
            return QevAlan::duzMetin(s, "NAME");
    return {};
}

// The user's property tree as stored: a map, or its JSON text; "" or a broken text
// counts as an empty map.
Json ozellikHaritasi(const Json &satir)
{
    const Json &oz = QevAlan::deger(satir, "OZELLIK_JSON");
    if (oz.is_object())
        return oz;
    if (oz.is_string()) {
        // With exceptions off, a broken text gives a discarded value, which is not an object.
        // Valid JSON of another kind, such as "[1]", fails the same test and also ends as the
        // empty map.
        Json j = Json::parse(oz.get<std::string>(), nullptr, false);
        if (j.is_object())
            return j;
    }
    return Json::object();
}

// The rows of the cloud upload: copies with the login enciphered and the telephone from
// the property tree; nothing when a login cannot be enciphered.
std::optional<Json> bulutSatirlari(const std::vector<Json> &satirlar)
{
    Ortak ortak;
    Json liste = Json::array();
    for (const Json &s : satirlar) {
        // One bad row stops the whole upload, so the server never gets a list with users silently
        // missing.
        if (!s.is_object())
            return std::nullopt;
        // The changes go into a copy, because s belongs to m_tum, which the page goes on showing
        // and editing from.
        Json kopya = s;
        for (const char *alan : {"SLSMAN_USERNAME", "SLSMAN_PASSWORD"}) {
            // An empty result is taken as failure for either field, and the loop ends before a row
            // with an unenciphered login can enter the list.
            const QString sifreli = ortak.sifrele(QevAlan::duzMetin(s, alan));
            if (sifreli.isEmpty())
                return std::nullopt;
            kopya[alan] = toStd(sifreli);
        }
        // A new object for each row, so nothing set up for one user carries over to the next; it
        // stays alive while agac is read.
        Yetki yetki;
        const Json &agac = yetki.personelOzellikAyarla(ozellikHaritasi(s));
        // Overwrites the row's own TELNUMBER with the TELEFON value under KULLANICI_OZELLIK in the
        // property tree.
        kopya["TELNUMBER"] = toStd(QevAlan::duzMetin(QevAlan::deger(QevAlan::deger(agac, "KULLANICI_OZELLIK"), "TELEFON")));
        liste.push_back(std::move(kopya));
    }
    return liste;
}

} // namespace

// deger becomes m_mod and decides what a tap does. The empty list is drawn once before loading,
// and ilkYukleme starts last because it draws into widgets made here.
PersonellerPage::PersonellerPage(int deger, QWidget *parent)
    : QWidget(parent), m_mod(deger), m_back(std::make_unique<PersonelBack>()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("PersonellerPage"));
    auto *dis = QwUI::beyazSayfa(this);
    QWidget *baslik = QwUI::sayfaBasligi(this, Static::getLangData("personeller"));
    m_bulut = QwUI::ikonDugmesi(QStringLiteral("bulutButonu"), QwEkranIkonu::ikon(QStringLiteral("sync"), Qt::white),
                                QStringLiteral("Kullanıcıları buluta gönder"));
    m_ekle = QwUI::ikonDugmesi(QStringLiteral("ekleButonu"), QwEkranIkonu::ikon(QStringLiteral("person_add"), Qt::white),
                               Static::getLangData("PersonelYonetimiPage"));
    connect(m_bulut, &QToolButton::clicked, this, [this] { QevGorev::baslat(kullanicilariBulutaGonder()); });
    // The add button goes the way of the edit button, but with a null row; personelClick then
    // opens the form without a record, which means a new user.
    connect(m_ekle, &QToolButton::clicked, this,
            [this] { QevGorev::baslat(personelClick(Json(), QStringLiteral("btnDuzenle"))); });
    if (auto *h = qobject_cast<QHBoxLayout *>(baslik->layout())) {
        h->addWidget(m_bulut);
        h->addWidget(m_ekle);
    }
    dis->addWidget(baslik);
    m_aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.card = true;
    s.onSubmit = [this](const QString &t) { personelAra(t); };
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    dis->addWidget(m_arama);
    dis->addWidget(qwKayanListe(m_liste, 0), 1);
    m_liste->addStretch(1);
    ciz();
    QevGorev::baslat(ilkYukleme());
}

PersonellerPage::~PersonellerPage() = default;

// A missing or unreadable "deger" gives 0, the ordinary list where a tap offers actions.
PersonellerPage *PersonellerPage::argumanlardan(const Json &a)
{
    return new PersonellerPage(int(QevAlan::tamSayiMetinDahil(a, "deger").value_or(0)));
}

// Cash boxes and depots are loaded before the users because altSatir looks their names up while
// the rows are drawn. A failed cash box load does not stop the page: the rows appear with an empty
// name after "K :".
QCoro::Task<void> PersonellerPage::ilkYukleme()
{
    QPointer<PersonellerPage> self(this);
    PersonelBack::Liste kasalar = co_await m_back->kasalariGetir();
    if (!self)
        co_return;
    if (kasalar)
        m_kasalar = std::move(*kasalar);
    m_depolar = m_back->depolariGetir();
    co_await personelListesiMetod();
}

// Used for the first load and after each edit or delete. Success replaces both lists, so all users
// are shown again; failure leaves the rows on screen as they were.
QCoro::Task<void> PersonellerPage::personelListesiMetod()
{
    QPointer<PersonellerPage> self(this);
    PersonelBack::Liste liste = co_await m_back->personelListesiGetir();
    if (!self)
        co_return;
    // Counts finished attempts, failed ones included, just as yuklendi is emitted in both cases.
    ++m_yuklemeSayisi;
    if (liste) {
        m_tum = std::move(*liste);
        m_gosterilen = m_tum;
        ciz();
        Q_EMIT yuklendi();
        co_return;
    }
    // Emitted before the alert, because the alert waits for the user and listeners would otherwise
    // wait with it.
    Q_EMIT yuklendi();
    co_await m_dialogs->islemdeHataOlustu();
}

// Filters m_tum, not the rows already shown, so shortening the search brings users back. Name and
// search text are folded by the same function before comparing, and a text that folds to nothing
// matches each row.
void PersonellerPage::personelAra(const QString &metin)
{
    const QString aranan = QevAramaKatlama::katla(metin);
    m_gosterilen.clear();
    for (const Json &s : m_tum)
        if (QevAramaKatlama::katla(QevAlan::duzMetin(s, "CLIENT_NAME")).contains(aranan))
            m_gosterilen.push_back(s);
    ciz();
}

// Joins the CYPHCODE with the cash box and depot names. With CS_REF 5, the K part is the NAME of
// the cash box whose LOGICALREF is 5, or empty when there is none.
QString PersonellerPage::altSatir(const Json &satir) const
{
    return QStringLiteral("Y : ") + QevAlan::duzMetin(satir, "CYPHCODE") + QStringLiteral("  |  K : ")
           + adBul(m_kasalar, "LOGICALREF", QevAlan::deger(satir, "CS_REF")) + QStringLiteral("  |  D : ")
           + adBul(m_depolar, "NR", QevAlan::deger(satir, "WAREHOUSE_REF"));
}

// Builds all row widgets anew from m_gosterilen and swaps them for the former content, so pointers
// to earlier row widgets must not be kept across a call.
void PersonellerPage::ciz()
{
    auto *icerik = qwAyracliSatirlar(qsizetype(m_gosterilen.size()),
                                     [this](qsizetype i) { return satirCiz(m_gosterilen[size_t(i)], int(i)); },
                                     QStringLiteral("satirlar"));
    qwListeIcerigiKoy(m_liste, m_icerik, icerik);
}

// The index is the position among the shown rows, not in m_tum, and becomes part of the object
// name by which satir(i) finds the widget.
QWidget *PersonellerPage::satirCiz(const Json &satir, int i)
{
    auto *kutu = new QWidget;
    auto *h = new QHBoxLayout(kutu);
    h->setContentsMargins(16, 10, 16, 10);
    h->setSpacing(16);
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("person"), QwTema::anaRenk(), 28).pixmap(28, 28));
    h->addWidget(ikon);
    auto *metinler = new QVBoxLayout;
    metinler->setSpacing(2);
    metinler->addWidget(QwUI::etiket(QStringLiteral("ad"), QevAlan::duzMetin(satir, "CLIENT_NAME"),
                                     QStringLiteral("font-weight:700;")));
    metinler->addWidget(QwUI::etiket(QStringLiteral("alt"), altSatir(satir), QStringLiteral("color:#757575;")));
    h->addLayout(metinler, 1);
    // A missing or unreadable AUTH_ID does not equal 1, so such a user is labelled "Kullanıcı
    // Tanımlı".
    const bool yonetici = QevAlan::tamSayiMetinDahil(satir, "AUTH_ID") == 1;
    h->addWidget(QwUI::etiket(QStringLiteral("yetkiTuru"),
                              yonetici ? QStringLiteral("Yönetici") : QStringLiteral("Kullanıcı Tanımlı"),
                              QStringLiteral("color:#616161;")));

    QwSlidableListView::Secenekler s;
    // The row travels with the widget and is handed back to the callbacks, which therefore need no
    // index into a list that a search may have changed.
    s.rows = {satir};
    s.child = kutu;
    s.startActions = PersonelBack::startEndActionList(1);
    s.endActions = PersonelBack::startEndActionList(2);
    s.onButton = [this](const Json &r, const QString &id) { QevGorev::baslat(personelClick(r, id)); };
    s.onTap = [this](const Json &r) { QevGorev::baslat(dokunuldu(r)); };
    auto *w = new QwSlidableListView(std::move(s));
    w->setObjectName(QStringLiteral("satir%1").arg(i));
    return w;
}

// Gives null for an index beyond the shown rows and before any content has been placed.
QwSlidableListView *PersonellerPage::satir(int i) const
{
    return m_icerik ? m_icerik->findChild<QwSlidableListView *>(QStringLiteral("satir%1").arg(i)) : nullptr;
}

// Takes the row by value, because the list can be redrawn while the choice is awaited and a
// reference to its row would dangle.
QCoro::Task<void> PersonellerPage::dokunuldu(Json satir)
{
    if (m_mod == 1) {
        qwSayfayiKapat(this, satir);
        co_return;
    }
    QPointer<PersonellerPage> self(this);
    // The answer is the ID of the chosen button as text; anything else counts as no choice and
    // ends the tap.
    const Json secim = co_await m_back->personelClick(this, satir);
    if (!self || !secim.is_string())
        co_return;
    co_await personelClick(std::move(satir), toQString(secim.get<std::string>()));
}

// Both arguments are copies because they are used after waits, when the row widget that sent them
// may be gone. An unknown ID falls through all branches and does nothing.
QCoro::Task<void> PersonellerPage::personelClick(Json satir, QString buttonID)
{
    QPointer<PersonellerPage> self(this);
    if (buttonID == QLatin1String("btnSil")) {
        const bool evet =
            co_await m_dialogs->showAlert(this, Static::getLangData("uyari"), Static::getLangData("silme_sor"), true);
        if (!self || !evet)
            co_return;
        const qint64 id = QevAlan::tamSayiMetinDahil(satir, "ID").value_or(-1);
        co_await m_back->kullanici().personelSil(id);
        if (!self)
            co_return;
        co_await personelListesiMetod();
    } else if (buttonID == QLatin1String("btnDuzenle")) {
        std::optional<Json> arguman;
        // Only an object counts as a user to edit; the add button's null leaves the argument
        // empty, and the form opens for a new user.
        if (satir.is_object())
            arguman = satir;
        auto *form = new PersonelEkleGuncellePage(std::move(arguman));
        co_await m_dialogs->showPageInModal(this, form);
        if (!self)
            co_return;
        // Reloads however the form was closed, since its result is not looked at here.
        co_await personelListesiMetod();
    } else if (buttonID == QLatin1String("btnMusteriler") || buttonID == QLatin1String("btnYetki")
               || buttonID == QLatin1String("btnPlasiyerBazliMusteriler")) {
        QString sinif;
        Json arguman;
        if (buttonID == QLatin1String("btnMusteriler")) {
            sinif = QStringLiteral("PersonelCarileriPage");
            arguman = Json{{"personel", satir}};
        } else if (buttonID == QLatin1String("btnPlasiyerBazliMusteriler")) {
            sinif = QStringLiteral("PlasiyerBazliMusterilerPage");
            arguman = Json{{"personel", satir}};
        } else {
            sinif = QStringLiteral("PersonelYetkiPage");
            // The rights page gets only the user's ID and the cash boxes already loaded here,
            // while the two customer pages get the whole row.
            arguman = Json{{"kullaniciID", QevAlan::deger(satir, "ID")}, {"kasalar", Json(m_kasalar)}};
        }
        // Pages are made by name from a table; a name that yields no page ends in the alert, and
        // nothing is pushed.
        QWidget *sayfa = QwSayfaTablosu::sayfa(sinif, arguman);
        if (!sayfa) {
            co_await m_dialogs->islemdeHataOlustu();
            co_return;
        }
        co_await Ortak::navPush(this, sayfa);
    }
    // "btnRota" and anything else: nothing.
}

// Asks first, then prepares the users and the service addresses, and sends only when both are
// ready.
QCoro::Task<void> PersonellerPage::kullanicilariBulutaGonder()
{
    QPointer<PersonellerPage> self(this);
    const bool evet = co_await m_dialogs->showAlert(this, QStringLiteral("Bilgi"), QString::fromUtf8(kBulutSorusu), true);
    if (!self || !evet)
        co_return;
    // Takes the whole loaded list, so a search in force does not limit which users are sent.
    const std::optional<Json> kullanicilar = bulutSatirlari(m_tum);
    std::optional<QString> adresler;
    if (auto servisler = BllServisBilgisi().getAll()) {
        // The addresses are turned into a single JSON text and enciphered as one piece, unlike the
        // users, where only the login fields are enciphered one by one.
        const QString sifreli = Ortak().sifrele(QString::fromStdString(Json(*servisler).dump()));
        if (!sifreli.isEmpty())
            adresler = sifreli;
    }
    if (!kullanicilar || !adresler) {
        qWarning().noquote() << "Kullanıcılar buluta gönderilmek için hazırlanamadı.";
        co_await m_dialogs->showAlert(this, QStringLiteral("Uyarı"), QString::fromUtf8(kGenelHata), false);
        co_return;
    }
    Json alanlar = Json::object();
    alanlar["servisAdresleri"] = toStd(*adresler);
    // Sent as JSON text inside a string field, not as a nested array, so the receiver has to parse
    // it a second time.
    alanlar["eklenecekKullanicilar"] = kullanicilar->dump();
    QevHttp http;
    QevHttp::PostSecenekleri secenekler;
    secenekler.showLoading = true;
    const IslemSonucu cevap =
        co_await http.httpPost(QStringLiteral("/Kullanici/KullanicilariBulutaGonder"), std::move(alanlar), secenekler);
    if (!self)
        co_return;
    const QString mesaj = cevap.SonucMesaji.value_or(QString());
    // A message from the server takes precedence over the result code: with Sonuc 1 and a message,
    // the message is shown as a warning and the success text is not. The code decides only when
    // the message is empty.
    if (!mesaj.isEmpty())
        co_await m_dialogs->showAlert(this, QStringLiteral("Uyarı"), mesaj, false);
    else if (cevap.Sonuc == 1)
        co_await m_dialogs->showAlert(this, QStringLiteral("Bilgi"), QStringLiteral("İşlem başarıyla gerçekleşti!"), false);
    else
        co_await m_dialogs->showAlert(this, QStringLiteral("Uyarı"), QString::fromUtf8(kGenelHata), false);
}
