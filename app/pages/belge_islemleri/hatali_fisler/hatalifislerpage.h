#pragma once
// "Hatalı Fişler": the stored documents of every kind and date whose upload failed (a
// document of the same number exists, or the ERP refused it), searched by customer or
// number. A document opens its detail, where it is renumbered or deleted; the list is
// read again when the detail closes.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <qcorotask.h>
#include <vector>

class QVBoxLayout;
class QwSearchBar;
class QwTextController;

class HataliFislerPage : public QWidget
{
    Q_OBJECT
public:
    explicit HataliFislerPage(QWidget *parent = nullptr);
    ~HataliFislerPage() override;

    // Loads the rows with the current search text; a failed query keeps the rows shown.
    void hataliFisListesi();
    QCoro::Task<void> belgeAc(Json row);

    const std::vector<Json> &satirlar() const { return m_satirlar; }
    QList<QWidget *> satirlarWidget() const;
    QwTextController *aranan() const { return m_aranan; }
    QwSearchBar *aramaCubugu() const { return m_arama; }

private:
    void ciz();

    std::vector<Json> m_satirlar;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
    bool m_fiyatGor = false;
};
