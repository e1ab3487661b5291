#pragma once
// A tab strip with its pages. On a wide screen (at least 770) the tabs share the strip's
// width; on a narrower one the strip scrolls and every tab is 216 wide. Tabs are 48 high;
// the selected one has a white label on deep purple (300) with corners of 16, the others
// a deep-purple label. The first tab is selected at the start; a tap on a tab, or a
// sideways drag of the pages, selects another.
#include <QList>
#include <QWidget>

class QHBoxLayout;
class QPushButton;
class QScrollArea;
class QStackedWidget;

struct QevTabItem
{
    QString label;
    QWidget *page = nullptr; // the strip takes it
};

class QevTabBar : public QWidget
{
    Q_OBJECT
public:
    explicit QevTabBar(const QList<QevTabItem> &tabs, QWidget *parent = nullptr);

    static constexpr int genisEkran = 770;
    static constexpr int sekmeGenisligi = 216;
    static constexpr int sekmeYuksekligi = 48;
    static QColor seciliRenk() { return QColor(0x95, 0x75, 0xCD); } // deep purple 300
    static QColor yaziRengi() { return QColor(0x67, 0x3A, 0xB7); }  // deep purple

    int currentIndex() const;
    void setCurrentIndex(int index);
    QList<QPushButton *> tabButtons() const { return m_sekmeler; }
    QScrollArea *strip() const { return m_serit; }
    QStackedWidget *pages() const { return m_sayfalar; }
    bool genis() const;

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void yerlestir();
    void boya();

    QScrollArea *m_serit = nullptr;
    QWidget *m_seritIcerik = nullptr;
    QList<QPushButton *> m_sekmeler;
    QStackedWidget *m_sayfalar = nullptr;
    QPoint m_basilan;
    bool m_basili = false;
};
