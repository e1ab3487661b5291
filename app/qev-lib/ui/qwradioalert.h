#pragma once
// Single choice among rows: one radio line per row (value from `key`, label from
// `field`), the selection starting at `data` (0 when none). "tamam" yields the current
// selection; a click outside yields -1.
#include "qwmodalroute.h"

#include <optional>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

class QwRadioAlert : public QwModalRoute
{
    Q_OBJECT
public:
    QwRadioAlert(const QString &title, const Json &rows, std::optional<int> data = std::nullopt,
                 const QString &field = QStringLiteral("NAME"), const QString &key = QStringLiteral("ID"),
                 QWidget *parent = nullptr);

    int secim() const { return m_secim; }
    QList<QRadioButton *> lines() const { return m_satirlar; }
    QPushButton *okButton() const { return m_tamam; }
    QLabel *titleLabel() const { return m_baslik; }

    // A row's value under the key as a whole number, when it is one.
    static std::optional<int> tamSayi(const Json &v);

private:
    void yenidenCiz();

    Json m_rows;
    QString m_field;
    QString m_key;
    int m_secim;
    QLabel *m_baslik = nullptr;
    QList<QRadioButton *> m_satirlar;
    QList<int> m_degerler;
    QPushButton *m_tamam = nullptr;
};
