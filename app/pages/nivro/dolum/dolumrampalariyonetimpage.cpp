/*
 * Edits one ramp in a single JSON record, m_kayit, which the inputs change in place and onayla
 * sends to the server as it stands. The depot box, the gas rows and the title are views of that
 * record: ciz rebuilds them, and a handler that changes what they show has to call it afterwards.
 * The gases live in the record as a comma-separated id text, from which gazlariGetir derives the
 * item rows in m_gazlar. The coroutines check a QPointer after an await, because the page can be
 * gone by then.
 */
#include "dolumrampalariyonetimpage.h"

#include "classes/qevalan.h"
#include "classes/qevdialogservice.h"
#include "classes/qevgorev.h"
#include "pages/fatura_fis/satirpenceresi.h"
#include "pages/nivro/dolum/dolumback.h"
#include "pages/nivro/tup_kimlik_karti/tupkartyardimci.h"
#include "ui/qwekranikonu.h"
#include "ui/qwinputfield.h"
#include "ui/qwsayfakapat.h"
#include "ui/qwsayfamodali.h"
#include "ui/qwselectbox.h"
#include "ui/qwtema.h"
#include "ui/qwui.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>
#include <set>

namespace {
QString rmMetin(const char *s) { return QString::fromUtf8(s); }
} // namespace

