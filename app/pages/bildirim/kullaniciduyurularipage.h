#pragma once
// The announcements meant for the signed-in user, highest number first: the title over
// the entry date. A tap reads the announcement again and shows its text in a modal.
// Nothing is kept on the device; every opening reads the list anew.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class DuyuruBack;
class QevDialogService;
class QVBoxLayout;

class KullaniciDuyurulariPage : public QWidget
{
    Q_OBJECT
public:
    explicit KullaniciDuyurulariPage(QWidget *parent = nullptr);
    ~KullaniciDuyurulariPage() override;

    // Whether the row reaches the user: `GRUPKODU` missing, empty or "[]" reaches everyone,
    // else one of the pieces between "[", "]" and "," (blanks ignored) must be the id.
    static bool kitlede(const Json &satir, qint64 kullaniciId);
    // The rows that reach the user, by `ID` as a number, highest first.
    static std::vector<Json> suz(const std::vector<Json> &satirlar, qint64 kullaniciId);

    QCoro::Task<void> duyurulariGetir();
    QCoro::Task<void> duyuruDetay(qint64 id);

    const std::vector<Json> &duyurular() const { return m_duyurular; }
    QWidget *satir(int i) const;
    int yuklemeSayisi() const { return m_yuklemeSayisi; }

Q_SIGNALS:
    void yuklendi();

private:
    void ciz();

    std::unique_ptr<DuyuruBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::vector<Json> m_duyurular;
    int m_yuklemeSayisi = 0;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
