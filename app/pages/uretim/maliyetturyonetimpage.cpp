/*
 * Lists local stock items with a cost basis each and sends a changed basis to the server. A search
 * fills m_stoklar and starts the server fetch, whose reply joins the items with the stored rows
 * into m_satirlar, the list the table draws. m_yerler is built in the same pass, so its entry i
 * tells which m_kayitli row line i came from. A tap runs maliyetTuruSec, which writes the choice
 * through turuYaz before sending it and writes the former value back when the server does not
 * accept it.
 */
#include "maliyetturyonetimpage.h"

#include "business/view/bllviewstokkarti.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "classes/yetki.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwsearchbar.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

const Json &MaliyetTurYonetimPage::maliyetTurleri()
{
    static const Json t = Json::array({Json{{"ID", 1}, {"ADI", "Son Satınalma"}}, Json{{"ID", 2}, {"ADI", "Tanımlı Fiyat"}},
                                       Json{{"ID", 3}, {"ADI", "Ortalama Maliyet"}},
                                       Json{{"ID", 4}, {"ADI", "Cost Çalıştırılacak"}}});
    return t;
}

// try_emplace leaves an existing key alone, so the first row of a repeated ITEMREF wins:
// references 7, 9, 7 give 7 → 0 and 9 → 1. Rows whose reference cannot be read are left out. The
// places are plain indexes, so the map holds only as long as the list keeps its order.
std::unordered_map<qint64, size_t> MaliyetTurYonetimPage::dizinKur(const std::vector<Json> &kayitli)
{
    std::unordered_map<qint64, size_t> d;
    d.reserve(kayitli.size());
    for (size_t i = 0; i < kayitli.size(); ++i) {
        // A whole number read at once (the usual reply), any other form through the reader.
        const Json &r = kayitli[i];
        const auto it = r.is_object() ? r.find("ITEMREF") : r.end();
        if (it != r.end() && it->is_number_integer())
            d.try_emplace(it->get<qint64>(), i);
        else if (const auto ref = QevAlan::tamSayiMetinDahil(r, "ITEMREF"))
            d.try_emplace(*ref, i);
    }
    return d;
}

// `dizin` must have been built from this same `kayitli`, as its places are used without a range
// check. An item without a readable LOGICALREF is treated like one with no stored row.
Json MaliyetTurYonetimPage::maliyetTuruGetir(const Json &stok, std::vector<Json> &kayitli,
                                             const std::unordered_map<qint64, size_t> &dizin, int *yer)
{
    const auto ref = QevAlan::tamSayiMetinDahil(stok, "LOGICALREF");
    const auto it = ref ? dizin.find(*ref) : dizin.end();
    if (it == dizin.end()) {
        if (yer)
            *yer = -1;
        Json y = Json::object();
        y["ID"] = 0;
        y["ITEMREF"] = QevAlan::deger(stok, "LOGICALREF");
        y["KODU"] = toStd(QevAlan::duzMetin(stok, "CODE"));
        y["ADI"] = toStd(QevAlan::duzMetin(stok, "NAME"));
        y["COSTTYPE"] = 1;
        return y;
    }
    // The code and name go into the stored row itself, but the caller gets a copy. When two units
    // share a row, each line therefore keeps its own code and name, while the stored row holds
    // those of the unit joined last.
    Json &k = kayitli[it->second];
    k["KODU"] = toStd(QevAlan::duzMetin(stok, "CODE"));
    k["ADI"] = toStd(QevAlan::duzMetin(stok, "NAME"));
    if (yer)
        *yer = int(it->second);
    return k;
}

