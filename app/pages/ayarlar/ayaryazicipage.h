#pragma once
// The printer tab of the settings screen: printer type, Bluetooth kind, the questions
// after a confirmed document, the PDF page, the device-service address and the print
// design of each kind of document. Every control writes into the device settings map
// at once; the settings screen's save stores it. The designs are those of the stored
// `M_PRINT_DESIGN` row; the sync button downloads them again.
#include "business/bllyazicitasarimi.h"
#include "classes/qevjson.h"

#include <QWidget>
#include <qcorotask.h>

class AyarListesi;

class AyarYaziciPage : public QWidget
{
    Q_OBJECT
public:
    explicit AyarYaziciPage(QWidget *parent = nullptr);
    ~AyarYaziciPage() override;

    // The design lists of the choices.
    enum class Liste { Fatura, Siparis, Irsaliye, Tahsilat, MalTeslim };
    const Json &tasarimlar(Liste l) const;

    // The seven design choices in display order: {key, title, list}.
    struct TasarimSecimi
    {
        const char *anahtar;
        QString baslik;
        Liste liste;
    };
    static std::vector<TasarimSecimi> tasarimSecimleri();

    // The section title above the PDF page rows, as it stands.
    static QString pdfBasligi() { return QStringLiteral("     # PDF Sayfa Yapısı Ayarları (Web | Masaüstü)"); }

    // Reads the designs of the first stored row into the five lists and redraws; with no
    // row (or a row that holds no list of designs) the lists stay as they were.
    void yaziciTasarimlariGetir();
    // Downloads the designs, then reads them again whatever the download answered.
    QCoro::Task<void> yaziciTasarimlariSync();

public Q_SLOTS:
    void yenidenCiz();

private:
    void kur(AyarListesi &liste);
    QWidget *acilirListe(const char *anahtar, const char *liste);

    BllYaziciTasarimi m_tasarimDeposu;
    Json m_listeler[5] = {Json::array(), Json::array(), Json::array(), Json::array(), Json::array()};
    AyarListesi *m_liste = nullptr;
};
