/*
 * Puts a recording dialog service in the place of the application's own by swapping the factory
 * that makes dialog services. The fixture and the services from its factory share one state: a
 * list of calls, a queue of answers and a page hook. A dialog call notes its arguments first, then
 * takes the front answer or falls back to the dismissed value. No coroutine here awaits anything,
 * so a call is recorded and answered before it returns to its caller. Script the answers before
 * the code under test asks for them, in the order its dialogs appear.
 */
#include "qevtestdialogservice.h"

#include <QDate>

// Held by shared_ptr from the fixture and from the services it produced, so a service that
// outlives the fixture still has a valid state to write to.
struct QevTestDialogService::Durum
{
    std::vector<Cagri> cagrilar;
    std::deque<Json> cevaplar;
    std::function<void(const QevTestDialogService::Cagri &)> sayfaAcilinca;

    // Takes the oldest answer off the queue, whatever kind of dialog asks. With an empty queue the
    // caller's default comes back and nothing is consumed.
    Json siradaki(const Json &varsayilan)
    {
        if (cevaplar.empty())
            return varsayilan;
        Json c = cevaplar.front();
        cevaplar.pop_front();
        return c;
    }
};

namespace {

struct KayitYukleniyor final : QevDialogService::Yukleniyor
{
    bool m_kapandi = false;
    void kapat() override { m_kapandi = true; }
    bool acik() const override { return !m_kapandi; }
    bool kapandi() const override { return m_kapandi; }
};

class KayitDialogService final : public QevDialogService
{
public:
    explicit KayitDialogService(std::shared_ptr<QevTestDialogService::Durum> d) : m_d(std::move(d)) {}

    std::shared_ptr<Yukleniyor> showLoading(QObject *context) override
    {
        QevTestDialogService::Cagri c;
        c.tur = QStringLiteral("loading");
        c.context = context;
        // The record and the caller hold the same overlay, so a later kapat() by the caller shows
        // in the recorded call. No scripted answer is used up.
        c.yukleniyor = std::make_shared<KayitYukleniyor>();
        m_d->cagrilar.push_back(c);
        return c.yukleniyor;
    }

    QCoro::Task<bool> showAlert(QObject *context, QString title, QString message, bool question) override
    {
        QevTestDialogService::Cagri c;
        c.tur = QStringLiteral("alert");
        c.baslik = title;
        c.metin = message;
        c.butonlar = question ? QStringList{QStringLiteral("evet"), QStringLiteral("hayir")}
                              : QStringList{QStringLiteral("tamam")};
        c.context = context;
        // The local copy keeps the state alive for the rest of the coroutine, independent of this
        // service object.
        auto d = m_d;
        d->cagrilar.push_back(c);
        const Json s = d->siradaki(false);
        // The type test comes first because get<bool>() throws on another type; an answer of 1 or
        // "evet" therefore counts as false.
        co_return s.is_boolean() && s.get<bool>();
    }

    QCoro::Task<void> snackBar(QString title, QString message, int durationMs, std::optional<quint32> renk) override
    {
        QevTestDialogService::Cagri c;
        c.tur = QStringLiteral("snackBar");
        c.baslik = title;
        c.metin = message;
        c.sure = durationMs;
        c.renk = renk;
        m_d->cagrilar.push_back(c);
        co_return;
    }

    QCoro::Task<int> showRadioAlert(QObject *context, QString title, Json rows, std::optional<int> data,
                                    QString field, QString key) override
    {
        QevTestDialogService::Cagri c;
        c.tur = QStringLiteral("radio");
        c.baslik = title;
        c.butonlar = {QStringLiteral("tamam")};
        c.veri = rows;
        c.secili = data;
        c.alan = field;
        c.anahtar = key;
        c.context = context;
        auto d = m_d;
        d->cagrilar.push_back(c);
        const Json s = d->siradaki(-1);
        // An answer that is not an integer, such as "2" or 2.0, gives -1, the same as no choice.
        co_return s.is_number_integer() ? s.get<int>() : -1;
    }

