#pragma once
// Dropping and creating one view of the local database; shared by the view classes.
#include <string>

namespace ViewOlustur {
// Runs "DROP VIEW IF EXISTS <name>" when `dropFirst`, then the definition. A failure is
// written to the debug log with the database's reason and answers false.
bool olustur(const std::string &viewName, const std::string &definition, bool dropFirst);
} // namespace ViewOlustur
