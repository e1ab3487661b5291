/*
 * Shows one delivery slip from two JSON values the caller has already fetched; nothing is read
 * from the server here. The constructor builds all the rows once and does not redraw them.
 * Clicking a cylinder runs kartAc(), which looks up its card in the local table and opens it. The
 * count button runs ozetDetaylari(), which adds fields to the rows in m_detaylar and converts them
 * to order lines for the summary page.
 */
#include "malteslimfisdetaypage.h"

#include "business/bllsbttuphareket.h"
#include "business/blltupkimlikkarti.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "pages/nivro/mal_teslim/malteslimfisleripage.h"
#include "pages/nivro/tup_belge/tupkalemlerieklenenpage.h"
#include "ui/qwekranikonu.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwui.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// GAZ_HAREKET_JSON is a text that itself holds a JSON array, so it has to be parsed a second time
// after the row was read.
QStringList MalTeslimFisDetayPage::gazSatirlari(const Json &satir)
{
    QStringList l;
    const std::optional<std::string> metin = QevAlan::metin(satir, "GAZ_HAREKET_JSON");
    if (!metin)
        return l;
    // With exceptions turned off, broken text gives a discarded value. That value is not an array,
    // so the next test turns it into an empty list.
    const Json gazlar = Json::parse(*metin, nullptr, false);
    if (!gazlar.is_array())
        return l;
    // Entries that are not objects are skipped, and an unreadable AMOUNT is shown as 0, so one odd
    // entry does not hide the others.
    for (const Json &g : gazlar)
        if (g.is_object())
            l << QStringLiteral("->  (") + Ortak::formatMoney(QevAlan::ondalikMetinDahil(g, "AMOUNT").value_or(0))
                     + QStringLiteral("  ") + QevAlan::duzMetin(g, "UNIT_NAME") + QStringLiteral(") ")
                     + QevAlan::duzMetin(g, "IS_DEFINITION");
    return l;
}

