/*
 * Edits the gas usage rows of one cylinder item. The rows live in m_satirlar as JSON maps, and
 * ciz() builds the widgets from them. tupStokGetir finds the item's stock card and then loads the
 * rows from the server. The widgets' callbacks hold a row's index and write straight into
 * m_satirlar, so the list must be drawn again whenever rows come or go. Deleting goes to the
 * server at once, while added and changed rows are sent together by kaydet, which closes the page
 * on success.
 */
#include "tupgazkullanimpage.h"

#include "business/view/bllviewstokkarti.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/yetki.h"
#include "pages/nivro/tup_kimlik_karti/gaz_cinsleri/gazcinsleripage.h"
#include "pages/nivro/tup_kimlik_karti/tupkartyardimci.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The page closes on the next turn (a step of its own may still be running).
void tgkKapat(QWidget *sayfa)
{
    // The page is also the timer's context object, so the call is dropped if the page is destroyed
    // before the next turn.
    QPointer<QWidget> p(sayfa);
    QTimer::singleShot(0, sayfa, [p] {
        if (p)
            qwSayfayiKapat(p);
    });
}
} // namespace

// Builds the row for a newly picked gas; nothing is sent to the server here. The unit's label is
// its name, or its code when the name is empty: an empty UNITLINE_NAME with the code "KG" gives
// "KG". The amount and both factors start at 1, and the ERP factor is switched on.
Json TupGazKullanimPage::yeniSatir(const Json &tupStok, const Json &gaz)
{
    const QString ad = QevAlan::duzMetin(QevAlan::deger(gaz, "UNITLINE_NAME"));
    Json r = Json::object();
    r["ID"] = -1;
    r["TUP_BIRIM_SET_ID"] = QevAlan::deger(tupStok, "ITEMUNIT_LOGICALREF");
    r["GAZ_BIRIM_SET_ID"] = QevAlan::deger(gaz, "ITEMUNIT_LOGICALREF");
    r["KULLANIM_MIKTARI"] = 1;
    r["GAZ_STOK_ADI"] = toStd(QevAlan::duzMetin(QevAlan::deger(gaz, "NAME")));
    r["GAZ_MBD_ADI"] = toStd(ad.isEmpty() ? QevAlan::duzMetin(QevAlan::deger(gaz, "UNITLINE_CODE")) : ad);
    r["LOGO_CARPANI_KULLAN"] = 1;
    r["GAZ_DONUSUM1"] = 1;
    r["GAZ_DONUSUM2"] = 1;
    return r;
}

// An argument that is not an object is replaced by an empty one, so the later field lookups work
// on an object in either case.
TupGazKullanimPage::TupGazKullanimPage(Json arguman, QWidget *parent)
    : QWidget(parent), m_arguman(arguman.is_object() ? std::move(arguman) : Json::object())
{
    setObjectName(QStringLiteral("TupGazKullanimPage"));
    setMinimumWidth(460);
    m_back.http = std::make_shared<QevHttp>();
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    QWidget *ust = QwUI::sayfaBasligi(this, QString::fromUtf8("Tüp Gaz Kullanım"));
    auto *kaydetDugmesi = QwUI::ikonDugmesi(QStringLiteral("kaydetDugmesi"), QwEkranIkonu::ikon(QStringLiteral("check"), Qt::white),
                                            QStringLiteral("Kaydet"));
    connect(kaydetDugmesi, &QToolButton::clicked, this, [this] { QevGorev::baslat(kaydet()); });
    QwUI::basligaDugmeler(ust, {kaydetDugmesi});
    v->addWidget(ust);

    auto *baslik = new QWidget;
    auto *bh = new QHBoxLayout(baslik);
    bh->setContentsMargins(16, 8, 8, 8);
    bh->addWidget(QwUI::etiket(QStringLiteral("oranlarBasligi"), QString::fromUtf8("Gaz Kullanım Oranları"),
                               QStringLiteral("font-weight:600;")),
                  1);
    auto *ekle = QwUI::ikonDugmesi(QStringLiteral("gazEkleDugmesi"), QwEkranIkonu::ikon(QStringLiteral("add"), QwTema::anaRenk()),
                                   QStringLiteral("Gaz ekle"));
    connect(ekle, &QToolButton::clicked, this, [this] { QevGorev::baslat(gazKullanimOraniSecModal()); });
    bh->addWidget(ekle);
    v->addWidget(baslik);

    QScrollArea *alan = TupKartYardimci::kaydirilanListe(m_liste);
    m_liste->setContentsMargins(16, 0, 16, 8);
    v->addWidget(alan, 1);
    // Started on the next turn because tupStokGetir can emit yuklendi without any wait, when no
    // stock card is found. The creator of the page thus has time to connect to the signal.
    QTimer::singleShot(0, this, [this] { QevGorev::baslat(tupStokGetir()); });
}

TupGazKullanimPage::~TupGazKullanimPage() = default;

