#pragma once
// Tab and Shift+Tab in a form walk its fields in reading order: top to bottom, and left
// to right within a line, whatever order the fields were made in. The order is taken
// from what the form shows when the key is pressed, so a tab page, a field shown later
// or a moved layout needs nothing more. A field that takes Tab itself (a text box of
// several lines, a table moving between its cells) keeps it.
#include <QObject>
#include <QList>

class QWidget;

class QwSekmeSirasi : public QObject
{
    Q_OBJECT
public:
    // Puts the walk on the form for its life.
    static void uygula(QWidget *form);
    // The widgets the walk goes through, in its order.
    static QList<QWidget *> sira(QWidget *form);

protected:
    bool eventFilter(QObject *nesne, QEvent *olay) override;

private:
    explicit QwSekmeSirasi(QWidget *form);
    QWidget *m_form;
};
