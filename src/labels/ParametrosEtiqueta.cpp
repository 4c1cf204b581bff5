/*
 * Holds the named values for a label's data statement and prints a new-style layout with them.
 * ImprimirLayoutEtiqueta picks the template for the printer resolution, checks that the list
 * covers the parameters the statement names, converts and binds them, then fills and sends one
 * label per row. The checks come before the statement is opened, so a bad layout or parameter
 * stops the job with nothing sent. Failures travel as exceptions carrying the operator's text.
 */
#include "ParametrosEtiqueta.h"

#include "labels/CacheEtiquetas.h"
#include "labels/ErroEtiqueta.h"
#include "labels/PreenchimentoTemplate.h"
#include "labels/SaidaImpressora.h"
#include "labels/TextoEtiqueta.h"

#include "db/Query.h"
#include "framework/CompanyFunctions.h"
#include "framework/LayoutUsage.h"
#include "framework/TerminalName.h"

#include <QLocale>

namespace {

const QString kBanco = QStringLiteral("Data_Base");

// The station's printer resolution: '1' 203 dpi, '2' 300 dpi, '3' 600 dpi.
QString ResolucaoEstacao()
{
    // A station without a row is treated as 203 dpi.
    Query q(kBanco);
    q.addSql(QStringLiteral("SELECT resolucao_impressora_zebra FROM torva_pcp.parametro_balanca"));
    q.addSql(QStringLiteral(" WHERE codigo_empresa = :codigo_empresa AND estacao = :estacao"));
    q.setParam(QStringLiteral("codigo_empresa"), EmpresaAtual().toDouble());
    q.setParam(QStringLiteral("estacao"), NomeTerminal());
    q.open();
    if (q.isEmpty())
        return QStringLiteral("1");
    return q.field(0).asString();
}

QString MensagemCampoVazio(const QString &campo, const QString &id)
{
    return TextoEtiqueta(QT_TRANSLATE_NOOP("Etiqueta", "O campo %1 do Layout Etiqueta (%2) está "
                                                       "vazio. Por favor verifique."))
        .arg(campo, id);
}

QString TextoValor(const QVariant &v)
{
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    return v.toString();
}

} // namespace

QString TextoIdLayout(double idLayout)
{
    return QString::number(idLayout, 'g', QLocale::FloatingPointShortest);
}

// Callers may use convertido only when the result is true: the number branches write to it even
// when the value does not fit, while a bad date leaves it untouched.
bool ConverterValorParametro(const QVariant &valor, TipoDado tipo, QVariant &convertido)
{
    const bool nulo = !valor.isValid() || valor.isNull();
    bool ok = true;
    switch (tipo) {
    case TipoDado::String:
        // Nulls here and below are built with an explicit type, so the bound parameter still
        // carries its data type.
        convertido = nulo ? QVariant(QMetaType(QMetaType::QString)) : QVariant(valor.toString());
        return true;
    case TipoDado::Integer:
        if (nulo) {
            convertido = QVariant(QMetaType(QMetaType::Int));
            return true;
        }
        {
            // 12 and "12.0" name an integer; 12.5 does not
            const double d = valor.toDouble(&ok);
            // The round trip through qint64 detects a fraction: 12.5 becomes 12 and no longer
            // matches. Text that is not a number has already cleared ok.
            ok = ok && d == double(qint64(d));
            convertido = qint64(d);
        }
        return ok;
    case TipoDado::Float:
        if (nulo) {
            convertido = QVariant(QMetaType(QMetaType::Double));
            return true;
        }
        convertido = valor.toDouble(&ok);
        return ok;
    case TipoDado::Date:
    case TipoDado::DateTime: {
        if (nulo) {
            convertido = QVariant(QMetaType(QMetaType::QDateTime));
            return true;
        }
        QDateTime dt = valor.toDateTime();
        if (!dt.isValid())
            return false;
        if (tipo == TipoDado::Date)
            dt.setTime(QTime(0, 0));
        convertido = dt;
        return true;
    }
    // An entry left without a data type is refused, even when its value is null.
    case TipoDado::Desconhecido:
        break;
    }
    return false;
}

int TParametrosEtiquetaList::Add(PParametrosEtiqueta Value)
{
    // The entry must come from new and be added once only, because the list deletes it. Entries
    // stay at the same address when the vector grows, so pointers from Get and GetParam hold for
    // as long as the list lives.
    m_itens.emplace_back(Value);
    return Count() - 1;
}

int TParametrosEtiquetaList::Add(const QString &nome, const QVariant &valor, TipoDado tipoDados)
{
    return Add(new TParametrosEtiqueta{nome, valor, tipoDados});
}

PParametrosEtiqueta TParametrosEtiquetaList::Get(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return m_itens[size_t(Index)].get();
}

PParametrosEtiqueta TParametrosEtiquetaList::GetParam(const QString &ParamName) const
{
    const QString procurado = ParamName.toUpper();
    for (const auto &item : m_itens) {
        if (item->nome.toUpper() == procurado)
            return item.get();
    }
    return nullptr;
}

