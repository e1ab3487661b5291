#pragma once
// Common operations shared by screens, business classes and core services.
//
// Each owner makes its own `Ortak`; the operations that need no state are static so
// that code without an instance (the settings load, the permission model) can call
// them too.
#include "models/price.h"
#include "qevalansifreleyici.h"
#include "qevjson.h"

#include <cstdint>
#include <optional>

class Ortak
{
public:
    Ortak() = default;

    // Lays a stored map over a defaults map, in place, and returns the defaults map.
    // For each stored key, in the stored order:
    //  - a stored null, or a key the defaults do not have (or hold as null), is skipped;
    //  - a value of the same kind replaces the default (integers and reals count as one
    //    kind: the stored number wins with its own kind);
    //  - a stored list replaces the default list whole;
    //  - two maps merge entry by entry, by these same rules;
    //  - anything else (text for a number, a map for a scalar, ...) is skipped.
    // The integer-only maps (`integerOnlyMap`) never take a real number.
    static Json &propertyAta(Json &defaults, const Json &stored);

    // Names of the maps, in any of the merged trees, that hold integers only.
    static bool integerOnlyMap(const std::string &name);

    // The one line-amount formula of the system: prices a document line from its unit
    // price, quantity, VAT rate, six cascading discount rates (percent), the VAT-inclusive
    // flag (1 = the unit price includes VAT), the document's transaction code (7 reports
    // the discount with VAT) and the extra tax per unit, extra-tax factor on the net
    // amount and extra-tax VAT flag (0 = the extra tax bears VAT too). Nothing is rounded.
    // The common field cipher (the deployment's common key and vector): what is
    // exchanged with the central service — the users' credentials and service addresses
    // sent to it and the same values in the mobile sign-in reply.
    // `sifrele`: base64 cipher text, the empty text on failure (the empty text is
    // enciphered as one blank). `sifrecoz`: the clear text, the input itself on failure.
    QString sifrele(const QString &text) const { return m_sifreleyici.sifrele(text); }
    QString sifrecoz(const QString &text) const { return m_sifreleyici.sifrecoz(text); }
    // The common cipher's key bytes, from the deployment (empty when it has none).
    static QByteArray key() { return QevAlanSifreleyici::ortakAnahtar(); }

    static Price fiyatHesapla(double birimFiyat, double miktar, double kdvOrani,
                              double iskonto1, double iskonto2, double iskonto3,
                              double iskonto4, double iskonto5, double iskonto6,
                              int64_t kdvDahil, int64_t trCode,
                              std::optional<double> birimEkVergi,
                              std::optional<double> ekVergiOrani,
                              std::optional<double> ekVergiKdv);

private:
    // Each instance builds its own cipher when it is made.
    QevAlanSifreleyici m_sifreleyici = QevAlanSifreleyici::ortakSifreleyici();
};