// Details that are not an array become an empty one, so the loop and the count below need no test
// of their own: the page then shows no rows and a count of 0.
MalTeslimFisDetayPage::MalTeslimFisDetayPage(Json fis, Json detaylar, QWidget *parent)
    : QWidget(parent), m_fis(std::move(fis)), m_detaylar(detaylar.is_array() ? std::move(detaylar) : Json::array())
{
    setObjectName(QStringLiteral("MalTeslimFisDetayPage"));
    QVBoxLayout *v = QwUI::beyazSayfa(this);
    // ACIKLAMA is the caption MalTeslimFisleriPage::ciz() writes into the slip before passing it
    // on; a slip from elsewhere must bring its own.
    v->addWidget(QwUI::baslikCubugu(QevAlan::duzMetin(m_fis, "ACIKLAMA")));
    auto bilgi = [v](const char *ad, const QString &etiket, const QString &deger) {
        auto *h = new QHBoxLayout;
        h->setContentsMargins(12, 4, 12, 4);
        h->addWidget(QwUI::etiket(QStringLiteral("etiket"), etiket, QStringLiteral("font-weight:600;")));
        h->addStretch(1);
        h->addWidget(QwUI::etiket(QString::fromLatin1(ad), deger));
        v->addLayout(h);
    };
    bilgi("fisNo", QStringLiteral("Fiş No"), QevAlan::duzMetin(m_fis, "DOCODE"));
    const Json &fisSatirlari = QevAlan::deger(m_fis, "DETAYLAR");
    // The date comes from the first detail row of the slip, so the line is left out when the slip
    // has no rows.
    if (fisSatirlari.is_array() && !fisSatirlari.empty())
        bilgi("fisTarihi", QStringLiteral("Tarih"),
              MalTeslimFisleriPage::tarihMetni(QevAlan::deger(MalTeslimFisleriPage::ilkSatir(m_fis), "CAPIBLOCK_CREADEDDATE"),
                                               QStringLiteral("dd-MM-yyyy HH:mm")));
    bilgi("fisAciklama", QStringLiteral("Aciklama"), QevAlan::duzMetin(m_fis, "ACIKLAMA"));

    auto *baslik = new QWidget;
    baslik->setObjectName(QStringLiteral("detaylarBasligi"));
    baslik->setAttribute(Qt::WA_StyledBackground);
    // The background rule names this widget, so its children do not match it; the QLabel rule
    // colours the text inside.
    baslik->setStyleSheet(QStringLiteral("QWidget#detaylarBasligi{background:#FF9800;} QLabel{color:white;}"));
    auto *bh = new QHBoxLayout(baslik);
    auto *bi = new QLabel;
    bi->setPixmap(QwEkranIkonu::ikon(QStringLiteral("format_list_numbered"), Qt::white, 18).pixmap(18, 18));
    bh->addWidget(bi);
    bh->addWidget(QwUI::etiket(QStringLiteral("detaylarMetni"), QStringLiteral("Detaylar"), QStringLiteral("font-weight:bold;")), 1);
    v->addWidget(baslik);

    auto *alan = new QScrollArea;
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto *icerik = new QWidget;
    auto *iv = new QVBoxLayout(icerik);
    for (const Json &d : m_detaylar) {
        // The row is a button with a layout inside it, which makes its whole area clickable.
        auto *satir = new QPushButton;
        satir->setObjectName(QStringLiteral("detaySatiri"));
        satir->setFlat(true);
        satir->setMinimumHeight(48);
        auto *h = new QHBoxLayout(satir);
        auto *ik = new QLabel;
        ik->setPixmap(QwEkranIkonu::ikon(QStringLiteral("fire_extinguisher"), QColor(0xFF, 0x57, 0x22), 16).pixmap(16, 16));
        h->addWidget(ik);
        auto *sv = new QVBoxLayout;
        sv->addWidget(QwUI::etiket(QStringLiteral("tupAdi"), QevAlan::duzMetin(d, "TUP_STOK_ADI"), QStringLiteral("font-weight:600;")));
        sv->addWidget(QwUI::etiket(QStringLiteral("tupBilgisi"),
                                   QStringLiteral("Seri No : ") + QevAlan::duzMetin(d, "TUP_EK_BARKOD")
                                       + QStringLiteral("  |  Barkod : ") + QevAlan::duzMetin(d, "TUP_SERI")
                                       + QStringLiteral("  |  ") + QevAlan::duzMetin(d, "HAREKET_ADI")));
        h->addLayout(sv, 1);
        h->addWidget(QwUI::etiket(QStringLiteral("gazMiktari"), QevAlan::duzMetin(d, "SON_GIRIS_GAZ_MIKTAR")));
        // Without this the labels would be the targets of the mouse events and a click on the text
        // might not reach the button.
        for (QLabel *l : satir->findChildren<QLabel *>())
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The lambda keeps its own copy of the row, so fields ozetDetaylari() later adds to
        // m_detaylar do not reach it.
        connect(satir, &QPushButton::clicked, this, [this, d] { QevGorev::baslat(kartAc(d)); });
        iv->addWidget(satir);
        // The gas lines are placed below the button, not in it, so clicking them does not open the
        // card.
        for (const QString &g : gazSatirlari(d)) {
            QLabel *l = QwUI::etiket(QStringLiteral("gazSatiri"), g);
            l->setContentsMargins(40, 0, 8, 0);
            iv->addWidget(l);
        }
        iv->addWidget(QwUI::ayrac());
    }
    iv->addStretch(1);
    alan->setWidget(icerik);
    v->addWidget(alan, 1);

    auto *alt = new QPushButton;
    alt->setObjectName(QStringLiteral("kalemSayisi"));
    // Counts every element of m_detaylar, including any that ozetDetaylari() leaves out.
    alt->setText(QString::fromUtf8("Kalem Sayısı : ") + QString::number(m_detaylar.size()));
    alt->setIcon(QwEkranIkonu::ikon(QStringLiteral("info"), Qt::white));
    alt->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;padding:8px;}")
                           .arg(QColor(0xFF, 0x98, 0x00).name()));
    connect(alt, &QPushButton::clicked, this, [this] { QevGorev::baslat(tupKimlikKartiEklenenPage()); });
    v->addWidget(alt);
    resize(440, 620);
}

