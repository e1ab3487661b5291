/*
 * Fills a slip of material lines on one screen and uploads it. When the page first shows, the user
 * picks the slip type and, if there are several, the warehouse; closing the type question closes
 * the page. Products come from a search, a scan or a pick list, are priced from the server's cost
 * answer and stored as rows of the local M_ORDER_LINE table. After each add, edit or delete the
 * rows are read back into m_satirlar (what is drawn) and m_toplamlar (what is uploaded). Header
 * fields collect in m_baslik through the side panel, whose save button starts the upload. Steps
 * that wait are coroutines, and the page may be gone when they resume.
 */
#include "digermalzemefisleripage.h"

#include "business/bllbelgenumarasi.h"
#include "business/bllstokfis.h"
#include "business/view/bllviewstokkarti.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/qevlocalstorage.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "models/m_item_price_list.h"
#include "pages/belge_islemleri/belgekodtanimlaripage.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"
#include "ui/qwbutton.h"
#include "ui/qwdatetime.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsayfatablosu.h"
#include "ui/qwsearchbar.h"
#include "ui/qwsecimsatiri.h"
#include "ui/qwslidablelistview.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwtextformfield.h"
#include "ui/qwui.h"
#include "ui/qwyanpanel.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kFisUyari = QString::fromUtf8("Uyarı");

// The key is read as UTF-8 because some keys are Turkish texts themselves, such as "Ürün ekle"; a
// Latin-1 conversion would miss them.
QString dmfMetin(const char *anahtar) { return Static::getLangData(QString::fromUtf8(anahtar)); }

// Used both when the panel is built and when depoSec rebuilds the field, so the two agree on which
// columns give the value and the text.
QwDropdownButtonFormField::Secenekler depoSecenekleri()
{
    QwDropdownButtonFormField::Secenekler ds;
    ds.dataItemValue = QStringLiteral("NR");
    ds.dataItemText = QStringLiteral("NAME");
    ds.labelText = QStringLiteral("Depo");
    return ds;
}

} // namespace

// Turns the price setting into a price row. Setting 1 takes the last purchase price, 3 the average
// cost, 4 an untouched price row, and 5 leaves the choice to the cost answer. Any other setting
// gives no row at all, which differs from a row priced 0.
std::optional<Json> DigerMalzemeFisleriPage::fiyatSatiri(qint64 ayar, const Json &maliyet)
{
    // Must come before the other tests, because it replaces the setting they look at. With setting
    // 5, COST_TYPE 3 and ORTALAMA_MALIYET 12.5, ayar becomes 3 and the row gets PRICE 12.5.
    // Without a COST_TYPE it becomes 1, the last purchase price.
    if (ayar == 5)
        ayar = QevAlan::tamSayiMetinDahil(maliyet, "COST_TYPE").value_or(1);
    if (ayar == 4)
        return M_ITEM_PRICE_LIST().toJson();
    const char *alan = ayar == 1 ? "SON_SATIN_ALMA_FIYAT" : ayar == 3 ? "ORTALAMA_MALIYET" : nullptr;
    if (!alan)
        return std::nullopt;
    M_ITEM_PRICE_LIST f;
    // A missing cost gives 0, so an empty cost object under setting 1 or 3 still yields a row,
    // with PRICE 0.
    f.set("PRICE", QevAlan::ondalikMetinDahil(maliyet, alan).value_or(0.0));
    f.set("INCVAT", 0);
    f.set("CURRENCY", 0);
    return f.toJson();
}

