#pragma once
// The confirmation of bulk production ("Onay"), in a modal: the products to produce, the
// sub-recipe box and "Üret", which asks, then runs one production per product one after
// the other, names the products whose run failed, and closes with {"islem": 1}.
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QCheckBox;
class QevDialogService;
class UretimBack;

class TopluUretimOnayPage : public QWidget
{
    Q_OBJECT
public:
    explicit TopluUretimOnayPage(std::vector<Json> urunler, QWidget *parent = nullptr);
    ~TopluUretimOnayPage() override;

    QCoro::Task<void> uret();

    const std::vector<Json> &urunler() const { return m_urunler; }
    bool altUretim() const { return m_altUretim; }
    QCheckBox *altReceteKutusu() const { return m_kutu; }

private:
    std::vector<Json> m_urunler;
    std::shared_ptr<UretimBack> m_back; // shared with a run under way
    std::unique_ptr<QevDialogService> m_dialogs;
    bool m_altUretim = false;
    bool m_calisiyor = false;
    QCheckBox *m_kutu = nullptr;
};
