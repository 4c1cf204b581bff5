#pragma once

#include <QDate>
#include <QString>

// The printed number of a separation lot, from the lot's date, the product code, the lot's
// sequence within its date and the destination's format. In the format, YYYY, YY, MM, DD and
// DDD (day of year) stand for the lot date, a run of P for the product code and a run of S for
// the sequence (both left-padded with zeros to the run's length, never cut); anything else is
// copied. An empty format gives the default "YYMMDD-SSS".
namespace LotNumberFormat {
QString format(const QDate &lotDate, const QString &productCode, qint64 sequence,
               const QString &format);
}
