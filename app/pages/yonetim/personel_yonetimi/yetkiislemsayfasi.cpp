// The operation-rights tab of the rights editor.
#include "business/bllcarikart.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/static.h"
#include "personelyetkipage.h"
#include "ui/qevtabbar.h"
#include "ui/qwekranikonu.h"
#include "ui/qwgirdifiltreleri.h"
#include "ui/qwinputfield.h"
#include "ui/qwmultipleselectbox.h"
#include "ui/qwselectbox.h"
#include "ui/qwtema.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// KODU is the value kept for a chosen row and ADI the text shown for it, so changing a code would
// leave stored choices without a matching row.
const Json &tkkAlanlari()
{
    static const Json t = Json::array({Json{{"KODU", "PARENT_ID"}, {"ADI", "Bağlı Tüp Demeti"}},
                                       Json{{"KODU", "SERI_NO"}, {"ADI", "Barkod Numarası"}},
                                       Json{{"KODU", "TUP_CINSI"}, {"ADI", "Tüp cinsi"}},
                                       Json{{"KODU", "URETIM_TARIHI"}, {"ADI", "Üretim Tarihi"}},
                                       Json{{"KODU", "SON_TEST_TARIHI"}, {"ADI", "Son Test Tarihi"}},
                                       Json{{"KODU", "GELECEK_TEST_TARIHI"}, {"ADI", "Gelecek Test Tarihi"}},
                                       Json{{"KODU", "SERI_NO_URETICI"}, {"ADI", "Üretici Seri Numarası"}},
                                       Json{{"KODU", "EK_BARKOD"}, {"ADI", "Ek Barkod"}}});
    return t;
}


QWidget *bolumBasligi(const QString &metin)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("bolumBasligi"));
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(8, 16, 8, 4);
    v->setSpacing(4);
    auto *h = new QHBoxLayout;
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("security"), QwTema::anaRenk(), 20).pixmap(20, 20));
    h->addWidget(ikon);
    h->addWidget(QwUI::etiket(QStringLiteral("baslik"), metin,
                              QStringLiteral("font-weight:600;color:%1;").arg(QwTema::anaRenk().name())),
                 1);
    v->addLayout(h);
    auto *cizgi = new QFrame;
    cizgi->setFixedHeight(4);
    cizgi->setStyleSheet(QStringLiteral("background:%1;").arg(QwTema::anaRenk().name()));
    v->addWidget(cizgi);
    return w;
}

} // namespace

// One block of the tab with a grid of its own. In a block of fields, alanlar and kontroller run in
// parallel: the control at an index belongs to the field at the same index, which kontrolYenile()
// relies on. The numbering block has controls but no fields, and yenile() tells it apart by that.
struct YetkiIslemSayfasi::Bolum
{
    QWidget *kutu = nullptr;
    QGridLayout *izgara = nullptr;
    std::vector<const PersonelYetkiPage::Alan *> alanlar; // empty for the numbering templates
    std::vector<QWidget *> kontroller;
    // Set for a block without a header: one control a row at any width.
    bool tamGenislik = false;
};

