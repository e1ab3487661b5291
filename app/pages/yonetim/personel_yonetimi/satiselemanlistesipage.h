#pragma once
// The picker of the locally stored salesmen: cards of their names, three to a line; a
// tap closes the screen with the salesman's row. With field ciphering on, the names are
// shown (and returned) deciphered.
#include "classes/qevjson.h"

#include <QWidget>
#include <vector>

class QwModelListesi;

class SatisElemanListesiPage : public QWidget
{
    Q_OBJECT
public:
    explicit SatisElemanListesiPage(QWidget *parent = nullptr);
    ~SatisElemanListesiPage() override;

    const std::vector<Json> &saticilar() const { return m_saticilar; }
    QwModelListesi *liste() const { return m_liste; }

private:
    std::vector<Json> m_saticilar;
    QwModelListesi *m_liste = nullptr;
};
