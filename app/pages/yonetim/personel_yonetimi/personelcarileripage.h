#pragma once
// The customers of one user, assigned through the user's special code: the user's
// customers and the customers not assigned to the user, each with its own search; a tap
// moves a customer to the other list (asking first when it belongs to another salesman).
// Above 800 pixels the panels stand side by side (the unassigned on the left), else one
// under the other (the user's first). Lists of tens of thousands of customers are painted
// row by row from the reply's row store.
#include "classes/qevjson.h"

#include <QWidget>
#include <memory>
#include <qcorotask.h>

class PersonelBack;
class QBoxLayout;
class QFrame;
class QevDialogService;
class QevSatirDeposu;
class QwModelListesi;
class QwSearchBar;
class QwTextController;

class PersonelCarileriPage : public QWidget
{
    Q_OBJECT
public:
    explicit PersonelCarileriPage(Json personel, QWidget *parent = nullptr);
    ~PersonelCarileriPage() override;
    static PersonelCarileriPage *argumanlardan(const Json &a);

    // Loads the lists of the kinds from `ilk` to `son` (1 unassigned, 2 the user's) with
    // the search texts, one after the other.
    QCoro::Task<void> carileriGetir(int ilk = 1, int son = 2, QString atanmayanAranan = {}, QString personelAranan = {});
    QCoro::Task<void> cariAta(qint64 cariId);
    QCoro::Task<void> cariAtamaSil(qint64 cariId);

    // The panels' rows (kind 1 or 2); null before the first load.
    std::shared_ptr<const QevSatirDeposu> cariler(int tur) const;
    QString cariAdi(int tur, int satir) const;
    QwModelListesi *liste(int tur) const;
    QwSearchBar *arama(int tur) const;
    QWidget *panel(int tur) const;
    bool yanYana() const { return m_yanYana; }
    int yuklemeSayisi() const { return m_yuklemeSayisi; }

Q_SIGNALS:
    void yuklendi();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    struct Panel;
    QWidget *panelKur(int tur);
    void yerlestir();
    void goster(int tur);
    QCoro::Task<void> dokunuldu(int tur, int satir);

    Json m_personel;
    QString m_specode;
    std::unique_ptr<PersonelBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::unique_ptr<Panel> m_paneller[2];
    QBoxLayout *m_yerlesim = nullptr;
    QFrame *m_dikeyAyrac = nullptr;
    bool m_yanYana = false;
    bool m_yerlesti = false;
    bool m_calisiyor = false;
    int m_yuklemeSayisi = 0;
};
