/*
 * Holds the common part of two audit reports: a base page with a search bar, a filter panel and a
 * grid, and two subclasses that supply the title, path, columns and request form. Filter widgets
 * write into m_filtre, and raporGetir asks the subclass's formu to turn that map into a form,
 * sends it, and gives the reply's rows to the grid. Because formu belongs to the subclass, the
 * first request is started from the subclass constructor and not from the base.
 */
#include "denetimraporu.h"

#include "business/bllkullanici.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/qevsatirdeposu.h"
#include "classes/static.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwdatetime.h"
#include "ui/qwdropdownbuttonformfield.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Thirty days in seconds: 30 * 86,400 = 2,592,000.
constexpr qint64 kOtuzGun = 2'592'000;

// A missing key or a text that does not parse gives the current moment, so callers always get a
// usable time.
QDateTime filtreAni(const Json &f, const char *k)
{
    const auto t = QevDateTime::fromIso(QevAlan::metin(f, k).value_or(std::string()));
    return t ? t->toQDateTime() : QDateTime::currentDateTime();
}

// Turns heading and field pairs into grid columns, in the order given. Without tarihAlani the
// columns keep the type QwCell::sutun gave them.
std::vector<QwCell> sutunlar(std::initializer_list<std::pair<const char *, const char *>> l, const char *tarihAlani = nullptr)
{
    std::vector<QwCell> v;
    for (const auto &[baslik, alan] : l) {
        QwCell c = QwCell::sutun(QString::fromUtf8(baslik), alan);
        // Compares the text, not the pointer. With "TARIH" given, the pair {"Tarih", "TARIH"}
        // becomes a date-time column and the others are left alone. The null test must come first.
        if (tarihAlani && c.dataField == QLatin1String(tarihAlani))
            c.cellType = EnmCellType::dateTime;
        v.push_back(std::move(c));
    }
    return v;
}

} // namespace

// The title is captured by reference only in the options lambda, which runs at once; the handlers
// that live on capture just the page. They read its members when the user searches or confirms, by
// which time the page is complete.
DenetimRaporu::DenetimRaporu(const QString &baslik, const QString &yol, std::vector<QwCell> s, Saat saat, QWidget *parent)
    : RaporCercevesi(
          [this, &baslik] {
              Secenekler o;
              o.baslik = baslik;
              o.arama = true;
              // The text handed over is ignored, as the form is built afresh from the page's
              // current state.
              o.onArama = [this](const QString &) { QevGorev::baslat(raporGetir()); };
              o.filtre = true;
              o.onFiltreOnay = [this] { QevGorev::baslat(raporGetir()); };
              return o;
          }(),
          parent),
      m_yol(yol), m_http(std::make_shared<QevHttp>())
{
    // The clock is used only here, for the starting period, and is not kept.
    const QDateTime simdi = saat ? saat() : QDateTime::currentDateTime();
    // Filled before filtreleriKur runs, because the date fields and dropdowns take their starting
    // values from these keys.
    m_filtre = Json{{"FIRMA", ""},
                    {"TARIH1", RaporlarBack::tarihSaat(simdi.addSecs(-kOtuzGun))},
                    {"TARIH2", RaporlarBack::tarihSaat(simdi)},
                    {"SATIS_PERSONELI", -1},
                    {"MODUL", -1}};
    QwAdvancedTable::Secenekler ts;
    // An empty store gives the grid something to show until the first reply arrives.
    ts.depo = std::make_shared<const QevSatirDeposu>();
    ts.columns = std::make_shared<std::vector<QwCell>>(std::move(s));
    m_tablo = new QwAdvancedTable(ts);
    m_tablo->setObjectName(QStringLiteral("denetimTablosu"));
    govde()->addWidget(m_tablo, 1);
    // The users are read first, since filtreleriKur passes the list to the dropdown.
    personelleriGetir();
    filtreleriKur();
}

DenetimRaporu::~DenetimRaporu() = default;

// Meant for the body of a subclass constructor. While the base constructor runs, a virtual call
// would not reach the subclass, and formu has no body in the base.
void DenetimRaporu::baslat() { QevGorev::baslat(raporGetir()); }

// Replaces the stored list only; it does not itself touch the dropdown.
void DenetimRaporu::personelleriGetir() { m_kullanicilar = Json(BllKullanici().personellerDDDynamicList()); }

