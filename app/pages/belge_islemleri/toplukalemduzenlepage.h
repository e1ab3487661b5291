#pragma once
// The bulk line edit of a document, shown in a modal by the document editor: every line
// of the document gets the price of one price-list group, one VAT rate, or both, written
// straight into the lines' rows; the editor then lists its lines again, which works the
// totals out from the new prices and rates.
//
// The title is the customer's DEFINITION_. The group line shows only with the document
// right TOPLU_FIYAT_GUNCELLEYEBILSIN, the VAT line only with TOPLU_KDV_GUNCELLEYEBILSIN;
// the check button runs `islemiTamamla`.
#include "classes/qevjson.h"
#include "models/line_details.h"
#include "models/m_clcard.h"
#include "models/m_order_line.h"

#include <QWidget>
#include <qcorotask.h>
#include <vector>

class QCheckBox;
class QLabel;
class QToolButton;
class QwDokunmaAlani;
class QwInputField;

class TopluKalemDuzenlePage : public QWidget
{
    Q_OBJECT
public:
    TopluKalemDuzenlePage(const M_CLCARD &cari, const LINE_DETAILS &detaylar, QWidget *parent = nullptr);
    ~TopluKalemDuzenlePage() override;

    // Shows the page in a modal over the context's page and completes when it closes.
    static QCoro::Task<void> ac(QObject *context, M_CLCARD cari, LINE_DETAILS detaylar);

    static QString grupIpucu() { return QStringLiteral("Grup kodu seçmek için dokunun"); }
    static QString grupAciklama() { return QStringLiteral("Grup kodu seçerek işleme devam edebilirsiniz."); }
    static QString kdvMetni() { return QStringLiteral("Girilen kdv oranını tüm ürünlere yansıt"); }
    static QString kdvUyarisi()
    {
        return QStringLiteral("Bu işlem riskli olabilir. Bu özelliği kullanmadan önce, lütfen son kontrolleriniz yapınız.");
    }

    // Neither a group code nor the VAT box: nothing happens and the page stays open.
    // Otherwise the lines are written (all or none; a failure is shown in an alert) and
    // the page closes.
    QCoro::Task<void> islemiTamamla();

    // The chosen group code ("" none) and the options {secilenKdvOrani, kdvDegistir}.
    const QString &grupKodu() const { return m_grupKodu; }
    void setGrupKodu(const QString &kod);
    const Json &secenekler() const { return m_secenekler; }

    QLabel *baslik() const { return m_baslik; }
    // Null when the user lacks the right.
    QwDokunmaAlani *grupSatiri() const { return m_grupSatiri; }
    QLabel *grupMetni() const { return m_grupMetni; }
    QToolButton *grupSil() const { return m_grupSil; }
    QCheckBox *kdvKutusu() const { return m_kdvKutusu; }
    QwInputField *kdvAlani() const { return m_kdvAlani; }
    QToolButton *tamamButonu() const { return m_tamam; }

private:
    QCoro::Task<void> grupKoduSec();
    void grupCiz();

    M_CLCARD m_cari;
    std::vector<M_ORDER_LINE> m_satirlar;
    QString m_grupKodu;
    Json m_secenekler{{"secilenKdvOrani", 0.0}, {"kdvDegistir", false}};
    bool m_calisiyor = false;
    QLabel *m_baslik = nullptr;
    QwDokunmaAlani *m_grupSatiri = nullptr;
    QLabel *m_grupMetni = nullptr;
    QToolButton *m_grupSil = nullptr;
    QCheckBox *m_kdvKutusu = nullptr;
    QwInputField *m_kdvAlani = nullptr;
    QToolButton *m_tamam = nullptr;
};
