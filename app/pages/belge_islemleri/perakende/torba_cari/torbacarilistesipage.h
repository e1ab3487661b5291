#pragma once
// The buyers entered before ("Torba Cariler"), from the server ("/Musteri/TorbaCariler",
// `aranan`): asked once with the empty text when the page opens and again on each search.
// A row shows NAME SURNAME, TAXNR and TCKNO (and " - " TAXOFFICE) and TELNRS1; a tap
// closes the modal with the row. A failed request shows "Uyarı" / "İşlem Sırasında Bir
// Hata Oluştu!" and keeps the rows.
#include "classes/qevdialogservice.h"
#include "classes/qevhttp.h"
#include "classes/qevjson.h"

#include <QString>
#include <QWidget>
#include <memory>
#include <qcorotask.h>

class QLineEdit;
class QListWidget;

class TorbaCariListesiPage : public QWidget
{
    Q_OBJECT
public:
    explicit TorbaCariListesiPage(QWidget *parent = nullptr);
    ~TorbaCariListesiPage() override;

    // The two lines under a row's title.
    static QString altBaslik(const Json &satir);
    static QString baslik(const Json &satir);

    QCoro::Task<void> torbaCariListesiGetir();
    const Json &satirlar() const { return m_satirlar; }
    QLineEdit *aramaAlani() const { return m_arama; }
    QListWidget *liste() const { return m_liste; }
    void sec(int i);

Q_SIGNALS:
    void kapandi(const Json &sonuc);
    void listelendi();

private:
    void ciz();

    Json m_satirlar = Json::array();
    QevHttp m_http;
    std::unique_ptr<QevDialogService> m_dialogs = QevDialogService::olustur();
    QLineEdit *m_arama = nullptr;
    QListWidget *m_liste = nullptr;
};
