#pragma once
// "Tank listesi": the gas tanks (warehouse records that stand in a depot and hold one
// gas), searched by a text, in a report table; a row opens its editor in a modal, the
// plus a new tank's. The list is read again when the screen opens and after every editor
// closes.
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QevHttp;
class QwAdvancedTable;
class QwTextController;

class GazTankListesiPage : public QWidget
{
    Q_OBJECT
public:
    explicit GazTankListesiPage(QWidget *parent = nullptr);
    ~GazTankListesiPage() override;

    // POST /NivroDolum/GazTankListesi {aranan}: the rows replace the table's; a failed
    // call shows the failure and keeps them.
    QCoro::Task<void> gazTankListesiMetod();
    QCoro::Task<void> tankEkleGuncelleModal(std::optional<Json> tank);

    const std::vector<Json> &tanklar() const;
    QwAdvancedTable *tablo() const { return m_tablo; }
    QwTextController *aramaMetni() const { return m_aranan; }

Q_SIGNALS:
    void yuklendi();

private:
    std::shared_ptr<QevHttp> m_http;
    std::shared_ptr<std::vector<Json>> m_satirlar;
    QwTextController *m_aranan = nullptr;
    QwAdvancedTable *m_tablo = nullptr;
};