QCoro::Task<void> TupGazKullanimPage::tupStokGetir()
{
    QPointer<TupGazKullanimPage> self(this);
    const Json &stokId = QevAlan::deger(m_arguman, "TUP_STOK_ID");
    const Json &birimSet = QevAlan::deger(m_arguman, "TUP_STOK_BIRIM_SET_ID");
    BllViewStokKarti stok;
    std::optional<Rows> bulunan;
    // The card is first searched by item and unit set. If the argument has no unit set, or that
    // pair finds nothing, the item alone decides and the first card found is used.
    if (!birimSet.is_null()) {
        RepositoryGetAllArgs a;
        a.entity = Json{{"LOGICALREF", stokId}, {"UNITSETREF", birimSet}};
        if (auto r = stok.getAll(a); r && !r->empty())
            bulunan = std::move(*r);
    }
    if (!bulunan) {
        RepositoryGetAllArgs a;
        a.entity = Json{{"LOGICALREF", stokId}};
        if (auto r = stok.getAll(a); r && !r->empty())
            bulunan = std::move(*r);
    }
    // Without a stock card there is no unit reference for new rows, so the page closes without
    // asking the server for the list.
    if (!bulunan) {
        TupKartYardimci::bildir(QString::fromUtf8("Uyarı"), QString::fromUtf8("İlgili tüpün Stok Kartı local' de bulunamadı."), 1000);
        Q_EMIT yuklendi();
        tgkKapat(this);
        co_return;
    }
    m_tupStok = bulunan->front();
    // An id that cannot be read as an integer is sent as -1.
    auto getir = m_back.tupGazKullanimGetir(QevAlan::tamSayiMetinDahil(stokId).value_or(-1));
    const std::optional<Json> liste = co_await std::move(getir);
    if (!self)
        co_return;
    // No value means that the call failed, which is different from an empty list. The page stays
    // open and the rows are left as they were.
    if (!liste) {
        Q_EMIT yuklendi();
        const auto dialogs = QevDialogService::olustur();
        auto uyar = dialogs->islemdeHataOlustu();
        co_await std::move(uyar);
        co_return;
    }
    // Cleared only once the reply is here. Entries that are not objects are skipped, so a row's
    // index counts the kept rows and not the entries of the reply.
    m_satirlar.clear();
    for (const Json &r : *liste)
        if (r.is_object())
            m_satirlar.push_back(r);
    ciz();
    Q_EMIT yuklendi();
}

// Removes all row widgets and builds them again from m_satirlar. Each callback captures its row's
// index, which is valid only for the list as it was drawn, so erasing a row without a new drawing
// would make the later rows write into their neighbours.
void TupGazKullanimPage::ciz()
{
    TupKartYardimci::satirlariSil(m_liste);
    // Asked at each drawing; without the right the rows have no delete button at all.
    const bool silebilir = Yetki::hakVar("NIVRO", "TUP_KIMLIK_KARTI_GAZ_KULLANIM_SILEBILSIN");
    for (int i = 0; i < int(m_satirlar.size()); ++i) {
        const Json &r = m_satirlar[size_t(i)];
        auto *blok = new QWidget;
        blok->setObjectName(QStringLiteral("gazSatiri_%1").arg(i));
        auto *bv = new QVBoxLayout(blok);
        bv->setContentsMargins(0, 8, 0, 8);
        auto *ust = new QHBoxLayout;
        auto *yazi = new QVBoxLayout;
        yazi->addWidget(QwUI::etiket(QStringLiteral("gazAdi"), QevAlan::duzMetin(QevAlan::deger(r, "GAZ_STOK_ADI")),
                                     QStringLiteral("font-weight:600;")));
        yazi->addWidget(QwUI::etiket(QStringLiteral("gazBirimi"), QevAlan::duzMetin(QevAlan::deger(r, "GAZ_MBD_ADI")),
                                     QStringLiteral("color:#757575;")));
        ust->addLayout(yazi, 1);
        if (silebilir) {
            auto *sil = QwUI::ikonDugmesi(QStringLiteral("silDugmesi"), QwEkranIkonu::ikon(QStringLiteral("delete"), QColor(0xF4, 0x43, 0x36)),
                                          QStringLiteral("Sil"));
            connect(sil, &QToolButton::clicked, this, [this, i] { QevGorev::baslat(gazKullanimSil(i)); });
            ust->addWidget(sil);
        }
        bv->addLayout(ust);
        auto *erp = new QCheckBox(QString::fromUtf8("ERP Çarpanı Kullan"));
        erp->setObjectName(QStringLiteral("erpCarpani"));
        // Only the value 1 ticks the box; a missing or unreadable value leaves it empty. It is set
        // before the signal is connected, otherwise drawing a ticked row would itself ask for
        // another drawing.
        erp->setChecked(QevAlan::tamSayiMetinDahil(r, "LOGO_CARPANI_KULLAN") == 1);
        connect(erp, &QCheckBox::toggled, this, [this, i](bool b) {
            m_satirlar[size_t(i)]["LOGO_CARPANI_KULLAN"] = b ? 1 : 0;
            // The drawing waits for the next turn because it removes this very check box, whose
            // signal is still being handled.
            QTimer::singleShot(0, this, [this] { ciz(); });
        });
        bv->addWidget(erp);
        // The key is kept as a bare pointer in the field's callback, so callers must pass string
        // literals, which live as long as the program.
        auto alan = [this, i](const char *etiket, const char *anahtar) {
            QwInputField::Secenekler s;
            s.labeltext = QString::fromUtf8(etiket);
            s.value = QevAlan::duzMetin(QevAlan::deger(m_satirlar[size_t(i)], anahtar));
            // Typing changes only the map. A call of ciz() here would replace the field while the
            // user is writing in it.
            s.onChange = [this, i, anahtar](const QString &t) { m_satirlar[size_t(i)][anahtar] = Ortak::inputFormatMoney(t); };
            auto *f = new QwInputField(s);
            f->setObjectName(QString::fromLatin1(anahtar));
            return f;
        };
        bv->addWidget(alan("Kullanım Miktarı", "KULLANIM_MIKTARI"));
        auto *carpanlar = new QHBoxLayout;
        carpanlar->addWidget(alan("Birim Çarpan", "GAZ_DONUSUM1"));
        carpanlar->addWidget(alan("Ana Birim Çarpan", "GAZ_DONUSUM2"));
        bv->addLayout(carpanlar);
        TupKartYardimci::satirEkle(m_liste, blok);
    }
}