// The page's tree must be loaded before this runs, since yenile() at the end reads it through
// agacDuzenle(), which dereferences the optional.
YetkiIslemSayfasi::YetkiIslemSayfasi(PersonelYetkiPage *ekran, QWidget *parent) : QWidget(parent), m_ekran(ekran)
{
    setObjectName(QStringLiteral("YetkiIslemSayfasi"));
    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    QList<QevTabItem> sekmeler;
    std::map<std::string, QVBoxLayout *> sayfalar;
    // Gives the page layout of a tab, making the tab on first use. The bar's order is that of
    // first use, kept in sekmeler; the map is sorted by name and serves the lookup.
    auto sayfa = [&](const char *ad) {
        auto it = sayfalar.find(ad);
        if (it != sayfalar.end())
            return it->second;
        auto *alan = new QScrollArea;
        alan->setObjectName(QString::fromUtf8(ad));
        alan->setWidgetResizable(true);
        alan->setFrameShape(QFrame::NoFrame);
        auto *ic = new QWidget;
        auto *v = new QVBoxLayout(ic);
        v->setContentsMargins(8, 0, 8, 16);
        v->setSpacing(0);
        alan->setWidget(ic);
        sekmeler.push_back(QevTabItem{QString::fromUtf8(ad), alan});
        return sayfalar[ad] = v;
    };
    const PersonelYetkiPage::Alan *onceki = nullptr;
    std::shared_ptr<Bolum> bolum;
    for (const PersonelYetkiPage::Alan &a : PersonelYetkiPage::alanlar()) {
        // A block ends where the tab or the header changes from one field to the next, so the
        // fields of one block must stand together in the table: headers A, A, B, A in one tab give
        // three blocks, with A drawn twice.
        const bool yeni = !onceki || qstrcmp(onceki->sekme, a.sekme) != 0 || qstrcmp(onceki->baslik, a.baslik) != 0;
        if (yeni) {
            QVBoxLayout *v = sayfa(a.sekme);
            if (*a.baslik)
                v->addWidget(bolumBasligi(Static::getLangData(a.baslik)));
            bolum = std::make_shared<Bolum>();
            bolum->kutu = new QWidget;
            bolum->izgara = new QGridLayout(bolum->kutu);
            bolum->izgara->setContentsMargins(0, 4, 0, 4);
            bolum->tamGenislik = !*a.baslik;
            v->addWidget(bolum->kutu);
            m_bolumler.push_back(bolum);
        }
        // Points into the table itself, whose entries must not move; kontrolYenile() later finds
        // the field by this address.
        bolum->alanlar.push_back(&a);
        onceki = &a;
    }
    // The numbering templates: a tab of their own.
    QVBoxLayout *n = sayfa("Numaralama Şablonu");
    n->addWidget(bolumBasligi(Static::getLangData("numaralama_sablonu")));
    auto numara = std::make_shared<Bolum>();
    numara->kutu = new QWidget;
    numara->kutu->setObjectName(QStringLiteral("numaralama"));
    numara->izgara = new QGridLayout(numara->kutu);
    n->addWidget(numara->kutu);
    m_bolumler.push_back(numara);
    // The stretch has to come after the last block of each tab, to take the spare height below
    // them.
    for (auto &[ad, v] : sayfalar)
        v->addStretch(1);
    m_sekmeler = new QevTabBar(sekmeler);
    m_sekmeler->setObjectName(QStringLiteral("icSekmeler"));
    dis->addWidget(m_sekmeler);
    yenile();
}

// A writable reference into the page's tree, so controls read and edit the tree itself with no
// separate copy. Indexing a key that is missing adds it with null, so drawing a control is enough
// to create its entry.
Json &YetkiIslemSayfasi::deger(const PersonelYetkiPage::Alan &a)
{
    Json &agac = m_ekran->agacDuzenle();
    if (qstrcmp(a.bolum, "KULLANICI_OZELLIK") == 0)
        return agac["KULLANICI_OZELLIK"][a.anahtar];
    return agac["YETKI_ROOT"][a.bolum][a.anahtar];
}

// The named cases are lists held by the page or built in code; another name is looked up in the
// static lists and filtered by the field's two ID limits.
Json YetkiIslemSayfasi::satirlarOf(const PersonelYetkiPage::Alan &a) const
{
    const std::string liste = a.liste ? a.liste : "";
    if (liste == "ODEME_PLANLARI")
        return m_ekran->m_odemePlanlari;
    if (liste == "BANKA_HESAPLARI")
        return m_ekran->m_bankaHesaplari;
    if (liste == "TAHSILAT_ODEME")
        return Static::tahsilatOdemeListesi();
    if (liste == "KASALAR")
        return m_ekran->m_kasaSecimleri;
    if (liste == "DEPOLAR")
        return m_ekran->m_depolar;
    if (liste == "TKK_ALANLARI")
        return tkkAlanlari();
    Json satirlar = Json::array();
    for (const Json &r : Static::staticListe()[liste]) {
        const auto id = QevAlan::tamSayi(r, "ID");
        // A row without an ID gets past haric but is dropped by enAz. With enAz 2, the IDs 1, 2, 3
        // leave 2 and 3.
        if (a.haric && id == a.haric)
            continue;
        if (a.enAz && (!id || *id < *a.enAz))
            continue;
        satirlar.push_back(r);
    }
    return satirlar;
}

