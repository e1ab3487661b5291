#pragma once
// The "Logo Erp" tab of the document lists: the module's documents as the ERP holds them,
// read from the server for the screen's day range and search text every time the screen
// is drawn. A row opens its ERP detail, or, when the screen picks documents, is the
// choice (`tekliSecim`) or joins and leaves the choice (`cokluSecim`, a tick that only
// recolours the rows), which the floating check button hands back in the order it was
// made. A reply that comes after a newer
// fetch was started is dropped, so the list shown is that of the latest drawing.
//
// The rows stay in the row store the reply was read into: a row's texts are made from it
// when the row is drawn, and a row becomes a map only when it is tapped or chosen.
#include "belgelistesiback.h"
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QLabel;
class QevSatirDeposu;
class QToolButton;
class QVBoxLayout;
class QwSearchBar;
class QwTextController;

class BelgeListesiErpSekmesi : public QWidget
{
    Q_OBJECT
public:
    struct Secenekler
    {
        int modul = 1;
        QString sayfaTuru = QStringLiteral("standart");
        std::optional<qint64> saticiRef;
        QwTextController *aranan = nullptr;  // the screen's search text
        const BelgeFiltresi *filtre = nullptr; // the screen's day range
        std::function<void()> onAra;          // a submitted search: the screen redraws
        std::function<void(QString)> onFiltre; // the filter icon
        std::function<void(Json)> onSecim;    // the screen closes with the choice
    };
    explicit BelgeListesiErpSekmesi(Secenekler secenekler, QWidget *parent = nullptr);
    ~BelgeListesiErpSekmesi() override;

    // Fetches the list anew and draws it ("Lütfen Bekleyin.." meanwhile).
    QCoro::Task<void> onlineBelgeListesiGetir();
    // Selected: only while picking several, when a chosen row has the row's LOGICALREF.
    bool secilenlerdeVarmi(const Json &row) const;
    // The same for the shown row at `satir`.
    bool secilenlerdeVarmi(size_t satir) const;
    // A row's tap by the page type.
    void satiraDokun(const Json &row);

    // The rows shown (an empty store before the first list).
    const QevSatirDeposu &satirlar() const;
    const std::vector<Json> &secilenler() const { return m_secilenler; }
    // The drawn rows, in list order.
    QList<QWidget *> satirWidgetlari() const;
    // The text shown in place of the list (waiting, failure); empty with the list.
    QString durumMetni() const;
    QToolButton *onayButonu() const { return m_onay; }
    QwSearchBar *aramaCubugu() const { return m_arama; }

Q_SIGNALS:
    void yuklendi();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void ciz(bool bekliyor, const std::optional<QString> &hata);
    QWidget *satir(size_t i, bool fiyatGor);
    // A chosen row has this LOGICALREF (only while picking several).
    bool refSecili(const Json &ref) const;
    // The row's shield: green when the row is chosen, else the application's colour.
    static void kalkaniBoya(QLabel *kalkan, bool secili);
    void onayYerlestir();

    Secenekler m_s;
    std::shared_ptr<const QevSatirDeposu> m_satirlar;
    std::vector<Json> m_secilenler;
    BelgeListesiBack m_back;
    quint64 m_istek = 0; // the latest fetch; older replies are dropped
    QwSearchBar *m_arama = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
    std::vector<QPointer<QLabel>> m_kalkanlar; // the drawn rows' shields, in row order
    QToolButton *m_onay = nullptr;
};
