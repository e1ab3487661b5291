#pragma once
// The items that did not sell in a period (mode 0) or the best sellers (mode 1), from POST
// /Raporlar/SatilmayanVeCokSatilanUrunler. Only the filter's check mark runs it again. The
// unsold list shows the two total columns when "Toplam Alanları Göster" is ticked (no
// request); the best sellers always show them. The filter's "Aranacak Metin" narrows the
// rows shown by code or name, Turkish-folded, after each run; the request does not carry it.
#include "pages/raporlar/raporlar.back/raporcercevesi.h"
#include "pages/raporlar/raporlar.back/raporlarback.h"

#include <QDateTime>
#include <functional>
#include <memory>

class QCheckBox;
class QevSatirDeposu;
class QwAdvancedTable;

class MalzemeRaporlariPage : public RaporCercevesi
{
    Q_OBJECT
public:
    using Saat = std::function<QDateTime()>;
    explicit MalzemeRaporlariPage(int mod = 0, Saat saat = {}, QWidget *parent = nullptr);
    ~MalzemeRaporlariPage() override;
    // From {"mod"}.
    static MalzemeRaporlariPage *argumanlardan(const Json &argumanlar);

    QCoro::Task<void> malzemeRaporuGetir();
    void toplamlariGoster(bool goster);
    // The rows whose ITEM_CODE or IS_DEFINITION holds the text (Turkish-folded); all when empty.
    static std::shared_ptr<const QevSatirDeposu> suzulmus(const std::shared_ptr<const QevSatirDeposu> &d, const QString &metin);

    int mod() const { return m_mod; }
    QDateTime baslangic() const { return m_bas; }
    QDateTime bitis() const { return m_bit; }
    QCheckBox *toplamKutusu() const { return m_kutu; }
    std::shared_ptr<const QevSatirDeposu> satirlar() const { return m_satirlar; }
    QwAdvancedTable *tablo() const { return m_tablo; }

private:
    void tabloyuKur();

    int m_mod;
    bool m_toplamlar;
    std::unique_ptr<RaporlarBack> m_back;
    QDateTime m_bas, m_bit;
    QString m_aranan;
    std::shared_ptr<const QevSatirDeposu> m_cevap, m_satirlar;
    QCheckBox *m_kutu = nullptr;
    QwAdvancedTable *m_tablo = nullptr;
};
