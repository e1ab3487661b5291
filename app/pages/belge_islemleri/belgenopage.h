#pragma once
// The local numbering screen (route "/BelgeNumaralandirmaPage"): the number series of
// `M_DOC_NUMBER` that documents and collections made on this computer are numbered from.
// Four tabs, orders, invoices, dispatch notes and collections (document types 1 to 4),
// each listing its series newest first: titled by the numbering kind of the row (its
// transaction code within the type), "---------" when no kind fits, with the number the
// series gives next under it. A type without a series shows one entry with the number
// after the last one stored documents used (as the numbering routines give it), which opens a new series
// already holding that text.
//
// Tapping a line, or the add button for a new series of the tab's type, opens the sheet:
// the kind, the series text, the next number, the length of a whole number and a preview
// that is worked out only when its refresh button is pressed. The sheet's check mark
// stores the series and the lists are read again; closed any other way it stores
// nothing. Series are not deleted here.
#include "classes/qevjson.h"
#include "models/m_doc_number.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcorotask.h>
#include <vector>

class QLabel;
class QToolButton;
class QVBoxLayout;
class QevTabBar;
class QwInputField;
enum class QwKlavyeTuru;

class BelgeNoPage : public QWidget
{
    Q_OBJECT
public:
    explicit BelgeNoPage(QWidget *parent = nullptr);
    ~BelgeNoPage() override;

    static QString turYok() { return QStringLiteral("---------"); }
    // The four tabs' labels (translation keys), tab i showing document type i + 1.
    static QStringList sekmeAnahtarlari();

    // The numbering kinds of a document type ({ID, TRCODE, TYPE, NAME}, in list order).
    static Json turler(int docType);
    // The NAME of the first kind whose TRCODE is the row's OP_TYPE and whose TYPE is its
    // DOC_TYPE; "---------" when there is none.
    static QString satirBasligi(const M_DOC_NUMBER &satir);

    // Reads every tab's list again (the waiting placeholder stands in until it is read).
    void listeleriYukle();

    // The sheet for the row; its check mark stores it (DOC_TYPE the shown tab's type when
    // it has none) and the lists are read again. Completes when the sheet has closed.
    QCoro::Task<void> belgeNoEkleDuzenle(M_DOC_NUMBER satir);

    // A bordered field with the label and the starting text, no length limit, every
    // change passed on.
    static QwInputField *getTextField(const QString &label, const QString &text,
                                      std::function<void(const QString &)> onChange,
                                      std::optional<QwKlavyeTuru> keyboardType = std::nullopt);
    // A typed whole number; none for an empty text or one that is no whole number.
    static std::optional<qint64> tamSayiMetni(const QString &metin);

    // The preview text of the screen: "0000000001" until a sheet's refresh button
    // works one out.
    const QString &onIzleme() const { return m_onIzleme; }
    QevTabBar *sekmeler() const { return m_sekmeler; }
    // The document type of the tab shown (1 to 4).
    int seciliTur() const;
    // The rows of a type's tab as read (the placeholder entry included).
    const std::vector<M_DOC_NUMBER> &satirlar(int docType) const;
    // The line of the i-th row of a type's tab; null while it is being read.
    QWidget *satir(int docType, int i) const;
    QToolButton *ekleButonu() const { return m_ekle; }
    QLabel *baslik() const { return m_baslik; }

private:
    void listeYukle(int docType);
    void listeCiz(int docType, bool bekliyor);
    void satirAc(int docType, int i);

    struct Sekme
    {
        QVBoxLayout *duzen = nullptr;
        QPointer<QWidget> icerik;
        std::vector<M_DOC_NUMBER> satirlar;
        int okuma = 0;
    };
    std::vector<Sekme> m_sekme;
    QString m_onIzleme = QStringLiteral("0000000001");
    QevTabBar *m_sekmeler = nullptr;
    QToolButton *m_ekle = nullptr;
    QLabel *m_baslik = nullptr;
};
