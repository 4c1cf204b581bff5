/*
 * Drives the box handshake with a PLC through a tag server. Set-up connects, creates one group and
 * keeps the item handles in a table of 100 places: data tags at their own number, the handshake
 * tags at 98 and 99. Later reads and writes find their item by that place. A look at the PLC reads
 * the identifier first and the data tags only when it is 1, then turns their codes into text. A
 * mutex guards the table; the connection and group handles are atomic, with -1 meaning none.
 */
#include "EsteiraTagLink.h"

#include "EsteiraErros.h"

#include <QThread>

namespace {

// Names and server go to the library as 8-bit text of at most 100 characters.
QByteArray texto8(const QString &texto)
{
    return texto.left(100).toLatin1();
}

} // namespace

EsteiraTagLink::EsteiraTagLink(std::function<void(const QString &)> monitor)
    : m_monitor(std::move(monitor))
{
    // Zero would pass for a handle, as only -1 is taken to mean no item.
    m_itemHandles.fill(-1);
}

EsteiraTagLink::~EsteiraTagLink()
{
    DesconectarThread();
}

void EsteiraTagLink::monitorar(const QString &texto) const
{
    if (m_monitor)
        m_monitor(texto);
}

EsteiraTagLink::ResultadoConfiguracao
EsteiraTagLink::configurar(const QString &pastaBiblioteca, const ParametrosPLC *parametros)
{
    ResultadoConfiguracao r;
    auto falhar = [&](const QString &erro) {
        r.estado = Configuracao::Falhou;
        r.vERRO = erro;
        r.errosRegistrados << erro;
        return r;
    };
    if (!m_biblioteca.carregar(pastaBiblioteca)) {
        r.detalhe = m_biblioteca.erro();
        monitorar(r.detalhe);
        return falhar(EsteiraErros::ERROR_9994());
    }
    if (!parametros)
        return falhar(EsteiraErros::ERROR_9994());
    m_parametros = *parametros;

    r.estado = ConectarServidorOPC(m_parametros.TagServer, r.vERRO);
    if (r.estado == Configuracao::ServidorNaoConectado)
        return r;
    if (r.estado == Configuracao::Falhou) {
        r.errosRegistrados << r.vERRO;
        return r;
    }
    if (!AdicionarItemOPC(m_parametros.TagWrite, IndiceEscrita, r.vERRO)
        || !AdicionarItemOPC(m_parametros.TagIdent, IndiceIdentificador, r.vERRO)) {
        return falhar(r.vERRO);
    }
    // Tag i goes to place i: a TagRead of "Peso" gives "Peso[0]" at 0 up to "Peso[31]" at 31. A
    // failure here leaves the connection and the items added so far in place until
    // DesconectarThread.
    for (int i = 0; i <= QtdeTagLeitura; ++i) {
        const QString nome = m_parametros.TagRead + QStringLiteral("[%1]").arg(i);
        if (!AdicionarItemOPC(nome, i, r.vERRO)) {
            // The item's own row, then the row saying the reading cannot be put together.
            r.errosRegistrados << r.vERRO;
            return falhar(EsteiraErros::ERROR_9993());
        }
    }
    return r;
}

EsteiraTagLink::Configuracao EsteiraTagLink::ConectarServidorOPC(const QString &servidor,
                                                                 QString &vERRO)
{
    if (!m_biblioteca.carregada()) {
        vERRO = EsteiraErros::ERROR_9995();
        return Configuracao::Falhou;
    }
    const QByteArray nome = texto8(servidor);
    const int conexao = m_biblioteca.ConnectOPC("", nome.constData(), -1);
    if (conexao == -1)
        return Configuracao::ServidorNaoConectado;
    // Stored before the group is asked for, so that DesconectarThread also closes a connection
    // whose group failed.
    myconnectionhandle = conexao;
    int taxa = 0;
    float bandaMorta = 0;
    const int grupo = m_biblioteca.AddOPCGroup(conexao, "", &taxa, &bandaMorta);
    const int quantidade = m_biblioteca.NumberOfOPCItems(conexao);
    if (grupo == -1 || quantidade < 0) {
        vERRO = EsteiraErros::ERROR_9995();
        return Configuracao::Falhou;
    }
    mygrouphandle = grupo;
    QStringList itens;
    for (int i = 0; i < qMin(quantidade, 100); ++i) {
        char buffer[100] = {};
        if (m_biblioteca.GetOPCItemName(conexao, i, buffer, sizeof buffer) == 0)
            itens << QString::fromLatin1(buffer);
    }
    std::lock_guard lock(m_mutex);
    m_itensServidor = itens;
    return Configuracao::Pronta;
}

