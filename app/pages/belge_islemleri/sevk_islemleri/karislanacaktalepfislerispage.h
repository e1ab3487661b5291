#pragma once
// The open lines of the ERP's warehouse-transfer requests, grouped by slip ("Talep
// fişleri", the route "/KarsilanacakTalepFisleriPage"): lines approved or being met
// (STATUS 1 or 2) of the twenty days around the opening, each slip's group with its
// "Karşıla" button, which opens the fulfilment of the slip's open lines; the list loads
// again when it closes. The drawer changes the two days; "Listele" loads.
//
// Twenty days of requests can hold thousands of lines: the reply goes into a row store
// while it is decoded, the open lines are picked on a worker, and the table holds their
// places in the store (no map per line); a slip's lines become maps when it is met.
#include "classes/qevjson.h"

#include <QDateTime>
#include <QWidget>
#include <memory>
#include <qcorotask.h>
#include <vector>

class QevDialogService;
class QevHttp;
class QevSatirDeposu;
class QwAdvancedTable;
class QwSearchBar;
class QwTextController;
class QwYanPanel;
class QPushButton;
class QToolButton;
struct GroupItemModel;
struct QwGrupBasligi;

class KarislanacakTalepFisleriPage : public QWidget
{
    Q_OBJECT
public:
    explicit KarislanacakTalepFisleriPage(QWidget *parent = nullptr);
    ~KarislanacakTalepFisleriPage() override;

    QCoro::Task<void> talepFisleriMetod();
    // The open lines of one slip, in list order.
    std::vector<Json> grupSatirlari(const QString &fisNo) const;
    QCoro::Task<void> talepKarsilamaSayfasi(std::vector<Json> satirlar);

    // The places of the lines approved or being met (STATUS 1 or 2), in list order.
    static std::vector<int> acikYerler(const QevSatirDeposu &satirlar);
    // The group row's text: the slip number, " - " and the day of its first row.
    static QString grupBasligi(const Json &ilkSatir);

    // The reply's lines, and the places of the open ones among them (those shown).
    const std::shared_ptr<const QevSatirDeposu> &satirlar() const { return m_depo; }
    const std::vector<int> &acikSatirlar() const { return m_acik; }
    QDateTime tarih1() const { return m_tarih1; }
    QDateTime tarih2() const { return m_tarih2; }
    void setTarihler(const QDateTime &t1, const QDateTime &t2);
    QwTextController *aranan() const { return m_aranan; }
    QwSearchBar *arama() const { return m_arama; }
    QwAdvancedTable *tablo() const { return m_tablo; }
    QwYanPanel *filtrePaneli() const { return m_panel; }
    QPushButton *listeleButonu() const { return m_listele; }

Q_SIGNALS:
    void yuklendi();

private:
    // A slip's group line: its icon, its title and the "Karşıla" link.
    QwGrupBasligi grupSatiri(const GroupItemModel &g);

    QDateTime m_tarih1;
    QDateTime m_tarih2;
    std::shared_ptr<const QevSatirDeposu> m_depo;
    std::vector<int> m_acik;
    quint64 m_istek = 0;
    std::shared_ptr<QevHttp> m_http;
    std::unique_ptr<QevDialogService> m_dialogs;

    QwTextController *m_aranan = nullptr;
    QwSearchBar *m_arama = nullptr;
    QwAdvancedTable *m_tablo = nullptr;
    QwYanPanel *m_panel = nullptr;
    QPushButton *m_listele = nullptr;
};
