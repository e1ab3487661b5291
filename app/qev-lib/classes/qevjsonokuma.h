#pragma once
// The reply reader's own readings of simdjson values, for the two readers that walk a
// reply's bytes themselves (the payload reader `QevHttpYuku` and the tables' row store).
// Only their .cpp files include it: it brings simdjson's header.
//
// The body went through the parser's index before any value is read, and the index has
// checked the whole of it already: valid UTF-8, and no control character left unescaped
// inside a text. What a text reading still checks are its escapes.
#include "qevhttpyuku.h"

#include <QString>
#include <simdjson.h>
#include <string>
#include <string_view>

namespace QevJsonOkuma {

namespace od = simdjson::ondemand;

QString hataMetni(const char *ne, simdjson::error_code e);

// A JSON text from the byte after its opening quote, checked; with `cikti` its escapes
// are resolved into it (a text with none stays a view into the reply).
bool metinOku(const char *p, std::string_view *gorunum, std::string *cikti);
// The same for a text whose end the parser's index gave: its `n` bytes between the quotes,
// checked and unescaped into `cikti` in one pass.
bool metinCoz(const char *p, size_t n, std::string_view *gorunum, std::string *cikti);

// A text value (consumes it): a view into the reply when it holds no escape, found with
// the length the parser's index gives and one search for a backslash; otherwise read and
// checked by `metinOku` (unescaped into `tampon` when it is given).
simdjson::error_code metinDegeri(od::value &v, std::string_view *out, std::string *tampon);

// Walks one value to its end, checking every part of it as the decoder checks a reply
// (keys, texts and their escapes, numbers, nested values).
simdjson::error_code denetle(od::value v);

// One value into a `Deger` (texts unescaped into `tampon` when needed).
simdjson::error_code degerOku(od::value &v, QevHttpYuku::Deger *d, std::string *tampon);

} // namespace QevJsonOkuma
