#pragma once
// The permission model.
//
// - The property tree of a user: user properties, document-number templates and the
//   operation rights under `YETKI_ROOT`. A `Yetki` object holds a fresh default tree;
//   `personelOzellikAyarla` lays the user's stored properties (`OZELLIK_JSON`) over it.
//   The merged tree is what the key-value store keeps under "yetki" at sign-in.
// - The page list `sayfalar` (process-wide): the pages the server grants the user with
//   their flags (`CULTURE`, `C_ACCESS`, `C_ADD`, `C_UPDATE`, `IS_SEEN_MAIN_PAGE`,
//   `PAGE_COMPONENT`, `PARENT_PAGE_ID`), filled from `M_PAGE` when the database is
//   prepared.
// - The add/update rights `ekleGuncelleYetkiAyarlari` (process-wide): ten rights, 1
//   allowed, 2 not, worked out from the page list at each sign-in.
// - Derived views read from the stored tree and the signed-in user's rights type
//   `AUTH_ID` (1 administrator, 3 rights from the tree and the page flags).
//
// The stored tree is read laid over a fresh default tree, so a reader always finds every
// right with its kind (a tree from an older version, or none at all, reads as the
// defaults for what it lacks).
#include "qevjson.h"

#include <optional>
#include <string>

class Yetki
{
public:
    Yetki();

    // The default property tree, as a fresh map.
    static Json varsayilanAgac();

    // Lays `ozellik` (the decoded `OZELLIK_JSON`; null or not a map leaves the defaults)
    // over this object's tree with Ortak::propertyAta and returns the tree. The tree is
    // changed in place: one object serves one user.
    Json &personelOzellikAyarla(const Json &ozellik);
    const Json &agac() const { return m_agac; }

    // Price and discount rights of a document kind (1 order, 2 invoice, 3 dispatch note,
    // 4 quote; -1 and -99 count as orders): {BIRIM_FIYAT_DEGISTIR, ISKONTO1_DEGISTIR,
    // ISKONTO2_DEGISTIR, ISKONTO3_DEGISTIR, MAX_ISKONTO_ORAN, MAX_ISKONTO_SATIR,
    // MAX_ISKONTO_ORAN_ASILDIGI_ZAMAN}.
    static Json belgeYetkiAyarlari(int kind);
    // The same, made once for each state of the local store (each line added asks).
    static const Json &belgeYetkiAyarlariOnbellek(int kind);
    // The granted collection and payment kinds: {tahsilat, odeme, tahsilatListe,
    // odemeListe}, the lists being entries of Static::tahsilatOdemeListesi.
    static Json tahsilatOdemeYetkiGetir();

    // The page list.
    static Json &sayfalar();
    // The add/update rights: Fatura, Siparis, Irsaliye, Tahsilat, Teklif, MusteriEkle,
    // MusteriGuncelle, MalzemeEkle, MalzemeGuncelle, MusteriRaporlar.
    static Json &ekleGuncelleYetkiAyarlari();
    // Works the add/update rights out anew for the signed-in user (at sign-in, before the
    // home screen opens): every right starts allowed and is taken away when no accessible
    // page carries it, or, for a user-defined rights type, when the first page that
    // carries it does not grant its flag.
    static void sayfaEkleGuncelleYetkileriniAyarla();

    // Menus: the Turkish entries ("tr-TR") of the page list with access, in list order
    // (they serve every culture); those of them shown on the home screen; the first
    // with a page component (null when none); those under a parent page.
    static Json butunMenulerCulture();
    static Json anaMenuListesi();
    static Json menuGetirPageComponent(const std::string &name);
    static Json menuGetirParentID(qint64 id);

    // The tree stored under "yetki", laid over the defaults.
    static Json kayitliAgac();
    // One section of that tree under `YETKI_ROOT` (null when it has none).
    static Json kayitliBolum(const std::string &bolum);
    // Whether an operation right of the stored tree is granted: its value under
    // `YETKI_ROOT` / `bolum` / `anahtar` equals 1 (any other value, or none, is not).
    static bool hakVar(const std::string &bolum, const std::string &anahtar);
    // Whether the signed-in user may move stock between warehouses: `AMBAR_YETKI` /
    // `DEPO_TRANSFERI` granted, or the administrator's rights type (`AUTH_ID` 1).
    static bool depoTransferiYetkisi();
    // A value of a section of the stored tree as a whole number (QevAlan::tamSayi).
    static std::optional<qint64> kayitliTamSayi(const std::string &bolum, const std::string &anahtar);
    // `AUTH_ID` of the signed-in user; nullopt when none is stored or it is no integer.
    static std::optional<qint64> yetkiTuru();

    // Forgets the process-wide state (tests).
    static void unut();

private:
    Json m_agac;

private:
    // The stored tree, kept until the local store changes; read it at once, do not hold it
    // across a wait.
    static const Json &kayitliAgacOnbellek();
    static Json belgeYetkiAyarlariOku(int kind);
};
