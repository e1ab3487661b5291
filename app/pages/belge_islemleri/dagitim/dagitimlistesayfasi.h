#pragma once
// The frame of the distribution lists: a title bar (with the back button when pushed, a
// plain bar as a picker), a search field, the report table and, when the screen can add,
// a round "+" button over the table's corner. The list asks the server on opening and on
// Enter in the search field: code 1 puts the reply's rows in the table, any other code
// shows the generic alert and keeps the rows. A reply that a newer request overtook, or
// that comes after the screen closed, touches nothing.
#include "classes/qevjson.h"
#include "classes/staticenums.h"
#include "dagitimback.h"
#include "ui/advancedtable/qwcell.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QevDialogService;
class QevSatirDeposu;
class QToolButton;
class QwAdvancedTable;
class QwSearchBar;
class QwTextController;

class DagitimListeSayfasi : public QWidget
{
    Q_OBJECT
public:
    struct Secenekler
    {
        QString baslik;
        QString yol;                        // the list's address; empty: the rows come from the screen
        std::vector<QwCell> sutunlar;
        EnmSayfaTip sayfaTuru = EnmSayfaTip::standart;
        bool ekle = false;                  // the "+" button
        bool geriDugmesi = true;            // the title bar of a pushed page
        // How a reply's rows become the table's, in the decode's walk on its worker (none:
        // as they came). A new reading per request; it holds nothing of the screen, which
        // may be gone meanwhile.
        std::function<DagitimBack::Okuma()> okuma;
    };
    explicit DagitimListeSayfasi(Secenekler s, QWidget *parent = nullptr);
    ~DagitimListeSayfasi() override;

    // A column with a fixed width (none: it shares the free width, never below `enAz`).
    static QwCell sutun(const QString &baslik, const char *alan, std::optional<double> sabit, double enAz = 100,
                        EnmCellType tur = EnmCellType::string);

    // Asks the server for the rows with the search text and `formAlanlari()`.
    QCoro::Task<void> listeyiGetir();

    EnmSayfaTip sayfaTuru() const { return m_sayfaTuru; }
    QwAdvancedTable *tablo() const { return m_tablo; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QwTextController *aranan() const { return m_aranan; }
    QToolButton *ekleButonu() const { return m_ekle; }
    QString baslik() const { return m_baslikMetni; }
    // The rows in the table, each as a map (for the tests and the pictures).
    std::vector<Json> satirlar() const;

Q_SIGNALS:
    void yuklendi();
    // An editor opened over the list closed (the list is asked for again).
    void editorKapandi();

protected:
    // The form fields after `aranan`.
    virtual Json formAlanlari() const { return Json::object(); }
    // A tapped row (a picker has closed with it already).
    virtual void satiraDokun(const Json &) {}
    virtual void ekleDokun() {}
    // An editor page in a modal over the list (`disariDokununcaKapanir`: a tap outside
    // closes it); when it closes, the list is asked for again.
    QCoro::Task<void> editorAc(QWidget *editor, bool disariDokununcaKapanir = true);
    // Enter in the search field (by default the list is asked for again).
    virtual void aramaGonder();
    void setSatirlar(std::shared_ptr<const QevSatirDeposu> satirlar);
    void resizeEvent(QResizeEvent *e) override;

    std::shared_ptr<DagitimBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;

private:
    void ekleYerlestir();

    EnmSayfaTip m_sayfaTuru;
    QString m_yol;
    QString m_baslikMetni;
    std::function<DagitimBack::Okuma()> m_okuma;
    quint64 m_istek = 0;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QwAdvancedTable *m_tablo = nullptr;
    QToolButton *m_ekle = nullptr;
};