// Builds the control of one field, with a callback that writes changes back through deger(). The
// callbacks keep the address of the table entry, not of anything local, because they run after
// this has returned.
QWidget *YetkiIslemSayfasi::kontrolKur(const PersonelYetkiPage::Alan &a)
{
    const QString etiket = a.etiketMetni();
    const std::string liste = a.liste ? a.liste : "";
    QWidget *w = nullptr;
    QPointer<YetkiIslemSayfasi> self(this);
    const PersonelYetkiPage::Alan *ap = &a;
    // A control drawn again with the tree's value once its dialog has closed.
    auto yeniden = [self, ap] {
        // Redrawing deletes the control, so it waits for the event loop instead of happening
        // inside that control's own callback. With self as context the timer is dropped if the tab
        // goes first.
        QTimer::singleShot(0, self, [self, ap] {
            if (self)
                self->kontrolYenile(*ap);
        });
    };
    switch (a.tur) {
    case PersonelYetkiPage::Tur::Secim: {
        // These two lists show their rows by ADI, the others by NAME; the ID is stored either way.
        const QString metinAnahtari =
            liste == "EVET_HAYIR_LISTE" || liste == "DEPO_TRANSFER_AMBAR_DURUM" ? QStringLiteral("ADI") : QStringLiteral("NAME");
        w = new QwSelectBox(etiket, satirlarOf(a), deger(a), QStringLiteral("ID"), metinAnahtari,
                            [this, ap, yeniden](const Json &v) {
                                if (v.is_null())
                                    return;
                                deger(*ap) = v;
                                yeniden();
                            });
        break;
    }
    case PersonelYetkiPage::Tur::Metin:
    case PersonelYetkiPage::Tur::Oran:
    case PersonelYetkiPage::Tur::Sayi:
    case PersonelYetkiPage::Tur::Telefon: {
        QwInputField::Secenekler s;
        s.labeltext = etiket;
        s.controller = new QwTextController(QevAlan::jsonMetni(deger(a)), this);
        s.maxLength = 123;
        const PersonelYetkiPage::Tur tur = a.tur;
        if (tur == PersonelYetkiPage::Tur::Telefon) {
            s.keyboardType = QwKlavyeTuru::Telefon;
            s.inputFormatters = {&qwTelefonFiltresi};
        } else if (tur != PersonelYetkiPage::Tur::Metin) {
            s.keyboardType = QwKlavyeTuru::OndalikSayi;
        }
        const QString ad = etiket;
        s.onChange = [this, ap, tur, ad](const QString &t) {
            if (tur == PersonelYetkiPage::Tur::Oran || tur == PersonelYetkiPage::Tur::Sayi) {
                // A rate of 0 to 100, a count of 0 or more; what is no such number stays
                // out of the tree and stops the save with its reason.
                auto &hatalar = m_ekran->m_girisHatalari;
                if (t.trimmed().isEmpty()) {
                    hatalar.erase(ap->anahtar);
                    return;
                }
                Ortak::GirilenSayiKurali k;
                k.alanAdi = ad;
                // Typing 15 and then 150 into a rate leaves 15 in the tree and the reason under
                // the key, until a valid number or an empty field removes it.
                k.enFazla = tur == PersonelYetkiPage::Tur::Oran ? 100 : 1e9;
                const Ortak::GirilenSayi g = Ortak::girilenSayi(t, k);
                if (!g.deger) {
                    hatalar[ap->anahtar] = g.hata;
                    return;
                }
                hatalar.erase(ap->anahtar);
                deger(*ap) = *g.deger;
            } else {
                deger(*ap) = toStd(t);
            }
        };
        w = new QwInputField(s);
        break;
    }
    case PersonelYetkiPage::Tur::CokluListe:
    case PersonelYetkiPage::Tur::CokluMetin:
    case PersonelYetkiPage::Tur::Kasa: {
        // anahtar names the property whose value is stored, metin the one shown; the defaults hold
        // for the lists not named below.
        QString anahtar = QStringLiteral("LOGICALREF"), metin = QStringLiteral("DEFINITION_");
        if (liste == "TAHSILAT_ODEME")
            anahtar = QStringLiteral("ID"), metin = QStringLiteral("ADI");
        else if (liste == "KASALAR")
            metin = QStringLiteral("NAME");
        else if (liste == "DEPOLAR")
            anahtar = QStringLiteral("NR"), metin = QStringLiteral("NAME");
        else if (liste == "TKK_ALANLARI")
            anahtar = QStringLiteral("KODU"), metin = QStringLiteral("ADI");
        auto secim = std::make_shared<Json>(Json::array());
        const Json &kayitli = deger(a);
        // This kind keeps its choice in the tree as JSON text, such as ["SERI_NO","EK_BARKOD"],
        // not as an array. Text that holds no array starts with nothing chosen.
        if (a.tur == PersonelYetkiPage::Tur::CokluMetin) {
            const Json c = Ortak::qevJsonDecode(kayitli.is_string() ? toQString(kayitli.get<std::string>()) : QString());
            if (c.is_array())
                *secim = c;
        } else if (kayitli.is_array()) {
            // Kasa entries are stored as objects, while the selection holds bare key values, so
            // just their LOGICALREF is taken.
            for (const Json &e : kayitli)
                secim->push_back(a.tur == PersonelYetkiPage::Tur::Kasa ? QevAlan::deger(e, "LOGICALREF") : e);
        }
        const std::string k = toStd(anahtar);
        const PersonelYetkiPage::Tur tur = a.tur;
        w = new QwMultipleSelectBox(etiket, anahtar, metin, nullptr, satirlarOf(a), secim,
                                    [this, ap, k, tur, yeniden](const Json &sel) {
                                        if (tur == PersonelYetkiPage::Tur::CokluMetin) {
                                            deger(*ap) = sel.dump();
                                        } else {
                                            // Rebuilt by walking the offered rows, so the result
                                            // follows their order and a stored value no longer
                                            // offered falls out: rows 5, 7, 9 with 9 and 5 chosen
                                            // give 5, 9. For Kasa each becomes an object with the
                                            // row's NAME beside the reference.
                                            Json yeni = Json::array();
                                            for (const Json &r : satirlarOf(*ap)) {
                                                const Json &d = QevAlan::deger(r, k);
                                                if (std::find(sel.begin(), sel.end(), d) == sel.end())
                                                    continue;
                                                yeni.push_back(tur == PersonelYetkiPage::Tur::Kasa
                                                                   ? Json{{"LOGICALREF", d}, {"NAME", QevAlan::deger(r, "NAME")}}
                                                                   : d);
                                            }
                                            deger(*ap) = std::move(yeni);
                                        }
                                        yeniden();
                                    });
        break;
    }
    case PersonelYetkiPage::Tur::Cari: {
        auto *b = new QPushButton;
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setMinimumHeight(56);
        auto *h = new QHBoxLayout(b);
        h->setContentsMargins(8, 4, 8, 4);
        auto *ikon = new QLabel;
        ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("person"), QwTema::anaRenk(), 22).pixmap(22, 22));
        // Lets a click on the icon or the labels reach the button beneath them.
        ikon->setAttribute(Qt::WA_TransparentForMouseEvents);
        h->addWidget(ikon);
        auto *v = new QVBoxLayout;
        auto *e = QwUI::etiket(QStringLiteral("etiket"), etiket);
        e->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The tree holds just the reference, so the name comes from the customer record the page
        // keeps.
        const QString ad = QevAlan::duzMetin(m_ekran->m_onTanimliCari, "DEFINITION_");
        auto *c = QwUI::etiket(QStringLiteral("cariAdi"), ad.isEmpty() ? QStringLiteral("Cari Seçmek İçin Tıklayınız.") : ad,
                               QStringLiteral("color:%1;").arg(QwTema::anaRenk().name()));
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
        v->addWidget(e);
        v->addWidget(c);
        h->addLayout(v, 1);
        connect(b, &QPushButton::clicked, this, [this, ap, yeniden]() -> void {
            // The coroutine's lambda captures nothing and takes what it needs as parameters: these
            // are copied into the coroutine and survive the wait, while captures would die with
            // the temporary lambda.
            [](QPointer<YetkiIslemSayfasi> self, const PersonelYetkiPage::Alan *ap,
               std::function<void()> yeniden) -> QCoro::Task<void> {
                BllCariKart kart;
                const std::optional<Json> secilen = co_await kart.cariSecModal(self);
                if (!self || !secilen || !secilen->is_object())
                    co_return;
                // Both are set together: the record for the name shown, the reference for the
                // tree.
                self->m_ekran->m_onTanimliCari = *secilen;
                self->deger(*ap) = QevAlan::deger(*secilen, "LOGICALREF");
                yeniden();
            }(QPointer<YetkiIslemSayfasi>(this), ap, yeniden);
        });
        w = b;
        break;
    }
    }
    w->setObjectName(QString::fromLatin1(a.anahtar));
    return w;
}

