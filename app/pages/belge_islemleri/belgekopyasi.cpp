/*
 * Runs the edit of a copied document from start to end as one coroutine: find the customer, ask
 * about unfinished lines, convert and write the copy, open the editor, run the caller's step,
 * clean up. The working lines are the stored rows with ORDFICHEREF -1 and the customer's
 * CLIENTREF; they are how the copy reaches the editor. The steps before the writing can end the
 * run early and leave those rows as they were. After each wait that another step depends on, the
 * asking screen is checked again.
 */
#include "belgekopyasi.h"

#include "business/bllcarikart.h"
#include "business/bllsiparisdetay.h"
#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevsqlite.h"
#include "classes/static.h"
#include "models/m_clcard.h"
#include "pages/belge_islemleri/faturafisislemleriback.h"
#include "pages/fatura_fis/faturafisdurumu.h"
#include "pages/fatura_fis/faturafisislemleripage.h"
#include "ui/qwdialogs.h"

#include <QDebug>
#include <QPointer>

namespace {

// The customer's lines under the pseudo header -1 replaced by `yeniler`, all or none.
bool calismaSatirlariniYaz(const std::vector<Json> &yeniler, qint64 cari)
{
    // Deletion and inserts share one transaction. Each early return below leaves it uncommitted,
    // so the old lines remain.
    QevSqlite::Transaction tx;
    if (!tx.ok()) {
        qWarning().noquote() << "Çalışma satırları yazılamadı:" << tx.error();
        return false;
    }
    if (const DbStatus s = FaturaFisIslemleriBack().detaylariSil(-1, cari); !s) {
        qWarning().noquote() << "Cari satırları silinemedi:" << s.error();
        return false;
    }
    BllSiparisDetay detay;
    BaseRepository::UpsertArgs ekle;
    ekle.insert = true;
    for (const Json &l : yeniler)
        if (const auto yazildi = detay.insertOrUpdate(l, ekle); !yazildi) {
            qWarning().noquote() << "Çalışma satırı yazılamadı:" << yazildi.error();
            return false;
        }
    if (const DbStatus s = tx.commit(); !s) {
        qWarning().noquote() << "Çalışma satırları yazılamadı:" << s.error();
        return false;
    }
    return true;
}

} // namespace

QCoro::Task<BelgeKopyasi::Sonuc> BelgeKopyasi::editordeDuzenle(Args a)
{
    const QPointer<QObject> ekran(a.context);
    // Remembered apart from the pointer: a null ekran would otherwise look the same for a screen
    // that has gone and for a caller that gave none.
    const bool korunan = a.context != nullptr;
    auto gitti = [&] { return korunan && !ekran; };
    const std::shared_ptr<QevDialogService> dialogs = QevDialogService::olustur();

    std::optional<M_CLCARD> kart;
    if (a.cariRef) {
        BaseRepository::GetAllArgs cariArgs;
        cariArgs.entity = Json{{"LOGICALREF", *a.cariRef}};
        // A failed query, an unknown customer and an unreadable card all leave kart empty and end
        // as CariYok.
        if (auto cariler = BllCariKart().getAll(cariArgs); cariler && !cariler->empty()) {
            RecordRead<M_CLCARD> okunan = M_CLCARD::fromJson(cariler->front());
            if (okunan)
                kart = std::move(*okunan);
            else
                qWarning().noquote() << "Müşteri kartı okunamadı:" << okunan.error();
        }
    }
    if (!kart)
        co_return Sonuc::CariYok;
    // Reading *a.cariRef is valid here, because kart is only filled when cariRef has a value.
    const qint64 cari = kart->getInt("LOGICALREF").value_or(*a.cariRef);

    // A document of this customer in the making is not thrown away unasked.
    BaseRepository::GetAllArgs bekleyenler;
    bekleyenler.entity = Json{{"ORDFICHEREF", -1}, {"CLIENTREF", cari}};
    // One row is enough to know that something is pending.
    bekleyenler.take = 1;
    if (auto bekleyen = BllSiparisDetay().getAll(bekleyenler); bekleyen && !bekleyen->empty()) {
        auto soru = dialogs->showAlert(a.context, Static::getLangData("uyari"),
                                       Static::getLangData("cariye_ait_tamamlanmamis_belge_silinecek"), true);
        const bool sil = co_await std::move(soru);
        if (!sil || gitti())
            co_return Sonuc::Vazgecildi;
    }

    std::vector<Json> yeniler;
    bool okundu = true;
    // The first line that cannot be converted ends the loop, and the test after it then skips the
    // writing altogether.
    for (const Json &s : a.satirlar) {
        std::optional<Json> l = a.calismaSatiri(s, cari);
        if (!l) {
            okundu = false;
            break;
        }
        yeniler.push_back(std::move(*l));
    }
    if (!okundu || !calismaSatirlariniYaz(yeniler, cari)) {
        auto u = dialogs->islemdeHataOlustu();
        co_await std::move(u);
        co_return Sonuc::Yazilamadi;
    }

    QObject *gezgin = a.context ? a.context : QwDialogs::dContext();
    auto *editor = new FaturaFisIslemleriPage(*kart, a.belgeTuru, a.yon, std::nullopt, a.erpRef);
    // Has to be set before the editor is opened, so that its first save already finds it.
    editor->durum()->belgeBekletilsin = a.bekletilsin;
    // Shared, because the editor's signal handler writes it and this coroutine reads it after the
    // editor has closed. It stays empty when no save was reported.
    auto kaydedilen = std::make_shared<std::optional<qint64>>();
    // Held back from uploads, the editor's save stores it so in its own commit.
    QObject::connect(editor->durum(), &FaturaFisDurumu::belgeKaydedildi, editor,
                     [kaydedilen](qint64 pk) { *kaydedilen = pk; });
    auto acilis = Ortak::navPush(gezgin, editor);
    const Json kapanis = co_await std::move(acilis);
    // Stored is what the editor said it stored, whichever way it was closed afterwards.
    const bool kaydedildi = kaydedilen->has_value() || QevAlan::tamSayiMetinDahil(kapanis, "islem") == 1;
    // The step is skipped when the screen has gone or none was given; the deletion below runs
    // either way.
    if (kaydedildi && !gitti() && a.kaydedilince) {
        auto adim = a.kaydedilince(*kaydedilen);
        co_await std::move(adim);
    }
    // What the editor did not bind to a document goes.
    if (const DbStatus s = FaturaFisIslemleriBack().detaylariSil(-1, cari); !s)
        qWarning().noquote() << "Çalışma satırları silinemedi:" << s.error();
    co_return kaydedildi ? Sonuc::Kaydedildi : Sonuc::Kaydedilmedi;
}
