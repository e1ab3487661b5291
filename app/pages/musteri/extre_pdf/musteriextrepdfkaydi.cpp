// The statement screen's two exports go to the statement PDF: the screen's state at the
// moment the user asks, and the detailed rows the export loaded handed back to it.
#include "classes/qevalan.h"
#include "musteriextrepdf.h"
#include "pages/musteri/musteri_raporlar/musteriextrepage.h"

#include <QPointer>

namespace {

MusteriExtrePdfGirdisi girdi(const MusteriExtrePage::PdfDurumu &d)
{
    MusteriExtrePdfGirdisi g;
    g.secilenDoviz = d.dovizTipi;
    g.tumSatirlar = d.tumSatirlar;
    g.dovizSutunlari = d.dovizSutunlari;
    g.baslangic = d.baslangic;
    g.cari = d.kart.is_object() ? d.kart : Json::object();
    if (d.extre) {
        const Json &liste = QevAlan::deger(*d.extre, "ExtreListesi");
        if (liste.is_array())
            for (size_t i : d.kaynakSatirlar)
                if (i < liste.size())
                    g.kaynakSatirlar.push_back(liste[i]);
        const Json &toplamlar = QevAlan::deger(*d.extre, "Toplamlar");
        if (toplamlar.is_array())
            g.toplamlar = toplamlar;
    }
    return g;
}

QCoro::Task<void> disaAktar(MusteriExtrePage &sayfa, bool detayli)
{
    QPointer<MusteriExtrePage> ekran(&sayfa);
    auto pdf = std::make_shared<MusteriExtrePdf>();
    MusteriExtrePdfGirdisi g = girdi(sayfa.pdfDurumu());
    auto adim = pdf->pdfCikart(std::move(g), detayli);
    co_await std::move(adim);
    // The detailed rows the export loaded become the screen's (a failed load leaves them).
    if (ekran && pdf->detayliYuklendi()) {
        std::vector<Json> &satirlar = ekran->detayliSatirlar();
        satirlar.assign(pdf->detayliSatirlar().begin(), pdf->detayliSatirlar().end());
    }
}

void kaydet() { MusteriExtrePage::setPdfCikarici(&disaAktar); }

} // namespace

Q_CONSTRUCTOR_FUNCTION(kaydet)