// Builds the whole screen with placeholder data and starts no question or request; those wait for
// showEvent. The header values are set before the panel is built because its fields take their
// first texts from m_baslik.
DigerMalzemeFisleriPage::DigerMalzemeFisleriPage(QWidget *parent)
    : QWidget(parent), m_faturaBack(std::make_shared<FaturaFisIslemleriBack>()), m_stokFis(std::make_shared<BllStokFis>()),
      m_http(std::make_shared<QevHttp>()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("DigerMalzemeFisleriPage"));
    // TRCODE -1 stands for "no type chosen yet". trCode() passes it on, and the destructor relies
    // on it to skip its clean-up.
    m_fisTuru = Json{{"NAME", "Diğer malzeme fişi"}, {"TRCODE", -1}};
    const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
    // The staff member's own warehouse is the starting value, -1 if there is none. depoSec may
    // replace it with a full warehouse row.
    m_depo = Json{{"NR", QevAlan::tamSayiMetinDahil(personel, "WAREHOUSE_REF").value_or(-1)}, {"NAME", ""}};
    m_baslik = Json{{"FIS_NO", ""}, {"BELGE_NO", ""}, {"ACIKLAMA1", ""}, {"ACIKLAMA2", ""}, {"SPECODE", ""},
                    {"TARIH", toStd(QevLocalStorage::tarihMetni(QDateTime::currentDateTime()))}};
    // Stored search settings are taken only if they are an object; otherwise the defaults apply,
    // so later lookups have named fields to read.
    const std::optional<Json> secenekler = QevLocalStorage().getAramaParametreleri();
    m_aramaParametreleri = secenekler && secenekler->is_object() ? *secenekler
                                                                 : BllViewStokKarti::varsayilanAramaParametreleri();

    QVBoxLayout *v = QwUI::beyazSayfa(this);
    QWidget *bar = QwUI::sayfaBasligi(this, QevAlan::duzMetin(m_fisTuru, "NAME"), &m_baslikEtiketi);
    auto *kaydet = new QPushButton(QStringLiteral("Kaydet"));
    kaydet->setObjectName(QStringLiteral("kaydetButonu"));
    kaydet->setFlat(true);
    kaydet->setCursor(Qt::PointingHandCursor);
    kaydet->setStyleSheet(QStringLiteral("QPushButton{color:white;font-weight:600;border:none;padding:4px 10px;}"));
    connect(kaydet, &QPushButton::clicked, this, [this] { QevGorev::baslat(kaydetAc()); });
    if (auto *h = qobject_cast<QHBoxLayout *>(bar->layout())) {
        h->addStretch(1);
        h->addWidget(kaydet);
    }
    v->addWidget(bar);

    m_aramaMetni = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = m_aramaMetni;
    s.card = true;
    // The submitted text is ignored because stokAra reads the same text from m_aramaMetni when it
    // is called without an argument.
    s.onSubmit = [this](const QString &) { QevGorev::baslat(stokAra()); };
    QObject *menu = BllViewStokKarti().aramaParametre(m_aramaParametreleri, [this] {
        QevGorev::baslat(QevLocalStorage().setAramaParametreleri(m_aramaParametreleri));
        ciz();
    });
    // Only a widget can sit in the search bar. A menu object of another kind is disposed of here,
    // since nothing else would take it over.
    if (auto *w = qobject_cast<QWidget *>(menu))
        s.leading = w;
    else if (menu)
        menu->deleteLater();
    QToolButton *kamera = QwUI::ikonDugmesi(QStringLiteral("kameraButonu"),
                                            QwEkranIkonu::ikon(QStringLiteral("camera"), QwTema::anaRenk(), 24),
                                            QString::fromUtf8("Barkod okut"));
    connect(kamera, &QToolButton::clicked, this, [this] { QevGorev::baslat(barkodOkut()); });
    s.trailing = kamera;
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    v->addWidget(m_arama);

    auto *tile = new QwDokunmaAlani([this] { QevGorev::baslat(stokAra()); });
    tile->setObjectName(QStringLiteral("urunEkleSatiri"));
    auto *th = new QHBoxLayout(tile);
    th->setContentsMargins(16, 10, 16, 10);
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("format_list_numbered"), QwTema::anaRenk(), 24).pixmap(24, 24));
    th->addWidget(ikon);
    th->addWidget(QwUI::etiket(QStringLiteral("urunEkle"), dmfMetin("Ürün ekle"),
                               QStringLiteral("color:%1;font-weight:600;").arg(QwTema::anaRenk().name())),
                  1);
    v->addWidget(tile);
    v->addWidget(QwUI::ayrac());

    // The stretch takes up the free height below the rows, so a short list stays at the top.
    m_kayan = qwKayanListe(m_liste, 0);
    m_liste->addStretch(1);
    v->addWidget(m_kayan, 1);
    m_bos = new QWidget;
    m_bos->setObjectName(QStringLiteral("bosListe"));
    auto *bh = new QHBoxLayout(m_bos);
    bh->addStretch(1);
    auto *ekle = new QwButton(true, dmfMetin("urun_ekle"), [this] { bosListedenAra(); },
                              QwEkranIkonu::ikon(QStringLiteral("add"), Qt::white, 24));
    ekle->setObjectName(QStringLiteral("bosListeButonu"));
    bh->addWidget(ekle);
    bh->addStretch(1);
    v->addWidget(m_bos, 1);
    // The panel has to exist before the page is shown, since depoSec, fisNoGetir and ozelKodSec
    // write into its fields without checking for them.
    paneliKur();
    ciz();
}

// Clean-up runs in the destructor, so it happens however the page is closed. It can only log a
// failure: there is no page left to show a message on.
DigerMalzemeFisleriPage::~DigerMalzemeFisleriPage()
{
    // detaylariSil: this screen's waiting lines go; the filling's and the count's stay.
    const int kod = trCode();
    // Without a chosen type no line was added under a real transaction code, so there is nothing
    // to look for.
    if (kod < 0)
        return;
    // These four values are the ones detayEkle stores a line under. If one of them changes there,
    // it must change here and in detayListele too, or lines are left behind in the table.
    const DbResult<Rows> satirlar = QevSqlite::query(
        "SELECT PK_ID FROM M_ORDER_LINE WHERE ORDFICHEREF = ? AND CLIENTREF = ? AND TRCODE = ? AND SPEC_FIELD3 = ?",
        {Json(BllStokFis::calismaListesi), m_cari.get("LOGICALREF"), Json(kod), Json(satirIsareti())});
    if (!satirlar) {
        qWarning().noquote() << "Fişin satırları okunamadı:" << satirlar.error();
        return;
    }
    // Lines are deleted one at a time through the backend, so one failure is logged and the rest
    // are still tried. A row without a readable PK_ID is passed over.
    for (const Json &r : *satirlar)
        if (const auto pk = QevAlan::tamSayi(r, "PK_ID"))
            if (const DbStatus st = m_faturaBack->detaySil(*pk, BllStokFis::calismaListesi); !st)
                qWarning().noquote() << "Fiş satırı silinemedi:" << st.error();
}

