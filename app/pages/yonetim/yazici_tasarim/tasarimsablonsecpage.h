#pragma once
// "Tasarım Şablonları": the ready-made templates of the maker's central design service
// as a grid of previews, two to a row, one card per template file in the order the
// service lists them (the five built-in names when the list cannot be had). Shown in a
// modal; it closes with the chosen entry {DOSYA_ADI, HTML_DESIGN}, the HTML fetched
// anew when the card is chosen (empty when the service gives none). When that fetch
// fails the screen stays open. Closed by its barrier it yields nothing.
#include "classes/qevjson.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QevDialogService;
class QGridLayout;
class QScrollArea;
class TasarimOnizlemeKarti;
class YaziciTasarimlariBack;

class TasarimSablonSecPage : public QWidget
{
    Q_OBJECT
public:
    explicit TasarimSablonSecPage(QWidget *parent = nullptr);
    ~TasarimSablonSecPage() override;

    // The entries {DOSYA_ADI} in grid order; empty until the list has come.
    const std::vector<Json> &girdiler() const { return m_girdiler; }
    bool listeGeldi() const { return m_listeGeldi; }
    QList<TasarimOnizlemeKarti *> kartlar() const;

    QSize sizeHint() const override { return QSize(520, 720); }

Q_SIGNALS:
    void listeYuklendi();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QCoro::Task<void> listeGetir();
    QCoro::Task<void> sec(QString dosyaAdi);
    QCoro::Task<void> tamEkran(QPointer<TasarimOnizlemeKarti> kart);
    void ciz();
    void hucreleriOlc();

    std::unique_ptr<YaziciTasarimlariBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::vector<Json> m_girdiler;
    bool m_listeGeldi = false;
    bool m_seciliyor = false;
    QScrollArea *m_alan = nullptr;
    QWidget *m_izgaraKutusu = nullptr;
    QGridLayout *m_izgara = nullptr;
};
