#pragma once
// The company's users on the server, searchable by name. Menu mode (0, the route): a tap
// opens the action menu, the swipe rows edit, assign customers, edit rights, keep a
// salesman's customer links or delete; the title bar adds a user and uploads all users
// with the stored server addresses to the cloud copy. Picker mode (1): a tap closes the
// screen with the user's row.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class BllKullanici;
class Ortak;
class PersonelBack;
class QevDialogService;
class QToolButton;
class QVBoxLayout;
class QwSearchBar;
class QwSlidableListView;
class QwTextController;

class PersonellerPage : public QWidget
{
    Q_OBJECT
public:
    explicit PersonellerPage(int deger = 0, QWidget *parent = nullptr);
    ~PersonellerPage() override;
    // From the route's arguments ({"deger": mode}).
    static PersonellerPage *argumanlardan(const Json &a);

    // Loads the users and shows them all (a search is dropped); a failed load keeps the
    // rows and shows the failure.
    QCoro::Task<void> personelListesiMetod();
    // Shows the loaded users whose name contains the text (plain lower case on both sides).
    void personelAra(const QString &metin);
    // The action of a row (null: a new user) by `buttonID`.
    QCoro::Task<void> personelClick(Json satir, QString buttonID);
    QCoro::Task<void> kullanicilariBulutaGonder();

    const std::vector<Json> &tumSatirlar() const { return m_tum; }
    const std::vector<Json> &gosterilenler() const { return m_gosterilen; }
    QwSlidableListView *satir(int i) const;
    QwSearchBar *aramaCubugu() const { return m_arama; }
    QToolButton *bulutButonu() const { return m_bulut; }
    QToolButton *ekleButonu() const { return m_ekle; }
    int yuklemeSayisi() const { return m_yuklemeSayisi; }
    // The second line of a row: authority code, cash box and depot names.
    QString altSatir(const Json &satir) const;

Q_SIGNALS:
    void yuklendi();

private:
    QCoro::Task<void> ilkYukleme();
    QCoro::Task<void> dokunuldu(Json satir);
    void ciz();
    QWidget *satirCiz(const Json &satir, int i);

    int m_mod;
    std::unique_ptr<PersonelBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::vector<Json> m_depolar;
    std::vector<Json> m_kasalar;
    std::vector<Json> m_tum;
    std::vector<Json> m_gosterilen;
    int m_yuklemeSayisi = 0;
    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QToolButton *m_bulut = nullptr;
    QToolButton *m_ekle = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
