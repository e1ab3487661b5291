#pragma once
// The item group picker ("Kategoriler"): the group codes found among the local items,
// in ascending order of their text, one line each (a category icon and the code). A tap
// closes the modal with the code; closed any other way it yields nothing. The entry that
// stands for all groups ("Tümü") is never offered, nor a group code spelled so.
#include "classes/qevjson.h"

#include <QWidget>
#include <optional>
#include <qcorotask.h>

class StokKategorilerPage : public QWidget
{
    Q_OBJECT
public:
    explicit StokKategorilerPage(QWidget *parent = nullptr);
    ~StokKategorilerPage() override;

    // Shows the picker in a modal over the context's page: the tapped group's NAME, or
    // none.
    static QCoro::Task<std::optional<QString>> sec(QObject *context);

    // The groups of the local items, without "Tümü".
    void getKategoriler();

    const Json &kategoriler() const { return m_kategoriler; }
    // The line of the i-th group (null when there is none).
    QWidget *satir(int i) const;
    void sec(int i);

private:
    Json m_kategoriler = Json::array();
    QWidget *m_icerik = nullptr;
};
