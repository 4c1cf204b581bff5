/*
 * Loads the tag client shared library at run time and fills a set of function pointers, all or
 * none. carregar drops the earlier pointers, checks that the file exists, loads it and resolves
 * each name; a failure at any step leaves the pointers null and the reason in m_erro. carregada()
 * looks at ConnectOPC alone, so its answer holds for the whole set only while this rule is kept.
 */
#include "EsteiraBibliotecaTags.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString EsteiraBibliotecaTags::nomeArquivo()
{
    return QStringLiteral("libtagclient.so");
}

QString EsteiraBibliotecaTags::mensagemArquivoAusente(const QString &caminho)
{
    return QCoreApplication::translate("EsteiraBibliotecaTags",
                                       "Ocorreu uma falha na carga da biblioteca dinâmica")
           + QStringLiteral(" \"") + caminho + QStringLiteral("\"!");
}

// Clears the pointers only; a library already loaded stays loaded.
void EsteiraBibliotecaTags::esquecer()
{
    ConnectOPC = nullptr;
    AddOPCGroup = nullptr;
    NumberOfOPCItems = nullptr;
    GetOPCItemName = nullptr;
    AddOPCItem = nullptr;
    ReadOPCItem = nullptr;
    ConvertFileTimeToVBDate = nullptr;
    WriteOPCItem = nullptr;
    RemoveOPCItem = nullptr;
    RemoveOPCGroup = nullptr;
    DisconnectOPC = nullptr;
}

bool EsteiraBibliotecaTags::carregar(const QString &pasta)
{
    esquecer();
    m_erro.clear();
    const QString dir = pasta.isEmpty() ? QCoreApplication::applicationDirPath() : pasta;
    m_caminho = QDir(dir).filePath(nomeArquivo());
    // Tested apart from load() so that a missing file gets the message naming its path; a folder
    // of that name fails here too.
    if (!QFileInfo(m_caminho).isFile()) {
        m_erro = mensagemArquivoAusente(m_caminho);
        return false;
    }
    m_biblioteca.setFileName(m_caminho);
    if (!m_biblioteca.load()) {
        m_erro = m_biblioteca.errorString();
        return false;
    }
    bool todas = true;
    auto resolver = [&](auto &funcao, const char *nome) {
        // The cast takes its type from the pointer passed in, so a signature that differs from the
        // library's goes unnoticed here.
        funcao = reinterpret_cast<std::remove_reference_t<decltype(funcao)>>(
            m_biblioteca.resolve(nome));
        // Later names are still tried, but m_erro keeps the error of the first one not found.
        if (!funcao && todas) {
            todas = false;
            m_erro = m_biblioteca.errorString();
        }
    };
    resolver(ConnectOPC, "ConnectOPC");
    resolver(AddOPCGroup, "AddOPCGroup");
    resolver(NumberOfOPCItems, "NumberOfOPCItems");
    resolver(GetOPCItemName, "GetOPCItemName");
    resolver(AddOPCItem, "AddOPCItem");
    resolver(ReadOPCItem, "ReadOPCItem");
    resolver(ConvertFileTimeToVBDate, "ConvertFileTimeToVBDate");
    resolver(WriteOPCItem, "WriteOPCItem");
    resolver(RemoveOPCItem, "RemoveOPCItem");
    resolver(RemoveOPCGroup, "RemoveOPCGroup");
    resolver(DisconnectOPC, "DisconnectOPC");
    if (!todas) {
        esquecer();
        return false;
    }
    return true;
}
