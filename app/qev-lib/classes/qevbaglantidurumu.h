#pragma once

// Whether the newest call to a server got no reply at all (no address, the connection
// refused or dropped, the time-out): the error alert then names the connection instead
// of the operation. Written by the HTTP client, read by the dialog service.
namespace QevBaglantiDurumu {

bool sonCagriUlasamadi();
void setSonCagriUlasamadi(bool ulasamadi);

} // namespace QevBaglantiDurumu
