#pragma once

#include <QByteArray>
#include <QString>

// How a simulated scale lays out its frames. Positions are 1-based and count within the
// body, between the start and end bytes (the station strips those before decoding).
struct ScaleFrameLayout
{
    QByteArray start;              // e.g. "\x02" (STX); empty for none
    QByteArray end = "\r\n";       // e.g. "\r", "\x03"
    int bodyLength = 0;            // body padded with `filler` to this length; 0 = as built
    char filler = ' ';
    int weightPosition = 1;
    int weightLength = 6;          // digits, zero-padded on the left
    int decimals = 3;              // implied decimals, or the digits after the point
    bool decimalPoint = false;     // write "012.500" (the point counts in weightLength)
    int stabilityPosition = 0;     // 0 = no stability character
    char stableChar = 'S';
    char unstableChar = 'M';
    int sequencePosition = 0;      // weighing number followed by a blank; 0 = none
    int sequenceLength = 4;
    bool bracketed = false;        // "[12.5]" stable, "[U12.5]" unstable; other fields unused

    // Parses "start=2,end=13,length=18,weight=2:6,decimals=3,point,stab=1:S:M,seq=1:4,
    // bracketed,filler=0" (any subset; character codes in decimal). Throws
    // std::invalid_argument naming a bad entry.
    static ScaleFrameLayout parse(const QString &text);
};

// One frame for the given reading. sequence is written when the layout has a sequence field.
QByteArray buildScaleFrame(const ScaleFrameLayout &layout, double weight, bool stable,
                           qint64 sequence = 0);
