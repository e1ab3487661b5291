#pragma once
// A demo server of its own for a test: a fresh test machine, the server on a new file in
// a temporary folder, and a client signed in as the sample user "ahmet". A test class
// takes it as a base and opens it in `init`, closes it in `cleanup`.
#include "demoistemci.h"
#include "demosunucu.h"
#include "qevtestenvironment.h"

#include <QTemporaryDir>
#include <memory>

struct DemoOturumu
{
    std::unique_ptr<QevTestEnvironment> env;
    std::unique_ptr<QTemporaryDir> dizin;
    std::unique_ptr<DemoSunucu> sunucu;
    std::unique_ptr<DemoIstemci> istemci;
    QString tok;

    // False with the reason when the server does not start or the sign-in fails.
    bool demoAc(QString *hata)
    {
        env = std::make_unique<QevTestEnvironment>();
        dizin = std::make_unique<QTemporaryDir>();
        sunucu = std::make_unique<DemoSunucu>();
        if (!sunucu->baslat({dizin->filePath("demo.sqlite")}, hata))
            return false;
        istemci = std::make_unique<DemoIstemci>(sunucu->adres());
        istemci->kullaniciId = 2;
        tok = istemci->token("ahmet", "ahmet123");
        if (tok.isEmpty())
            *hata = QStringLiteral("the sample user could not sign in");
        return !tok.isEmpty();
    }
    void demoKapat()
    {
        istemci.reset();
        sunucu.reset();
        dizin.reset();
        env.reset();
    }
};
