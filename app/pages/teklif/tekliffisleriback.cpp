/*
 * Keeps the rules of the quote board and talks to the server and the user for it. The stage list
 * drives the rest: the page makes its columns from the entries, kolonSatirlari picks a column's
 * server rows by id and status, and asamaSec sends the same pair when a quote is moved.
 * calismaSatiri, yon and hedefTrCode fit a quote line to the new document. The actions dialog
 * starts a stage change, a delete or a conversion; its closing ends teklifFisleriIslemlerModal,
 * which the page awaits before it reloads.
 */
#include "tekliffisleriback.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/static.h"
#include "ui/qwalertdialog.h"
#include "ui/qwdialogs.h"
#include "ui/qwekranikonu.h"
#include "ui/qwui.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

Json asama(int id, int status, const char *ad, const char *ikon, const char *renk)
{
    return Json{{"id", id}, {"status", status}, {"sayfaAdi", ad}, {"icon", ikon}, {"renk", renk}};
}

// A warning that is shown without its caller waiting for it to be closed: the dialog
// service lives with the alert, not with the caller.
QCoro::Task<void> uyariGoster(QString metin)
{
    const std::unique_ptr<QevDialogService> d = QevDialogService::olustur();
    auto uyari = d->showAlert(nullptr, QStringLiteral("Uyarı"), metin, false);
    co_await std::move(uyari);
}

QPushButton *giris(QWidget *sahip, const char *ad, const QString &metin, const QString &stil = {})
{
    auto *b = new QPushButton(metin, sahip);
    b->setObjectName(QString::fromLatin1(ad));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    // stil is joined to base rules that have no selector, so it must be plain declarations such as
    // "color:#F44336;" and not a block in braces.
    b->setStyleSheet(QStringLiteral("text-align:left;padding:10px 4px;") + stil);
    return b;
}

} // namespace

TeklifFisleriBack::TeklifFisleriBack(QObject *parent)
    : QObject(parent), m_http(std::make_shared<QevHttp>()), m_dialogs(QevDialogService::olustur())
{
}

TeklifFisleriBack::~TeklifFisleriBack() = default;

// The order here is the order of the columns, and the page has room for five. Id -2 marks the
// column of local quotes; the other ids of status 1 are matched against WFSTATUS. The list is
// built once, so references to its entries stay valid.
const Json &TeklifFisleriBack::asamalar()
{
    static const Json liste = Json::array({asama(-2, 1, "Bekleyen fişler", "watch_later", "#2196F3"),
                                           asama(-1, 1, "Verilen teklifler", "payment", "#4CAF50"),
                                           asama(1, 1, "Revize edilenler", "edit", "#FF9800"),
                                           asama(2, 1, "Onaylananlar", "approval", "#FF5722"),
                                           asama(3, 2, "Reddedilenler", "cancel", "#F44336")});
    return liste;
}

QColor TeklifFisleriBack::renk(const Json &asama) { return QColor(QevAlan::duzMetin(asama, "renk")); }

// A stage of status 2 takes the whole second view without looking at WFSTATUS. The other stages
// are cut out of durum1, where a row whose WFSTATUS matches no stage id shows in no column.
QevSatirGorunumu TeklifFisleriBack::kolonSatirlari(const Json &asama, const QevSatirGorunumu &durum1,
                                                   const QevSatirGorunumu &durum2)
{
    if (QevAlan::tamSayi(asama, "status") == 2)
        return durum2;
    const qint64 id = QevAlan::tamSayi(asama, "id").value_or(0);
    const int asamaSutunu = durum1.sutun("WFSTATUS");
    // Places are rows of the store, not of durum1: if durum1 holds places 0, 2 and 5 and its
    // second row matches, 2 is kept. Keeping i would point the new view at store row 1, another
    // quote.
    std::vector<int> yerler;
    for (size_t i = 0; i < durum1.satirSayisi(); ++i)
        if (QevAlan::tamSayiMetinDahil(durum1.deger(i, asamaSutunu)) == id)
            yerler.push_back(int(durum1.yer(i)));
    return QevSatirGorunumu(durum1.depo(), std::move(yerler));
}

// TRCODE 1 gives 2, which hedefTrCode reads as alis; another value, or none, gives 1.
int TeklifFisleriBack::yon(const Json &teklif) { return QevAlan::tamSayiMetinDahil(teklif, "TRCODE") == 1 ? 2 : 1; }

// Kind 4 gets no value, so calismaSatiri leaves an edited line's own TRCODE alone. Otherwise a
// quote with TRCODE 1 gives 2 as an order and 1 as an invoice or dispatch note; other quotes give
// 1 and 8.
std::optional<qint64> TeklifFisleriBack::hedefTrCode(int belgeTuru, const Json &teklif)
{
    if (belgeTuru >= 4)
        return std::nullopt;
    const bool alis = yon(teklif) == 2;
    if (belgeTuru == 1)
        return alis ? 2 : 1;
    return alis ? 1 : 8;
}

