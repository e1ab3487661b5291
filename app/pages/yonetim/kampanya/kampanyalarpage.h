#pragma once
// The ERP's campaigns on the server, one swipe row each: the name over the begin and end
// dates. The start side opens the campaign's lines, the end side edits or deletes it (at
// once, without a question); a tap edits. The search is applied when Enter is pressed.
// The list is read again at every build: on opening, after a search, after the editor
// closes and after a delete.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class KampanyaBack;
class QevDialogService;
class QevHttp;
class QToolButton;
class QVBoxLayout;
class QwSearchBar;
class QwSlidableListView;
class QwTextController;

class KampanyalarPage : public QWidget
{
    Q_OBJECT
public:
    explicit KampanyalarPage(QWidget *parent = nullptr);
    ~KampanyalarPage() override;

    // The rows that stay for the (already lower-cased) search text: a lower-cased `NAME`,
    // else `CODE`, that contains it; all rows for the empty text; in the server's order.
    static std::vector<Json> filtrele(const std::vector<Json> &satirlar, const QString &aranan);
    // A date of a row as "dd.MM.yyyy"; empty when missing or unreadable.
    static QString tarihMetni(const Json &satir, const char *anahtar);

    // Reads the list, filters it by the search field (made lower case first) and lays it out.
    QCoro::Task<void> kampanyaListesiGetir();
    QCoro::Task<void> kampanyaClick(Json satir, QString buttonID);
    QCoro::Task<void> kampanyaOlustur();

    const std::vector<Json> &gosterilenler() const { return m_gosterilen; }
    QwSlidableListView *satir(int i) const;
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QToolButton *ekleButonu() const { return m_ekle; }
    // The centred text of the list area while waiting or after a failure (empty otherwise).
    QString durumMetni() const;
    // Loads ended so far, whatever they answered.
    int yuklemeSayisi() const { return m_yuklemeSayisi; }

Q_SIGNALS:
    void yuklendi();

private:
    void durumGoster(const QString &metin);
    void ciz();
    QWidget *satirCiz(const Json &satir, int i);

    std::unique_ptr<QevHttp> m_http;
    std::unique_ptr<KampanyaBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::vector<Json> m_gosterilen;
    int m_yuklemeSayisi = 0;
    int m_istek = 0;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QToolButton *m_ekle = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