int DigerMalzemeFisleriPage::trCode() const { return int(QevAlan::tamSayiMetinDahil(m_fisTuru, "TRCODE").value_or(-1)); }

// A widget gets a show event each time it becomes visible again. m_basladi keeps the type question
// to the first one; otherwise coming back to the page would ask again in the middle of a slip.
void DigerMalzemeFisleriPage::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (m_basladi)
        return;
    m_basladi = true;
    // Right after the first frame.
    QTimer::singleShot(0, this, [this] { QevGorev::baslat(fisTuruSec()); });
}

void DigerMalzemeFisleriPage::kapat()
{
    // Closed on the next turn of the event loop, never from inside a step of its own.
    QTimer::singleShot(0, this, [this] { qwSayfayiKapat(this); });
}

// Builds the side panel once. Its fields write each change straight into m_baslik, so
// stokFisKaydet reads the header from there and not from the widgets.
void DigerMalzemeFisleriPage::paneliKur()
{
    m_panel = new QwYanPanel(this);
    m_panel->setObjectName(QStringLiteral("fisPaneli"));
    QVBoxLayout *g = m_panel->icerik();
    auto *ust = new QHBoxLayout;
    ust->addWidget(QwUI::etiket(QStringLiteral("panelBasligi"), QString::fromUtf8("Malzeme fişleri"),
                                QStringLiteral("font-weight:700;font-size:16px;")),
                   1);
    QToolButton *kapat = QwUI::ikonDugmesi(QStringLiteral("panelKapat"), QwEkranIkonu::ikon(QStringLiteral("close"), Qt::black, 24),
                                           QStringLiteral("Kapat"));
    connect(kapat, &QToolButton::clicked, this, [this] { m_panel->kapat(); });
    ust->addWidget(kapat);
    g->addLayout(ust);

    // Makes a text field bound to one key of m_baslik: the key gives the first text, the place
    // changes are written to and the object name. The key is copied into a std::string because the
    // change handler outlives this call.
    const auto alan = [this](const char *anahtar, const QString &ipucu, QWidget *son = nullptr) {
        const std::string k = anahtar;
        QwTextFormField::Secenekler s;
        s.hintText = ipucu;
        s.suffixIcon = son;
        auto *f = new QwTextFormField(QevAlan::duzMetin(m_baslik, k), nullptr,
                                      [this, k](const QString &t) { m_baslik[k] = toStd(t); }, s);
        f->setObjectName(QString::fromLatin1(anahtar));
        return f;
    };
    QToolButton *numara = QwUI::ikonDugmesi(QStringLiteral("fisNoGetir"), QwSearchBar::aramaIkonu(Qt::black, 20),
                                            QString::fromUtf8("Fiş numarası getir"));
    connect(numara, &QToolButton::clicked, this, [this] { QevGorev::baslat(fisNoGetir()); });
    m_fisNo = alan("FIS_NO", dmfMetin("fis_no"), numara);
    if (QLineEdit *e = m_fisNo->lineEdit())
        e->setMaxLength(16);
    g->addWidget(m_fisNo);
    g->addWidget(alan("BELGE_NO", dmfMetin("belge_numarasi")));

    QwDateTime::Secenekler ts;
    ts.date = QevLocalStorage::tarihOku(QevAlan::duzMetin(m_baslik, "TARIH")).date();
    ts.title = QwUI::etiket(QStringLiteral("tarihBasligi"), QString::fromUtf8("İşlem Tarihi"), QStringLiteral("font-weight:600;"));
    // The picker's answer is a variant. Only a QDateTime is taken over; with any other alternative
    // the slip keeps its date.
    ts.onChange = [this](const QwTarihGirdisi &t) {
        if (const auto *d = std::get_if<QDateTime>(&t))
            m_baslik["TARIH"] = toStd(QevLocalStorage::tarihMetni(*d));
    };
    auto *tarih = new QwDateTime(ts);
    tarih->setObjectName(QStringLiteral("TARIH"));
    g->addWidget(tarih);

    // Starts with an empty list because the warehouses are not read yet; depoSec rebuilds the
    // field with them. The handler changes NR alone, so NAME in m_depo may still be that of the
    // earlier warehouse. The upload uses NR.
    m_depoAlani = new QwDropdownButtonFormField(QevAlan::duzMetin(m_depo, "NR"), Json::array(),
                                                [this](const QString &d) { m_depo["NR"] = d.toLongLong(); },
                                                depoSecenekleri());
    m_depoAlani->setObjectName(QStringLiteral("depoAlani"));
    g->addWidget(m_depoAlani);
    g->addWidget(alan("ACIKLAMA1", dmfMetin("aciklama") + QStringLiteral(" 1")));
    g->addWidget(alan("ACIKLAMA2", dmfMetin("aciklama") + QStringLiteral(" 2")));
    QToolButton *kod = QwUI::ikonDugmesi(QStringLiteral("ozelKodSec"), QwSearchBar::aramaIkonu(Qt::black, 20),
                                         QString::fromUtf8("Özel kod seç"));
    connect(kod, &QToolButton::clicked, this, [this] { QevGorev::baslat(ozelKodSec()); });
    m_ozelKod = alan("SPECODE", QString::fromUtf8("Özel Kod"), kod);
    g->addWidget(m_ozelKod);

    QwButton::Stil st;
    st.arkaPlan = QColor(0x19, 0x76, 0xD2);
    st.onPlan = QColor(Qt::white);
    auto *kaydet = new QwButton(true, QStringLiteral("Kaydet"),
                                [this] {
                                    // The panel closes before the upload starts, so the messages
                                    // of stokFisKaydet appear over the list.
                                    m_panel->kapat();
                                    QevGorev::baslat(stokFisKaydet());
                                },
                                QwEkranIkonu::ikon(QStringLiteral("check"), Qt::white, 20), st);
    kaydet->setObjectName(QStringLiteral("panelKaydet"));
    g->addWidget(kaydet);
    g->addStretch(1);
}

