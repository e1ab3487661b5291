#pragma once
// "Dolum Rampaları": the filling ramps the server keeps, searched by a text; a row opens
// its editor in a modal, the plus opens the editor of a new ramp. The list is read again
// when the screen opens and after every editor closes.
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class DolumBack;
class QVBoxLayout;
class QwTextController;

class DolumRampalariPage : public QWidget
{
    Q_OBJECT
public:
    explicit DolumRampalariPage(QWidget *parent = nullptr);
    ~DolumRampalariPage() override;

    QCoro::Task<void> rampalariGetir();
    // The editor of the ramp (none: a new one); the list is read again when it closes.
    QCoro::Task<void> rampaYonetim(std::optional<Json> rampa);

    const std::vector<Json> &rampalar() const { return m_rampalar; }
    QwTextController *aramaMetni() const { return m_aranan; }
    // "(" + SERI_NO + ")  " + DEPO_ADI
    static QString altBaslik(const Json &rampa);

Q_SIGNALS:
    void yuklendi();

private:
    void ciz();

    std::unique_ptr<DolumBack> m_dolum;
    std::vector<Json> m_rampalar;
    QwTextController *m_aranan = nullptr;
    QVBoxLayout *m_satirlar = nullptr;
};
