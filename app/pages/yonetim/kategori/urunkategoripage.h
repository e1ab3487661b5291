#pragma once
// The products of one category on the server: listed with a bin each, more attached from
// the item picker (the listed ones left out of its local search), one request per picked
// item in order, then one reload. Opened in a modal with {"kategori": the row}.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QevDialogService;
class QevHttp;
class QVBoxLayout;

class UrunKategoriPage : public QWidget
{
    Q_OBJECT
public:
    explicit UrunKategoriPage(Json kategori, QWidget *parent = nullptr);
    ~UrunKategoriPage() override;

    QCoro::Task<void> kategoriUrunleriMetod();
    QCoro::Task<void> kategoriUrunSec();
    QCoro::Task<void> kategoriUrunSil(qint64 id);

    const std::vector<Json> &urunler() const { return m_urunler; }
    int yuklemeSayisi() const { return m_yuklemeSayisi; }

private:
    void ciz();

    Json m_kategori;
    std::shared_ptr<QevHttp> m_http;
    std::shared_ptr<QevDialogService> m_dialogs;
    std::vector<Json> m_urunler;
    int m_yuklemeSayisi = 0;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
