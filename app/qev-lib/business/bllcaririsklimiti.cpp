/*
 * Decides whether a customer's remaining risk limit covers a document, and fetches the customer's
 * risk report. The check requests the risk row from the server, reads the customer's card from the
 * local table for the balance, and hands both to a static rule that does no I/O. The rule picks
 * one switch by document kind, computes the amount left either for that kind or overall, and
 * compares it with the document's amount. Field reads go through one reader, whose record of a
 * missing field is consulted only after the arithmetic.
 */
#include "bllcaririsklimiti.h"

#include "classes/baserepository.h"
#include "classes/qevalan.h"

#include <QDebug>
#include <array>
#include <optional>

namespace {

// A missing or non-numeric switch compares unequal to 1.0, so it counts as off and is not recorded
// as a missing field.
bool bir(const Json &satir, const char *ad) { return QevAlan::ondalik(satir, ad) == 1.0; }

// Reads the amounts of a risk row and remembers the first one that is missing or no
// number: the check then lets the document through.
struct RiskOkuyucu
{
    // Held by reference, so the reader must not outlive the row it reads.
    const Json &satir;
    const char *eksik = nullptr;

    double operator()(const char *ad)
    {
        if (auto d = QevAlan::ondalik(satir, ad))
            return *d;
        // Only the first name is kept, for the log line; the 0 returned below lets the sum run on,
        // and its result is dropped once this is set.
        if (!eksik)
            eksik = ad;
        return 0;
    }
    // Eight terms in the ERP's order: + − + + + + − +.
    double sekizli(const std::array<const char *, 8> &adlar)
    {
        // Signs go by position, so every name list must keep the same order: the values 100, 30,
        // 0, 0, 50, 0, 20, 0 give 100 - 30 + 50 - 20 = 100.
        static constexpr std::array<int, 8> isaret = {1, -1, 1, 1, 1, 1, -1, 1};
        double t = 0;
        for (size_t i = 0; i < adlar.size(); ++i)
            t += isaret[i] * (*this)(adlar[i]);
        return t;
    }
};

} // namespace

BllCariRiskLimiti::BllCariRiskLimiti() {}

Json BllCariRiskLimiti::serbest() { return Json{{"SONUC", 0}, {"LIMIT", 0.0}}; }

Json BllCariRiskLimiti::riskDegerlendir(const Json &r, double bakiye, int belgeTuru, double tutar, int siparisSecici,
                                        bool bakiyeUzerinden)
{
    if (!r.is_object())
        return serbest();
    // The first rule whose switch is on decides.
    enum class Kural { Yok, SiparisOneri, Siparis, Fatura, Irsaliye } kural = Kural::Yok;
    // An order with any selector other than 1 or 4 matches no branch and passes.
    if (belgeTuru == 1 && siparisSecici == 1 && bir(r, "RISKTYPES6"))
        kural = Kural::SiparisOneri;
    else if (belgeTuru == 1 && siparisSecici == 4 && bir(r, "RISKTYPES5"))
        kural = Kural::Siparis;
    else if (belgeTuru == 2 && bir(r, "RISKTYPES1"))
        kural = Kural::Fatura;
    else if (belgeTuru == 3 && bir(r, "RISKTYPES4"))
        kural = Kural::Irsaliye;
    if (kural == Kural::Yok)
        return serbest();

    RiskOkuyucu oku{r};
    const char *aksiyonAlani = nullptr;
    double kalan = 0;
    // A missing control type reads as 0 and takes the overall branch, but it is already recorded,
    // so the result is still the free answer.
    const bool turBazli = oku("RISKCTRLTYPE") != 0.0;
    switch (kural) {
    case Kural::SiparisOneri:
        aksiyonAlani = "ORDRISKOVERSUGG";
        if (turBazli)
            kalan = oku("ORDRISKLIMITSUGG") + oku("ORDRSKBLNCEDSUG") - oku("ORDRISKTOTALSUGG");
        break;
    case Kural::Siparis:
        aksiyonAlani = "ORDRISKOVER";
        if (turBazli)
            kalan = oku("ORDRISKLIMIT") + oku("ORDRSKBLNCED") - oku("ORDRISKTOTAL");
        break;
    case Kural::Fatura:
        aksiyonAlani = "ACCRISKOVER";
        if (turBazli) {
            kalan = oku("ACCRISKLIMIT") + oku("ACCRSKBLNCED") - oku("ACCRISKTOTAL");
            // The two extra totals are read only when their switches are on; otherwise their
            // absence does not matter.
            if (bir(r, "CSDOWNSRISK"))
                kalan -= oku("CSTCSOWNRISKTOTAL");
            if (bir(r, "CSCIRODOWNSRISK"))
                kalan -= oku("CSTCSCIRORISKTOTAL");
        }
        break;
    case Kural::Irsaliye:
        aksiyonAlani = "DESPRISKOVER";
        if (turBazli)
            kalan = oku("DESPRISKLIMIT") + oku("DESPRSKBLNCED") - oku("DESPRISKTOTAL");
        break;
    case Kural::Yok:
        break;
    }
    if (!turBazli) {
        // The overall amount left.
        const double limitToplam = oku.sekizli({"ACCRISKLIMIT", "CSTCSRISKLIMIT", "MYCSRISKLIMIT", "DESPRISKLIMIT",
                                                "ORDRISKLIMIT", "ORDRISKLIMITSUGG", "CSTCSCIRORISKLIMIT",
                                                "DESPRISKLIMITSUG"});
        const double dengeToplam = oku.sekizli({"ACCRSKBLNCED", "CSTCSRSKBLNCED", "MYCSRSKBLNCED", "DESPRSKBLNCED",
                                                "ORDRSKBLNCED", "ORDRSKBLNCEDSUG", "CSTCSCIRORSKBLNCED",
                                                "DESPRSKBLNCEDSUG"});
        // The local balance replaces only the used total, and only in this overall branch; the
        // eight totals are then not read and may be missing.
        const double kullanilan = bakiyeUzerinden
                                      ? bakiye
                                      : oku.sekizli({"ACCRISKTOTAL", "CSTCSOWNRISKTOTAL", "MYCSRISKTOTAL",
                                                     "DESPRISKTOTAL", "ORDRISKTOTAL", "ORDRISKTOTALSUGG",
                                                     "CSTCSCIRORISKTOTAL", "DESPRISKTOTALSUG"});
        kalan = limitToplam + dengeToplam - kullanilan;
    }
    // Read only to record a missing action field; the value is taken again for the answer.
    oku(aksiyonAlani);
    if (oku.eksik) {
        qWarning().noquote() << "Risk kontrolü yapılamadı, alan eksik ya da sayı değil:" << oku.eksik;
        return serbest();
    }
    // An exact fit passes: limit 1000, balancing amount 0 and total 700 leave 300, so 300 passes
    // and 301 is answered with LIMIT 300.
    if (kalan >= tutar)
        return serbest();
    return Json{{"SONUC", QevAlan::deger(r, aksiyonAlani)}, {"LIMIT", kalan}};
}