MaliyetTurYonetimPage::MaliyetTurYonetimPage(QWidget *parent) : QWidget(parent), m_http(std::make_shared<QevHttp>()), m_dialogs(QevDialogService::olustur())
{
    setObjectName(QStringLiteral("MaliyetTurYonetimPage"));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::sayfaBasligi(this, Static::getLangData("maliyet_tur_yonetimi")));
    m_aramaMetni = new QwTextController(QString(), this);
    QwSearchBar::Secenekler s;
    s.controller = m_aramaMetni;
    s.card = true;
    s.searchButton = true;
    s.onSubmit = [this](const QString &) { QevGorev::baslat(stoklariGetir()); };
    auto *arama = new QwSearchBar(s);
    arama->setObjectName(QStringLiteral("aramaCubugu"));
    v->addWidget(arama);

    auto kod = QwCell::sutun(QStringLiteral("Kodu"), "KODU");
    kod.width = 170;
    auto ad = QwCell::sutun(QString::fromUtf8("Adı"), "ADI");
    ad.width = 350;
    auto tur = QwCell::sutun(QString::fromUtf8("Karma Stok Maliyet Türü Seçiniz"), "COSTTYPE");
    // Four boxes of 190 pixels, the fixed width secimCiz gives each, need 760; change the two
    // together.
    tur.minWidth = 4 * 190;
    tur.cellBuilder = [this](const Json &r) -> QWidget * { return secimCiz(r); };
    QwAdvancedTable::Secenekler ts;
    ts.rows = m_satirlar;
    ts.columns = std::make_shared<std::vector<QwCell>>(std::vector<QwCell>{kod, ad, tur});
    m_tablo = new QwAdvancedTable(ts);
    m_tablo->setObjectName(QStringLiteral("maliyetTablosu"));
    v->addWidget(m_tablo, 1);
    // Started last because the load ends in ciz(), which needs m_tablo.
    QevGorev::baslat(stoklariGetir());
}

MaliyetTurYonetimPage::~MaliyetTurYonetimPage() = default;

QCoro::Task<void> MaliyetTurYonetimPage::stoklariGetir()
{
    const DbResult<Rows> rows = BllViewStokKarti().stokAra(m_aramaMetni->text(), StokAraEkKosul{}, -1);
    if (!rows)
        qWarning().noquote() << "Ürünler aranamadı:" << rows.error();
    // A failed search empties the item list, so the join that follows yields no lines.
    m_stoklar = rows ? std::vector<Json>(rows->begin(), rows->end()) : std::vector<Json>{};
    // The fetch is started, not awaited. Unless m_satirlar has been replaced by then, the ciz()
    // below draws the former lines again, and the new items appear when the reply is joined.
    QevGorev::baslat(maliyetTurleriniGetir());
    ciz();
    co_return;
}

QCoro::Task<void> MaliyetTurYonetimPage::maliyetTurleriniGetir()
{
    QPointer<MaliyetTurYonetimPage> self(this);
    // The local copy keeps the service alive during the wait even if the page is destroyed; `self`
    // then stops the code before it touches a member.
    const std::shared_ptr<QevHttp> http = m_http;
    auto istek = http->httpPost(QStringLiteral("/Malzeme/MaliyetTurleriniGetir"));
    const IslemSonucu cevap = co_await std::move(istek);
    if (!self)
        co_return;
    const bool basarisiz = !cevap.Sonuc || *cevap.Sonuc == 99;
    if (cevap.basarili() && cevap.SonucJSON.is_array())
        m_kayitli.assign(cevap.SonucJSON.begin(), cevap.SonucJSON.end());
    // The join reads m_stoklar only now, after the wait, so a late reply is still matched with the
    // items of the latest search. After a failed call it uses the stored rows already held.
    const auto dizin = dizinKur(m_kayitli);
    auto satirlar = std::make_shared<std::vector<Json>>();
    satirlar->reserve(m_stoklar.size());
    m_yerler.clear();
    for (const Json &s : m_stoklar) {
        int yer = -1;
        satirlar->push_back(maliyetTuruGetir(s, m_kayitli, dizin, &yer));
        // One entry per line, in line order; turuYaz relies on this to find the lines that share a
        // stored row.
        m_yerler.push_back(yer);
    }
    m_satirlar = std::move(satirlar);
    ++m_yuklemeSayisi;
    ciz();
    // The rows of the last good load stay; a failed call says so.
    if (basarisiz) {
        const std::shared_ptr<QevDialogService> dialogs = m_dialogs;
        co_await dialogs->islemdeHataOlustu();
    }
}

void MaliyetTurYonetimPage::ciz() { m_tablo->setRows(m_satirlar); }

