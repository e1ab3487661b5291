#pragma once
// The order approval's list side, beside the decisions of SiparisOnaylamaBack: the
// server's orders of a filter (POST /Belge/LogoSiparisListesi), the filter dialog and
// the colour of a row by its state.
#include "classes/qevjson.h"

#include <QColor>
#include <QString>
#include <memory>
#include <qcorotask.h>

class QObject;
class QevHttp;
class QevSatirDeposu;

class SiparisOnaylamaListeBack
{
public:
    SiparisOnaylamaListeBack();
    ~SiparisOnaylamaListeBack();

    // The orders of the filter, its ten fields sent as they stand, read into a row store
    // on the reply decoder's worker; null when the reply carries no list of maps.
    QCoro::Task<std::shared_ptr<const QevSatirDeposu>> sistemSiparisListesi(Json filtre);

    // With the icon id "iconFiltre": the users for the salesman choice, then the filter
    // dialog over the context, which writes every change into the filter; completes when
    // it is closed, however. Any other id completes at once.
    QCoro::Task<void> filtre(QString iconId, std::shared_ptr<Json> filtre, QObject *context);

    // Red for a rejected order, green for an approved one; otherwise black when it was not
    // sent for approval (no authorised user, or one of -2 or less), else orange.
    static QColor renkGetir(const Json &yetkiliId, int status);

private:
    std::shared_ptr<QevHttp> m_http;
};