// The opening sequence: type, then warehouse, then the first listing. The listing comes last
// because it filters by the type's transaction code.
QCoro::Task<void> DigerMalzemeFisleriPage::fisTuruSec()
{
    // The coroutine can outlive the page, so a QPointer is taken before the first wait and tested
    // after each one. Touching a member before that test would read a deleted object. The other
    // coroutines here follow the same rule.
    QPointer<DigerMalzemeFisleriPage> self(this);
    const Json turler = QevAlan::deger(Static::staticListe(), "STOK_FIS_TURLERI");
    auto secim = m_dialogs->showRadioAlert(this, dmfMetin("fis_turu_seciniz"), turler, std::nullopt, QStringLiteral("NAME"),
                                           QStringLiteral("TRCODE"));
    const int tur = co_await std::move(secim);
    if (!self)
        co_return;
    // Valid types start at 1, so 0 and negative answers count as "nothing chosen" and close the
    // page.
    if (tur < 1) {
        kapat();
        co_return;
    }
    // The dialog returns just the TRCODE, so the full row is looked up again for its NAME. There
    // is no break: if two types shared a code, the last would win.
    for (const Json &t : turler)
        if (QevAlan::tamSayiMetinDahil(t, "TRCODE") == tur)
            m_fisTuru = t;
    m_baslikEtiketi->setText(QevAlan::duzMetin(m_fisTuru, "NAME"));
    co_await depoSec();
    if (!self)
        co_return;
    co_await detayListele();
}

// Settles m_depo and fills the panel's warehouse field. With no permitted warehouse both stay as
// the constructor left them.
QCoro::Task<void> DigerMalzemeFisleriPage::depoSec()
{
    QPointer<DigerMalzemeFisleriPage> self(this);
    const Rows depolar = BllDepo().yetkiliDepolariGetir();
    m_depolar.assign(depolar.begin(), depolar.end());
    if (m_depolar.empty())
        co_return;
    // The warehouse already in m_depo is the candidate, and it remains so if nothing is asked or
    // the answer is negative.
    qint64 aday = QevAlan::tamSayiMetinDahil(m_depo, "NR").value_or(-1);
    if (m_depolar.size() > 1) {
        auto secim = m_dialogs->showRadioAlert(this, dmfMetin("depo_seciniz"), Json(m_depolar),
                                               std::nullopt, QStringLiteral("NAME"), QStringLiteral("NR"));
        const int secilen = co_await std::move(secim);
        if (!self)
            co_return;
        // Unlike the slip type, 0 is accepted as a warehouse number. With warehouses 0 and 3 and a
        // candidate of 3, the answer 0 selects warehouse 0, while -1 keeps 3.
        if (secilen >= 0)
            aday = secilen;
    }
    // If the candidate is not among the permitted warehouses, no row matches and m_depo stays
    // unchanged.
    for (const Json &d : m_depolar)
        if (QevAlan::tamSayiMetinDahil(d, "NR") == aday) {
            m_depo = d;
            break;
        }
    // The field is rebuilt after m_depo is settled, so that it opens on the chosen warehouse. The
    // handler has to be given again with the new list.
    m_depoAlani->yenidenKur(QevAlan::duzMetin(m_depo, "NR"), Json(m_depolar),
                            [this](const QString &d) { m_depo["NR"] = d.toLongLong(); }, depoSecenekleri());
}

// Search from the button of the empty list. The flag is raised before the coroutine starts, so a
// second click while the search waits does nothing; stokAra lowers it again once its search has an
// answer.
void DigerMalzemeFisleriPage::bosListedenAra()
{
    if (m_mesgul)
        return;
    m_mesgul = true;
    QevGorev::baslat(stokAra());
}

