/*
 * Edits one vehicle as a JSON object held in m_arac, to which the form fields are bound by key.
 * The constructor takes either a default card or the given row, then builds the title, the
 * scrolling form and the buttons around it. Saving serialises the whole object, while deleting
 * sends only its id; both go through DagitimForm::gonder with the same companion and the same busy
 * flag. No step collects the fields first, so whatever m_arac holds at the tap is what gets sent.
 */
#include "aracyonetimpage.h"

#include "classes/ortak.h"
#include "classes/qevalan.h"
#include "classes/qevgorev.h"
#include "dagitimback.h"
#include "dagitimform.h"
#include "ui/qwinputfield.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwtextcontroller.h"
#include "ui/qwui.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

Json AracYonetimPage::yeniArac()
{
    Json a = Json::object();
    a["LOGICALREF"] = 0;
    for (const char *k : {"CODE", "DEFINITION", "SPECODE", "CYPHCODE", "PLAQUE"})
        a[k] = "";
    // Floating-point zeros, so dump() writes JSON numbers (0.0) for these keys and not strings.
    for (const char *k : {"WIDTH", "LENGTH", "HEIGHT", "AREA", "VOLUME_", "WEIGHT"})
        a[k] = 0.0;
    a["WIDTHREF"] = 1;
    a["LENGTHREF"] = 1;
    a["HEIGHTREF"] = 1;
    a["AREAREF"] = 7;
    a["VOLUMEREF"] = 12;
    a["WEIGHTREF"] = 18;
    a["SCORE"] = 0.0;
    a["USER1"] = "";
    a["USER2"] = "";
    a["ACTIVE"] = 0;
    // Null keeps these keys present in the JSON text without giving them a value; leaving them out
    // would change the shape of the card.
    for (const char *k : {"CAPIBLOCK_CREATEDBY", "CAPIBLOCK_CREADEDDATE", "CAPIBLOCK_CREATEDHOUR", "CAPIBLOCK_CREATEDMIN",
                          "CAPIBLOCK_CREATEDSEC", "CAPIBLOCK_MODIFIEDBY", "CAPIBLOCK_MODIFIEDDATE",
                          "CAPIBLOCK_MODIFIEDHOUR", "CAPIBLOCK_MODIFIEDMIN", "CAPIBLOCK_MODIFIEDSEC"})
        a[k] = nullptr;
    for (const char *k : {"SITEID"})
        a[k] = 0;
    a["RECSTATUS"] = 2;
    for (const char *k : {"ORGLOGICREF", "TEXTINC", "WFSTATUS"})
        a[k] = 0;
    a["UNITCOST"] = 0.0;
    a["UNITCOSTCODE"] = "";
    for (const char *k : {"WAITINGPRICE", "FIXEDPRICE", "MINIMALPRICE"})
        a[k] = 0.0;
    for (const char *k : {"ITMSPECODE", "ITMSPECODE2", "ITMSPECODE3", "ITMSPECODE4", "ITMSPECODE5"})
        a[k] = "";
    return a;
}