// Counts the attempt before asking the library, so a refused item is in mynumselecteditems() too.
// An index outside 0 to 99 returns false with vERRO untouched.
bool EsteiraTagLink::AdicionarItemOPC(const QString &nome, int indice, QString &vERRO)
{
    if (indice < 0 || indice >= int(m_itemHandles.size()))
        return false;
    {
        std::lock_guard lock(m_mutex);
        ++m_numSelectedItems;
    }
    const QByteArray nome8 = texto8(nome);
    const int item = conectado() ? m_biblioteca.AddOPCItem(myconnectionhandle, mygrouphandle,
                                                           nome8.constData())
                                 : -1;
    if (item == -1) {
        vERRO = EsteiraErros::ERROR_9996();
        return false;
    }
    std::lock_guard lock(m_mutex);
    m_itemHandles[size_t(indice)] = item;
    return true;
}

int EsteiraTagLink::itemHandle(int indice) const
{
    std::lock_guard lock(m_mutex);
    return m_itemHandles[size_t(indice)];
}

// The index alone picks the item. False when there is no connection, the place holds no item or
// the library returns anything but 0.
bool EsteiraTagLink::EscreverItemOPC(const QString &nome, int indice, const QString &valor)
{
    Q_UNUSED(nome) // the monitor lines name it
    const int item = itemHandle(indice);
    if (!conectado() || item == -1)
        return false;
    const QByteArray valor8 = valor.toLatin1();
    return m_biblioteca.WriteOPCItem(myconnectionhandle, mygrouphandle, item, valor8.constData(),
                                     0)
           == 0;
}

// The monitor line is written whatever the write gave, so it shows what was asked for, not what
// the PLC holds.
void EsteiraTagLink::Aguardando()
{
    EscreverItemOPC(m_parametros.TagWrite, IndiceEscrita, QStringLiteral("1"));
    monitorar(QStringLiteral("DSR: ") + m_parametros.TagWrite + QStringLiteral(" = 1"));
}

// Busy goes out before the identifier is cleared. LerDadosCaixa leaves the identifier at 1, so
// clearing it here is what keeps the next look from finding the same box flagged again.
void EsteiraTagLink::Sincronizar()
{
    EscreverItemOPC(m_parametros.TagWrite, IndiceEscrita, QStringLiteral("0"));
    monitorar(QStringLiteral("DSR: ") + m_parametros.TagWrite + QStringLiteral(" = 0"));
    EscreverItemOPC(m_parametros.TagIdent, IndiceIdentificador, QStringLiteral("0"));
    monitorar(QStringLiteral("DTR: ") + m_parametros.TagRead + QStringLiteral(" = 0"));
}

// Leaves the identifier as it is, so a reading already flagged stays flagged.
void EsteiraTagLink::Parar()
{
    EscreverItemOPC(m_parametros.TagWrite, IndiceEscrita, QStringLiteral("0"));
}

bool EsteiraTagLink::lerItem(int indice, QString *valor)
{
    const int item = itemHandle(indice);
    if (!conectado() || item == -1)
        return false;
    char buffer[32] = {};
    long long carimbo = 0;
    int qualidade = 0;
    if (m_biblioteca.ReadOPCItem(myconnectionhandle, mygrouphandle, item, buffer, sizeof buffer,
                                 &carimbo, &qualidade)
        != 0)
        return false;
    *valor = QString::fromLatin1(buffer);
    std::lock_guard lock(m_mutex);
    myitemdata[size_t(indice)] = *valor;
    return true;
}

