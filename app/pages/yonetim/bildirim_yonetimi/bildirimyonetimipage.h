#pragma once
// The company's notification templates on the server, in the server's order: the title,
// the modules over the users, and the period of validity on the right. A tap opens the
// template's editor in a modal, the add button one for a new template; the list is read
// again whenever the editor closes. A list that cannot be read keeps the rows shown and
// says so.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class BildirimYonetimiBack;
class QevDialogService;
class QToolButton;
class QVBoxLayout;

class BildirimYonetimiPage : public QWidget
{
    Q_OBJECT
public:
    explicit BildirimYonetimiPage(QWidget *parent = nullptr);
    ~BildirimYonetimiPage() override;

    // A date of a row as `bicim`; empty when missing or unreadable.
    static QString tarih(const Json &satir, const char *anahtar, const QString &bicim);

    QCoro::Task<void> getBildirimSablonlari();
    // The editor of the row (null: a new template) in a modal; the list is read again after it.
    QCoro::Task<void> duzenle(Json satir);

    const std::vector<Json> &sablonlar() const { return m_sablonlar; }
    QWidget *satir(int i) const;
    QToolButton *ekleButonu() const { return m_ekle; }
    int yuklemeSayisi() const { return m_yuklemeSayisi; }

Q_SIGNALS:
    void yuklendi();

private:
    void ciz();
    QWidget *satirCiz(const Json &satir, int i);

    std::unique_ptr<BildirimYonetimiBack> m_back;
    std::unique_ptr<QevDialogService> m_dialogs;
    std::vector<Json> m_sablonlar;
    int m_yuklemeSayisi = 0;
    QToolButton *m_ekle = nullptr;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
