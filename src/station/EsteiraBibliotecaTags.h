#pragma once

#include <QLibrary>
#include <QString>

// The PLC tag client library, loaded at run time from the executable's folder. Its eleven
// functions are plain C; see tagclient/tagclient.h for what each returns.
class EsteiraBibliotecaTags
{
public:
    using FnConnectOPC = int (*)(const char *, const char *, int);
    using FnAddOPCGroup = int (*)(int, const char *, int *, float *);
    using FnNumberOfOPCItems = int (*)(int);
    using FnGetOPCItemName = int (*)(int, int, char *, int);
    using FnAddOPCItem = int (*)(int, int, const char *);
    using FnReadOPCItem = int (*)(int, int, int, char *, int, long long *, int *);
    using FnConvertFileTimeToVBDate = double (*)(long long);
    using FnWriteOPCItem = int (*)(int, int, int, const char *, int);
    using FnRemoveOPCItem = int (*)(int, int, int);
    using FnRemoveOPCGroup = int (*)(int, int);
    using FnDisconnectOPC = int (*)(int);

    // The library's file name.
    static QString nomeArquivo();
    // The message for a library file that is not there, naming the path looked for.
    static QString mensagemArquivoAusente(const QString &caminho);

    // Loads the library from the folder (the running executable's when empty) and resolves
    // the eleven functions. false: erro() says why (the file is missing, the system's
    // loading error, a function not found) and no function is set.
    bool carregar(const QString &pasta = QString());
    bool carregada() const { return ConnectOPC != nullptr; }
    QString erro() const { return m_erro; }
    QString caminho() const { return m_caminho; }

    FnConnectOPC ConnectOPC = nullptr;
    FnAddOPCGroup AddOPCGroup = nullptr;
    FnNumberOfOPCItems NumberOfOPCItems = nullptr;
    FnGetOPCItemName GetOPCItemName = nullptr;
    FnAddOPCItem AddOPCItem = nullptr;
    FnReadOPCItem ReadOPCItem = nullptr;
    FnConvertFileTimeToVBDate ConvertFileTimeToVBDate = nullptr;
    FnWriteOPCItem WriteOPCItem = nullptr;
    FnRemoveOPCItem RemoveOPCItem = nullptr;
    FnRemoveOPCGroup RemoveOPCGroup = nullptr;
    FnDisconnectOPC DisconnectOPC = nullptr;

private:
    void esquecer();

    QLibrary m_biblioteca;
    QString m_erro;
    QString m_caminho;
};
