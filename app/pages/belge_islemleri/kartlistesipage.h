#pragma once
// The body of the small card pickers shown in a modal: a title bar and the entries as a
// grid of cards, three to a row, each showing the entry's DEFINITION_ (empty when
// missing). A tap on a card closes the modal with that entry, as it was given; the
// modal closed any other way yields nothing.
#include "classes/qevjson.h"

#include <QWidget>

class QwKartIzgarasi;

class KartListesiPage : public QWidget
{
    Q_OBJECT
public:
    const Json &liste() const { return m_liste; }
    QwKartIzgarasi *izgara() const { return m_izgara; }

protected:
    // `liste`: the entries (a list of maps; anything else counts as no entry).
    KartListesiPage(const QString &baslik, const Json &liste, int kartYuksekligi, int satirSayisi,
                    QWidget *parent = nullptr);

private:
    void sec(int i);

    Json m_liste;
    QwKartIzgarasi *m_izgara = nullptr;
};