Json TeklifFisleriBack::calismaSatiri(Json satir, int belgeTuru, const Json &teklif)
{
    if (!satir.is_object())
        return Json::object();
    satir.erase("PK_ID");
    satir["ORDFICHEREF"] = -1;
    satir["ARA_SATIS_ID"] = -1;
    satir["TUP_SAYIM_DURUM"] = 1;
    satir["TUP_SAYIM_YAPILAN_ISLEM"] = 1;
    satir["TUP_SAYIM_YENI_DEPO"] = -1;
    satir["TUP_SAYIM_YENI_CARI"] = -1;
    if (const auto kod = hedefTrCode(belgeTuru, teklif))
        satir["TRCODE"] = *kod;
    return satir;
}

// Both numbers travel as text, so a conversion to an order goes out as status "4" and wfStatus
// "-101". Nothing is shown to the user here; the caller must look at the result.
QCoro::Task<IslemSonucu> TeklifFisleriBack::asamaGuncelle(qint64 status, Json teklif, qint64 wfStatus)
{
    const std::shared_ptr<QevHttp> http = m_http;
    Json form = Json::object();
    form["teklifID"] = toStd(QevAlan::duzMetin(teklif, "LOGICALREF"));
    form["status"] = std::to_string(status);
    form["wfStatus"] = std::to_string(wfStatus);
    auto istek = http->httpPost(QStringLiteral("/Belge/TeklifDurumGuncelle"), form);
    co_return co_await std::move(istek);
}

QCoro::Task<bool> TeklifFisleriBack::teklifSil(Json logicalref)
{
    const std::shared_ptr<QevHttp> http = m_http;
    Json form = Json::object();
    form["teklifID"] = toStd(QevAlan::duzMetin(logicalref));
    auto istek = http->httpPost(QStringLiteral("/Belge/TeklifSil"), form);
    const IslemSonucu sonuc = co_await std::move(istek);
    if (sonuc.basarili())
        co_return true;
    // Not awaited: false goes back at once while the warning stays open on its own.
    [[maybe_unused]] auto uyari = uyariGoster(QStringLiteral(
        "Teklif düzenlendi. Fakat düzenlenen teklifi silerken bir hata oluştu. Lütfen eski teklifi manuel olarak "
        "sistemden kaldırınız."));
    co_return false;
}

QCoro::Task<void> TeklifFisleriBack::teklifFisleriIslemlerModal(QObject *context, Json teklif,
                                                                 std::function<void(int)> donustur)
{
    // The entries first: the dialog takes its size from them.
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("teklifIslemleri"));
    auto *v = new QVBoxLayout(icerik);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    QPushButton *asamaDugmesi = giris(icerik, "asamaGuncelle", QStringLiteral("Aşama güncelle"));
    v->addWidget(asamaDugmesi);
    // Each row holds the object name, the label and the document kind passed to donustur; the
    // buttons appear in this order, with 3 before 2.
    const std::pair<const char *, std::pair<const char *, int>> donusumler[] = {
        {"siparisDonustur", {"Siparişe dönüştür", 1}},
        {"irsaliyeDonustur", {"İrsaliyeye dönüştür", 3}},
        {"faturaDonustur", {"Faturaya dönüştür", 2}}};
    std::vector<std::pair<QPushButton *, int>> donusumDugmeleri;
    for (const auto &[ad, d] : donusumler) {
        v->addWidget(QwUI::ayrac());
        QPushButton *b = giris(icerik, ad, QString::fromUtf8(d.first));
        v->addWidget(b);
        donusumDugmeleri.emplace_back(b, d.second);
    }
    v->addWidget(QwUI::ayrac());
    QPushButton *sil = giris(icerik, "sil", QStringLiteral("Sil"), QStringLiteral("color:#F44336;"));
    v->addWidget(sil);

    auto *dialog = new QwAlertDialog(QStringLiteral("İşlemler"), QString(), icerik,
                                     {{QStringLiteral("tamam"), Static::getLangData("tamam"), true}});
    dialog->setObjectName(QStringLiteral("teklifIslemleriDialog"));
    dialog->messageLabel()->hide();
    // The handlers hold the dialog by QPointer, since it may be gone when their work ends. Stage
    // change and delete leave it open while they ask, and close it themselves.
    const QPointer<QwModalRoute> rota = dialog;
    const QPointer<TeklifFisleriBack> ben(this);
    connect(asamaDugmesi, &QPushButton::clicked, dialog, [ben, rota, teklif] {
        if (ben) {
            [[maybe_unused]] auto t = ben->asamaSec(rota, teklif);
        }
    });
    for (const auto &[b, tur] : donusumDugmeleri)
        connect(b, &QPushButton::clicked, dialog, [rota, donustur, tur = tur] {
            // The conversion runs on its own; the dialog closes at once.
            const std::function<void(int)> f = donustur;
            if (rota)
                rota->kapat(true);
            if (f)
                f(tur);
        });
    connect(sil, &QPushButton::clicked, dialog, [ben, rota, teklif] {
        if (ben) {
            [[maybe_unused]] auto t = ben->silSor(rota, teklif);
        }
    });
    co_await QwDialogs::ac(context, dialog);
}

