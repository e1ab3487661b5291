#pragma once
// The remembered logins of `M_REMEMBER_ACC`: at most one row. Its password is kept
// enciphered with the deployment's at-rest key and read back unchanged by
// `hatirlananKullanici`, which the login form fills itself from.
#include "classes/baserepository.h"

#include <optional>

class BllRememberAcc : public BaseRepository
{
public:
    BllRememberAcc();

    // Replaces the remembered login with the map's `SLSMAN_USERNAME` and
    // `SLSMAN_PASSWORD`, in one transaction: the table never holds two rows, and a
    // failed write keeps the login remembered before. Without a usable at-rest key the
    // user name is remembered and the password is not.
    DbStatus beniHatirlaKullaniciEkle(const Json &kullanici) const;

    // The remembered login as {"USER_NAME", "PASSWORD"} with the password in clear (the
    // empty text when it cannot be read); nothing when none is remembered.
    std::optional<Json> hatirlananKullanici() const;
};