// Searches for a product and adds what is found. A scanned code comes in as `aranan`; without it
// the text of the search bar is used. Depending on m_aramaParametreleri it goes through the
// serial/variant search or the general online search.
QCoro::Task<void> DigerMalzemeFisleriPage::stokAra(std::optional<QString> aranan)
{
    QPointer<DigerMalzemeFisleriPage> self(this);
    // Each way out on which the page still exists has to run this first, or the button of the
    // empty list stays dead.
    const auto bitir = [&] {
        if (self)
            m_mesgul = false;
    };
    // Serial/variant search in two steps: the first hit gives the stock's id, then an online
    // search by that id gives its rows. Further hits of the first step are not used.
    if (QevAlan::bayrak(m_aramaParametreleri, "SERI_VARYANT_ARAMA").value_or(false)) {
        const QString metni = aranan.value_or(m_aramaMetni->text());
        BllViewStokKarti view;
        const Json personel = QevLocalStorage().storagePersonelGetirMapped().value_or(Json::object());
        const int depo = int(QevAlan::tamSayiMetinDahil(personel, "WAREHOUSE_REF").value_or(0));
        auto ara = view.serilotVaryantStokAra(this, metni, depo);
        const std::optional<Json> girdiler = co_await std::move(ara);
        if (!self)
            co_return;
        if (!girdiler || !girdiler->is_array() || girdiler->empty()) {
            bitir();
            co_return;
        }
        OnlineStokAraSecenekleri o;
        o.stokID = int(QevAlan::tamSayiMetinDahil((*girdiler)[0], "LOGICALREF").value_or(-1));
        auto cevrimici = view.onlineStokAra(QString(), QString(), -1, o);
        const Json satirlar = co_await std::move(cevrimici);
        if (!self)
            co_return;
        if (!satirlar.is_array() || satirlar.empty()) {
            bitir();
            co_return;
        }
        // The rows are grouped, and the first entry under DETAYLAR of the first group is the one
        // added. bitir runs before the add, so the button does not wait for the pricing and
        // storing.
        const Json gruplar = BllViewStokKarti::onlineGroupItems(satirlar);
        bitir();
        if (gruplar.is_array() && !gruplar.empty()) {
            const Json &birimler = QevAlan::deger(gruplar[0], "DETAYLAR");
            if (birimler.is_array() && !birimler.empty())
                co_await detayEkle(birimler[0]);
        }
        co_return;
    }

    // A scanned code is sent as it is, while typed text gets a space in front. An empty search bar
    // therefore sends a single space, not an empty text.
    const QString metni = aranan ? *aranan : QStringLiteral(" ") + m_aramaMetni->text();
    FaturaFisIslemleriBack::AraArgs a;
    a.online = true;
    bool basarisiz = false;
    // The search reports failure through this pointer, which keeps "request failed" apart from
    // "nothing found". The flag lives in this coroutine's frame, so it stays valid during the
    // wait.
    a.basarisiz = &basarisiz;
    // A shared copy keeps the backend alive until the call returns, even if the page and its own
    // pointer go meanwhile. The later calls on shared backends do the same.
    const std::shared_ptr<FaturaFisIslemleriBack> back = m_faturaBack;
    auto ara = back->stokAra(metni, 3, a);
    const Json hitler = co_await std::move(ara);
    if (!self)
        co_return;
    // The bar is emptied and gets the focus back, so the next product can be entered without a
    // click.
    m_aramaMetni->clear();
    if (QWidget *e = m_arama->textEditor())
        e->setFocus();
    bitir();
    if (basarisiz) {
        co_await m_dialogs->islemdeHataOlustu();
        co_return;
    }
    // An answer that is not an array counts as no hits and ends in the "not found" message. One
    // hit is added at once; more open the list page.
    const qsizetype adet = hitler.is_array() ? qsizetype(hitler.size()) : 0;
    if (adet == 1) {
        // A hit may carry the product card inside STOK_KARTI or be the card itself; detayEkle
        // needs the card.
        Json stok = hitler[0].is_object() && hitler[0].contains("STOK_KARTI") ? hitler[0]["STOK_KARTI"] : hitler[0];
        // Both fields are overwritten here, whatever the card says. Rows picked on the list page
        // keep their own values, as detayEkle only fills in missing ones.
        stok["TRACKTYPE"] = 0;
        stok["CANCONFIGURE"] = 0;
        co_await detayEkle(std::move(stok));
        co_return;
    }
    if (adet == 0) {
        QevGorev::baslat(m_dialogs->snackBar(dmfMetin("bilgi"), dmfMetin("urun_bulunamadi"), 2000));
        co_return;
    }
    // The hits are handed over as ready results for the list page to choose from, in multiple
    // selection mode.
    Json arg = Json::object();
    arg["cokluSecimModu"] = true;
    arg["onlineArama"] = true;
    arg["sayfaModu"] = 1;
    arg["belgeTuru"] = 2;
    arg["hazirSonuclar"] = hitler;
    arg["haricUrunler"] = Json::array();
    QWidget *liste = QwSayfaTablosu::sayfa(QStringLiteral("StokListePage"), arg);
    if (!liste) {
        co_await m_dialogs->islemdeHataOlustu();
        co_return;
    }
    auto git = Ortak::navPush(this, liste);
    // An answer that is not an array means nothing was picked. Every row added afterwards
    // refreshes the list itself, so three picked rows cause three listings.
    const Json secilenler = co_await std::move(git);
    if (!self || !secilenler.is_array())
        co_return;
    // Each picked row is added on its own, side by side.
    for (const Json &r : secilenler)
        if (r.is_object())
            QevGorev::baslat(detayEkle(r));
}

