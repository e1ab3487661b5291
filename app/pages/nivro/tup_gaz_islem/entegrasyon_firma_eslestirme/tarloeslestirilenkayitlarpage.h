#pragma once
// The matchings of other firms' product codes (integration codes) to the plant's own
// items, kept on the server: the list, searched by a text, and a row opens the editor.
//
// Route "/EntegrasyonFirmaEslestirme" (page table "TarloEslestirilenKayitlarPage").
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>

class QevHttp;
class QwAdvancedTable;
class QwSearchBar;
class QwTextController;

class TarloEslestirilenKayitlarPage : public QWidget
{
    Q_OBJECT
public:
    explicit TarloEslestirilenKayitlarPage(QWidget *parent = nullptr);
    ~TarloEslestirilenKayitlarPage() override;

    // POST /NivroFirmaEntegrasyon/EslestirilenKayitlar {aranan} with the overlay: the
    // reply's list becomes the rows; a failed call keeps them and shows the failure.
    QCoro::Task<void> eslestirilenKayitlarMetod();
    // The editor for the row in a modal; the list is loaded again when it closes.
    QCoro::Task<void> ekleGuncelleSayfasi(Json satir);

    QwAdvancedTable *tablo() const { return m_tablo; }
    QwTextController *aramaMetni() const { return m_aranan; }
    QwSearchBar *aramaCubugu() const { return m_arama; }

Q_SIGNALS:
    void yuklendi();

private:
    std::shared_ptr<QevHttp> m_http;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QwAdvancedTable *m_tablo = nullptr;
};
