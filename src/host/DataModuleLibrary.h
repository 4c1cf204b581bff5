#pragma once

#include "GridLocalizer.h"
#include "GridStyleRepository.h"

#include <QObject>
#include <QStringList>

class Database;
class LanguageDispatcher;

// The container every window of the library shares: the one database connection
// ("Data_Base"), the language dispatcher, the grid texts and the grid looks.
class TDataModule_Library : public QObject
{
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject *parent = nullptr);
    ~TDataModule_Library() override;

    // The parameter list Database1 starts with (the host's list replaces it in DBSync).
    static QStringList defaultParams();

    // Company set on the session by the after-connect step: the parameter "DEFAULT COMPANY",
    // 1 when it is missing or not a number.
    static double defaultCompany(const Database &database);

    // Runs when Database1 opens a connection itself (not when it attaches the host's): the
    // role, the session's national-language settings, the session's company.
    void Database1AfterConnect(Database &database);
    // Sets the current company of the database session, on every connection of Database1
    // (worker threads' included, and those opened later).
    void SetEmpresa(double codigoEmpresa);

    Database *Database1 = nullptr;
    LanguageDispatcher *siLangDispatcher_Main = nullptr;
    GridLocalizer cxLocalizer;
    GridStyleRepository Main_StyleRepository;

private:
    // Loads the grid translation file beside the host executable, when there is one.
    void DataModuleCreate();
};

// The library's one instance; created with the library's global objects, cleared by LibExit.
extern TDataModule_Library *DataModule_Library;