    QCoro::Task<std::optional<QDateTime>> dateTimePicker(QObject *context) override
    {
        QevTestDialogService::Cagri c;
        c.tur = QStringLiteral("date");
        c.butonlar = {QStringLiteral("iptal"), QStringLiteral("sec")};
        c.context = context;
        auto d = m_d;
        d->cagrilar.push_back(c);
        const Json s = d->siradaki(Json());
        if (!s.is_string())
            co_return std::nullopt;
        // "2024-02-29" becomes local midnight of that day; "2024-02-30" parses to an invalid date
        // and ends as no choice.
        const QDate g = QDate::fromString(QString::fromStdString(s.get<std::string>()), Qt::ISODate);
        if (!g.isValid())
            co_return std::nullopt;
        co_return QDateTime(g, QTime(0, 0), Qt::LocalTime);
    }

    QCoro::Task<Json> showPageInModal(QObject *context, QObject *page, bool barierDismissible, bool big) override
    {
        QevTestDialogService::Cagri c;
        c.tur = QStringLiteral("page");
        // The page's class, so a test can tell which page was shown.
        c.baslik = page ? QString::fromLatin1(page->metaObject()->className()) : QString();
        c.veri = Json{{"barierDismissible", barierDismissible}, {"big", big}};
        c.context = context;
        auto d = m_d;
        // Recorded before the hook runs, so the hook already finds this page in cagrilar(). The
        // hook gets the local copy, which stays valid if further dialogs make the vector grow.
        d->cagrilar.push_back(c);
        if (d->sayfaAcilinca)
            d->sayfaAcilinca(c);
        // A page with a parent is left to that parent. A parentless one is deleted later from the
        // event loop, so the caller can still read it right after this call.
        if (page && !page->parent())
            page->deleteLater();
        // Taken after the hook, so an answer queued inside the hook can serve this page; a dialog
        // opened inside the hook takes its answer first.
        co_return d->siradaki(Json());
    }

    QCoro::Task<Json> servisAdresiSec(QObject *context, Json rows) override
    {
        QevTestDialogService::Cagri c;
        c.tur = QStringLiteral("servisAdres");
        c.baslik = QStringLiteral("servis_adresi_seciniz");
        c.butonlar = {QStringLiteral("kapat")};
        c.veri = rows;
        c.context = context;
        auto d = m_d;
        d->cagrilar.push_back(c);
        co_return d->siradaki(Json());
    }

    void showSifirlaModal(QObject *context) override
    {
        QevTestDialogService::Cagri c;
        c.tur = QStringLiteral("sifirla");
        c.context = context;
        m_d->cagrilar.push_back(c);
    }

    void sifirlaModalKapat() override
    {
        QevTestDialogService::Cagri c;
        c.tur = QStringLiteral("sifirlaKapat");
        m_d->cagrilar.push_back(c);
    }

    void modulGuncelle(const QString &kod) override
    {
        QevTestDialogService::Cagri c;
        c.tur = QStringLiteral("modul");
        c.veri = kod.toStdString();
        m_d->cagrilar.push_back(c);
    }

private:
    std::shared_ptr<QevTestDialogService::Durum> m_d;
};

} // namespace

QevTestDialogService::QevTestDialogService()
    : m_durum(std::make_shared<Durum>()), m_onceki(QevDialogService::kurucu())
{
    // The factory captures the state and not the fixture, so it holds no pointer to an object that
    // may be gone.
    auto d = m_durum;
    QevDialogService::setKurucu([d] { return std::make_unique<KayitDialogService>(d); });
}

QevTestDialogService::~QevTestDialogService()
{
    // Brings back the factory found at construction. Nested fixtures must end in reverse order, or
    // an older factory replaces one still in use.
    QevDialogService::setKurucu(m_onceki);
}

void QevTestDialogService::cevapla(const Json &cevap) { m_durum->cevaplar.push_back(cevap); }

void QevTestDialogService::sayfaAcilinca(std::function<void(const Cagri &)> f) { m_durum->sayfaAcilinca = std::move(f); }

// The reference follows the live list: later calls appear in it, but references to its elements
// may dangle once it grows. The overload with a kind returns copies.
const std::vector<QevTestDialogService::Cagri> &QevTestDialogService::cagrilar() const { return m_durum->cagrilar; }

std::vector<QevTestDialogService::Cagri> QevTestDialogService::cagrilar(const QString &tur) const
{
    std::vector<Cagri> out;
    for (const Cagri &c : m_durum->cagrilar)
        if (c.tur == tur)
            out.push_back(c);
    return out;
}

void QevTestDialogService::temizle()
{
    // The page hook stays set; calls and unused answers go.
    m_durum->cagrilar.clear();
    m_durum->cevaplar.clear();
}
