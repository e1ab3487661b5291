/*
 * Edits one price row in a form and hands the whole row over when the user confirms. The
 * constructor copies the given row into m_fiyat, or takes a default row when it gets none, and
 * builds the controls from it. Each control writes its own column back to m_fiyat as it changes,
 * so confirming needs no collecting step and the caller's row stays untouched until then. The
 * controls are also kept in three maps by column name, one for text fields, one for select boxes
 * and one for dates.
 */
#include "stokekleguncellefiyatpage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevdatetime.h"
#include "classes/static.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "stokekleguncelleback.h"
#include "stokkartalanlari.h"
#include "ui/qwdatetime.h"
#include "ui/qwinputfield.h"
#include "ui/qwselectbox.h"

#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace StokKartAlanlari;

StokEkleGuncelleFiyatPage::StokEkleGuncelleFiyatPage(const Json &birim, const Json &fiyat, const QDateTime &simdi,
                                                     QWidget *parent)
    : QWidget(parent), m_fiyat(fiyat.is_object() ? fiyat : StokEkleGuncelleBack::yeniFiyat(simdi))
{
    setObjectName(QStringLiteral("StokEkleGuncelleFiyatPage"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMinimumSize(420, 560);
    // The given unit replaces the UOMREF of an existing row too. Without a unit the row keeps its
    // own, which is -1 for a new one.
    if (birim.is_object())
        m_fiyat["UOMREF"] = QevAlan::deger(birim, "UNITLINEREF");

    auto *dis = new QVBoxLayout(this);
    dis->setContentsMargins(0, 0, 0, 0);
    dis->setSpacing(0);
    // Created before the title bar, which takes the button as an argument.
    m_onay = SatirPenceresi::onayButonu(QStringLiteral("onayButonu"), false);
    connect(m_onay, &QToolButton::clicked, this, [this] { onayla(); });
    dis->addWidget(SatirPenceresi::baslikCubugu(this, Static::getLangData("fiyat_islemleri"), m_onay));

    auto *kaydirma = new QScrollArea;
    kaydirma->setWidgetResizable(true);
    kaydirma->setFrameShape(QFrame::NoFrame);
    auto *icerik = new QWidget;
    auto *l = new QVBoxLayout(icerik);
    l->setContentsMargins(12, 8, 12, 12);
    l->setSpacing(8);
    kaydirma->setWidget(icerik);
    dis->addWidget(kaydirma, 1);

    const Json &listeler = Static::staticListe();
    const auto ciftli = [l](QWidget *a, QWidget *b) { l->addWidget(screenResolutionCheck(801, {a, b}, 2)); };
    // m_fiyat must be complete by now, because each control reads its starting value while it is
    // being built.
    l->addWidget(sayi("fiyat", "PRICE", false));
    l->addWidget(metin("fiyat_tanimi", "DEFINITION_"));
    ciftli(secimKutusu("aktiflik", "ACTIVE", QevAlan::deger(listeler, "AKTIFLIK_TURLERI"), "ID", "NAME"),
           secimKutusu("fiyat_tur", "PTYPE", QevAlan::deger(listeler, "FIYAT_ALIS_SATIS_TURLERI"), "ID", "NAME"));
    ciftli(metin("musteri_kodu", "CLIENTCODE"), metin("musteri_grup_kodu", "CLSPECODE"));
    ciftli(secimKutusu("kdv", "INCVAT", QevAlan::deger(listeler, "KDV_TURLERI"), "ID", "NAME"),
           secimKutusu("diger_birimlere_cevrilebilir", "UNITCONVERT", QevAlan::deger(listeler, "GENEL_ONAY_TURLERI"),
                       "ID", "NAME"));
    // Currency rows use their own column names, which is why the value and text keys are passed
    // for each box.
    ciftli(secimKutusu("doviz", "CURRENCY", Static::dovizListesi(), "DovizTipi", "DovizAdi"),
           sayi("oncelik", "PRIORITY", true));
    ciftli(metin("yetki_kodu", "CYPHCODE"), metin("kosul", "CONDITION"));
    ciftli(tarihAlani("baslangic_tarihi", "BEGDATE"), tarihAlani("bitis_tarihi", "ENDDATE"));
    l->addStretch(1);
}

StokEkleGuncelleFiyatPage::~StokEkleGuncelleFiyatPage() = default;

// Columns without a control, such as LOGICALREF, ID and UOMREF, go back with the row as they were.
void StokEkleGuncelleFiyatPage::onayla() { SatirPenceresi::kapat(this, m_fiyat); }

QWidget *StokEkleGuncelleFiyatPage::metin(const char *etiket, const char *kolon)
{
    // Copied and captured by value, as the callback runs long after this method has returned.
    const std::string k = kolon;
    MetinAlani a;
    a.etiket = Static::getLangData(etiket);
    a.deger = QevAlan::duzMetin(m_fiyat, kolon);
    // Emptying a text field stores an empty string, unlike a number field, which then keeps its
    // old value.
    a.degisti = [this, k](const QString &t) { m_fiyat[k] = toStd(t); };
    a.nesneAdi = QString::fromLatin1(kolon);
    auto *f = listTileTextField(a);
    m_alanlar[k] = f;
    return f;
}

// tamSayi changes only how the typed text is parsed, not the keyboard. Clearing a price of 12 and
// confirming still returns 12, since the empty text never reaches m_fiyat.
QWidget *StokEkleGuncelleFiyatPage::sayi(const char *etiket, const char *kolon, bool tamSayi)
{
    const std::string k = kolon;
    MetinAlani a;
    a.etiket = Static::getLangData(etiket);
    a.deger = sayiMetni(QevAlan::deger(m_fiyat, kolon));
    a.keyboardType = QwKlavyeTuru::OndalikSayi;
    a.degisti = [this, k, tamSayi](const QString &t) {
        // An emptied field changes nothing.
        if (t.isEmpty())
            return;
        if (!tamSayi) {
            m_fiyat[k] = Ortak::inputFormatMoney(t);
            return;
        }
        // A text that is no whole number leaves the priority as it was.
        if (const auto n = QevAlan::tamSayiMetinDahil(Json(toStd(t))))
            m_fiyat[k] = *n;
    };
    a.nesneAdi = QString::fromLatin1(kolon);
    auto *f = listTileTextField(a);
    m_alanlar[k] = f;
    return f;
}

QWidget *StokEkleGuncelleFiyatPage::secimKutusu(const char *etiket, const char *kolon, const Json &rows,
                                                const char *valueKey, const char *textKey)
{
    const std::string k = kolon;
    // The chosen value is stored as the box delivers it, without conversion, so its JSON type is
    // that of the delivered value.
    auto *s = listTileSelectBox(Static::getLangData(etiket), rows, QevAlan::deger(m_fiyat, kolon),
                                QString::fromLatin1(valueKey), QString::fromLatin1(textKey),
                                [this, k](const Json &v) { m_fiyat[k] = v; }, true, QString::fromLatin1(kolon));
    m_secimler[k] = s;
    return s;
}

QWidget *StokEkleGuncelleFiyatPage::tarihAlani(const char *etiket, const char *kolon)
{
    const std::string k = kolon;
    const auto okunan = QevDateTime::fromIso(toStd(QevAlan::duzMetin(m_fiyat, kolon)));
    QwDateTime::Secenekler s;
    // A missing or unreadable date shows today in the control, but this line does not write today
    // into m_fiyat; the column changes only through onChange.
    s.date = okunan ? okunan->date() : QDate::currentDate();
    auto *baslikEtiketi = new QLabel(Static::getLangData(etiket));
    QFont f = baslikEtiketi->font();
    f.setWeight(QFont::DemiBold);
    baslikEtiketi->setFont(f);
    s.title = baslikEtiketi;
    // The input is a variant, and get_if gives null unless it holds a QDateTime. Valid ones are
    // stored in the same text form that yeniFiyat() uses.
    s.onChange = [this, k](const QwTarihGirdisi &g) {
        // A typed text that is no date is not stored: the row keeps a date the server reads.
        if (const auto *t = std::get_if<QDateTime>(&g); t && t->isValid())
            m_fiyat[k] = QevDateTime::fromQDateTime(*t).toSqlText();
    };
    auto *d = new QwDateTime(s);
    d->setObjectName(QString::fromLatin1(kolon));
    m_tarihler[k] = d;
    return d;
}

// Finds text and number fields only: "PRICE" gives a field, while "ACTIVE" gives null because it
// is kept among the select boxes.
QwInputField *StokEkleGuncelleFiyatPage::alan(const QString &kolon) const
{
    auto it = m_alanlar.find(toStd(kolon));
    return it == m_alanlar.end() ? nullptr : it->second;
}

QwSelectBox *StokEkleGuncelleFiyatPage::secim(const QString &kolon) const
{
    auto it = m_secimler.find(toStd(kolon));
    return it == m_secimler.end() ? nullptr : it->second;
}

// Null for every column except the two with a date control, BEGDATE and ENDDATE.
QwDateTime *StokEkleGuncelleFiyatPage::tarih(const QString &kolon) const
{
    auto it = m_tarihler.find(toStd(kolon));
    return it == m_tarihler.end() ? nullptr : it->second;
}
