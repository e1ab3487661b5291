#pragma once
// A list line for several values out of a list of rows: the icon, the title and under it
// the texts of the chosen rows. A click opens a dialog of check boxes; each click on a
// line toggles that row's value in the selection list itself, and whenever the dialog
// closes (its "tamam" button or a click outside) the change callback gets the list with
// every toggle made.
//
// The selection is the caller's list, shared: the line and its dialog edit it in place.
#include "classes/qevjson.h"
#include "qwgirdikutusu.h"
#include "qwmodalroute.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QCheckBox;
class QLabel;
class QPushButton;

struct QwMultipleSelectBoxSecenekler
{
    std::optional<QwInputBorder> shape; // outline of the line; none: no outline
};

class QwMultipleSelectBox : public QWidget
{
    Q_OBJECT
public:
    using Secenekler = QwMultipleSelectBoxSecenekler;
    using ListeGeriCagrisi = std::function<void(const Json &)>;

    // `selection`: the list of chosen values (a JSON array); null starts an empty one.
    QwMultipleSelectBox(const QString &title, const QString &valueKey, const QString &textKey, QWidget *icon,
                        const Json &rows, std::shared_ptr<Json> selection, ListeGeriCagrisi onChange,
                        const Secenekler &secenekler = Secenekler(), QWidget *parent = nullptr);

    void yenidenKur(const QString &title, const QString &valueKey, const QString &textKey, QWidget *icon,
                    const Json &rows, std::shared_ptr<Json> selection, ListeGeriCagrisi onChange,
                    const Secenekler &secenekler = Secenekler());

    // The texts of the rows whose value is chosen, in row order, joined by ", "; the
    // translation of "parametre_secilmedi" when nothing is chosen.
    static QString secimMetni(const Json &rows, const Json &selection, const QString &valueKey,
                              const QString &textKey);
    // Toggles one value: its first occurrence goes, or it is appended at the end.
    static void degistir(Json &selection, const Json &value);

    const std::shared_ptr<Json> &selection() const { return m_secim; }
    QLabel *titleLabel() const { return m_baslik; }
    QLabel *valueLabel() const { return m_deger; }
    class QwMultipleSelectDialog *dialog() const { return m_dialog; }

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    QCoro::Task<void> secimAc();

    QString m_title;
    QString m_valueKey;
    QString m_textKey;
    Json m_rows;
    std::shared_ptr<Json> m_secim;
    ListeGeriCagrisi m_onChange;
    Secenekler m_secenekler;
    bool m_basili = false;
    QPointer<QWidget> m_ikon;
    QPointer<QwMultipleSelectDialog> m_dialog;
    QLabel *m_baslik = nullptr;
    QLabel *m_deger = nullptr;
};

// The check-box dialog: the title, a scrolling list of one check-box line per row and one
// "tamam" button. It edits the shared selection as the lines are clicked.
class QwMultipleSelectDialog : public QwModalRoute
{
    Q_OBJECT
public:
    QwMultipleSelectDialog(const QString &title, const Json &rows, std::shared_ptr<Json> selection,
                           const QString &valueKey, const QString &textKey, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_baslik; }
    QList<QCheckBox *> lines() const { return m_satirlar; }
    QPushButton *okButton() const { return m_tamam; }

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void yenidenCiz();

    std::shared_ptr<Json> m_secim;
    QList<Json> m_degerler;
    QList<QCheckBox *> m_satirlar;
    QLabel *m_baslik = nullptr;
    QPushButton *m_tamam = nullptr;
};
