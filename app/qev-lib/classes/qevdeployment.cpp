/*
 * Reads the installation's JSON file into one state shared by the whole process and answers
 * look-ups from it. The first look-up loads the file if yukle has not run; after a failed load the
 * values stay an empty object, so look-ups find nothing until yukle or unut is called.
 */
#include "qevdeployment.h"

#include "platform/platform.h"
#include "platform/standarddirectories.h"

#include <QDebug>
#include <QDir>
#include <QFile>

namespace {
struct State
{
    bool loaded = false;
    Json values = Json::object();
};
State &state()
{
    static State s;
    return s;
}
} // namespace

QString QevDeployment::dosyaYolu()
{
    return QDir(Platform::get<StandardDirectories>().applicationSupport()).filePath(dosyaAdi());
}

bool QevDeployment::yukle()
{
    State &s = state();
    // Set before the file is opened, so a missing or broken file is tried and warned about once,
    // not at each look-up.
    s.loaded = true;
    s.values = Json::object();
    QFile f(dosyaYolu());
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Dağıtım yapılandırması bulunamadı:" << f.fileName();
        return false;
    }
    const QByteArray data = f.readAll();
    // The last argument turns exceptions off; malformed text comes back as a discarded value,
    // tested next.
    Json parsed = Json::parse(data.constBegin(), data.constEnd(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        qWarning().noquote() << "Dağıtım yapılandırması okunamadı (bir JSON nesnesi değil):" << f.fileName();
        return false;
    }
    s.values = std::move(parsed);
    return true;
}

bool QevDeployment::yuklendi() { return state().loaded; }

const Json &QevDeployment::degerler()
{
    if (!state().loaded)
        yukle();
    return state().values;
}

std::optional<QString> QevDeployment::metin(const char *anahtar)
{
    const Json &v = degerler();
    auto it = v.find(anahtar);
    // The type test must come before get_ref, which throws on a value that is not text.
    if (it == v.end() || !it->is_string() || it->get_ref<const std::string &>().empty())
        return std::nullopt;
    return toQString(it->get<std::string>());
}

QString QevDeployment::metinVeyaBos(const char *anahtar) { return metin(anahtar).value_or(QString()); }

QByteArray QevDeployment::yerelDepoAnahtari()
{
    const auto text = metin(YEREL_DEPO_ANAHTARI);
    if (!text)
        return {};
    // Strict decoding refuses stray characters instead of skipping them, so a mistyped key is not
    // turned into a different one.
    auto decoded = QByteArray::fromBase64Encoding(text->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != 32)
        return {};
    return decoded.decoded;
}

QString QevDeployment::eksikMesaji(const char *anahtar)
{
    return QStringLiteral("Dağıtım yapılandırmasında \"%1\" değeri eksik ya da geçersiz (%2).")
        .arg(QString::fromLatin1(anahtar), dosyaYolu());
}

void QevDeployment::unut()
{
    state() = State{};
}
