/*
 * Reserves a uniquely named print file in a private folder, fills it and deletes it when its owner
 * is done. CriarArquivoEtiqueta gets the folder, cleans the box number and tries names until one
 * can be created. The ArquivoEtiqueta it returns owns the open handle, which GravarArquivoEtiqueta
 * writes through and closes. The file itself stays on disk until that object is destroyed,
 * overwritten by a move or told to remove it.
 */
#include "ArquivoTemporarioEtiqueta.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QThread>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const int kTentativas = 11;

// Works character by character: "12/7" becomes "12_7". Two different box numbers can thus end in
// the same name; the exclusive creation in Reservar keeps their files apart.
QString NomeSeguro(const QString &numeroCaixa)
{
    QString r = numeroCaixa;
    for (QChar &c : r) {
        const bool permitido = c.isLetterOrNumber() || c == QLatin1Char('-')
                               || c == QLatin1Char('_') || c == QLatin1Char('.');
        if (!permitido)
            c = QLatin1Char('_');
    }
    if (r.startsWith(QLatin1Char('.')))
        r[0] = QLatin1Char('_');
    return r;
}

// The folder, made when missing, if it is a real folder (no link) of this user that nobody
// else can read, write or enter; otherwise nothing is trusted to it.
bool PastaPrivada(const QString &pasta)
{
    const QByteArray nome = QFile::encodeName(pasta);
    // An existing folder is accepted here and judged by the lstat below. mkdir makes one level
    // only, so the parent must already exist.
    if (::mkdir(nome.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    return ::lstat(nome.constData(), &st) == 0 && S_ISDIR(st.st_mode)
           && st.st_uid == ::geteuid() && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

std::unique_ptr<QFile> Reservar(const QString &caminho)
{
    // NewOnly is O_CREAT | O_EXCL: it fails on any existing name, links included.
    auto arquivo = std::make_unique<QFile>(caminho);
    if (!arquivo->open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return nullptr;
    return arquivo;
}

} // namespace

QString PastaArquivosEtiqueta()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty()) {
        base = QDir::tempPath() + QStringLiteral("/torva-") + QString::number(::geteuid());
        // The base is checked before TORVA is made in it, as its parent, the temporary folder, is
        // usually shared with other users.
        if (!PastaPrivada(base))
            return {};
    }
    const QString pasta = base + QStringLiteral("/TORVA");
    if (!PastaPrivada(pasta))
        return {};
    return pasta + QLatin1Char('/');
}

ArquivoEtiqueta::ArquivoEtiqueta(std::unique_ptr<QFile> arquivo)
    : m_arquivo(std::move(arquivo))
{
}

ArquivoEtiqueta &ArquivoEtiqueta::operator=(ArquivoEtiqueta &&outro) noexcept
{
    if (this != &outro) {
        // Must come before the handle is taken over, or the old file would stay on disk with no
        // owner.
        remover(); // a file this one held goes with it
        m_arquivo = std::move(outro.m_arquivo);
    }
    return *this;
}

ArquivoEtiqueta::~ArquivoEtiqueta()
{
    remover();
}

// Does nothing when no file is held, so calling it by hand and again from the destructor is
// harmless. Afterwards isNull() is true.
void ArquivoEtiqueta::remover()
{
    if (!m_arquivo)
        return;
    m_arquivo->close();
    QFile::remove(m_arquivo->fileName());
    m_arquivo.reset();
}

ArquivoEtiqueta CriarArquivoEtiqueta(const QString &numeroCaixa)
{
    const QString pasta = PastaArquivosEtiqueta();
    if (pasta.isEmpty())
        return {};
    const QString base = pasta + QStringLiteral("etiqueta_") + NomeSeguro(numeroCaixa);
    if (auto arquivo = Reservar(base))
        return ArquivoEtiqueta(std::move(arquivo));
    // Ten pauses of 100 ms separate the first try from the eleventh, about one second in all, so
    // the clock normally reaches a second name. Box 12 gives, for example,
    // "etiqueta_12050324_14_07_09".
    for (int i = 0; i < kTentativas; ++i) {
        const QString nome =
            base + QDateTime::currentDateTime().toString(QStringLiteral("ddMMyy_hh_mm_ss"));
        if (auto arquivo = Reservar(nome))
            return ArquivoEtiqueta(std::move(arquivo));
        // The name changes only with the clock's second: give it a chance to move on.
        QThread::msleep(100);
    }
    return {};
}

bool GravarArquivoEtiqueta(ArquivoEtiqueta &arquivo, const QStringList &linhas)
{
    QFile *f = arquivo.m_arquivo.get();
    // The handle is closed after a successful write, so a second call on the same object returns
    // false.
    if (!f || !f->isOpen())
        return false;
    QStringEncoder codificador(QStringConverter::System);
    for (const QString &linha : linhas) {
        const QByteArray bytes = QByteArray(codificador.encode(linha)) + QByteArrayLiteral("\r\n");
        if (f->write(bytes) != bytes.size())
            return false;
    }
    f->close();
    // Writes are buffered, so a full disk may show only when close flushes them; the error is
    // therefore read after closing.
    return f->error() == QFileDevice::NoError;
}
