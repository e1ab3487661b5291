#pragma once
// The demo server's notification and announcement calls: the managers' notification
// templates (the sample company's list, which the users' template refresh serves too),
// a week of notifications for the signed-in user, the announcements (three samples at
// first, kept as one list) and the mail and notice-record calls of the sending service,
// which answer success and send nothing.
class DemoSunucu;

class DemoBildirim
{
public:
    // Registers the routes on the server.
    static void kur(DemoSunucu &sunucu);
};