// Builds the panel from three small makers, for dates, dropdowns and texts. Each ties its widget
// to one key of m_filtre, so an edit changes the map and nothing is sent until raporGetir runs.
void DenetimRaporu::filtreleriKur()
{
    QVBoxLayout *p = filtreIcerigi();
    auto tarih = [this](const char *baslik, const char *anahtar, const char *ad) {
        // The callback keeps its own copy of the key, as it runs long after this method has
        // returned.
        const std::string a = anahtar;
        auto *w = QwDateTime::gunAlani(QString::fromUtf8(baslik), filtreAni(m_filtre, anahtar).date(),
                                       [this, a](const QDateTime &gun) { m_filtre[a] = RaporlarBack::tarihSaat(gun); });
        w->setObjectName(QString::fromLatin1(ad));
        return w;
    };
    p->addWidget(tarih("Başlangıç Tarihi", "TARIH1", "baslangicTarihi"));
    p->addWidget(QwUI::ayrac());
    p->addWidget(tarih("Bitiş Tarihi", "TARIH2", "bitisTarihi"));
    p->addWidget(QwUI::ayrac());
    auto secim = [this](const char *baslik, const Json &liste, const char *anahtar, const char *deger, const char *metin,
                        QWidget *ikon) {
        QwDropdownButtonFormField::Secenekler s;
        s.dataItemValue = QString::fromLatin1(deger);
        s.dataItemText = QString::fromLatin1(metin);
        s.labelText = QString::fromUtf8(baslik);
        s.prefixIcon = ikon;
        const std::string a = anahtar;
        // Reading m_filtre with [] would add a null for an unknown key; both keys used here are
        // set in the constructor.
        return new QwDropdownButtonFormField(QevAlan::duzMetin(m_filtre[a]), liste, [this, a](const QString &v) {
            // The dropdown reports text while the map holds a number: "3" is stored as 3. Text
            // that is not a whole number leaves the last value standing.
            if (const auto n = QevAlan::tamSayiMetinDahil(Json(toStd(v))))
                m_filtre[a] = *n;
        }, s);
    };
    auto *ikon = new QLabel;
    ikon->setPixmap(QwEkranIkonu::ikon(QStringLiteral("person"), Qt::darkGray, 24).pixmap(24, 24));
    // The stored value is CLIENT_SLSMAN_REF, not a user's ID, while the name is what is shown.
    m_kullanici = secim("Kullanıcı", m_kullanicilar, "SATIS_PERSONELI", "CLIENT_SLSMAN_REF", "CLIENT_NAME", ikon);
    m_kullanici->setObjectName(QStringLiteral("kullanici"));
    p->addWidget(m_kullanici);
    p->addWidget(QwUI::ayrac());
    m_modul = secim("Modül", QevAlan::deger(Static::staticListe(), "CARI_FIS_MODUL_LIST"), "MODUL", "ID", "ADI", nullptr);
    m_modul->setObjectName(QStringLiteral("modul"));
    p->addWidget(m_modul);
    p->addWidget(QwUI::ayrac());
    auto metinAlani = [this](const QString &ipucu, const char *anahtar, const char *ad) {
        QwInputField::Secenekler s;
        s.hintText = ipucu;
        const std::string a = anahtar;
        // The text keys are not in the starting map; the first edit of a field creates its key.
        s.onChange = [this, a](const QString &m) { m_filtre[a] = toStd(m); };
        auto *f = new QwInputField(s);
        f->setObjectName(QString::fromLatin1(ad));
        return f;
    };
    const QString ozel = Static::getLangData("ozel_kod");
    p->addWidget(metinAlani(ozel, "SPECODE1", "ozelKod"));
    p->addWidget(metinAlani(ozel + QStringLiteral(" 2"), "SPECODE2", "ozelKod2"));
    p->addWidget(metinAlani(Static::getLangData("ozel_hareket_kodu"), "HAREKET_KODU", "hareketKodu"));
    p->addStretch(1);
}

// Sends the current filters and swaps the rows when a good reply comes. It may be started again by
// a search or a filter confirmation.
QCoro::Task<void> DenetimRaporu::raporGetir()
{
    QPointer<DenetimRaporu> ben(this);
    RaporIstegi istek;
    istek.yol = m_yol;
    // The form is complete before the wait begins, so later edits do not alter a request under
    // way.
    istek.form = formu();
    auto gonderim = RaporlarBack::istekGonder(m_http, std::move(istek));
    // No preparing step is passed along here, so this method does not reorder the rows itself.
    auto yukle = raporIste(std::move(gonderim));
    const std::optional<RaporCevabi> c = co_await std::move(yukle);
    // The page can be closed during the wait, so the guarded pointer is tested before any member
    // is used.
    if (!ben || !c || !c->tamam)
        co_return;
    m_satirlar = c->satirlar;
    m_tablo->setDepo(m_satirlar);
}