// A value that is present but is not a JSON object is treated like none, so m_kayit starts from
// yeniRampa and the later key lookups work on an object.
DolumRampalariYonetimPage::DolumRampalariYonetimPage(std::optional<Json> rampa, QWidget *parent)
    : QWidget(parent), m_kayit(rampa && rampa->is_object() ? *rampa : DolumBack::yeniRampa()),
      m_dialogs(QevDialogService::olustur()), m_dolum(std::make_unique<DolumBack>())
{
    setObjectName(QStringLiteral("DolumRampalariYonetimPage"));
    setMinimumSize(420, 560);
    // The list's row carries the name as RAMPA_ADI while the editor works on ADI. A row named
    // "Rampa 3" gets ADI "Rampa 3"; without RAMPA_ADI the text is empty, which gives the general
    // title and makes onayla refuse until a name is typed.
    m_kayit["ADI"] = m_kayit.contains("RAMPA_ADI") ? m_kayit["RAMPA_ADI"] : Json("");
    // Both reads come before the ciz at the end of the constructor, which draws from m_depolar and
    // m_gazlar.
    depolariGetir();
    gazlariGetir();

    QVBoxLayout *v = QwUI::beyazSayfa(this);
    QToolButton *onay = SatirPenceresi::onayButonu(QStringLiteral("onaylaButonu"), false);
    connect(onay, &QToolButton::clicked, this, [this] { QevGorev::baslat(onayla()); });
    QWidget *bar = SatirPenceresi::baslikCubugu(this, QString(), onay);
    // The lookup goes by object name and gives null when the bar has no such label, which is why
    // ciz tests m_baslik before use.
    m_baslik = bar->findChild<QLabel *>(QStringLiteral("baslik"));
    v->addWidget(bar);

    auto *alan = new QScrollArea;
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto *icerik = new QWidget;
    auto *k = new QVBoxLayout(icerik);
    k->setContentsMargins(12, 8, 12, 8);
    alan->setWidget(icerik);
    v->addWidget(alan, 1);

    if (DolumBack::rampaSecili(m_kayit)) {
        auto *sil = new QPushButton(QStringLiteral("Rampayı Sil"));
        sil->setObjectName(QStringLiteral("rampaSilButonu"));
        sil->setStyleSheet(QStringLiteral("QPushButton{color:white;background:#F44336;padding:8px;border:none;}"));
        connect(sil, &QPushButton::clicked, this, [this] { QevGorev::baslat(rampaSil()); });
        k->addWidget(sil);
    }
    // Builds one text input bound to a key of m_kayit. An integer is written out as digits,
    // anything else goes through duzMetin. The change handler outlives this constructor, so it
    // captures its own copy of the key rather than the references this lambda works with.
    auto alanEkle = [&](const char *ad, const char *baslik, const char *anahtar) {
        QwInputField::Secenekler s;
        const Json &d = QevAlan::deger(m_kayit, anahtar);
        s.value = d.is_number_integer() ? QString::number(d.get<qint64>()) : QevAlan::duzMetin(d);
        s.labeltext = rmMetin(baslik);
        const std::string a = anahtar;
        s.onChange = [this, a](const QString &t) { setAlan(a.c_str(), t); };
        auto *f = new QwInputField(s);
        f->setObjectName(QString::fromLatin1(ad));
        k->addWidget(f);
    };
    alanEkle("rampaAdi", "Rampa Adı", "ADI");
    alanEkle("rampaTupAdeti", "Rampa Tüp Adeti", "RAMPA_TUP_ADETI");
    alanEkle("seriNo", "Seri No", "SERI_NO");
    alanEkle("seriNoArtan", "Seri No Artan", "SERI_NO_ARTAN");

    // A fixed holder keeps the depot box's place between the inputs and the check box, since ciz
    // replaces the box itself.
    auto *depoKutu = new QWidget;
    m_depoYeri = new QVBoxLayout(depoKutu);
    m_depoYeri->setContentsMargins(0, 0, 0, 0);
    k->addWidget(depoKutu);

    auto *tgk = new QCheckBox(QString::fromUtf8("Gaz Kullanım"));
    tgk->setObjectName(QStringLiteral("gazKontroluAnahtari"));
    // Set before the signal is connected, so showing the stored state does not write to the
    // record; TGK_KONTROLU changes once the user toggles the box.
    tgk->setChecked(QevAlan::tamSayiMetinDahil(m_kayit, "TGK_KONTROLU").value_or(0) == 1);
    connect(tgk, &QCheckBox::toggled, this, [this](bool b) { setGazKontrolu(b); });
    k->addWidget(tgk);
    k->addWidget(QwUI::etiket(QStringLiteral("gazKontroluAltBaslik"), QString::fromUtf8("Gaz kullanımı kontrolü"),
                              QStringLiteral("color:grey;")));

    auto *gazBaslik = new QWidget;
    auto *gh = new QHBoxLayout(gazBaslik);
    gh->setContentsMargins(0, 8, 0, 0);
    gh->addWidget(QwUI::etiket(QStringLiteral("gazlarBasligi"), QString::fromUtf8("Dolum Gazları"),
                               QStringLiteral("font-weight:600;")),
                  1);
    auto *gazEkleDugmesi = QwUI::ikonDugmesi(QStringLiteral("gazEkleButonu"),
                                             QwEkranIkonu::ikon(QStringLiteral("add"), QwTema::anaRenk()),
                                             QString::fromUtf8("Gaz ekle"));
    connect(gazEkleDugmesi, &QToolButton::clicked, this, [this] { QevGorev::baslat(gazEkle()); });
    gh->addWidget(gazEkleDugmesi);
    k->addWidget(gazBaslik);

    auto *gazKutu = new QWidget;
    m_gazYeri = new QVBoxLayout(gazKutu);
    m_gazYeri->setContentsMargins(0, 0, 0, 0);
    k->addWidget(gazKutu);
    k->addStretch(1);

    // Needs m_depoYeri and m_gazYeri, so it follows the building of both holders.
    ciz();
}

DolumRampalariYonetimPage::~DolumRampalariYonetimPage() = default;

// A failed read leaves m_depolar as it was, which is empty during construction; the depot box then
// has nothing to offer.
void DolumRampalariYonetimPage::depolariGetir()
{
    const DbResult<Rows> r = m_depo.getAll();
    if (r)
        m_depolar = *r;
}