AracYonetimPage::AracYonetimPage(std::optional<Json> arac, QWidget *parent)
    : QWidget(parent), m_yeni(!arac || !arac->is_object()), m_back(std::make_shared<DagitimBack>())
{
    setObjectName(QStringLiteral("AracYonetimPage"));
    setMinimumSize(420, 600);
    // m_yeni is true both for an empty optional and for a value that is no object, such as a JSON
    // null. Only a real object therefore reaches `*arac`, and the optional is not dereferenced
    // while empty.
    m_arac = m_yeni ? yeniArac() : *arac;
    // Read once here: typing another description later changes m_arac but neither the title bar
    // nor baslik().
    m_baslik = m_yeni ? QStringLiteral("Yeni") : QevAlan::duzMetin(m_arac, "DEFINITION");

    QVBoxLayout *v = QwUI::beyazSayfa(this);
    v->addWidget(QwUI::baslikCubugu(m_baslik));
    QScrollArea *kaydirma = nullptr;
    // The returned layout takes the fields, while the scroll area around it comes back through
    // `kaydirma`; the scroll area is what the page layout receives below.
    QVBoxLayout *form = DagitimForm::kaydirmaliForm(&kaydirma);
    form->addWidget(getTextBox("CODE", QStringLiteral("Kodu")));
    form->addWidget(getTextBox("DEFINITION", QString::fromUtf8("Açıklama")));
    form->addWidget(getTextBox("PLAQUE", QStringLiteral("Plaka")));
    form->addWidget(getTextBox("USER1", QString::fromUtf8("Sürücü 1")));
    form->addWidget(getTextBox("USER2", QString::fromUtf8("Sürücü 2")));
    form->addWidget(getTextBox("SPECODE", QStringLiteral("Özel kod ")));
    form->addWidget(getTextBox("CYPHCODE", QStringLiteral("Yetki Kodu")));
    form->addWidget(getTextBox("WIDTH", QStringLiteral("En"), EnmCellType::money));
    form->addWidget(getTextBox("LENGTH", QStringLiteral("Boy"), EnmCellType::money));
    form->addWidget(getTextBox("HEIGHT", QString::fromUtf8("Yükseklik"), EnmCellType::money));
    form->addWidget(getTextBox("AREA", QStringLiteral("Alan"), EnmCellType::money));
    form->addWidget(getTextBox("VOLUME_", QStringLiteral("Hacim"), EnmCellType::money));
    form->addWidget(getTextBox("WEIGHT", QString::fromUtf8("Ağırlık"), EnmCellType::money));
    form->addStretch(1);
    v->addWidget(kaydirma, 1);

    auto dugmeler = DagitimForm::dugmeler(
        this, !m_yeni, [this] { QevGorev::baslat(ekleGuncelle()); }, [this] { QevGorev::baslat(sil()); });
    m_onay = dugmeler.onay;
    m_sil = dugmeler.sil;
    v->addWidget(dugmeler.satir);
}

AracYonetimPage::~AracYonetimPage() = default;

AracYonetimPage *AracYonetimPage::argumanlardan(const Json &a)
{
    const Json &arac = QevAlan::deger(a, "arac");
    return new AracYonetimPage(arac.is_object() ? std::optional<Json>(arac) : std::nullopt);
}

QwInputField *AracYonetimPage::getTextBox(const char *anahtar, const QString &etiket, EnmCellType cellType)
{
    // The field is given a pointer to m_arac itself, so m_arac may be assigned to but has to
    // outlive the field. Cell types other than money are treated as plain text.
    return DagitimForm::metinAlani(this, &m_arac, anahtar, etiket, cellType == EnmCellType::money);
}

QwInputField *AracYonetimPage::alan(const char *anahtar) const
{
    // Finds the field by object name, which has to equal the JSON key; a key without a field on
    // the form, such as "SCORE", gives null.
    return findChild<QwInputField *>(QString::fromLatin1(anahtar));
}

QCoro::Task<void> AracYonetimPage::ekleGuncelle()
{
    Json alanlar = Json::object();
    // The card travels as text inside one form field, not as a nested object. This function is no
    // coroutine, so the text is fixed at the call and later typing does not reach a request
    // already made.
    alanlar["aracJSON"] = m_arac.dump();
    return DagitimForm::gonder(this, m_back, QStringLiteral("/Tanimlamalar/AracEkleGuncelle"), std::move(alanlar), &m_gonderiliyor);
}

QCoro::Task<void> AracYonetimPage::sil()
{
    Json alanlar = Json::object();
    // A card with LOGICALREF 45 sends "45"; one without a usable number sends "-1".
    alanlar["id"] = DagitimBack::kimlikMetni(m_arac, "LOGICALREF");
    return DagitimForm::gonder(this, m_back, QStringLiteral("/Tanimlamalar/AracSil"), std::move(alanlar), &m_gonderiliyor);
}
