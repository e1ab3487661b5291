/*
 * Shows a searchable table of the cards whose last two movements do not fit together. The
 * constructor builds the search bar and the table, then a queued call reads the movement types and
 * starts the first listing. Each listing posts the search text, lets the reader from
 * KontrolRaporlariBack filter the cards during decoding, and hands the kept ones to the table. The
 * listelendi signal marks the end of a listing, with or without a result, unless the page was
 * destroyed meanwhile.
 */
#include "tupsondurumkontrolpage.h"

#include "business/bllsbttuphareket.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "kontrolraporlariback.h"
#include "ui/advancedtable/groupitemmodel.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The two movements, one line each: "1. <name>", "2. <name>".
QWidget *hareketHucresi(const Json &kart)
{
    // Two movements named Giris and Cikis give "1. Giris<br>2. Cikis". The number is filled in
    // before the name, so a percent sign followed by a digit in a name is not taken for a
    // placeholder. Names are escaped because the label is set to rich text for the line break. A
    // card with no SON_HAREKETLER array gives an empty label.
    QStringList satirlar;
    int n = 0;
    const Json &l = QevAlan::deger(kart, "SON_HAREKETLER");
    if (l.is_array())
        for (const Json &h : l)
            satirlar << QStringLiteral("%1. %2").arg(++n).arg(QevAlan::duzMetin(QevAlan::deger(h, "HAREKET_ADI")).toHtmlEscaped());
    auto *e = QwUI::etiket(QStringLiteral("hareketKontrol"), satirlar.join(QStringLiteral("<br>")),
                           QStringLiteral("color:#F44336;font-weight:bold;"));
    e->setTextFormat(Qt::RichText);
    return e;
}
} // namespace

TupSonDurumKontrolPage::TupSonDurumKontrolPage(QWidget *parent)
    : QWidget(parent), m_kartlar(std::make_shared<std::vector<Json>>())
{
    setObjectName(QStringLiteral("TupSonDurumKontrolPage"));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    m_aranan = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = m_aranan;
    s.card = true;
    s.onSubmit = [this](const QString &) { QevGorev::baslat(tupListesiMetod()); };
    m_arama = new QwSearchBar(s);
    m_arama->setObjectName(QStringLiteral("aramaCubugu"));
    v->addWidget(m_arama);

    // The order matters: entries 1 and 7 are looked up by position below to get their grouping and
    // their cell builder, so a column inserted before them shifts both. The last column names no
    // field, as hareketHucresi makes its content from the whole card.
    auto sutunlar = std::make_shared<std::vector<QwCell>>(std::vector<QwCell>{
        QwCell::sutun(QStringLiteral("Seri No"), "SERI_NO"),
        QwCell::sutun(QString::fromUtf8("Tüp Stok"), "TUP_STOK_ADI"),
        QwCell::sutun(QString::fromUtf8("Seri No Ürt."), "SERI_NO_URETICI"),
        QwCell::sutun(QString::fromUtf8("Son Durum Müş."), "SON_DURUM_MUSTERI"),
        QwCell::sutun(QStringLiteral("Son Hareket"), "HAREKET_DURUM_ADI"),
        QwCell::sutun(QString::fromUtf8("Tüp Sahibi"), "TUP_SAHIBI"),
        QwCell::sutun(QStringLiteral("Son Durum Depo"), "SON_DURUM_DEPO"),
        QwCell::sutun(QStringLiteral("Hareket kontrol (son 2 hareket)"), "")});
    QwCell &stok = (*sutunlar)[1];
    stok.groupedAtStart = true;
    stok.groupTitleBuilder = QwGroupTitleBuilder{[](const GroupItemModel &g) -> QWidget * {
        return QwUI::etiket(QStringLiteral("grupBasligi"),
                            g.rows.empty() ? QString() : QevAlan::duzMetin(QevAlan::deger(g.rows.front(), "TUP_STOK_ADI")),
                            QStringLiteral("font-weight:600;"));
    }, true};
    (*sutunlar)[7].cellBuilder = hareketHucresi;
    (*sutunlar)[7].minWidth = 200;
    QwAdvancedTable::Secenekler ts;
    ts.rows = m_kartlar;
    ts.columns = sutunlar;
    ts.onRow = [this](const Json &r) { QevGorev::baslat(detayAc(r)); };
    m_tablo = new QwAdvancedTable(ts);
    m_tablo->setObjectName(QStringLiteral("sonDurumTablosu"));
    v->addWidget(m_tablo, 1);

    // Deferred to the event loop, so the page is fully constructed, and its creator can connect to
    // listelendi, before loading starts. With the page as context the call is dropped if the page
    // is destroyed first. The types come before the listing, which copies them when it begins.
    QTimer::singleShot(0, this, [this] {
        satirHareketTurleriMetod();
        QevGorev::baslat(tupListesiMetod());
    });
}

