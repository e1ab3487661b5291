/*
 * Makes small fixed tables as new JSON values on each call: the payment kinds as an array, the
 * next stages and the icons as objects keyed by code or icon name. Every icon takes its shape from
 * one glyph function, so the tables hold only a name and a style, and a separate function turns
 * such a value into a resource path. Only the payment kinds depend on outside state: the main
 * colour passed in and the translation map, which has to be loaded before they are made.
 */
#include "statictablolar.h"

#include "static.h"

namespace {
// ADI is literal text while KISALTMA is translated. A collection and its payment share the short
// name, so kinds 1 and -1 are told apart by ID or ADI.
Json tur(int id, const char *adi, const char *kisaltmaAnahtari, Json icon, quint32 renk)
{
    return Json{{"ID", id},
                {"ADI", adi},
                {"KISALTMA", toStd(Static::getLangData(kisaltmaAnahtari))},
                {"ICON", std::move(icon)},
                {"RENK", renk}};
}

Json asama(int oncelik, int id, int doluluk, int girisCikis)
{
    return Json{{"oncelik", oncelik}, {"id", id}, {"doluluk_durumu", doluluk}, {"giris_cikis", girisCikis}};
}
} // namespace

Json StaticTablolar::glyph(const char *name, const char *style) { return Json{{"GLYPH", name}, {"STYLE", style}}; }

QString StaticTablolar::ikonKaynagi(const Json &g)
{
    // Null, which stands for no glyph, and an object without GLYPH both end as an empty name and
    // so as an empty path.
    const std::string name = g.is_object() ? g.value("GLYPH", std::string()) : std::string();
    if (name.empty())
        return QString();
    // STYLE plays no part in the path: kinds 2 and 3, filled and outlined, both give
    // ":/assets/icons/description.png" and differ on screen by colour.
    return QStringLiteral(":/assets/icons/") + toQString(name) + QStringLiteral(".png");
}

Json StaticTablolar::tahsilatOdemeListesi(quint32 anaRenk)
{
    // No cheque or promissory-note payments.
    return Json::array({
        tur(1, "Nakit tahsilat", "nakit", glyph("money"), anaRenk),
        tur(-1, "Nakit ödeme", "nakit", glyph("money"), anaRenk),
        tur(2, "Çek tahsilat", "cek", glyph("description"), 0xFFFF9800u),
        tur(3, "Senet tahsilat", "senet", glyph("description", "outlined"), 0xFF9C27B0u),
        tur(4, "Kredi tahsilat", "kredi", glyph("credit_card"), 0xFF4CAF50u),
        tur(-4, "Kredi ödeme", "kredi", glyph("credit_card"), 0xFF4CAF50u),
    });
}

// Each module has one entry, still wrapped in an array to keep the shape. DT gives id 6,
// doluluk_durumu 0 and giris_cikis 2; only DLM has doluluk_durumu 1 and only BKM has giris_cikis
// 3.
Json StaticTablolar::varsayilanSonrakiAsamaJson()
{
    Json m = Json::object();
    m["DT"] = Json::array({asama(1, 6, 0, 2)});
    m["MU"] = Json::array({asama(1, 8, 0, 2)});
    m["DLM"] = Json::array({asama(1, 12, 1, 2)});
    m["BKM"] = Json::array({asama(1, 14, 0, 3)});
    return m;
}

// Names are whole keys, prefix included: "train" gives cabin, while "fa fa-train" and "fa
// fa-truck" both give train.
Json StaticTablolar::myIcons()
{
    Json m = Json::object();
    m["fa fa-map"] = glyph("map");
    m["fa fa-percent"] = glyph("auto_fix_high");
    m["contacts"] = glyph("supervised_user_circle");
    m["barcode"] = glyph("production_quantity_limits");
    m["settings"] = glyph("settings");
    m["train"] = glyph("cabin", "rounded");
    m["sync"] = glyph("sync");
    m["rota"] = glyph("alt_route");
    m["paper"] = glyph("document_scanner");
    m["ios-paper-outline"] = glyph("document_scanner", "outlined");
    m["card"] = glyph("document_scanner", "rounded");
    m["people"] = glyph("approval");
    m["cash"] = glyph("payment");
    m["pie"] = glyph("pie_chart");
    m["navigate"] = glyph("navigation");
    m["cart"] = glyph("shopping_basket", "outlined");
    m["basket"] = glyph("shopping_basket");
    m["fa fa-check-circle"] = glyph("check_circle");
    m["fa fa-check-circle-o"] = glyph("check_circle_outline");
    m["fa fa-arrow-circle-right"] = glyph("play_circle_fill", "rounded");
    m["fa fa-arrow-circle-o-right"] = glyph("play_circle_outline", "rounded");
    m["cog"] = glyph("security");
    m["cikis"] = glyph("logout");
    m["numaralandirma"] = glyph("format_list_numbered", "rounded");
    m["bulb"] = glyph("bubble_chart");
    m["fa fa-train"] = glyph("train");
    m["construct"] = glyph("construction");
    m["bildirim"] = glyph("notifications_active", "outlined");
    m["moon"] = glyph("wysiwyg", "rounded");
    m["fa fa-fire-extinguisher"] = glyph("fire_extinguisher");
    m["fa fa-exchange"] = glyph("compare_arrows");
    m["fa fa-truck"] = glyph("train");
    m["fa fa-battery-three-quarters"] = glyph("battery_charging_full");
    m["fa fa-recycle"] = glyph("recycling");
    m["fa fa-pie-chart"] = glyph("pie_chart");
    m["fa fa-money"] = glyph("money");
    m["fa fa-file-text-o"] = glyph("text_snippet");
    m["fa fa-info"] = glyph("info");
    m["fa fa-cube"] = glyph("group_work", "rounded");
    m["fa fa-bars"] = glyph("blur_linear", "sharp");
    m["fa fa-watch"] = glyph("watch_later", "outlined");
    m["fa fa-talep"] = glyph("read_more");
    m["fa fa-add-user"] = glyph("personal_injury", "outlined");
    m["fa fa-tube-test"] = glyph("troubleshoot", "rounded");
    m["error"] = glyph("error");
    m["fa fa-teklif"] = glyph("pending_actions");
    m["calendar"] = glyph("calendar_month", "sharp");
    return m;
}

Json StaticTablolar::varsayilanMenuIkonu() { return glyph("pages", "outlined"); }