// ---- the ERP system log ---------------------------------------------------------------------

RaporSistemLogPage::RaporSistemLogPage(Saat saat, QWidget *parent)
    : DenetimRaporu(QStringLiteral("Sistem Log Kayıtları"), QStringLiteral("/Raporlar/SistemLogRaporu"),
                    sutunlar({{"Firma", "FIRMA"},
                              {"İşyeri", "ISYERI"},
                              {"Bölüm", "BOLUM"},
                              {"Terminal", "TERMINAL"},
                              {"Kullanıcı", "KULLANICI"},
                              {"Tarih", "TARIH"},
                              {"Zaman", "ZAMAN"},
                              {"Modül", "MODUL"},
                              {"Belge Türü", "BELGE_TURU"},
                              {"İşlem", "ISLEM"},
                              {"Yapılan İşlem", "YAPILAN_ISLEM"},
                              {"Açıklama", "ACIKLAMA"}}),
                    std::move(saat), parent)
{
    setObjectName(QStringLiteral("RaporSistemLogPage"));
    // By now the object is a RaporSistemLogPage, so the request picks up the formu below.
    baslat();
}

// The dates go through filtreAni once more, so an unreadable one is sent as the current moment. A
// module that is not a whole number is sent as -1, and the search text is read straight from the
// bar.
Json RaporSistemLogPage::formu() const
{
    const Json &f = filtre();
    return Json{{"firma_adi", toStd(QevAlan::duzMetin(QevAlan::deger(f, "FIRMA")))},
                {"modul_id", RaporlarBack::sayi(QevAlan::tamSayiMetinDahil(f, "MODUL").value_or(-1))},
                {"tarih1", RaporlarBack::tarihSaat(filtreAni(f, "TARIH1"))},
                {"tarih2", RaporlarBack::tarihSaat(filtreAni(f, "TARIH2"))},
                {"aranan", toStd(aramaMetni()->text())}};
}

// ---- the changed slips ----------------------------------------------------------------------

RaporDegistirilenFislerPage::RaporDegistirilenFislerPage(Saat saat, QWidget *parent)
    : DenetimRaporu(QStringLiteral("Değiştirilen Fiş Kayıtları"), QStringLiteral("/Raporlar/DegistirilenFislerRaporu"),
                    sutunlar({{"Tarih", "TARIH"},
                              {"Fiş No", "FIS_NO"},
                              {"Satış Elemanı", "SATIS_ELEMANI"},
                              {"Müşteri Kodu", "MUSTERI_KODU"},
                              {"Müşteri Adı", "MUSTERI_UNVANI"},
                              {"Yetki Kodu", "YETKI_KODU"},
                              {"Özel Kodu", "OZEL_KODU"},
                              {"Tutar", "TUTAR"},
                              {"Oluşturan", "OLUSTURAN"},
                              {"İşlem", "ISLEM"},
                              {"Yapılan İşlem", "YAPILAN_ISLEM"},
                              {"Açıklama", "ACIKLAMA"}},
                             "TARIH"),
                    std::move(saat), parent)
{
    setObjectName(QStringLiteral("RaporDegistirilenFislerPage"));
    // Kept in this constructor's body so that this class's formu builds the first request.
    baslat();
}

Json RaporDegistirilenFislerPage::formu() const
{
    const Json &f = filtre();
    // In a Qt pattern the zeros are plain characters and not milliseconds, so 09:05:07.250 is
    // written as 09:05:07.000.
    const QString desen = QStringLiteral("yyyy-MM-dd HH:mm:ss.000");
    return Json{{"satis_elemani", toStd(QevAlan::duzMetin(QevAlan::deger(f, "FIRMA")))},
                {"modul_id", RaporlarBack::sayi(QevAlan::tamSayiMetinDahil(f, "MODUL").value_or(-1))},
                {"tarih1", toStd(filtreAni(f, "TARIH1").toString(desen))},
                {"tarih2", toStd(filtreAni(f, "TARIH2").toString(desen))}};
}
