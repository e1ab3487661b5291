#pragma once
// The progress list of a full synchronisation: a card 250 wide and 400 high in the
// centre of the window with one line per module (a spinner while pending, a green check
// once done). It has no buttons and the user cannot dismiss it; its opener closes it.
#include "qwmodalroute.h"

#include <functional>

class QVBoxLayout;

class QwSifirlaModal : public QwModalRoute
{
    Q_OBJECT
public:
    // Builds one line from a module's name and done flag.
    using SatirKurucu = std::function<QWidget *(const QString &adi, int tamamlandi)>;

    QwSifirlaModal(const Json &rows, SatirKurucu kurucu, QWidget *parent = nullptr);

    static constexpr int genislik = 250;
    static constexpr int yukseklik = 400;

    // Draws the lines again from the rows.
    void yenidenCiz(const Json &rows);
    QList<QWidget *> lines() const { return m_satirlar; }

private:
    SatirKurucu m_kurucu;
    QVBoxLayout *m_liste = nullptr;
    QList<QWidget *> m_satirlar;
};
