#pragma once
// One line of the local document lists (the documents of a module and the refused
// documents): the shield in the send state's colour, the customer name in bold, the date
// and number, the state label and the kind name, and at the right the amount when the
// user may see prices. A tap opens the document; a long press (or the context menu key
// and a right click) asks for an action.
#include "classes/qevjson.h"

#include <QFrame>
#include <QTimer>
#include <functional>

class QLabel;

class BelgeSatiri : public QFrame
{
    Q_OBJECT
public:
    struct Secenekler
    {
        bool tutarGoster = false; // BELGE_FIYAT_GOR
        bool dovizSatiri = false; // the currency line under the amount
        std::function<void()> onTap;
        std::function<void()> onLongPress;
    };
    BelgeSatiri(const Json &row, Secenekler secenekler, QWidget *parent = nullptr);

    QLabel *baslik() const { return m_baslik; }
    QLabel *durum() const { return m_durum; }
    QLabel *altBaslik() const { return m_alt; }
    QLabel *tutar() const { return m_tutar; }
    // The amount text as the line shows it (empty without prices).
    static QString tutarMetni(const Json &row, bool dovizSatiri);

    static constexpr int uzunBasmaMs = 500;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    Secenekler m_s;
    QTimer m_uzun;
    bool m_basili = false;
    QLabel *m_baslik = nullptr;
    QLabel *m_alt = nullptr;
    QLabel *m_durum = nullptr;
    QLabel *m_tutar = nullptr;
};
