#pragma once

#include <QDate>
#include <QtGlobal>

// What a history fill is asked for: recorded boxes spread over the days that end at lastDay.
struct HistoryOptions
{
    qint64 boxes = 0;
    int days = 365;
    QDate lastDay; // invalid: the day before the server's today
    quint32 seed = 1;
    // Secondary indexes: set aside during the fill and made again after it when the fill is
    // at least as large as the history already there (Auto), always, or never.
    enum class Indexes { Auto, SetAside, Keep };
    Indexes indexes = Indexes::Auto;
};

// What a fill wrote.
struct HistoryCounts
{
    qint64 boxes = 0;     // recorded boxes: lot entry, used pre-label, "Gerado Lote Entrada" row
    qint64 refused = 0;   // refusal rows, sampled boxes included
    qint64 samples = 0;   // boxes taken as samples (pre-label only, ERROR_0020 row)
    qint64 orders = 0;
    qint64 items = 0;
    qint64 lots = 0;
    qint64 preLabels = 0;
    qint64 carcasses = 0;          // carcass weighings of the days' slaughter lots
    qint64 deboningWeighings = 0;  // heads entering the orders
    double seconds = 0;
};