// Clearing first means that an unreadable id text or a failed query ends with no gases shown
// instead of stale ones.
void DolumRampalariYonetimPage::gazlariGetir()
{
    m_gazlar.clear();
    const std::optional<std::vector<qint64>> idler = DolumBack::gazIdleri(m_kayit);
    if (!idler)
        return;
    const DbResult<Rows> r = m_viewStokKarti.getAllIn("LOGICALREF", *idler);
    if (!r)
        return;
    // Walking the ids outside and the rows inside keeps the order of the id text. For ids 5,3,5
    // the result is the main-unit row of 5, then that of 3: the second 5 is stopped by the set.
    // The insert stands last in the condition, so an id is marked as taken only when a row has
    // matched.
    std::set<qint64> alinan;
    for (qint64 id : *idler)
        for (const Json &s : *r)
            if (QevAlan::tamSayi(s, "LOGICALREF") == id && QevAlan::tamSayiMetinDahil(s, "MAINUNIT") == 1
                && alinan.insert(id).second)
                m_gazlar.push_back(s);
}

// For the two integer keys " 12 " is stored as the number 12, while "12a", an empty text or a
// number too large for 64 bits becomes null. Other keys keep the text untrimmed. Only ADI needs a
// redraw, because the title shows it.
void DolumRampalariYonetimPage::setAlan(const char *anahtar, const QString &t)
{
    const std::string a = anahtar;
    if (a == "RAMPA_TUP_ADETI" || a == "SERI_NO_ARTAN") {
        bool ok = false;
        const qint64 n = t.trimmed().toLongLong(&ok);
        m_kayit[a] = ok ? Json(n) : Json();
        return;
    }
    m_kayit[a] = toStd(t);
    if (a == "ADI")
        ciz();
}

void DolumRampalariYonetimPage::setDepo(const Json &nr)
{
    m_kayit["DEPO_NR"] = nr;
    ciz();
}

void DolumRampalariYonetimPage::setGazKontrolu(bool acik) { m_kayit["TGK_KONTROLU"] = acik ? 1 : 0; }

// Clears both holders before filling them, so it can be called after any change. The text inputs
// lie outside the holders and keep their focus and cursor while the name is being typed.
void DolumRampalariYonetimPage::ciz()
{
    const QString adi = QevAlan::duzMetin(m_kayit, "ADI");
    if (m_baslik)
        m_baslik->setText(adi.isEmpty() ? QString::fromUtf8("Dolum Rampa Yönetim") : adi);

    TupKartYardimci::temizle(m_depoYeri->parentWidget());
    Json depolar = Json::array();
    for (const Json &d : m_depolar)
        depolar.push_back(d);
    QPointer<DolumRampalariYonetimPage> self(this);
    auto *secim = new QwSelectBox(QStringLiteral("Depo"), depolar, QevAlan::deger(m_kayit, "DEPO_NR"), QStringLiteral("NR"),
                                  QStringLiteral("NAME"), [self](const Json &nr) {
                                      if (self)
                                          self->setDepo(nr);
                                  });
    secim->setObjectName(QStringLiteral("depoSecici"));
    m_depoYeri->addWidget(secim);

    TupKartYardimci::temizle(m_gazYeri->parentWidget());
    for (const Json &g : m_gazlar) {
        auto *satir = new QWidget;
        satir->setObjectName(QStringLiteral("gazSatiri"));
        auto *h = new QHBoxLayout(satir);
        h->setContentsMargins(0, 2, 0, 2);
        h->addWidget(QwUI::etiket(QStringLiteral("gazAdi"), QevAlan::duzMetin(g, "NAME")), 1);
        auto *sil = QwUI::ikonDugmesi(QStringLiteral("gazSilButonu"),
                                      QwEkranIkonu::ikon(QStringLiteral("delete"), QColor(0xF4, 0x43, 0x36)),
                                      QString::fromUtf8("Gazı çıkar"));
        // Taken by value for the handler, because m_gazlar is refilled after each change. The rows
        // were matched on this very key in gazlariGetir, so the fallback is not expected here.
        const qint64 id = QevAlan::tamSayi(g, "LOGICALREF").value_or(-1);
        connect(sil, &QToolButton::clicked, this, [this, id] { gazEkleSil(id); });
        h->addWidget(sil);
        m_gazYeri->addWidget(satir);
    }
}