// Swaps a single control in place; its grid cell and its index in kontroller stay the same, so
// yerlestir() need not run again.
void YetkiIslemSayfasi::kontrolYenile(const PersonelYetkiPage::Alan &a)
{
    for (auto &b : m_bolumler)
        for (size_t i = 0; i < b->alanlar.size(); ++i)
            if (b->alanlar[i] == &a) {
                QWidget *yeni = kontrolKur(a);
                // The layout hands back the old widget's item; it is ours to free.
                delete b->izgara->replaceWidget(b->kontroller[i], yeni);
                // Deleted later, after events still under way in it have finished.
                b->kontroller[i]->deleteLater();
                b->kontroller[i] = yeni;
                return;
            }
}

void YetkiIslemSayfasi::yenile()
{
    // Every field is drawn anew from the tree: no typed text of the old ones is left.
    m_ekran->m_girisHatalari.clear();
    for (auto &b : m_bolumler) {
        for (QWidget *w : b->kontroller)
            w->deleteLater();
        b->kontroller.clear();
        // Deleting an item frees just the layout's entry, not the widget. The entries must go
        // before new controls come in, since the widgets they point to are waiting for deletion.
        while (b->izgara->count())
            delete b->izgara->takeAt(0);
        if (b->alanlar.empty()) {
            // The numbering templates: one field per entry, the code in front.
            const Json &sablonlar = m_ekran->agacDuzenle()["NUMARA_SABLONU_STRING"];
            if (!sablonlar.is_object())
                continue;
            for (auto it = sablonlar.begin(); it != sablonlar.end(); ++it) {
                const std::string kod = it.key();
                // Stays as the label when the code is not among the known document kinds.
                QString ad = QStringLiteral("~");
                for (const auto &[k, n] : PersonelYetkiPage::belgeTurleri())
                    if (kod == k)
                        ad = QString::fromUtf8(n);
                auto *satir = new QWidget;
                satir->setObjectName(QString::fromStdString(kod));
                auto *h = new QHBoxLayout(satir);
                h->setContentsMargins(0, 0, 0, 0);
                h->addWidget(QwUI::etiket(QStringLiteral("kod"), QString::fromStdString(kod),
                                          QStringLiteral("font-weight:700;font-size:11px;")));
                QwInputField::Secenekler s;
                s.labeltext = ad;
                s.controller = new QwTextController(QevAlan::duzMetin(it.value()), this);
                s.maxLength = 123;
                s.onChange = [this, kod](const QString &t) {
                    // Looked up by code at each edit, using the handler's own copy of it, since
                    // the loop's iterator is gone by then.
                    m_ekran->agacDuzenle()["NUMARA_SABLONU_STRING"][kod] = toStd(t);
                };
                h->addWidget(new QwInputField(s), 1);
                b->kontroller.push_back(satir);
            }
            continue;
        }
        for (const PersonelYetkiPage::Alan *a : b->alanlar)
            b->kontroller.push_back(kontrolKur(*a));
    }
    // Forced, because the new controls are in no grid yet although the width may not have changed.
    yerlestir(true);
}

