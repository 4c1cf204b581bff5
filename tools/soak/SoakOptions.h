#pragma once

#include <QStringList>

struct SoakOptions
{
    QString databaseUrl;
    QStringList connectionParams;
    QString password;
    QString fresh = QStringLiteral("torva_soak"); // the new PostgreSQL database
    int stations = 3;
    int boxes = 50;
    int soloBoxes = 0; // station 0 alone for its first boxes: the one-station baseline
    bool kill = false;
    int dbDownSeconds = 0;
    QString dbStop, dbStart;
    bool printerFault = false;
    bool deviceFaults = false;
    bool cupsFault = false; // labels through a private spooler whose queue stops, then refuses
    QString cupsScript;
    QString outputDir;
    int weighingMs = 300;
    int frameMs = 20;
    int rssAt = 1000;
    int maxSeconds = 3600;
    QString stationBinary, dbInitBinary;
    QString error;
    bool skip = false; // the test server is not there
    int exitCode = -1; // 0 or more: end at once with it (help, version, a parse mistake)

    static SoakOptions parse(const QStringList &arguments);
    // The database the stations and the checks use; sets error when the url is bad.
    void setDatabase(const QString &url);
};
