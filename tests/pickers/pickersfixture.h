#pragma once
// The pickers' and the bulk edit's machine: the screen fixture (real database, REST
// double, translations, a shown navigator with an empty first page), the signed-in user's
// rights tree, the special codes of the constants table, and a task awaited in the
// background while the test works the modal it opened.
#include "../screens/screensfixture.h"
#include "classes/qevalan.h"
#include "qevtestdialogservice.h"
#include "ui/qwdokunmaalani.h"
#include "ui/qwdialogs.h"
#include "ui/qwmodalroute.h"

#include <QWidget>


namespace secici {

using namespace ekran;

// A task started at once and awaited on its own; the test checks `deger` once the
// modal has closed.
template <class T>
struct Sonuc
{
    std::optional<T> deger;
    QCoro::Task<void> gorev;
    explicit Sonuc(QCoro::Task<T> t) : gorev(bekle(std::move(t))) {}
    QCoro::Task<void> bekle(QCoro::Task<T> t) { deger = co_await std::move(t); }
};
struct Bitti
{
    bool bitti = false;
    QCoro::Task<void> gorev;
    explicit Bitti(QCoro::Task<void> t) : gorev(bekle(std::move(t))) {}
    QCoro::Task<void> bekle(QCoro::Task<void> t)
    {
        co_await std::move(t);
        bitti = true;
    }
};

// A page shown in a modal over the context, as its opener shows it.
inline QCoro::Task<void> modaldaGoster(QObject *context, QWidget *sayfa)
{
    QwDialogs d;
    auto t = d.showPageInModal(context, sayfa);
    co_await std::move(t);
}

// A special code as the ERP constants give it.
inline Json kod(const char *specode, const char *tanim, int specodeType, int codeType,
                std::array<int, 5> spetyp = {0, 0, 0, 0, 0})
{
    Json k{{"SPECODE", specode}, {"DEFINITION_", tanim}, {"SPECODETYPE", specodeType}, {"CODETYPE", codeType}};
    for (size_t i = 0; i < 5; ++i)
        k["SPETYP" + std::to_string(i + 1)] = spetyp[i];
    return k;
}

struct SeciciOrtami
{
    Ortam o;
    QWidget *ilk = nullptr;

    bool ac()
    {
        if (!o.ac())
            return false;
        ilk = new QWidget;
        o.goster(ilk);
        return Ortam::kullaniciGir(Json{{"ID", 7}, {"AUTH_ID", 3}, {"CLIENT_NAME", "Ayşe Yılmaz"}});
    }
    void kapat() { o.kapat(); }

    // The document rights of the signed-in user.
    static bool belgeYetkileri(const Json &haklar)
    {
        const Json agac{{"YETKI_ROOT", {{"BELGE_YETKI", haklar}}}};
        return calistir(QevLocalStorage().setLocalStorageString("yetki", toQString(agac.dump())));
    }
    // Replaces the special codes (constants list 7) with these.
    static bool ozelKodlar(const Json &kodlar)
    {
        return QevSqlite::exec("DELETE FROM M_SABIT WHERE TYPE = 7")
               && satirEkle("M_SABIT", Json{{"TYPE", 7}, {"CODE", "OZEL_KODLAR"}, {"JSON_OBJECT", kodlar.dump()}});
    }

    // The visible widget of the class on top of the window, or null.
    template <class T>
    T *acik() const
    {
        const auto l = o.nav->findChildren<T *>();
        for (auto it = l.rbegin(); it != l.rend(); ++it)
            if ((*it)->isVisible())
                return *it;
        return nullptr;
    }
    static void disariTikla(QwModalRoute *r) { QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(2, 2)); }
};

} // namespace secici
