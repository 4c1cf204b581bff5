/*
 * Loads the device settings of one station into a plain record with a single query. montarSql()
 * turns the column lists into a SELECT over the station row (P), its scale item (PBI) and the
 * item's scale model (B); the list a column stands in decides whose value wins. The loader takes
 * the first row and converts it field by field through small readers that look columns up by name,
 * so a column it reads must appear in a list or be added in montarSql() itself.
 */
#include "CarregarParametrizacaoPeriferico.h"

#include "db/Query.h"

#include <QtMath>

namespace {

// Columns the station's scale item may override; the station row gives the fallback.
const char *const colunasItemOuEstacao[] = {
    "ARMAZENA_BUFFER", "BITS_DADOS", "BITS_PARADA", "BITS_SEGUNDOS", "CARACTER_ESTAB",
    "CARACTER_ZERADA", "CASAS_DECIMAIS_ARREDONDA_PESO", "CONTROLE_FLUXO", "FIM_STRING",
    "INICIO_STRING", "INTERVALO_PESO", "MASCARA_STRING_PESO", "NUMERO_DECIMAIS", "PARIDADE",
    "PORTA", "POSICOES_ESTAB", "POSICOES_PESO", "QUANTIDADE_VERIFICACAO_PESO", "SLEEP",
    "TAMANHO_STRING", "UTILIZA_ESTABILIZACAO_BALANCA", "VARIACAO_VERIFICACAO_PESO",
};

// Read from the station row alone, so a scale item cannot override them. ID_PARAMETRO_BALANCA
// belongs here because the station row is present even when no item is joined.
const char *const colunasEstacao[] = {
    "UTILIZA_ESTABILIZACAO_BALANCAO", "PORTA_LEITOR", "TIPO_LEITOR", "STRING_INICIO_LEITOR",
    "STRING_FIM_LEITOR", "BITS_SEGUNDOS_LEITOR", "BITS_DADOS_LEITOR", "BITS_PARADA_LEITOR",
    "USA_SPOOL_IMPRESSAO_ETIQUETA", "TERMINAL_SEM_PORTA_SERIAL", "PARIDADE_LEITOR",
    "CONTROLE_FLUXO_LEITOR", "TAMANHO_STRING_LEITOR_PH", "NUMERO_DECIMAIS_MEDICAO_PH",
    "POSICAO_INICIO_MEDICAO_PH", "TAMANHO_MEDICAO_PH", "STRING_FIM_LEITOR_PH",
    "STRING_INICIO_LEITOR_PH", "CONTROLE_FLUXO_LEITOR_PH", "BITS_PARADA_LEITOR_PH",
    "PARIDADE_LEITOR_PH", "BITS_DADOS_LEITOR_PH", "BITS_SEGUNDOS_LEITOR_PH", "PORTA_LEITOR_PH",
    "TIPO_LEITOR_PH", "UTILIZA_RFID", "UTILIZA_LEITOR_PH", "EQUIP_CLAS_CONFIRMACAO_AUTO",
    "EQUIP_CLAS_CARC_INI_STR", "EQUIP_CLAS_CARC_FIM_STR", "EQUIP_CLAS_UTILIZA",
    "EQUIP_CLAS_PORTA", "EQUIP_CLAS_BITS_SEGUNDOS", "EQUIP_CLAS_BITS_DADOS",
    "EQUIP_CLAS_PARIDADE", "EQUIP_CLAS_BITS_PARADA", "EQUIP_CLAS_CONTROLE_FLUXO",
    "EQUIP_CLAS_INICIO_TOUCINHO", "EQUIP_CLAS_TAMANHO_TOUCINHO", "EQUIP_CLAS_INICIO_LOMBO",
    "EQUIP_CLAS_TAMANHO_LOMBO", "EQUIP_CLAS_INICIO_PCM", "EQUIP_CLAS_TAMANHO_PCM",
    "TROCAR_PROD_BALANCA_ZERADA", "PORTA_IMPRESSORA_1", "PORTA_IMPRESSORA_2", "TERMINAL_DIF",
    "ENVIAR_FEEDBACK_LEITOR_SERIAL", "TIPO_LEITOR_2", "PORTA_LEITOR_2", "BITS_SEGUNDOS_LEITOR_2",
    "BITS_DADOS_LEITOR_2", "PARIDADE_LEITOR_2", "BITS_PARADA_LEITOR_2",
    "CONTROLE_FLUXO_LEITOR_2", "TAMANHO_STRING_LEITOR_2", "STRING_INICIO_LEITOR_2",
    "STRING_FIM_LEITOR_2", "ENV_FEEDBACK_LEITOR_SERIAL_2", "ATIVA_LEITOR_2",
    "ID_PARAMETRO_BALANCA",
};

// Read from the item alone. When the station has no item the left join leaves them null, and
// inteiro() then gives 0 for the numeric ones.
const char *const colunasItem[] = {
    "COMANDO_LEITURA_BALANCA", "PROTOCOLO_CAPTURA_PESO", "COMUNICACAO",
    "id_parametro_balanca_item", "detectar_porta_serial", "IP", "IP_PORTA",
};

// The item's value first, the scale model's as fallback.
const char *const colunasItemOuModelo[] = {
    "FORMA_ENVIO_PESO", "POSICAO_INICIO_SEQ_PESAGEM", "TAMANHO_SEQ_PESAGEM",
};

// Builds the SELECT as lines of text. Both forms of the WHERE clause carry the same parameters, so
// the caller binds them without knowing which form it got.
QStringList montarSql(int itemBalanca)
{
    QStringList linhas;
    linhas << QStringLiteral("SELECT /*ROTINASBALANCA*/");
    QStringList colunas;
    // PORTA becomes "COALESCE(PBI.PORTA, P.PORTA) PORTA"; the alias keeps the plain name that the
    // readers look up. Only null falls back: an item SLEEP of 0 still wins over a station SLEEP of
    // 500.
    for (const char *c : colunasItemOuEstacao)
        colunas << QStringLiteral("COALESCE(PBI.%1, P.%1) %1").arg(QLatin1String(c));
    // The model is reached through the item, so a station without an item gets its own BALANCA
    // text as the model name and 'G' as the routine.
    colunas << QStringLiteral("COALESCE(B.NOME_MODELO_BALANCA, P.BALANCA) NOME_MODELO_BALANCA")
            << QStringLiteral("COALESCE(B.ROTINA, 'G') ROTINA");
    for (const char *c : colunasEstacao)
        colunas << QStringLiteral("P.%1").arg(QLatin1String(c));
    for (const char *c : colunasItem)
        colunas << QStringLiteral("PBI.%1").arg(QLatin1String(c));
    // Has no station fallback: a missing item or a null gives 0.
    colunas << QStringLiteral("COALESCE(PBI.TAMANHO_BUFFER, 0) TAMANHO_BUFFER");
    for (const char *c : colunasItemOuModelo)
        colunas << QStringLiteral("COALESCE(PBI.%1, B.%1) %1").arg(QLatin1String(c));
    // Each column but the last gets a comma, so the lists can grow or shrink without leaving a
    // stray one before FROM.
    for (qsizetype i = 0; i < colunas.size(); ++i)
        linhas << QStringLiteral("  ") + colunas.at(i)
                      + (i + 1 < colunas.size() ? QStringLiteral(",") : QString());
    // Left joins keep the station's row when it has no item, or when its item names no model; an
    // inner join would make such a station look unconfigured.
    linhas << QStringLiteral("FROM TORVA_PCP.PARAMETRO_BALANCA P")
           << QStringLiteral("LEFT JOIN TORVA_PCP.PARAMETRO_BALANCA_ITEM PBI")
           << QStringLiteral("  ON PBI.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA")
           << QStringLiteral("LEFT JOIN TORVA_PCP.BALANCA B ON B.ID_BALANCA = PBI.ID_BALANCA")
           << QStringLiteral("WHERE P.ESTACAO = :NOME_ESTACAO")
           << QStringLiteral("  AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    // A specific item must match exactly, which also drops the row of a station without items.
    // With 0, items whose PADRAO is 1 or null pass, and so does a station with no item, since its
    // null PADRAO counts as 1.
    if (itemBalanca != 0) {
        linhas << QStringLiteral("  AND PBI.ID_PARAMETRO_BALANCA_ITEM = :ITEM_BALANCA");
    } else {
        // The parameter stays in the text so both forms bind the same three values; typed,
        // because a bare parameter compared with itself has no type on every backend.
        linhas << QStringLiteral("  AND COALESCE(PBI.PADRAO, 1) = 1")
               << QStringLiteral("  AND CAST(:ITEM_BALANCA AS INTEGER) = "
                                 "CAST(:ITEM_BALANCA AS INTEGER)");
    }
    return linhas;
}

QString texto(Query &q, const char *coluna)
{
    return q.fieldByName(QLatin1String(coluna)).asString();
}

// For ports and codes that are kept in upper case: "com3" loads as "COM3".
QString maiusculo(Query &q, const char *coluna)
{
    return texto(q, coluna).toUpper();
}

// Whole numbers: a fractional value is rounded, as the settings screens store whole numbers.
int inteiro(Query &q, const char *coluna)
{
    const Field &f = q.fieldByName(QLatin1String(coluna));
    // Null gives 0, and so does text that is not a number, so callers cannot tell either from a
    // stored 0.
    if (f.isNull())
        return 0;
    bool ok = false;
    const double v = f.value().toDouble(&ok);
    return ok ? qRound(v) : 0;
}

// For values within -32768 to 32767; the cast keeps just the low 16 bits, so 40000 would come out
// as -25536.
qint16 inteiro16(Query &q, const char *coluna)
{
    return qint16(inteiro(q, coluna));
}

// Keeps the fraction, which inteiro() would round away: 1.5 stop bits stay 1.5.
double real(Query &q, const char *coluna)
{
    return q.fieldByName(QLatin1String(coluna)).asFloat();
}

// Only 1 counts as yes, after rounding; null, 0 and 2 are all no.
bool igualAUm(Query &q, const char *coluna)
{
    return inteiro(q, coluna) == 1;
}

// A longer text is cut to its first character ("ST" gives "S"), and an empty one stays empty.
QString primeiroCaracter(Query &q, const char *coluna)
{
    return texto(q, coluna).left(1);
}

TParidadePeriferico paridade(Query &q, const char *coluna)
{
    return paridadeDoTexto(texto(q, coluna));
}

TControleFluxo controleFluxo(Query &q, const char *coluna)
{
    return controleFluxoDoTexto(texto(q, coluna));
}

} // namespace

// Case does not matter, but whatever matches none of the four texts, an empty one included, ends
// as ppEspaco and not as ppNenhum. A new parity text therefore needs its own branch here.
TParidadePeriferico paridadeDoTexto(const QString &texto)
{
    const QString t = texto.toUpper();
    if (t == QStringLiteral("NENHUM"))
        return ppNenhum;
    if (t == QStringLiteral("PAR"))
        return ppPar;
    // The accent counts: "ímpar" matches once upper-cased, while "Impar" falls through to
    // ppEspaco.
    if (t == QStringLiteral("ÍMPAR"))
        return ppImpar;
    if (t == QStringLiteral("MARCA"))
        return ppMarca;
    return ppEspaco;
}

// Ignores case as well, but here an unknown or empty text means no flow control.
TControleFluxo controleFluxoDoTexto(const QString &texto)
{
    const QString t = texto.toUpper();
    if (t == QStringLiteral("HARDWARE"))
        return cfHardware;
    if (t == QStringLiteral("SOFTWARE"))
        return cfSoftware;
    return cfNenhum;
}

// The parameters are set before open(), and the row is read only after the empty check. Every
// field is then copied into the result, which keeps no tie to the query.
TParametrizacaoPeriferico CarregarParametrizacaoPeriferico(int codigoEmpresa,
                                                           const QString &nomeEstacao,
                                                           int itemBalanca)
{
    TParametrizacaoPeriferico p;

    Query q(QStringLiteral("Data_Base"));
    q.setSql(montarSql(itemBalanca));
    q.setParam(QStringLiteral("NOME_ESTACAO"), nomeEstacao);
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
    // Bound for 0 too, where it merely compares 0 with 0 and filters nothing.
    q.setParam(QStringLiteral("ITEM_BALANCA"), itemBalanca);
    q.open();
    // Reached for an unknown station or company, and also when the requested item is not one of
    // this station's.
    if (q.isEmpty())
        return p;
    // Several items may qualify as default; the first row returned is used, and the query sets no
    // order among them.
    q.first();

    p.Parametrizado = true;
    p.ArmazenaBuffer = igualAUm(q, "ARMAZENA_BUFFER");
    p.Balanca = maiusculo(q, "NOME_MODELO_BALANCA");
    p.TipoRotinaBalanca = maiusculo(q, "ROTINA");
    p.PortaComunicacao = maiusculo(q, "PORTA");
    p.TempoEspera = inteiro(q, "SLEEP");
    p.CaracterEstab = primeiroCaracter(q, "CARACTER_ESTAB");
    // Filled from CARACTER_ZERADA, although the field's name differs from the column's.
    p.CaracterOsc = primeiroCaracter(q, "CARACTER_ZERADA");
    p.MascaraStringPeso = texto(q, "MASCARA_STRING_PESO");
    // Kept as a number, so values other than 0 and 1 reach the caller. This one may come from the
    // item; the similarly named BALANCAO column below comes from the station alone.
    p.UtilizaEstabilizacaoBalanca = inteiro(q, "UTILIZA_ESTABILIZACAO_BALANCA");
    p.UtilizaEstabilizacaoBalancao = inteiro(q, "UTILIZA_ESTABILIZACAO_BALANCAO");
    p.TamanhoBuffer = inteiro(q, "TAMANHO_BUFFER");
    p.TamanhoString = inteiro(q, "TAMANHO_STRING");
    p.NumeroDecimais = inteiro(q, "NUMERO_DECIMAIS");
    // The scale's start and end marks are numbers, unlike those of the readers below, which are
    // texts.
    p.CaracterInicio = inteiro(q, "INICIO_STRING");
    p.CaracterFim = inteiro(q, "FIM_STRING");
    p.PosicoesInicioPeso = inteiro(q, "POSICOES_PESO");
    p.PosicoesInicioEstab = inteiro(q, "POSICOES_ESTAB");
    p.QuantidadeVerificacaoPeso = inteiro(q, "QUANTIDADE_VERIFICACAO_PESO");
    p.VariacaoVerificacaoPeso = inteiro(q, "VARIACAO_VERIFICACAO_PESO");
    p.BitsSegundos = inteiro(q, "BITS_SEGUNDOS");
    p.BitsDados = inteiro(q, "BITS_DADOS");
    p.BitsParada = real(q, "BITS_PARADA");
    // A null or unknown text does not mean "no parity" here; see paridadeDoTexto().
    p.Paridade = paridade(q, "PARIDADE");
    p.ControleFluxo = controleFluxo(q, "CONTROLE_FLUXO");
    p.IntervaloPeso = inteiro(q, "INTERVALO_PESO");
    p.PortaComunicacaoLeitor = maiusculo(q, "PORTA_LEITOR");
    p.TipoLeitor = texto(q, "TIPO_LEITOR");
    p.StringInicioLeitor = texto(q, "STRING_INICIO_LEITOR");
    p.StringFimLeitor = texto(q, "STRING_FIM_LEITOR");
    p.BitsSegundosLeitor = inteiro(q, "BITS_SEGUNDOS_LEITOR");
    p.BitsDadosLeitor = inteiro(q, "BITS_DADOS_LEITOR");
    p.BitsParadaLeitor = real(q, "BITS_PARADA_LEITOR");
    p.ParidadeLeitor = paridade(q, "Paridade_Leitor");
    p.ControleFluxoLeitor = controleFluxo(q, "Controle_Fluxo_Leitor");
    p.EnviarFeedBackLeitorSerial = inteiro(q, "ENVIAR_FEEDBACK_LEITOR_SERIAL");
    // This and the next two come from the item, then from the scale model; the station row has no
    // say, so without an item they are 0.
    p.FormaEnvioPeso = inteiro(q, "FORMA_ENVIO_PESO");
    p.PosicaoInicioIndicadorPesagem = inteiro(q, "POSICAO_INICIO_SEQ_PESAGEM");
    p.TamanhoIndicadorPesagem = inteiro(q, "TAMANHO_SEQ_PESAGEM");
    // The second reader's settings are loaded whatever this flag says; the caller has to check it
    // before using them.
    p.AtivaLeitor2 = inteiro(q, "ATIVA_LEITOR_2");
    p.PortaComunicacaoLeitor2 = maiusculo(q, "PORTA_LEITOR_2");
    p.TipoLeitor2 = texto(q, "TIPO_LEITOR_2");
    p.StringInicioLeitor2 = texto(q, "STRING_INICIO_LEITOR_2");
    p.StringFimLeitor2 = texto(q, "STRING_FIM_LEITOR_2");
    p.BitsSegundosLeitor2 = inteiro(q, "BITS_SEGUNDOS_LEITOR_2");
    p.BitsDadosLeitor2 = inteiro(q, "BITS_DADOS_LEITOR_2");
    p.BitsParadaLeitor2 = real(q, "BITS_PARADA_LEITOR_2");
    p.ParidadeLeitor2 = paridade(q, "Paridade_Leitor_2");
    p.ControleFluxoLeitor2 = controleFluxo(q, "Controle_Fluxo_Leitor_2");
    p.EnviarFeedBackLeitorSerial2 = inteiro(q, "ENV_FEEDBACK_LEITOR_SERIAL_2");
    p.PortaComunicacaoLeitorPH = maiusculo(q, "PORTA_LEITOR_PH");
    p.TipoLeitorPH = texto(q, "TIPO_LEITOR_PH");
    p.BitsSegundosLeitorPH = inteiro(q, "BITS_SEGUNDOS_LEITOR_PH");
    p.BitsDadosLeitorPH = inteiro(q, "BITS_DADOS_LEITOR_PH");
    p.BitsParadaLeitorPH = real(q, "BITS_PARADA_LEITOR_PH");
    p.ParidadeLeitorPH = paridade(q, "Paridade_Leitor_PH");
    p.ControleFluxoLeitorPH = controleFluxo(q, "Controle_Fluxo_Leitor_PH");
    // Likewise only passed along: the pH reader's fields are filled even when it is 0.
    p.TerminalPossuiLeitorPH = inteiro(q, "UTILIZA_LEITOR_PH");
    p.StringInicioLeitorPH = texto(q, "STRING_INICIO_LEITOR_PH");
    p.StringFimLeitorPH = texto(q, "STRING_FIM_LEITOR_PH");
    p.TamanhoMedicaoPH = inteiro(q, "TAMANHO_MEDICAO_PH");
    p.PosicaoInicioMedicaoPH = inteiro(q, "POSICAO_INICIO_MEDICAO_PH");
    p.NumeroDecimaisMedicaoPH = inteiro(q, "NUMERO_DECIMAIS_MEDICAO_PH");
    p.UsaSpoolImpressaoEtiqueta = igualAUm(q, "USA_SPOOL_IMPRESSAO_ETIQUETA");
    p.TerminalSemPortaSerial = inteiro(q, "TERMINAL_SEM_PORTA_SERIAL");
    p.utilizaRFID = inteiro(q, "UTILIZA_RFID");
    p.EquipClasConfirmacaoAuto = igualAUm(q, "EQUIP_CLAS_CONFIRMACAO_AUTO");
    p.EquipClasCarcIniStr = texto(q, "EQUIP_CLAS_CARC_INI_STR");
    p.EquipClasCarcFimStr = texto(q, "EQUIP_CLAS_CARC_FIM_STR");
    p.EquipClasPortaComunicacao = maiusculo(q, "EQUIP_CLAS_PORTA");
    p.EquipClasBitsSegundos = inteiro(q, "EQUIP_CLAS_BITS_SEGUNDOS");
    p.EquipClasBitsDados = inteiro(q, "EQUIP_CLAS_BITS_DADOS");
    // Read as a whole number, unlike the stop bits of the scale and the readers: a stored 1.5
    // loads as 2.
    p.EquipClasBitsParada = inteiro(q, "EQUIP_CLAS_BITS_PARADA");
    p.EquipClasParidade = paridade(q, "EQUIP_CLAS_PARIDADE");
    p.EquipClasControleFluxo = controleFluxo(q, "EQUIP_CLAS_CONTROLE_FLUXO");
    // Start and length pairs for the three measurements follow, each narrowed to 16 bits by
    // inteiro16().
    p.PosicaoInicialToucinho = inteiro16(q, "EQUIP_CLAS_INICIO_TOUCINHO");
    p.TamanhoToucinho = inteiro16(q, "EQUIP_CLAS_TAMANHO_TOUCINHO");
    p.PosicaoInicialLombo = inteiro16(q, "EQUIP_CLAS_INICIO_LOMBO");
    p.TamanhoLombo = inteiro16(q, "EQUIP_CLAS_TAMANHO_LOMBO");
    p.PosicaoCarneMagra = inteiro16(q, "EQUIP_CLAS_INICIO_PCM");
    p.TamanhoCarneMagra = inteiro16(q, "EQUIP_CLAS_TAMANHO_PCM");
    p.ComandoLeituraPrix = inteiro16(q, "COMANDO_LEITURA_BALANCA");
    // The same column also fills protocoloCapturaPeso below, so a change to how one is read must
    // be made to both.
    p.protocoloBalancaPrix = inteiro16(q, "PROTOCOLO_CAPTURA_PESO");
    p.trocarProdBalancaZerada = inteiro16(q, "TROCAR_PROD_BALANCA_ZERADA");
    p.protocoloCapturaPeso = inteiro16(q, "PROTOCOLO_CAPTURA_PESO");
    p.portaImpressora1 = texto(q, "PORTA_IMPRESSORA_1");
    p.portaImpressora2 = texto(q, "PORTA_IMPRESSORA_2");
    p.balancaComunicacao = texto(q, "COMUNICACAO");
    p.balancaIP = texto(q, "IP");
    // Goes through inteiro() and not inteiro16(), because ports reach 65535: 40000 stays 40000 as
    // an unsigned value, where a signed one would turn negative.
    p.balancaIpPorta = quint16(inteiro(q, "IP_PORTA"));
    p.terminalDIF = inteiro16(q, "TERMINAL_DIF");
    p.detectar_porta_serial = inteiro16(q, "detectar_porta_serial");
    // The ids are read through real(), so they are not squeezed into an int as the settings above
    // are.
    p.id_parametro_balanca_item = real(q, "id_parametro_balanca_item");
    p.id_parametro_balanca = real(q, "id_parametro_balanca");
    return p;
}
