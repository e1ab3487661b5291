#include "sync.h"

#include "business/bllayarlar.h"
#include "business/bllfirma.h"
#include "classes/baserepository.h"
#include "classes/yetki.h"

#include <QDebug>

QCoro::Task<bool> Sync::veritabaniHazirla(bool dropViews)
{
    Q_UNUSED(dropViews);
    bool ok = co_await BllAyarlar().ayarlariHazirla();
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