QString EsteiraTagLink::LerDadosCaixa(QString &vERRO, const QString &FStringAnterior)
{
    m_leituraRepetida = false;
    if (!m_identificadorFalhando)
        monitorar(QStringLiteral("Info: Aguardando DTR = 1 para inciar leitura da tag's "
                                 "\"GetValue myitemdata99\""));
    QString pronto;
    if (!lerItem(IndiceIdentificador, &pronto)) {
        // A PLC that is off fails every look: one refusal row and one line when it goes, not
        // one per look; the tag library reconnects at the next look.
        if (!m_identificadorFalhando.exchange(true)) {
            // The exchange gives the earlier state, so this runs only on the first failed look;
            // later ones leave vERRO as the caller passed it.
            vERRO = EsteiraErros::ERROR_9996();
            monitorar(QStringLiteral("PLC sem resposta: ligação perdida, tentando reconectar"));
            if (m_aoMudarLigacao)
                m_aoMudarLigacao(false);
        }
        // With the default wait of 20 ms the pause is 250 ms; a longer wait, say 400, is kept.
        QThread::msleep(ulong(qMax(m_intervaloEspera, IntervaloReconexaoMs)));
        return QString();
    }
    // The look goes on with the value already read, so a box flagged when the link returns is
    // taken in this same look.
    if (m_identificadorFalhando.exchange(false)) {
        monitorar(QStringLiteral("PLC respondeu: ligação restabelecida"));
        if (m_aoMudarLigacao)
            m_aoMudarLigacao(true);
        // A PLC that was switched off lost the ready flag: without it the handshake would
        // never go on.
        Aguardando();
    }
    if (pronto.isEmpty())
        pronto = QStringLiteral("0");
    monitorar(QStringLiteral("Valor DTR = ") + pronto);
    // The comparison is on text: "1" alone means ready, while "01" or "True" count as no box.
    if (pronto != QStringLiteral("1")) {
        if (m_intervaloEspera > 0)
            QThread::msleep(ulong(m_intervaloEspera));
        return QString();
    }

    monitorar(QStringLiteral("Try Balança DATA"));
    QString leitura;
    for (int i = 0; i <= QtdeTagLeitura; ++i) {
        QString valor;
        bool numero = false;
        // numero stays false when the tag cannot be read, so a failed read, "abc" and "256" all
        // end in ERROR_9997 and drop the whole reading. The codes 65, 0, 66 pass and give "AB":
        // the 0 is left out without ending the text.
        const int codigo = lerItem(i, &valor) ? valor.toInt(&numero) : 0;
        if (!numero || codigo < 0 || codigo > 255) {
            vERRO = EsteiraErros::ERROR_9997();
            return QString();
        }
        // Unused tags after the end of the reading hold 0, and control codes are no part of
        // a box reading: neither goes into the text stored with the box.
        if (codigo >= 32 && codigo != 127 && !(codigo >= 128 && codigo < 160))
            leitura += QChar(codigo);
        monitorar(QStringLiteral("\"GetValue myitemdata%1\" : valor retornado ").arg(i) + valor);
    }
    monitorar(QStringLiteral("String Lida Atual = ") + leitura);
    monitorar(QStringLiteral("FStringAnterior = ") + FStringAnterior);
    // A repeat returns empty text with no error, so only leituraRepetida() tells it from no box.
    // An empty reading never counts as a repeat.
    if (!leitura.isEmpty() && leitura == FStringAnterior) {
        m_leituraRepetida = true;
        leitura.clear();
    }
    monitorar(QStringLiteral("Valor Retorno Balanca: ") + leitura);
    return leitura;
}

void EsteiraTagLink::DesconectarThread()
{
    // The exchange hands the connection to one caller only and makes conectado() false at once, so
    // reads and writes that start afterwards fail before reaching the library.
    const int conexao = myconnectionhandle.exchange(-1);
    const int grupo = mygrouphandle.exchange(-1);
    std::array<int, 100> itens;
    {
        std::lock_guard lock(m_mutex);
        itens = m_itemHandles;
        m_itemHandles.fill(-1);
        m_numSelectedItems = 0;
    }
    if (conexao == -1 || !m_biblioteca.carregada())
        return;
    // Items go first, then their group, then the connection, as each removal needs the handles of
    // what holds it.
    for (int item : itens) {
        if (item != -1)
            m_biblioteca.RemoveOPCItem(conexao, grupo, item);
    }
    if (grupo != -1)
        m_biblioteca.RemoveOPCGroup(conexao, grupo);
    m_biblioteca.DisconnectOPC(conexao);
}

QStringList EsteiraTagLink::itensServidor() const
{
    std::lock_guard lock(m_mutex);
    return m_itensServidor;
}

int EsteiraTagLink::mynumselecteditems() const
{
    std::lock_guard lock(m_mutex);
    return m_numSelectedItems;
}
