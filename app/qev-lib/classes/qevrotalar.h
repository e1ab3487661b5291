#pragma once
// The named routes of the root component: "/" + a page component of the server's page
// list. The menus are built from that list and open "/" + `PAGE_COMPONENT`, so the names
// are an interface with the server; several are not the class names of their pages.
//
// `tanimlar` is the whole list of names the system knows, in order, each with the page
// class it opens and the fixed arguments the route passes (a page opened by name gets
// nothing else; a screen that needs other arguments pushes the page itself). Which of
// them can be opened is the root component's route table: only the pages that are built.
//
// Navigation by name goes through the mounted root component (`QevRotaKoku`), so code
// without a screen of its own (the reset, the demo set-up) can use it. A name that the
// table lacks shows the generic failure alert and opens nothing.
#include "qevjson.h"

#include <QString>
#include <qcorotask.h>
#include <vector>

struct QevRota
{
    QString ad;        // "/SiparislerPage"
    QString sayfa;     // the page class it opens, "BelgeListesiPage"
    Json argumanlar;   // the fixed arguments, an ordered map (empty when none)
};

// What the root component offers to navigation by name.
class QevRotaKoku
{
public:
    virtual ~QevRotaKoku() = default;
    // Pushes the route's page and completes with what it closes with; null at once when
    // the route is not in the table (after the generic failure alert).
    virtual QCoro::Task<Json> pushNamed(QString ad) = 0;
    // Replaces the whole navigation stack with the route's page; false (and the generic
    // failure alert) when the route is not in the table, the stack then left as it was.
    virtual bool pushNamedAndRemoveAll(QString ad) = 0;
    // The route names that can be opened now, in the order of `tanimlar`.
    virtual std::vector<QString> rotaTablosu() const = 0;
    // Pushes a new page of the class (one that no route names, such as the first set-up)
    // on top of the current screen; null at once, after the generic failure alert, when
    // the class is not built.
    virtual QCoro::Task<Json> pushSayfa(QString sinif) = 0;
};

class QevRotalar
{
public:
    // The 81 route names in their order.
    static const std::vector<QevRota> &tanimlar();
    // The name's entry; null when the system has no such name.
    static const QevRota *bul(const QString &ad);

    // The login route that a reset, the demo set-up and the exit replace the stack with.
    static QString girisRotasi() { return QStringLiteral("/girisPage"); }

    // The root component mounts itself here (and takes itself back when it goes).
    static void setKok(QevRotaKoku *kok);
    static void kokuBirak(QevRotaKoku *kok);
    static QevRotaKoku *kok();

    // Through the mounted root; without one the generic failure alert is asked for and
    // nothing opens.
    static QCoro::Task<Json> pushNamed(QString ad);
    static bool pushNamedAndRemoveAll(QString ad);
    static QCoro::Task<Json> pushSayfa(QString sinif);
};
