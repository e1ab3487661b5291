#pragma once
// The result of one route of the widget navigator: what the route was closed with.
// `QwNavigator::push` awaits `kapandi`.
#include "classes/qevjson.h"

#include <QObject>

class QwRouteSonucu : public QObject
{
    Q_OBJECT
public:
    void bitir(const Json &sonuc)
    {
        if (m_bitti)
            return;
        m_bitti = true;
        m_sonuc = sonuc;
        Q_EMIT kapandi();
    }
    bool bitti() const { return m_bitti; }
    const Json &sonuc() const { return m_sonuc; }

Q_SIGNALS:
    void kapandi();

private:
    bool m_bitti = false;
    Json m_sonuc;
};