QCoro::Task<void> TeklifFisleriBack::asamaSec(QPointer<QwModalRoute> islemler, Json teklif)
{
    const QPointer<TeklifFisleriBack> ben(this);
    std::optional<Json> secilen;
    // The callback writes into a local of this coroutine, which holds because the modal is awaited
    // here and calls it before it finishes.
    auto secim = teklifAsamaIslemleriModal(islemler.data(), [&secilen](const Json &a) { secilen = a; });
    co_await std::move(secim);
    if (!ben || !secilen)
        co_return;
    // Choosing "Reddedilenler" sends status 2 with stage 3, "Onaylananlar" status 1 with stage 2.
    const qint64 status = QevAlan::tamSayi(*secilen, "status").value_or(1);
    const qint64 id = QevAlan::tamSayi(*secilen, "id").value_or(0);
    // The stage is sent as chosen; where the server keeps the quote shows on the reload.
    auto guncelle = asamaGuncelle(status, teklif, id);
    const IslemSonucu sonuc = co_await std::move(guncelle);
    if (!ben)
        co_return;
    // A refused or failed update is told; the board reloads either way.
    if (!sonuc.basarili()) {
        auto hata = m_dialogs->islemdeHataOlustu();
        co_await std::move(hata);
    }
    if (islemler)
        islemler->kapat(true);
}

QCoro::Task<void> TeklifFisleriBack::silSor(QPointer<QwModalRoute> islemler, Json teklif)
{
    const QPointer<TeklifFisleriBack> ben(this);
    auto soru = m_dialogs->showAlert(islemler.data(), QStringLiteral("Uyarı"),
                                     QStringLiteral("Kayıt silinecektir. Devam etmek istiyor musunuz?"), true);
    const bool evet = co_await std::move(soru);
    // A "no" leaves the actions dialog open for another choice.
    if (!ben || !evet)
        co_return;
    auto sil = teklifSil(QevAlan::deger(teklif, "LOGICALREF"));
    // The outcome isn't used: teklifSil has already told of a failure, and closing the dialog
    // makes the page reload.
    co_await std::move(sil);
    if (islemler)
        islemler->kapat(true);
}

QCoro::Task<void> TeklifFisleriBack::teklifAsamaIslemleriModal(QObject *context,
                                                                std::function<void(const Json &)> secildi)
{
    auto *icerik = new QWidget;
    icerik->setObjectName(QStringLiteral("teklifAsamalari"));
    auto *v = new QVBoxLayout(icerik);
    v->setContentsMargins(0, 0, 0, 0);
    std::vector<std::pair<QPushButton *, qint64>> dugmeler;
    for (const Json &a : asamalar()) {
        const qint64 id = QevAlan::tamSayi(a, "id").value_or(0);
        // Just the stages with an id above 0 can be chosen as a target, so the local column and
        // "Verilen teklifler" aren't offered.
        if (id <= 0)
            continue;
        auto *b = new QPushButton(QevAlan::duzMetin(a, "sayfaAdi"), icerik);
        b->setObjectName(QStringLiteral("asama%1").arg(id));
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("color:#FF9800;font-weight:600;padding:10px 4px;"));
        v->addWidget(b);
        dugmeler.emplace_back(b, id);
    }
    auto *dialog = new QwAlertDialog(QStringLiteral("İşlemler"), QString(), icerik, {});
    dialog->setObjectName(QStringLiteral("teklifAsamaDialog"));
    dialog->messageLabel()->hide();
    dialog->setBarrierDismissible(true);
    // The dialog gets no buttons of its own, so a click outside leaves it without a choice. It
    // then yields a null value, which fails the integer test after the wait, and secildi isn't
    // called.
    dialog->setDismissValue(Json());
    const QPointer<QwModalRoute> rota = dialog;
    for (const auto &[b, id] : dugmeler)
        connect(b, &QPushButton::clicked, dialog, [rota, id = id] {
            if (rota)
                rota->kapat(id);
        });
    const Json secim = co_await QwDialogs::ac(context, dialog);
    if (!secim.is_number_integer() || !secildi)
        co_return;
    // The dialog returns just the id; the whole entry is looked up again so that secildi also gets
    // the status that goes with it.
    for (const Json &a : asamalar())
        if (QevAlan::tamSayi(a, "id") == secim.get<qint64>())
            secildi(a);
}
