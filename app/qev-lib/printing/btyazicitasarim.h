#pragma once
// What the document and collection fillers share: the design store and the chosen
// design cut into its parts, the forms of the values and the readers of the settings.
#include "business/bllyazicitasarimi.h"
#include "classes/qevjson.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class BtYaziciTasarim
{
public:
    // The design store's list (the first row's `DESIGN_JSON`); an empty list when nothing
    // is stored, nothing (logged) when the stored text is no JSON list.
    static std::optional<std::vector<Json>> tasarimlar(const BllYaziciTasarimi &depo);

    // The first design whose `ID` is `id`; nothing when none has it.
    static std::optional<Json> idIle(const std::vector<Json> &tasarimlar, qint64 id);

    // The built-in design of the asset: `PAPER_WITH` "", `STATIC_CONTENT` false,
    // `CONTENT_HEIGHT` 80; nothing (logged) when the asset is missing.
    static std::optional<Json> yerlesik(const QString &asset);

    // A design cut at "*-*" with its width and field attributes. Nothing (logged) when it
    // has fewer than `enAzParca` parts, its `PAPER_WITH` is neither empty nor a whole
    // number, its attributes are no JSON object or, where it is read, its
    // `CONTENT_HEIGHT` is no number.
    struct Parcalar
    {
        QStringList parcalar;
        Json ozellikler = Json::object();
        int genislik = 50;
        bool sabitIcerik = false;
        int icerikYuksekligi = 80;
    };
    static std::optional<Parcalar> ayir(const Json &tasarim, int enAzParca, bool yukseklikOkunur);

    // A value laid out by its token's field attributes, as `BtYazici::getValue` puts it
    // in (on the text printer, `yaziciTuru` 0, aligned and padded).
    static QString yerlesim(const QString &ad, const QString &deger, const Json &ozellikler, int genislik,
                            bool html, qint64 yaziciTuru);

    // The values of one filling step, put into a template in one pass over it: every
    // "#name#" with a value is replaced, other text stays as written, and a value put in
    // is never read again for tokens. The first value given for a name is the one used.
    class Dolgu
    {
    public:
        // The names that can stand as tokens in the template (every text between two '#'
        // signs); a value for another name is not laid out at all.
        static QSet<QString> adaylar(const QString &sablon);

        Dolgu(const Json &ozellikler, int genislik, const QSet<QString> &adaylar);
        void ekle(const QString &ad, const QString &deger, bool html = false);
        QString uygula(const QString &sablon) const;

    private:
        const Json &m_ozellikler;
        int m_genislik;
        qint64 m_yaziciTuru;
        const QSet<QString> &m_adaylar;
        QHash<QString, QString> m_degerler;
    };

    // The device setting of a design id (-1 when unset).
    static qint64 ayarliTasarim(const char *ayar);
    // PRINTER_TYPE (1 when unset).
    static qint64 yaziciTuru();

    // Value forms: money, a quantity or rate as the lists write it ("24", "2,5"), a value
    // as its text (null and missing: the empty text).
    static QString para(double deger);
    static QString duz(double deger);
    static QString metin(const Json &map, const char *key);
    static double sayi(const Json &map, const char *key, double yoksa = 0.0);

    // Deciphers the enciphered customer fields of a stored row in place (with
    // `SIFRELEME_KULLAN` only); `adlar` maps a customer field to the row's column name.
    static void sifreCoz(Json &row, const std::vector<std::pair<const char *, const char *>> &adlar);
    // The customer fields of the document header view, by the card's own names.
    static const std::vector<std::pair<const char *, const char *>> &basliktakiCariAlanlari();
};
