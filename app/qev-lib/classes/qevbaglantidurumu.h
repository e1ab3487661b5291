#pragma once

// Whether the newest call could not reach its server at all (no address, the connection
// refused, the host unknown, no network): the error alert then names the connection
// instead of the operation. Written by the HTTP client, read by the dialog service.
namespace QevBaglantiDurumu {

bool sonCagriUlasamadi();
void setSonCagriUlasamadi(bool ulasamadi);

} // namespace QevBaglantiDurumu