// An empty code means nothing was scanned and ends quietly, without a search.
QCoro::Task<void> DigerMalzemeFisleriPage::barkodOkut()
{
    QPointer<DigerMalzemeFisleriPage> self(this);
    const QString kod = co_await Ortak::barcodeScanner();
    if (!self || kod.isEmpty())
        co_return;
    co_await stokAra(kod);
}

// Prices one product, stores it as a line of the working list and lists again. The product is
// taken by value because the caller's object may be gone after the first wait.
QCoro::Task<void> DigerMalzemeFisleriPage::detayEkle(Json stok)
{
    QPointer<DigerMalzemeFisleriPage> self(this);
    if (!stok.is_object())
        co_return;
    // Missing and null are treated alike: both become 0. A value that is present stays.
    for (const char *k : {"TRACKTYPE", "CANCONFIGURE"}) {
        const Json *d = QevAlan::bul(stok, k);
        if (!d || d->is_null())
            stok[k] = 0;
    }
    // Without the setting, ayar is -1, for which fiyatSatiri gives no price row.
    qint64 ayar = QevAlan::tamSayiMetinDahil(QevAlan::deger(Static::ayarlarJsonSistem(), "URETIM_AYAR"), "FIYAT_ATAMASI")
                      .value_or(-1);
    const Json alanlar{{"urunBirimId", toStd(QevAlan::duzMetin(stok, "ITEMUNIT_LOGICALREF"))}};
    const std::shared_ptr<QevHttp> http = m_http;
    const std::shared_ptr<FaturaFisIslemleriBack> back = m_faturaBack;
    auto istek = http->httpPost(QStringLiteral("/Malzeme/GetStokMaliyet"), alanlar);
    const IslemSonucu cevap = co_await std::move(istek);
    if (!self)
        co_return;
    // A failed request prices with missing values, and says so.
    const bool maliyetYok = !cevap.Sonuc || *cevap.Sonuc == 99;
    // A failed answer becomes an empty object, so the product is still added. Under setting 1, 3
    // or 5 its price is then 0.
    const Json maliyet = !maliyetYok && cevap.SonucJSON.is_object() ? cevap.SonucJSON : Json::object();
    // Stays empty if the setting names no price or the row cannot be read back as a price record;
    // the backend is then called without a price.
    std::optional<M_ITEM_PRICE_LIST> fiyat;
    if (const std::optional<Json> f = fiyatSatiri(ayar, maliyet))
        if (auto okunan = M_ITEM_PRICE_LIST::fromJson(*f))
            fiyat = std::move(*okunan);
    // AMOUNT goes before EKLENEN_MIKTAR, and 1 is the last resort. The test is for presence, not
    // size: AMOUNT 5 with EKLENEN_MIKTAR 2 gives 5.
    double miktar = 1.0;
    if (const auto a = QevAlan::ondalikMetinDahil(stok, "AMOUNT"))
        miktar = *a;
    else if (const auto e = QevAlan::ondalikMetinDahil(stok, "EKLENEN_MIKTAR"))
        miktar = *e;
    // The list id and the row mark tie the line to this screen. detayListele and the destructor
    // look for the same pair, so a line stored with other values would be neither shown nor
    // removed.
    FaturaFisIslemleriBack::EkleArgs a;
    a.siparisID = BllStokFis::calismaListesi;
    a.satirIsareti = satirIsareti();
    const M_CLCARD cari = m_cari;
    const int kod = trCode();
    auto ekle = back->detayEkle(this, std::move(stok), cari, miktar, kod, fiyat, -1, 0, 0, 0, std::move(a));
    co_await std::move(ekle);
    if (!self)
        co_return;
    // The list is refreshed before the error message, so the user already sees the line whose cost
    // could not be read.
    co_await detayListele();
    if (self && maliyetYok)
        co_await m_dialogs->islemdeHataOlustu();
}

// Reads the stored lines back and redraws. The steps that change lines end here, which keeps the
// screen, the totals and the table in agreement.
QCoro::Task<void> DigerMalzemeFisleriPage::detayListele()
{
    QPointer<DigerMalzemeFisleriPage> self(this);
    FaturaFisIslemleriBack::ListeleArgs a;
    a.siparisID = BllStokFis::calismaListesi;
    a.trCode = trCode();
    a.satirIsareti = satirIsareti();
    const std::shared_ptr<FaturaFisIslemleriBack> back = m_faturaBack;
    auto istek = back->detayListele(m_cari, trCode(), std::move(a));
    DbResult<LINE_DETAILS> toplamlar = co_await std::move(istek);
    if (!self)
        co_return;
    // Counts failed listings as well as good ones; listelendi is likewise emitted in both cases,
    // so a listener learns that the attempt is over, not that it succeeded.
    ++m_listelemeSayisi;
    if (!toplamlar) {
        qWarning().noquote() << "Fişin satırları listelenemedi:" << toplamlar.error();
    } else {
        // Replaced only after a good read. On an error the earlier totals and rows stay, both on
        // screen and for the upload.
        m_toplamlar = std::move(*toplamlar);
        m_satirlar.clear();
        for (const M_ORDER_LINE &l : m_toplamlar.DETAYLAR)
            m_satirlar.push_back(l.toJson());
        // Rows kept from a failed upload follow the ones just read. They go into m_satirlar alone;
        // m_toplamlar, which is uploaded, does not get them.
        m_satirlar.insert(m_satirlar.end(), m_kalanSatirlar.begin(), m_kalanSatirlar.end());
    }
    ciz();
    Q_EMIT listelendi();
}

