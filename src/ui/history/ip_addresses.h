#pragma once

// The recorded IP texts in time or address order (the IP view of the history window).

#include <QString>
#include <QStringList>

#include <cstdint>

namespace nettal {

// 0: a comes after b; 1: a comes before b; 2: equal apart from surrounding blanks;
// 3: not comparable (either is not four parts separated by ".").
std::int32_t CompareIPAddresses(const QString& a, const QString& b);

// The texts that consist of four dot-separated parts, by insertion in address order;
// the others are left out.
QStringList SortIPAddresses(const QStringList& texts);

// The box text: every text followed by CR LF, or "[no IP addresses recorded]".
QString IPAddressesText(const QStringList& texts);

} // namespace nettal