void YetkiIslemSayfasi::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    yerlestir();
}

void YetkiIslemSayfasi::yerlestir(bool zorla)
{
    const bool genis = width() > 800;
    // Resizing on the same side of 800 changes nothing: 900 to 1000 returns here, 800 to 801 lays
    // out anew in three columns.
    if (!zorla && m_yerlesti && genis == m_genis)
        return;
    m_yerlesti = true;
    m_genis = genis;
    for (auto &b : m_bolumler) {
        // The controls stay; only the grid's items of them go.
        while (b->izgara->count())
            delete b->izgara->takeAt(0);
        const int sutun = genis && !b->tamGenislik ? 3 : 1;
        // Controls fill row by row: with three columns, index 4 lands in row 1, column 1.
        for (size_t i = 0; i < b->kontroller.size(); ++i)
            b->izgara->addWidget(b->kontroller[i], int(i) / sutun, int(i) % sutun);
        // A grid remembers its column stretches, so going from three columns to one has to reset
        // the second and third to 0, or they would keep taking width.
        for (int c = 0; c < 3; ++c)
            b->izgara->setColumnStretch(c, c < sutun ? 1 : 0);
    }
}

std::vector<std::vector<int>> YetkiIslemSayfasi::satirlar() const
{
    std::vector<std::vector<int>> l;
    for (const auto &b : m_bolumler) {
        // Counts the controls by grid row, kept in order from the top: five controls give 3, 2 in
        // the wide layout and 1, 1, 1, 1, 1 in the narrow one.
        std::map<int, int> satir;
        for (QWidget *w : b->kontroller) {
            int r = 0, c = 0, rs = 0, cs = 0;
            const int i = b->izgara->indexOf(w);
            if (i < 0)
                continue;
            b->izgara->getItemPosition(i, &r, &c, &rs, &cs);
            ++satir[r];
        }
        std::vector<int> adetler;
        for (const auto &[r, n] : satir)
            adetler.push_back(n);
        l.push_back(adetler);
    }
    return l;
}

QWidget *YetkiIslemSayfasi::kontrol(const char *anahtar) const
{
    // Numbering rows carry their document code as object name, so they are found here too. A
    // returned pointer is good until the next redraw of that control, which replaces it.
    for (const auto &b : m_bolumler)
        for (QWidget *w : b->kontroller)
            if (w->objectName() == QLatin1String(anahtar))
                return w;
    return nullptr;
}
