#pragma once
// The group-company picker ("Grup şirketleri"): the customers that the server offers as
// group companies, one line each (a person icon, the title, under it the code). The list
// is asked for once when the picker opens (an empty search text) and again each time the
// search text is submitted; the server decides how the text matches. A tap closes the
// modal with the tapped row as the server sent it; closed any other way it yields nothing.
// A reply that holds no list leaves the lines as they were.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>

class QVBoxLayout;
class QevHttp;
class QwSearchBar;
class QwTextController;

class MusteriListeGrupSirketleriPage : public QWidget
{
    Q_OBJECT
public:
    explicit MusteriListeGrupSirketleriPage(QWidget *parent = nullptr);
    ~MusteriListeGrupSirketleriPage() override;

    // Shows the picker in a modal over the context's page: the tapped row, or none.
    static QCoro::Task<std::optional<Json>> sec(QObject *context);

    // POST /Musteri/GrupSirketleri with the search text; a list in the reply becomes the
    // lines.
    QCoro::Task<void> grupSirketleriMetod();

    const Json &satirlar() const { return m_satirlar; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    // The line of the i-th row (null when there is none).
    QWidget *satir(int i) const;

private:
    void listeyiCiz();
    void sec(int i);

    std::shared_ptr<QevHttp> m_http;
    Json m_satirlar = Json::array();
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
