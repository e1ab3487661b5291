#pragma once
// The form that adds a query to a dynamic page ("sorgu_ekle"), shown in a modal: its name,
// its type ("L" at first) and its SQL text, none of them checked. The record sent is
// {ID -1, DYN_PAGE_ID the page, QUERY_NAME, QUERY_TYPE, QUERY}. On success a notice shows
// and the form closes; on failure an alert shows and the form stays open.
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>

class DinamikSayfaBack;
class QToolButton;
class QwInputField;
class QwSelectBox;

class DinamikSayfaQueryEkleGuncellePage : public QWidget
{
    Q_OBJECT
public:
    explicit DinamikSayfaQueryEkleGuncellePage(qint64 sayfaId, QWidget *parent = nullptr);
    ~DinamikSayfaQueryEkleGuncellePage() override;

    QCoro::Task<void> queryEkle();

    const Json &kayit() const { return m_kayit; }
    QToolButton *kaydetButonu() const { return m_kaydet; }
    QwInputField *adAlani() const { return m_adAlani; }
    QwSelectBox *turSecimi() const { return m_tur; }
    QwInputField *sorguAlani() const { return m_sorguAlani; }

private:
    void turuCiz();

    Json m_kayit;
    bool m_kaydediliyor = false;
    std::unique_ptr<DinamikSayfaBack> m_back;
    QToolButton *m_kaydet = nullptr;
    QwInputField *m_adAlani = nullptr;
    QwSelectBox *m_tur = nullptr;
    QwInputField *m_sorguAlani = nullptr;
};