MalTeslimFisDetayPage::~MalTeslimFisDetayPage() = default;

// Builds the summary's lines in the order of the rows. The added fields are written into
// m_detaylar itself, so the method is not const; calling it again sets the same keys again and
// does not add rows.
LINE_DETAILS MalTeslimFisDetayPage::ozetDetaylari()
{
    LINE_DETAILS d;
    BllSbtTupHareket hareketler;
    for (Json &r : m_detaylar) {
        if (!r.is_object())
            continue;
        // A card id of 12 marks the row "TUP"; with 0, a negative or an unreadable id, SPECODE
        // keeps whatever the row brought.
        if (QevAlan::tamSayiMetinDahil(r, "TUP_KIMLIK_KART_ID").value_or(0) > 0)
            r["SPECODE"] = "TUP";
        // These copies and the TH_ fields must be in the row before fromJson() below, because the
        // line is built from the row as it stands then.
        r["STOCK_NAME"] = QevAlan::deger(r, "TUP_STOK_ADI");
        r["STOCKREF"] = QevAlan::deger(r, "TUP_STOK_ID");
        BaseRepository::GetAllArgs a;
        a.entity = Json{{"ID", QevAlan::deger(r, "HAREKET_DURUM_ID")}};
        // If the query fails or the movement type is unknown, the row goes on without new TH_
        // values instead of being dropped.
        if (const DbResult<Rows> h = hareketler.getAll(a); h && !h->empty()) {
            r["TH_KISA_KOD"] = QevAlan::deger(h->front(), "KISA_KOD");
            r["TH_FA_ICON"] = QevAlan::deger(h->front(), "FA_ICON");
            r["TH_CSS_CLASS"] = QevAlan::deger(h->front(), "CSS_CLASS");
        }
        auto satir = M_ORDER_LINE::fromJson(r);
        if (satir)
            d.DETAYLAR.push_back(std::move(*satir));
        else
            qWarning().noquote() << "Fiş satırı okunamadı:" << satir.error();
    }
    return d;
}

QCoro::Task<void> MalTeslimFisDetayPage::tupKimlikKartiEklenenPage()
{
    // The service is a local of the coroutine, so it lives in the frame until the awaited modal
    // has ended.
    const auto dialogs = QevDialogService::olustur();
    auto modal = dialogs->showPageInModal(this, new TupKalemleriEklenenPage(ozetDetaylari()));
    co_await std::move(modal);
}

// The row is taken by value because a coroutine may still need it after the caller's own object is
// gone.
QCoro::Task<void> MalTeslimFisDetayPage::kartAc(Json satir)
{
    // A row without TUP_SERI_NO_URETICI does nothing when clicked, and so does one whose card is
    // not found or whose query fails; no message is shown in these cases.
    if (QevAlan::duzMetin(satir, "TUP_SERI_NO_URETICI").isEmpty())
        co_return;
    BaseRepository::GetAllArgs a;
    a.entity = Json{{"ID", QevAlan::deger(satir, "TUP_KIMLIK_KART_ID")}};
    const DbResult<Rows> k = BllTupKimlikKarti().getAll(a);
    if (!k || k->empty())
        co_return;
    const auto dialogs = QevDialogService::olustur();
    // The card goes to the page as "tkk", the first row found, along with tab 0.
    auto git = QwSayfaModali::it(*dialogs, this, QStringLiteral("TupKimlikKartiDetayPage"),
                                 Json{{"tkk", k->front()}, {"tab", 0}});
    co_await std::move(git);
}
