#pragma once
// The decisions on an ERP sales order that waits for approval: approve (4), reject (2) or
// send on for approval to the user's superior (5). A decision is written to the server,
// its outcome is told in an alert and the people concerned are notified (order approval,
// notification module 6). The order approval list, the server order detail and the ERP
// document detail (after an edited copy of an order was saved) decide through here.
//
// The order row is the map of one ERP order header as the server's order list sends it;
// a status decision sends the whole row back with its new `STATUS`.
#include "classes/qevjson.h"

#include <QString>
#include <optional>
#include <memory>
#include <qcorotask.h>

class QevDialogService;
class QevHttp;
class QevLocalStorage;
class QObject;
class QWidget;

class SiparisOnaylamaBack
{
public:
    // The decision codes; 4 and 2 are also the order's new `STATUS`.
    static constexpr int kOnayla = 4;
    static constexpr int kReddet = 2;
    static constexpr int kOnayaGonder = 5;

    SiparisOnaylamaBack();
    ~SiparisOnaylamaBack();
    SiparisOnaylamaBack(const SiparisOnaylamaBack &) = delete;
    SiparisOnaylamaBack &operator=(const SiparisOnaylamaBack &) = delete;

    // Carries out one decision and completes when it and its message are done. Code 5
    // sends the order (its `LOGICALREF`) to the signed-in user's superior (`PARENT_ID`,
    // "-1" without one); any other code becomes the row's `STATUS` and is written by
    // `belgeKaydet`. True when the server took the decision.
    QCoro::Task<bool> belgeKaydetPratik(int kod, Json siparis, QObject *context, bool guncelleme = false);

    // Writes the row's status decision ("/Belge/LogoSiparisEkleGuncelle"). A rejection
    // that follows the save of an edited copy (`guncelleme`) first asks for the reason:
    // an empty answer is refused with a warning and the question comes again, since the
    // old order would otherwise stay live beside its new version; a question that could
    // not be shown at all sends nothing. True when the server took it.
    QCoro::Task<bool> belgeKaydet(Json siparis, QObject *context, bool guncelleme);

    // The reason question's content: the text over a one-line field of at most 123
    // characters, and "tamam", which closes its modal with the typed text.
    static QWidget *retSebebiIcerigi();

private:
    // The reason as typed; the empty text when none was given, none when the question
    // could not be shown.
    QCoro::Task<std::optional<QString>> retSebebiSor(QObject *context);

    std::shared_ptr<QevHttp> m_http;
    std::unique_ptr<QevLocalStorage> m_localStorage;
    std::shared_ptr<QevDialogService> m_dialogs;
};