QCoro::Task<void> TupGazKullanimPage::gazKullanimOraniSecModal()
{
    QPointer<TupGazKullanimPage> self(this);
    // The item picker with the gas list's own filter.
    auto sec = TupKartYardimci::stokSecFiltreyle(this, GazCinsleriPage::filtre());
    const std::optional<Json> gaz = co_await std::move(sec);
    // No value means the picker was closed without a choice, and the list stays as it is.
    if (!self || !gaz)
        co_return;
    // The row exists only in this list until kaydet sends it.
    m_satirlar.push_back(yeniSatir(m_tupStok, *gaz));
    ciz();
}

QCoro::Task<void> TupGazKullanimPage::gazKullanimSil(int sira)
{
    QPointer<TupGazKullanimPage> self(this);
    if (sira < 0 || sira >= int(m_satirlar.size()))
        co_return;
    const auto dialogs = QevDialogService::olustur();
    auto sor = dialogs->showAlert(this, QString::fromUtf8("Uyarı"),
                                  QString::fromUtf8("Seçilen gaz kullanım detayı silinecektir. İşleme devam etmek istiyor musunuz?"), true);
    const bool evet = co_await std::move(sor);
    // The index is checked a second time because the list may have become shorter while the
    // question was open.
    if (!self || !evet || sira >= int(m_satirlar.size()))
        co_return;
    // A copy, not a reference: the list may change during the server call, which would leave a
    // reference dangling and the index pointing to another row.
    const Json satir = m_satirlar[size_t(sira)];
    auto sil = m_back.tupGazKullanimSil(satir);
    const int kod = co_await std::move(sil);
    if (!self)
        co_return;
    // Only the code 1 is success; otherwise the row stays in the list.
    if (kod != 1) {
        TupKartYardimci::bildir(QString::fromUtf8("Uyarı"), QString::fromUtf8("İşlem Sırasında Bir Hata Meydana Geldi!"), 2000);
        co_return;
    }
    // The row is found again: the list may have grown meanwhile.
    for (auto it = m_satirlar.begin(); it != m_satirlar.end(); ++it)
        if (*it == satir) {
            // Erasing makes the iterator invalid, so the loop must end here. The comparison covers
            // the whole row; of several equal rows only the first goes.
            m_satirlar.erase(it);
            break;
        }
    ciz();
}

QCoro::Task<void> TupGazKullanimPage::kaydet()
{
    // A second click during a running save does nothing, so the list is not sent twice.
    if (m_kaydediliyor)
        co_return;
    QPointer<TupGazKullanimPage> self(this);
    m_kaydediliyor = true;
    // Parentheses turn the vector into a JSON array of rows, [] when there are none; braces could
    // wrap it in one more array.
    const Json liste(m_satirlar);
    auto gonder = m_back.tupGazKullanimEkleGuncelle(liste);
    const int kod = co_await std::move(gonder);
    if (!self)
        co_return;
    // Released before the code is checked, so a failed save can be repeated on the same page.
    m_kaydediliyor = false;
    if (kod != 1) {
        TupKartYardimci::bildir(QString::fromUtf8("Uyarı"), QStringLiteral("Bir Hata Oluştu"), 1000);
        co_return;
    }
    TupKartYardimci::bildir(QStringLiteral("Bilgi"), QString::fromUtf8("İşlem Başarılı"), 1000);
    // Closing is left to the next turn, since this coroutine belongs to the page and has not
    // finished yet.
    tgkKapat(this);
}