QCoro::Task<Json> BllCariRiskLimiti::cariRiskKontrol(qint64 cariRef, int belgeTuru, double tutar, int siparisSecici,
                                                     bool kontrolEt, int atla)
{
    // Tested before any request, so a skipped check costs no server call or table read.
    if (!kontrolEt || atla >= 1 || !QevAlan::sistemAyariAcik("RISK_KONTROL_DURUMU"))
        co_return serbest();
    const bool bakiyeUzerinden = QevAlan::sistemAyariAcik("RISK_KONTROL_BAKIYE_UZERINDEN");

    Json form{{"cariID", std::to_string(cariRef)}};
    auto istek = m_http.httpPost(QStringLiteral("/Musteri/CariRiskLimitiGetir"), std::move(form));
    const IslemSonucu yanit = co_await std::move(istek);
    if (!yanit.basarili() || !yanit.SonucJSON.is_array() || yanit.SonucJSON.empty())
        co_return serbest();
    const Json riskSatiri = yanit.SonucJSON.front();

    const BaseRepository cariler("M_CLCARD");
    BaseRepository::GetAllArgs args;
    args.entity = Json{{"LOGICALREF", cariRef}};
    const DbResult<Rows> kart = cariler.getAll(args);
    // The card is required even when the balance will not be used by the rule.
    if (!kart || kart->empty()) {
        qWarning().noquote() << "Risk kontrolü: müşteri kartı bulunamadı" << cariRef;
        co_return serbest();
    }
    // A missing amount counts as 0; debit 500 and credit 200 give a balance of 300, which uses up
    // the limit, while a credit surplus is negative and enlarges the amount left.
    const double borc = QevAlan::ondalik(kart->front(), "DEBIT").value_or(0.0);
    const double alacak = QevAlan::ondalik(kart->front(), "CREDIT").value_or(0.0);
    co_return riskDegerlendir(riskSatiri, borc - alacak, belgeTuru, tutar, siparisSecici, bakiyeUzerinden);
}

QCoro::Task<Json> BllCariRiskLimiti::riskRaporuGetir(qint64 cariId)
{
    Json form = Json::object();
    form["cari_id"] = std::to_string(cariId);
    const IslemSonucu cevap = co_await m_http.httpPost(QStringLiteral("/Raporlar/MusteriRiskRaporu"), std::move(form));
    // A failed call carries the client's error as its data: no list, so no report.
    const Json &liste = cevap.SonucJSON;
    // Emptiness is tested before the first element is touched.
    if (!liste.is_array() || liste.empty() || !liste.front().is_object())
        co_return Json::object();
    co_return liste.front();
}