// Opens the detail page for one line. It answers with the changed line as an object; any other
// answer is taken as "no change", and nothing is stored.
QCoro::Task<void> DigerMalzemeFisleriPage::kalemDetay(Json satir)
{
    QPointer<DigerMalzemeFisleriPage> self(this);
    Json arg = Json::object();
    arg["satir"] = std::move(satir);
    arg["belgeTuru"] = -1;
    arg["iade"] = false;
    arg["satirIsareti"] = "";
    arg["hareketTurleri"] = Json::array();
    arg["hareketTuru"] = -1;
    arg["cari"] = nullptr;
    QWidget *pencere = QwSayfaTablosu::sayfa(QStringLiteral("FaturaFisKalemDetayPage"), arg);
    if (!pencere) {
        co_await m_dialogs->islemdeHataOlustu();
        co_return;
    }
    auto git = Ortak::navPush(this, pencere);
    const Json donen = co_await std::move(git);
    if (!self || !donen.is_object())
        co_return;
    co_await detayGuncelle(donen);
}

QCoro::Task<void> DigerMalzemeFisleriPage::detayGuncelle(Json satir)
{
    QPointer<DigerMalzemeFisleriPage> self(this);
    const std::shared_ptr<FaturaFisIslemleriBack> back = m_faturaBack;
    auto guncelle = back->detayGuncelle(std::move(satir), -1, false, -1);
    co_await std::move(guncelle);
    if (!self)
        co_return;
    co_await detayListele();
}

// No QPointer is needed: the delete runs before any wait, and nothing of the page is touched after
// the listing. The listing also runs when the delete failed, so the line shows up again as it is
// stored.
QCoro::Task<void> DigerMalzemeFisleriPage::detaySil(qint64 pkId)
{
    if (const DbStatus st = m_faturaBack->detaySil(pkId, BllStokFis::calismaListesi); !st)
        qWarning().noquote() << "Fiş satırı silinemedi:" << st.error();
    co_await detayListele();
}

// Fetches a slip number for the current type and puts it in place of whatever the field held,
// including a number typed by hand.
QCoro::Task<void> DigerMalzemeFisleriPage::fisNoGetir()
{
    QPointer<DigerMalzemeFisleriPage> self(this);
    BllBelgeNumarasi numara;
    auto istek = numara.belgeNumarasiGetir(-99, trCode(), -1);
    const QString no = co_await std::move(istek);
    if (!self)
        co_return;
    // The header is written directly as well as the field, so the number is stored whether or not
    // setText triggers the field's change handler.
    m_baslik["FIS_NO"] = toStd(no);
    if (QLineEdit *e = m_fisNo->lineEdit())
        e->setText(no);
}

// The number is fetched before the panel opens, so the panel appears with it filled in. This
// happens at every opening, not just the first.
QCoro::Task<void> DigerMalzemeFisleriPage::kaydetAc()
{
    QPointer<DigerMalzemeFisleriPage> self(this);
    co_await fisNoGetir();
    if (!self)
        co_return;
    m_panel->ac();
}

QCoro::Task<void> DigerMalzemeFisleriPage::ozelKodSec()
{
    QPointer<DigerMalzemeFisleriPage> self(this);
    auto secim = BelgeKodTanimlariPage::sec(this, BelgeKodFiltresi::malzemeFisi());
    const std::optional<QString> kod = co_await std::move(secim);
    if (!self)
        co_return;
    // If the picker returns no code, the special code is cleared, both in the header and in the
    // field.
    const QString deger = kod.value_or(QString());
    m_baslik["SPECODE"] = toStd(deger);
    if (QLineEdit *e = m_ozelKod->lineEdit())
        e->setText(deger);
}

