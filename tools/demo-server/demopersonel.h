#pragma once
// The demo server's personnel calls: the user list and delete, the cash boxes and
// departments of the user form, the customers assigned to a user through his special
// code, a salesman's customer-account links, the cloud copy of the users, and a user's
// page rights (read, saved, copied from another user). Users live in the demo file's
// user records; the links and the cloud copy in lists of their own.
class DemoSunucu;

class DemoPersonel
{
public:
    // Registers the routes on the server.
    static void kur(DemoSunucu &sunucu);
};
