#pragma once
// The productions of one day, grouped by the produced item: one collapsible entry per item
// (name and code), inside it one row per production with its time and quantity. The day
// button of the search bar picks the day; a search keeps it.
#include "classes/qevjson.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QevDialogService;
class QPushButton;
class QVBoxLayout;
class QwAcilirSatir;
class QwSearchBar;
class QwTextController;
class UretimBack;

class UretimRaporlariPage : public QWidget
{
    Q_OBJECT
public:
    explicit UretimRaporlariPage(QWidget *parent = nullptr);
    ~UretimRaporlariPage() override;

    // Loads the day's report and groups it; a failed load keeps the groups and says so once.
    QCoro::Task<void> uretimRaporlariGetir();
    // The day button: a chosen day becomes the report day and reloads.
    QCoro::Task<void> gunSec();
    void ara(const QString &metin);

    // Groups {NAME, CODE (the first row's), DETAILS [{AMOUNT, DATE_}]} in first-seen order.
    static std::vector<Json> grupla(const std::vector<Json> &satirlar);
    // "(dd.MM.yyyy HH:mm)   Üretim Miktarı : 1.234,50"
    static QString detayMetni(const Json &detay);

    const std::vector<Json> &gruplar() const { return m_gruplar; }
    const QDateTime &tarih() const { return m_tarih; }
    QwAcilirSatir *grup(int i) const;
    QPushButton *gunButonu() const { return m_gun; }
    QwSearchBar *aramaCubugu() const { return m_arama; }
    int yuklemeSayisi() const { return m_yuklemeSayisi; }

private:
    void ciz();

    std::unique_ptr<UretimBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    QString m_aranan;
    QDateTime m_tarih;
    std::vector<Json> m_gruplar;
    int m_yuklemeSayisi = 0;
    QwTextController *m_aramaMetni = nullptr;
    QwSearchBar *m_arama = nullptr;
    QPushButton *m_gun = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