// With "4,7,4" in the record, removing 4 leaves "7,4", and adding 9 gives "4,7,4,9". An id that is
// not there leaves the list unchanged. The text is written first, as gazlariGetir reads it back to
// rebuild the rows that ciz then draws.
void DolumRampalariYonetimPage::gazEkleSil(qint64 gazId, bool tersIslem)
{
    std::vector<qint64> idler = DolumBack::gazIdleri(m_kayit).value_or(std::vector<qint64>{});
    if (tersIslem) {
        idler.push_back(gazId);
    } else if (auto it = std::find(idler.begin(), idler.end(), gazId); it != idler.end()) {
        idler.erase(it);
    }
    QStringList l;
    for (qint64 id : idler)
        l << QString::number(id);
    m_kayit["DOLDURULAN_GAZ_ID_ARRAY"] = toStd(l.join(QLatin1Char(',')));
    gazlariGetir();
    ciz();
}

QCoro::Task<void> DolumRampalariYonetimPage::gazEkle()
{
    QPointer<DolumRampalariYonetimPage> self(this);
    const Json a{{"deger", 1}};
    auto modal = QwSayfaModali::ac(*m_dialogs, this, QStringLiteral("GazCinsleriPage"), a);
    const Json gaz = co_await std::move(modal);
    // A modal that returns no object has chosen nothing, and the record stays unchanged.
    if (!self || !gaz.is_object())
        co_return;
    if (const std::optional<qint64> id = QevAlan::tamSayiMetinDahil(gaz, "LOGICALREF"))
        gazEkleSil(*id, true);
}

QCoro::Task<void> DolumRampalariYonetimPage::rampaSil()
{
    QPointer<DolumRampalariYonetimPage> self(this);
    auto soru = m_dialogs->showAlert(this, rmMetin("Uyarı"), rmMetin("Rampa silinecektir. Onaylıyor musunuz?"), true);
    // The await stands on the left so that self is tested after the answer, when the page may
    // already be gone.
    if (!co_await std::move(soru) || !self)
        co_return;
    auto sil = m_dolum->rampaSil(QevAlan::tamSayiMetinDahil(m_kayit, "ID").value_or(-1));
    const bool silindi = co_await std::move(sil);
    if (!self)
        co_return;
    if (!silindi) {
        auto uyari = m_dialogs->islemdeHataOlustu();
        co_await std::move(uyari);
        if (!self)
            co_return;
    }
    qwSayfayiKapat(this);
}

// Requires a name, a depot number of 0 or more and a non-empty gas text. m_kaydediliyor drops
// further clicks while a save is running; it is set after these checks, so a refused form can be
// confirmed again at once.
QCoro::Task<void> DolumRampalariYonetimPage::onayla()
{
    if (m_kaydediliyor)
        co_return;
    QPointer<DolumRampalariYonetimPage> self(this);
    const std::optional<qint64> depo = QevAlan::tamSayiMetinDahil(m_kayit, "DEPO_NR");
    if (QevAlan::duzMetin(m_kayit, "ADI").isEmpty() || !depo || *depo <= -1
        || QevAlan::duzMetin(m_kayit, "DOLDURULAN_GAZ_ID_ARRAY").isEmpty()) {
        QevGorev::baslat(m_dialogs->snackBar(rmMetin("Uyarı"), rmMetin("Lütfen boşlukları doldurunuz."), 1000));
        co_return;
    }
    m_kaydediliyor = true;
    auto kaydet = m_dolum->rampaEkleGuncelle(m_kayit);
    const qint64 kod = co_await std::move(kaydet);
    if (!self)
        co_return;
    // Released before the result is looked at, so a save that failed can be repeated on the page,
    // which stays open for any code other than 1.
    m_kaydediliyor = false;
    if (kod == 1) {
        QevGorev::baslat(m_dialogs->snackBar(rmMetin("Bilgi"), rmMetin("İşlem başarıyla tamamlandı."), 1000));
        qwSayfayiKapat(this);
        co_return;
    }
    auto uyari = m_dialogs->islemdeHataOlustu();
    co_await std::move(uyari);
}
