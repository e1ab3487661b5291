#include "sync.h"

#include "business/bllayarlar.h"
#include "business/bllfirma.h"
#include "business/view/bllviewsiparisbaslik.h"
#include "business/view/bllviewsiparisdetay.h"
#include "business/view/bllviewstokkarti.h"
#include "business/view/bllviewstokkartihs.h"
#include "business/view/bllviewtahsilat.h"
#include "classes/baserepository.h"
#include "classes/yetki.h"

#include <QDebug>

QCoro::Task<bool> Sync::veritabaniHazirla(bool dropViews)
{
    // The views first, each finished before the next: VW_ITEMS_HS reads VW_ITEMS. The
    // quick-sale view is made afresh at every start whatever the flag says, since its
    // price window is the moment of its creation; the line view is always made afresh.
    bool ok = true;
    ok &= co_await BllViewStokKarti().createStokKartiView(dropViews);
    ok &= co_await BllViewSiparisBaslik().createOrderFicheView(dropViews);
    ok &= co_await BllViewStokKartiHs().createStokKartiViewHizliSatis(true);
    ok &= co_await BllViewTahsilat().createTahsilatView(dropViews);
    ok &= co_await BllViewSiparisDetay().createOrderLineView();

    ok &= co_await BllAyarlar().ayarlariHazirla();
    co_await BllFirma().firmaBilgileriAyarla();

    const BaseRepository sayfaTablosu("M_PAGE");
    auto rows = sayfaTablosu.getAll();
    if (!rows) {
        qWarning().noquote() << "Sayfa listesi okunamadı:" << rows.error();
        co_return false;
    }
    if (!rows->empty()) {
        const Json &row = rows->front();
        auto it = row.find("PAGES_JSON");
        Json pages = it != row.end() && it->is_string() ? Json::parse(it->get<std::string>(), nullptr, false)
                                                        : Json(nullptr);
        if (pages.is_array()) {
            Yetki::sayfalar() = std::move(pages);
        } else {
            qWarning().noquote() << "M_PAGE.PAGES_JSON bir sayfa listesi değil; sayfa listesi değişmedi.";
            ok = false;
        }
    }
    co_return ok;
}
