#pragma once
// The machine of the request slip tests: the document editor's machine (a real database
// with the item view and prices, the REST double as the server, the test dialog service, a
// signed-in user of warehouse 2, a shown navigator, the page table) with the local
// warehouses and the request slip screens pushed on the navigator.
#include "../editor/editorfixture.h"

#include "pages/talep/talepfiskalemdetaypage.h"
#include "pages/talep/talepfislistepage.h"
#include "pages/talep/talepfisleriback.h"
#include "pages/talep/talepfisyonetimpage.h"
#include "pages/talep/talepurungirisi.h"
#include "ui/advancedtable/qwadvancedtable.h"
#include "ui/advancedtable/qwadvancedtablemodel.h"

#include <QTableView>

namespace talep {

inline QString api(const char *yol) { return QStringLiteral("/api") + QString::fromUtf8(yol); }

const QString kHata = QStringLiteral("İşlem sırasında bir hata oluştu!");
const QString kSilmeSorusu = QStringLiteral("Silme işlemi gerçekleştirilecektir. Devam etmek istiyor muusnuz?");

inline double sayi(const Json &row, const char *k) { return QevAlan::ondalik(row, k).value_or(NAN); }
inline qint64 tam(const Json &row, const char *k) { return QevAlan::tamSayi(row, k).value_or(-999); }

// A request line as the server sends it.
inline Json sunucuSatiri(qint64 ref, qint64 urun, const Json &ekler = Json::object())
{
    Json s = M_TALEP_FIS_HAREKET().toJson();
    s["LOGICALREF"] = ref;
    s["DEMANDFICHEREF"] = 12;
    s["ITEMREF"] = urun;
    s["UOMREF"] = 5;
    s["AMOUNT"] = 2.0;
    s["PRICE"] = 10.0;
    s["STOCK_NAME"] = "Ürün";
    s["GUID"] = "G-" + std::to_string(ref);
    s.update(ekler);
    return s;
}

// A slip row of the list.
inline Json fisSatiri(qint64 ref, const Json &ekler = Json::object())
{
    Json f{{"LOGICALREF", ref}, {"FICHENO", "TLP" + std::to_string(ref)}, {"DATE_", "2024-03-05 14:07:09.123"},
           {"DOCODE", "B1"},    {"STATUS", 0},                           {"SPECODE", "OK"},
           {"CYPHCODE", ""},    {"SOURCEINDEX", 1},                      {"GUID", "FIS-" + std::to_string(ref)}};
    f.update(ekler);
    return f;
}

struct TalepMakinesi : EditorMachine
{
    bool ac()
    {
        if (!EditorMachine::ac())
            return false;
        // No picture server and no unscripted call in these tests.
        sunucu->setFallback([](const RestRequest &) { return zarf(99, Json()); });
        return koy("M_WAREHOUSE", Json{{"LOGICALREF", 1}, {"NR", 0}, {"NAME", "Merkez"}}) &&
               koy("M_WAREHOUSE", Json{{"LOGICALREF", 2}, {"NR", 1}, {"NAME", "Araç"}}) &&
               koy("M_WAREHOUSE", Json{{"LOGICALREF", 3}, {"NR", 1}, {"NAME", "Araç ikinci"}});
    }

    void cevap(const char *yol, const RestReply &r) { sunucu->setDefault(api(yol), r); }
    QList<RestRequest> istekler(const char *yol) const { return sunucu->requestsTo(api(yol)); }
    std::vector<QevTestDialogService::Cagri> cagrilar(const char *tur) const
    {
        return dialogs->cagrilar(QString::fromLatin1(tur));
    }

    // A page pushed on the navigator; `sonuc` gets what it closes with.
    template <class P>
    P *it(P *p, std::shared_ptr<std::optional<Json>> sonuc = nullptr)
    {
        [](QwNavigator *n, QWidget *w, std::shared_ptr<std::optional<Json>> s) -> QCoro::Task<void> {
            Json r = co_await n->push(w);
            if (s)
                *s = std::move(r);
        }(nav.get(), p, sonuc);
        QCoreApplication::processEvents();
        return p;
    }

    // The editor on a slip of the list (its lines as given) or on a new slip.
    TalepFisYonetimPage *editor(std::optional<Json> fis = std::nullopt, const Json &satirlar = Json::array())
    {
        if (fis)
            cevap("/Belge/FisbazliTalepHareketleri", zarf(1, satirlar));
        auto *p = it(new TalepFisYonetimPage(fis));
        if (fis && !bekle([&] { return istekler("/Belge/FisbazliTalepHareketleri").size() >= 1 &&
                                       p->durum().satirlar.size() == satirlar.size(); }))
            qWarning() << "satırlar gelmedi";
        return p;
    }

    // Presses the cell of the table's row under the column with that header.
    static bool hucreyeBas(QwAdvancedTable *t, int satir, const QString &baslik)
    {
        QTableView *v = t->govde();
        auto *m = qobject_cast<QwAdvancedTableModel *>(v ? v->model() : nullptr);
        if (!m)
            return false;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->sutun(c)->header == baslik) {
                const QModelIndex ix = m->index(satir, c);
                v->scrollTo(ix);
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(ix).center());
                return true;
            }
        return false;
    }
};

} // namespace talep