TupSonDurumKontrolPage::~TupSonDurumKontrolPage() = default;

void TupSonDurumKontrolPage::satirHareketTurleriMetod()
{
    // Every type: a type left out by the row limit would make its cards fail falsely.
    RepositoryGetAllArgs a;
    a.takeDahil = false;
    const auto turler = BllSbtTupHareket().getAll(a);
    // A failed read leaves an empty list, so no type from an earlier read survives.
    m_hareketTurleri = turler ? *turler : std::vector<Json>();
}

QCoro::Task<void> TupSonDurumKontrolPage::tupListesiMetod()
{
    // The page can be closed while the request runs, so members may be touched after the wait only
    // once this pointer is found to be still set.
    QPointer<TupSonDurumKontrolPage> self(this);
    const auto http = std::make_shared<QevHttp>();
    Json form = Json::object();
    form["aranan"] = toStd(m_aranan->text());
    // The cards are checked while the reply is decoded, on its worker; only the listed
    // ones become maps.
    const KontrolRaporlariBack::SonDurumOkumasi okuma = KontrolRaporlariBack::sonDurumOkuyucu(m_hareketTurleri);
    QevHttp::PostSecenekleri s;
    s.showLoading = true;
    s.akis = true;
    s.listeOkuyucu = okuma.okuyucu;
    auto istek = http->httpPost(QStringLiteral("/TupKimlikKarti/SonHareketleriIleTupKimlikKarti"), std::move(form), s);
    // The answer itself is not examined: success or failure is read from the reader's result
    // below.
    [[maybe_unused]] const IslemSonucu cevap = co_await std::move(istek);
    if (!self)
        co_return;
    std::shared_ptr<std::vector<Json>> sonuc = okuma.listelenenler();
    // None means that no list of cards came back, which is different from a list without offending
    // cards. The rows shown before stay in place, and the signal goes out before the dialog so
    // that its listeners do not wait for the user to close it.
    if (!sonuc) {
        Q_EMIT listelendi();
        const auto dialogs = QevDialogService::olustur();
        auto uyar = dialogs->islemdeHataOlustu();
        co_await std::move(uyar);
        co_return;
    }
    // The page's pointer is replaced rather than its vector refilled, so the table must be given
    // the new one; it would otherwise go on showing the old rows.
    m_kartlar = std::move(sonuc);
    m_tablo->setRows(m_kartlar);
    Q_EMIT listelendi();
}

// The card is taken by value because the row reference passed by the table may not outlive the
// first suspension, while a parameter lives in the coroutine's own frame.
QCoro::Task<void> TupSonDurumKontrolPage::detayAc(Json kart)
{
    const auto dialogs = QevDialogService::olustur();
    auto git = QwSayfaModali::it(*dialogs, this, QStringLiteral("TupKimlikKartiDetayPage"), Json{{"tkk", std::move(kart)}, {"tab", 0}});
    co_await std::move(git);
}
