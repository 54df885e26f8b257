// The content tables of the three play modes: standard (`data`), vaccine and line.
#pragma once

#include <string_view>

#include "content/ContentTable.h"

namespace medplay {

// Each table is built once, on first use, from the 768 x 1136 content area, and is
// read-only afterwards; every caller shares it.
const ContentTable& data();
const ContentTable& dataVaccine();
const ContentTable& dataLine();

// The table loaded by module name ("data", "dataVaccine", "dataLine"), or nullptr.
const ContentTable* contentTable(std::string_view name);

// Builders behind the accessors, for another content area.
ContentTable BuildData(ContentArea area);
ContentTable BuildDataVaccine(ContentArea area);
ContentTable BuildDataLine(ContentArea area);

}  // namespace medplay