bool TParametrosEtiquetaList::ImprimirLayoutEtiqueta(const QString &portaImpressora,
                                                     const QString &sqlSubstituta, double idLayout,
                                                     const QString &resolucaoSubstituta,
                                                     CacheEtiquetas *cache)
{
    const QString id = TextoIdLayout(idLayout);
    QString resolucao = resolucaoSubstituta;
    // The caller's resolution wins; otherwise the station's is used, from the cache when there is
    // one, whose loader runs the query.
    if (resolucao.isEmpty())
        resolucao = cache ? cache->valor(QStringLiteral("resolucao"),
                                         [] { return QVariant(ResolucaoEstacao()); })
                                .toString()
                          : ResolucaoEstacao();

    const QVariantMap linha = LinhaLayoutExp(kBanco, idLayout, cache);
    if (linha.isEmpty() || linha.value(QStringLiteral("novo_layout")).toInt() != 1)
        throw ErroEtiqueta(TextoEtiqueta(QT_TRANSLATE_NOOP("Etiqueta", "Layout Etiqueta (%1) não "
                                                                       "localizado. Por favor "
                                                                       "verifique."))
                               .arg(id));
    const auto texto = [&linha](const char *coluna) {
        const QVariant v = linha.value(QLatin1String(coluna));
        return v.isNull() ? QString() : v.toString();
    };

    const QString sqlLayout = texto("sql");
    const QString modelos[3] = {texto("layout_etiqueta"), texto("layout_etiqueta_300dpi"),
                                texto("layout_etiqueta_600dpi")};
    static const char *const nomesCampo[3] = {QT_TRANSLATE_NOOP("Etiqueta", "Código ZPL 203 dpi"),
                                              QT_TRANSLATE_NOOP("Etiqueta", "Código ZPL 300 dpi"),
                                              QT_TRANSLATE_NOOP("Etiqueta", "Código ZPL 600 dpi")};
    // The layout's own statement must be filled in even when sqlSubstituta is going to replace it.
    if (sqlLayout.trimmed().isEmpty())
        throw ErroEtiqueta(
            MensagemCampoVazio(TextoEtiqueta(QT_TRANSLATE_NOOP("Etiqueta", "Comando SQL")), id));

    QString modelo;
    for (int i = 0; i < 3; ++i) {
        // Resolution "2" selects index 1, the 300 dpi template. Only the selected template has to
        // be filled in, so a layout may leave the others blank.
        if (resolucao != QString::number(i + 1))
            continue;
        if (modelos[i].trimmed().isEmpty())
            throw ErroEtiqueta(MensagemCampoVazio(TextoEtiqueta(nomesCampo[i]), id));
        modelo = modelos[i];
    }

    const QString sqlDados = sqlSubstituta.isEmpty() ? sqlLayout : sqlSubstituta;
    Query dados(kBanco);
    dados.setSql(sqlDados);
    dados.prepare();
    // Preparing the statement yields its parameter names, which drive both loops below. The first
    // loop looks for missing entries before any conversion, so a missing parameter is reported
    // ahead of an invalid value.
    const QStringList parametros = dados.paramNames();
    for (const QString &nome : parametros) {
        if (!GetParam(nome.toUpper()))
            throw ErroEtiqueta(TextoEtiqueta(QT_TRANSLATE_NOOP(
                                             "Etiqueta", "Parâmetro (%1) informado no SQL do "
                                                         "Layout de Etiqueta (%2) não previsto na "
                                                         "Rotina de Impressão"))
                                   .arg(nome, id));
    }
    // Values reach the statement only as bound parameters.
    for (const QString &nome : parametros) {
        // Not null here, since the loop above has already found an entry for each name.
        const TParametrosEtiqueta *entrada = GetParam(nome.toUpper());
        QVariant valor;
        if (!ConverterValorParametro(entrada->valor, entrada->tipoDados, valor))
            throw ErroEtiqueta(MensagemParametroInvalido(nome, TextoValor(entrada->valor),
                                                         int(entrada->tipoDados)));
        dados.setParam(nome, valor);
    }
    dados.open();

    QStringList colunas;
    // The names are worked out once from the statement that really runs, because its quoting
    // decides their case and the template's placeholders have to match it.
    for (int i = 0; i < dados.fieldCount(); ++i)
        colunas << NomeColunaEtiqueta(dados.field(i).name(), sqlDados);
    QStringList valores;
    for (dados.first(); !dados.eof(); dados.next()) {
        valores.clear();
        for (int i = 0; i < dados.fieldCount(); ++i)
            valores << dados.field(i).asString();
        // Each label leaves as soon as its row is read, so an error on a later row does not take
        // back the labels already sent.
        EnviarTextoImpressora(PreencherTemplate(modelo, colunas, valores), portaImpressora);
        // Use is stamped only after a label has been sent, so a statement without rows leaves the
        // layout unstamped. Without a cache this happens for each row.
        if (!cache || cache->marcarUso(idLayout, QDateTime::currentDateTime()))
            SetarDataUtilizacaoLayout(kBanco, idLayout);
    }
    return true;
}
