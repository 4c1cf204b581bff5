#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>

// The folder of the temporary label print files: "TORVA/" in the user's private runtime
// folder (XDG_RUNTIME_DIR), or in "torva-<uid>/" of the system's temporary folder when there
// is none; created as needed, and used only while it is a real folder that the user alone
// owns and can enter. Empty when no such folder can be had.
QString PastaArquivosEtiqueta();

// A print file claimed for one label: created new (an existing name or a link planted at the
// name is never opened), written through the handle that created it, removed when the
// object goes.
class ArquivoEtiqueta
{
public:
    ArquivoEtiqueta() = default;
    explicit ArquivoEtiqueta(std::unique_ptr<QFile> arquivo);
    ArquivoEtiqueta(ArquivoEtiqueta &&) noexcept = default;
    ArquivoEtiqueta &operator=(ArquivoEtiqueta &&outro) noexcept;
    ~ArquivoEtiqueta();

    bool isNull() const { return !m_arquivo; }
    QString caminho() const { return m_arquivo ? m_arquivo->fileName() : QString(); }
    // Removes the file now (also done when the object goes).
    void remover();

private:
    friend bool GravarArquivoEtiqueta(ArquivoEtiqueta &arquivo, const QStringList &linhas);
    std::unique_ptr<QFile> m_arquivo;
};

// Claims a new, empty print file for a box: "etiqueta_<box>", or when that exists
// "etiqueta_<box>" + the current time "ddMMyy_hh_mm_ss", tried at most 11 times. The name is
// claimed atomically, so two jobs never share a file. Characters of the box number that could
// leave the folder are replaced by "_". Null when no free name (or no private folder) was
// found.
ArquivoEtiqueta CriarArquivoEtiqueta(const QString &numeroCaixa);

// Writes the lines, each ended by a carriage return and line feed, in the system's 8-bit
// encoding, through the file's own handle, and closes it. False on any write failure.
bool GravarArquivoEtiqueta(ArquivoEtiqueta &arquivo, const QStringList &linhas);
