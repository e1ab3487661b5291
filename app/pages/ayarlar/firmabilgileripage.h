#pragma once
// The company's contact data, logo and the texts of the balance notifications sent to
// customers: the map of texts under the system setting `FIRMA_BILGILERI`. Shown by the
// system settings tab as its "Firma Bilgileri" item. Every edit stores the field's whole
// text under its key at once ("" included; a missing key is added by its first edit);
// nothing is checked. The settings screen's save uploads the map.
#include <QWidget>
#include <vector>

class QVBoxLayout;

class FirmaBilgileriPage : public QWidget
{
    Q_OBJECT
public:
    explicit FirmaBilgileriPage(QWidget *parent = nullptr);

    struct Alan
    {
        const char *anahtar;
        QString etiket;
        QString ikon;
        bool uzun;       // three lines growing to six
        QString ipucu;   // the icon's tooltip
    };
    // The fields in display order.
    static std::vector<Alan> alanlar();

    // One field: the icon in front (its tooltip `hintText`), the label, the text stored
    // under the key; `uzunYazi` makes it long.
    QWidget *getTextBox(const QString &ikon, const char *anahtar, const QString &etiket,
                        const QString &hintText = QString(), bool uzunYazi = false);

public Q_SLOTS:
    // The fields again from the map.
    void yenidenCiz();

private:
    QVBoxLayout *m_alanlar = nullptr;
};