// Uploads the slip. On success the page closes; on failure it stays open with its lines in sight,
// and saving can be tried again.
QCoro::Task<void> DigerMalzemeFisleriPage::stokFisKaydet()
{
    if (m_kaydediliyor)
        co_return;
    QPointer<DigerMalzemeFisleriPage> self(this);
    if (m_satirlar.empty()) {
        QevGorev::baslat(m_dialogs->snackBar(kFisUyari, QString::fromUtf8("Lütfen ürün ekleyiniz."), 1000));
        co_return;
    }
    // Raised before the first wait, so a second click on save during the listing or the upload
    // returns at once.
    m_kaydediliyor = true;
    // Reads the lines once more so that m_toplamlar matches the table at the moment of the upload.
    // If this read fails, the totals of the last good one are sent.
    co_await detayListele();
    if (!self)
        co_return;
    StokFisiArgs a;
    a.tarih = QevLocalStorage::tarihOku(QevAlan::duzMetin(m_baslik, "TARIH"));
    a.aciklama = QevAlan::duzMetin(m_baslik, "ACIKLAMA1");
    a.aciklama2 = QevAlan::duzMetin(m_baslik, "ACIKLAMA2");
    a.fisNo = QevAlan::duzMetin(m_baslik, "FIS_NO");
    a.belgeNo = QevAlan::duzMetin(m_baslik, "BELGE_NO");
    a.ozelKod = QevAlan::duzMetin(m_baslik, "SPECODE");
    a.satirIsareti = QString::fromLatin1(satirIsareti());
    const qint64 depo = QevAlan::tamSayiMetinDahil(m_depo, "NR").value_or(-1);
    // Copied before the upload because the listing after a failure rebuilds m_satirlar; the rows
    // on screen could not be recovered from it then.
    const std::vector<Json> gosterilen = m_satirlar;
    const std::shared_ptr<BllStokFis> fis = m_stokFis;
    // The same warehouse number goes into both of the first two arguments, as the panel has a
    // single warehouse field.
    auto yukle = fis->syncStokFisIslemleri(depo, depo, trCode(), m_toplamlar, std::move(a));
    const bool basarili = co_await std::move(yukle);
    if (!self)
        co_return;
    // Lowered for both outcomes before anything else is done, so a failed upload can be repeated.
    m_kaydediliyor = false;
    if (basarili) {
        QevGorev::baslat(m_dialogs->snackBar(QStringLiteral("Bilgi"), QString::fromUtf8("İşlem başarılı."), 1000));
        kapat();
        co_return;
    }
    // The slip stays with its lines for the next upload; they stay in sight.
    m_kalanSatirlar = gosterilen;
    co_await detayListele();
    if (!self)
        co_return;
    QevGorev::baslat(m_dialogs->snackBar(kFisUyari, QString::fromUtf8("Bir hata oluştu."), 1000));
}

// Finds a drawn row by the object name satirCiz gave it. The number is the place in m_satirlar at
// the last drawing; before the first drawing, or for a number out of range, the result is null.
QwSlidableListView *DigerMalzemeFisleriPage::satir(int i) const
{
    return m_icerik ? m_icerik->findChild<QwSlidableListView *>(QStringLiteral("satir%1").arg(i)) : nullptr;
}

// Draws the list anew from m_satirlar. Either the empty-list button or the scroll area is visible,
// not both.
void DigerMalzemeFisleriPage::ciz()
{
    const bool bos = m_satirlar.empty();
    m_bos->setVisible(bos);
    m_kayan->setVisible(!bos);
    auto *icerik = qwAyracliSatirlar(qsizetype(m_satirlar.size()), [this](qsizetype i) { return satirCiz(int(i)); },
                                     QStringLiteral("satirlar"));
    qwListeIcerigiKoy(m_liste, m_icerik, icerik);
}

QWidget *DigerMalzemeFisleriPage::satirCiz(int i)
{
    // Missing fields do not stop a row: an absent amount or price shows as 0, and the serial and
    // variant labels are left out when empty.
    const Json &l = m_satirlar[size_t(i)];
    auto *kutu = new QWidget;
    auto *h = new QHBoxLayout(kutu);
    h->setContentsMargins(16, 6, 16, 6);
    auto *m = new QVBoxLayout;
    m->setSpacing(2);
    m->addWidget(QwUI::etiket(QStringLiteral("ad"), QevAlan::duzMetin(l, "SPEC_FIELD2"), QStringLiteral("font-weight:600;")));
    m->addWidget(QwUI::etiket(QStringLiteral("miktar"),
                              Ortak::formatMoney(QevAlan::ondalikMetinDahil(l, "AMOUNT").value_or(0.0)) + QLatin1Char(' ')
                                  + QevAlan::duzMetin(l, "UNITLINE_NAME")));
    if (const QString seri = QevAlan::duzMetin(l, "SERI_LOT_NO"); !seri.isEmpty())
        m->addWidget(QwUI::etiket(QStringLiteral("seriLot"), seri, QStringLiteral("color:#512DA8;")));
    if (const QString varyant = QevAlan::duzMetin(l, "VARIANT_ACIKLAMA"); !varyant.isEmpty())
        m->addWidget(QwUI::etiket(QStringLiteral("varyant"), varyant, QStringLiteral("color:#FF9800;")));
    h->addLayout(m, 1);
    h->addWidget(QwUI::etiket(QStringLiteral("fiyat"), Ortak::formatMoney(QevAlan::ondalikMetinDahil(l, "PRICE").value_or(0.0)),
                              QStringLiteral("font-weight:600;")));

    QwSlidableListView::Secenekler s;
    s.rows = {l};
    s.child = kutu;
    s.endActions = {QwSlidableAction{QStringLiteral("btnSaRapor"), dmfMetin("sil"),
                                     QwEkranIkonu::ikon(QStringLiteral("delete"), Qt::white), QColor(0xC6, 0x28, 0x28)}};
    // Works from the row it is handed, not from the index, which may point to another line after a
    // redraw. A row without PK_ID passes -1 on to detaySil.
    s.onButton = [this](const Json &r, const QString &) {
        QevGorev::baslat(detaySil(QevAlan::tamSayi(r, "PK_ID").value_or(-1)));
    };
    s.onTap = [this](const Json &r) { QevGorev::baslat(kalemDetay(r)); };
    auto *w = new QwSlidableListView(std::move(s));
    w->setObjectName(QStringLiteral("satir%1").arg(i));
    return w;
}
