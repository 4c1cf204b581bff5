/*
 * Runs the board process: executar checks the token file, opens the database, builds the cache and
 * the server, adds TLS when a certificate is named, listens and hands control to the Qt event
 * loop. A step that fails there writes one message to stderr and returns 1 before anything is
 * served. criarToken writes a file that lerToken can read back, and bitsDoToken measures the token
 * on both sides. instalarTraducao has to run before the others for their messages to come out
 * translated.
 */
#include "ServicoQuadro.h"

#include "CacheQuadro.h"
#include "ConexaoQuadro.h"
#include "OpcoesQuadro.h"
#include "ServidorQuadro.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QSet>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTranslator>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

void escrever(const QString &texto)
{
    std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace

void ServicoQuadro::instalarTraducao()
{
    // The first two letters are the language: "es_AR" gives "es". Portuguese is the source text
    // itself, so other locales need no translator.
    const QString idioma = QLocale::system().name().left(2);
    if (idioma != QLatin1String("es") && idioma != QLatin1String("en"))
        return;
    // The application object must exist by now: it owns the translator, which has to outlive the
    // tr() calls that use it.
    auto *tradutor = new QTranslator(QCoreApplication::instance());
    if (tradutor->load(QStringLiteral(":/board-i18n/torvapcp_%1.qm").arg(idioma)))
        QCoreApplication::installTranslator(tradutor);
}

void ServicoQuadro::avisarFalha(const QString &motivo)
{
    escrever(tr("Falha ao ler as figuras do quadro: %1").arg(motivo));
}

QByteArray ServicoQuadro::lerToken(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // At most 4096 bytes are read, so a wrong path to a huge file costs little. Trimming drops the
    // newline that criarToken appends.
    return f.readLine(4096).trimmed();
}

int ServicoQuadro::bitsDoToken(const QByteArray &token)
{
    bool hexMinusculo = true, hexMaiusculo = true, digitos = false, minusculas = false,
         maiusculas = false;
    // Other characters count once each, however often they appear: "a-b-c_" adds 2 to the
    // alphabet.
    QSet<char> outros;
    for (const char c : token) {
        const bool digito = c >= '0' && c <= '9';
        hexMinusculo &= digito || (c >= 'a' && c <= 'f');
        hexMaiusculo &= digito || (c >= 'A' && c <= 'F');
        if (digito)
            digitos = true;
        else if (c >= 'a' && c <= 'z')
            minusculas = true;
        else if (c >= 'A' && c <= 'Z')
            maiusculas = true;
        else
            outros.insert(c);
    }
    int alfabeto = (digitos ? 10 : 0) + (minusculas ? 26 : 0) + (maiusculas ? 26 : 0)
                   + int(outros.size());
    // The letter test is needed because digits alone pass both hex checks but use only 10 symbols.
    // So 32 lower-case hex digits with letters among them give 32 times 4 = 128 bits, while 32
    // decimal digits give 106.
    if ((hexMinusculo || hexMaiusculo) && (minusculas || maiusculas))
        alfabeto = 16;
    // An empty token would reach log2(0), and one repeated symbol such as "----" is worth nothing.
    if (alfabeto < 2)
        return 0;
    return int(std::floor(double(token.size()) * std::log2(double(alfabeto))));
}

int ServicoQuadro::criarToken(const QString &arquivo)
{
    QByteArray bytes(32, Qt::Uninitialized);
    // The system generator fills 32 / 4 = 8 words; Base64 without padding then makes 43 characters
    // of the 32 bytes.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                          bytes.size() / int(sizeof(quint32)));
    const QByteArray token = bytes.toBase64(QByteArray::Base64UrlEncoding
                                            | QByteArray::OmitTrailingEquals)
                             + '\n';
    // Made with its mode at once, never over an existing file: no moment when others may
    // read it, and no token in use lost.
    const int fd = ::open(QFile::encodeName(arquivo).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        escrever(tr("Não foi possível criar o arquivo de token %1: %2")
                     .arg(arquivo, QString::fromLocal8Bit(std::strerror(errno))));
        return 1;
    }
    // A short write counts as a failure too: half a token must not stay behind as a valid file.
    const bool escrito = ::write(fd, token.constData(), size_t(token.size()))
                         == ssize_t(token.size());
    ::close(fd);
    if (!escrito) {
        escrever(tr("Não foi possível criar o arquivo de token %1: %2")
                     .arg(arquivo, QString::fromLocal8Bit(std::strerror(errno))));
        // The partial file has to go, or O_EXCL would refuse the next attempt at the same path.
        QFile::remove(arquivo);
        return 1;
    }
    // Trimmed because the newline would add both a character and a symbol to the estimate.
    escrever(tr("Token novo em %1 (%2 bits).").arg(arquivo).arg(bitsDoToken(token.trimmed())));
    return 0;
}

QSslConfiguration ServicoQuadro::configuracaoTls(const QString &certificado,
                                                 const QString &chave, QString &erro)
{
    // Callers tell failure by erro alone, and success does not clear it, so it must come in empty.
    if (!QSslSocket::supportsSsl()) {
        erro = tr("Este sistema não tem suporte a TLS.");
        return {};
    }
    const QList<QSslCertificate> cadeia = QSslCertificate::fromPath(certificado, QSsl::Pem);
    if (cadeia.isEmpty()) {
        erro = tr("Certificado ilegível: %1").arg(certificado);
        return {};
    }
    QFile f(chave);
    const QByteArray pem = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    QSslKey k(pem, QSsl::Rsa, QSsl::Pem);
    // A key parsed under the wrong algorithm comes out null, so EC is tried after RSA. A file that
    // did not open leaves pem empty and ends in the same message below.
    if (k.isNull())
        k = QSslKey(pem, QSsl::Ec, QSsl::Pem);
    if (k.isNull()) {
        erro = tr("Chave privada ilegível (PEM sem senha): %1").arg(chave);
        return {};
    }
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    c.setLocalCertificateChain(cadeia);
    c.setPrivateKey(k);
    c.setProtocol(QSsl::TlsV1_2OrLater);
    // Clients are not asked for a certificate of their own.
    c.setPeerVerifyMode(QSslSocket::VerifyNone);
    return c;
}

int ServicoQuadro::executar(const OpcoesQuadro &opcoes)
{
    AcessoQuadro acesso;
    if (!opcoes.arquivoToken.isEmpty()) {
        const QByteArray token = lerToken(opcoes.arquivoToken);
        if (token.isEmpty()) {
            escrever(tr("Arquivo de token ilegível ou vazio: %1").arg(opcoes.arquivoToken));
            return 1;
        }
        // Strictly less: a token of exactly 128 bits passes.
        if (const int bits = bitsDoToken(token); bits < BitsMinimos) {
            escrever(tr("Token fraco demais em %1: cerca de %2 bits, são precisos pelo menos %3"
                        " (32 caracteres aleatórios de letras e dígitos). Crie um com"
                        " torva-board --new-token ARQUIVO.")
                         .arg(opcoes.arquivoToken).arg(bits).arg(BitsMinimos));
            return 1;
        }
        acesso = AcessoQuadro(token);
    }
    Database db(QStringLiteral("Data_Base"));
    try {
        ConexaoQuadro::abrir(db, opcoes.parametrosConexao);
    } catch (const DbError &e) {
        escrever(tr("Não foi possível abrir o banco de dados somente para leitura: %1")
                     .arg(e.message()));
        return 1;
    }
    // servidor keeps a reference to cache, so cache must be declared first: locals are destroyed
    // in reverse order.
    CacheQuadro cache(db, opcoes.empresa);
    ServidorQuadro servidor(cache, acesso);
    // Set before listening, since each accepted socket is made plain or TLS by what is configured
    // at that moment.
    if (!opcoes.certificadoTls.isEmpty()) {
        QString erro;
        const QSslConfiguration tls = configuracaoTls(opcoes.certificadoTls, opcoes.chaveTls, erro);
        if (!erro.isEmpty()) {
            escrever(erro);
            return 1;
        }
        servidor.usarTls(tls);
    }
    // Port 0 in the options asks for a free one, so the address printed below uses the returned
    // number.
    const quint16 porta = servidor.escutar(opcoes.endereco, opcoes.porta);
    if (porta == 0) {
        escrever(tr("Não foi possível escutar em %1:%2").arg(opcoes.endereco.toString())
                     .arg(opcoes.porta));
        return 1;
    }
    QString host = opcoes.endereco.toString();
    if (opcoes.endereco.protocol() == QAbstractSocket::IPv6Protocol)
        host = QLatin1Char('[') + host + QLatin1Char(']');
    // Tests and scripts read the port from this line.
    escrever(tr("Quadro da planta em %1://%2:%3/")
                 .arg(opcoes.certificadoTls.isEmpty() ? QStringLiteral("http")
                                                      : QStringLiteral("https"),
                      host)
                 .arg(porta));
    return QCoreApplication::exec();
}
