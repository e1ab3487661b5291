#pragma once
// The ERP's property sets ("Özellik setleri"), in a modal: a tap closes it with
// {"ozellikSeti": the row}.
#include "classes/qevjson.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QevDialogService;
class QevHttp;
class QVBoxLayout;

class OzellikSetleriPage : public QWidget
{
    Q_OBJECT
public:
    explicit OzellikSetleriPage(QWidget *parent = nullptr);
    ~OzellikSetleriPage() override;

    QCoro::Task<void> ozellikSetleriMetod();
    void ozellikSec(int sira);

    const std::vector<Json> &setler() const { return m_setler; }
    int yuklemeSayisi() const { return m_yuklemeSayisi; }

private:
    void ciz();

    std::shared_ptr<QevHttp> m_http;
    std::shared_ptr<QevDialogService> m_dialogs;
    std::vector<Json> m_setler;
    int m_yuklemeSayisi = 0;
    QVBoxLayout *m_liste = nullptr;
    QPointer<QWidget> m_icerik;
};
