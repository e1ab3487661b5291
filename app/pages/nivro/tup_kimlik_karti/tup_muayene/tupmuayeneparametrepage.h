#pragma once
// The inspection record of one cylinder (or one record for every cylinder of the list):
// four pass/fail checks, three diameters, a note and the reason for repair or scrapping.
// Given a record, the page edits that map itself, so keys it does not know stay; without
// one it starts from the default record made when the page is made. The check button
// closes the page with the record; dismissed, it closes with nothing.
//
// Page table "TupMuayeneParametrePage", argument `kayit` (a record map, or none).
#include "classes/qevjson.h"

#include <QDateTime>
#include <QWidget>

class QCheckBox;

class TupMuayeneParametrePage : public QWidget
{
    Q_OBJECT
public:
    explicit TupMuayeneParametrePage(Json kayit = Json(), QWidget *parent = nullptr);
    ~TupMuayeneParametrePage() override;
    static QWidget *argumanlardan(const Json &a);

    // ID, TUP_YASAM_DONGUSU_ID, MUAYENE_GUID, ISLEM_TARIHI (`an`), the four checks, the
    // three diameters, the tare, the reason and the note, in that order.
    static Json varsayilanKayit(const QDateTime &an);
    // The clock of the records (a test sets it; invalid: the real clock).
    static QDateTime &simdiSaati();
    static QDateTime simdi();

    // A box: 1 ticked, 0 not. A measurement: the text as typed money. A text: as it is.
    void kontrolDegisti(const char *alan, bool isaretli);
    void olcumDegisti(const char *alan, const QString &metin);
    void metinDegisti(const char *alan, const QString &metin);
    // The check button: closes with the record.
    void tamam();

    const Json &kayit() const { return m_kayit; }
    QCheckBox *kutu(const char *alan) const;

Q_SIGNALS:
    void kapandi(const Json &kayit);

private:
    Json m_kayit;
    std::vector<std::pair<std::string, QCheckBox *>> m_kutular;
};