QWidget *MaliyetTurYonetimPage::secimCiz(const Json &satir)
{
    // The line's place: the table holds this page's list itself.
    const std::vector<Json> &l = *m_satirlar;
    // The index comes from the address, so `satir` must be an element of m_satirlar and not a
    // copy: the element at l.data() + 3 gives 3, while a row from elsewhere gives -1, which
    // maliyetTuruSec turns away.
    const int sira = !l.empty() && &satir >= l.data() && &satir < l.data() + l.size() ? int(&satir - l.data()) : -1;
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    // A missing or unreadable type becomes 0, which matches none of the IDs 1 to 4, so no box is
    // ticked.
    const qint64 secili = QevAlan::tamSayiMetinDahil(satir, "COSTTYPE").value_or(0);
    for (const Json &t : maliyetTurleri()) {
        const int id = int(t["ID"].get<qint64>());
        auto *kutu = new QwDokunmaAlani([this, sira, id] { QevGorev::baslat(maliyetTuruSec(sira, id)); });
        kutu->setObjectName(QStringLiteral("tur%1").arg(id));
        kutu->setFixedWidth(190);
        auto *kh = new QHBoxLayout(kutu);
        kh->setContentsMargins(4, 0, 4, 0);
        auto *c = new QCheckBox;
        c->setChecked(secili == id);
        c->setToolTip(QString::fromStdString(t["ADI"].get<std::string>()));
        // `clicked` fires on user action and not on setChecked, so drawing the ticks sends
        // nothing. The area around the box starts the same choice.
        connect(c, &QCheckBox::clicked, this, [this, sira, id] { QevGorev::baslat(maliyetTuruSec(sira, id)); });
        kh->addWidget(c);
        auto *e = new QLabel;
        const QString ad = QString::fromStdString(t["ADI"].get<std::string>());
        // The name is cut to 150 pixels to fit the box; the tooltip above carries it in full.
        e->setText(e->fontMetrics().elidedText(ad, Qt::ElideRight, 150));
        kh->addWidget(e, 1);
        h->addWidget(kutu);
    }
    h->addStretch(1);
    return w;
}

QCoro::Task<void> MaliyetTurYonetimPage::maliyetTuruSec(int sira, int tur)
{
    // Without the right (or for a line no longer there) nothing changes: the lines are drawn
    // again, so a box pressed does not stay ticked.
    if (!Yetki::hakVar("URETIM_YETKI", "RECETE_OLUSTURABILSIN") || sira < 0 || size_t(sira) >= m_satirlar->size()) {
        ciz();
        co_return;
    }
    QPointer<MaliyetTurYonetimPage> self(this);
    // Read before turuYaz overwrites the line, as it is the value to restore if the call fails.
    const Json onceki = QevAlan::deger((*m_satirlar)[size_t(sira)], "COSTTYPE");
    const Json giden = turuYaz(sira, Json(tur));
    const Json alanlar{{"dataJSON", giden.dump()}};
    const std::shared_ptr<QevHttp> http = m_http;
    const std::shared_ptr<QevDialogService> dialogs = m_dialogs;
    auto istek = http->httpPost(QStringLiteral("/Malzeme/MalzemeMaliyetTuruBelirle"), alanlar);
    const IslemSonucu cevap = co_await std::move(istek);
    // The new tick was drawn before the call, so success needs no further step.
    if (cevap.basarili())
        co_return;
    // Not stored: the previous tick comes back.
    if (self && size_t(sira) < m_satirlar->size())
        turuYaz(sira, onceki);
    // Shown even when the page has gone, which is why the dialog service is held by a local copy.
    co_await dialogs->islemdeHataOlustu();
}

Json MaliyetTurYonetimPage::turuYaz(int sira, const Json &tur)
{
    // A new list for the table, the line (and its item's other units) changed in it.
    auto satirlar = std::make_shared<std::vector<Json>>(*m_satirlar);
    const int yer = size_t(sira) < m_yerler.size() ? m_yerler[size_t(sira)] : -1;
    if (yer >= 0 && size_t(yer) < m_kayitli.size()) {
        // The stored row is changed too, so a later join that has to reuse m_kayitli still shows
        // this choice.
        m_kayitli[size_t(yer)]["COSTTYPE"] = tur;
        for (size_t i = 0; i < satirlar->size() && i < m_yerler.size(); ++i)
            if (m_yerler[i] == yer)
                (*satirlar)[i]["COSTTYPE"] = tur;
    } else {
        (*satirlar)[size_t(sira)]["COSTTYPE"] = tur;
    }
    // Copied out before the list is moved into m_satirlar, since the local pointer is empty
    // afterwards.
    Json satir = (*satirlar)[size_t(sira)];
    m_satirlar = std::move(satirlar);
    ciz();
    return satir;
}
