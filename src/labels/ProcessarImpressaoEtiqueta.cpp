// The printing of one label of a generator's job: layout look-up, the new-layout route, the
// old-style (field list) route, delivery and the recording of failures.
#include "GeraEtiquetaTesteira.h"

#include "labels/ArquivoTemporarioEtiqueta.h"
#include "labels/CacheEtiquetas.h"
#include "labels/ErroEtiqueta.h"
#include "labels/ImpressaoArquivoPorta.h"
#include "labels/LayoutAntigo.h"
#include "labels/ParametrosEtiqueta.h"
#include "labels/SaidaImpressora.h"
#include "labels/SpoolerCups.h"
#include "labels/TextoEtiqueta.h"
#include "labels/ValoresImpressao.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "framework/LayoutUsage.h"

#include <QFile>

namespace {

// Picks the text meant for the operator from the two error types that carry their own QString, and
// falls back on what(), read as UTF-8, for other exceptions.
QString MensagemDoErro(const std::exception &e)
{
    if (const auto *etq = dynamic_cast<const ErroEtiqueta *>(&e))
        return etq->mensagem();
    if (const auto *db = dynamic_cast<const DbError *>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

QString TextoParametro(const QVariant &v)
{
    // A null parameter shows as nothing after its equals sign in the list of parameters.
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    return v.toString();
}

} // namespace

// Prints the main or the secondary layout of the current label and leaves the outcome in
// etiquetaImpressa. The layout row decides the route. A failure while reading that row is not
// caught here and reaches the caller.
bool TGeraEtiquetaTesteira::ProcessarImpressaoEtiqueta(bool secundaria)
{
    double idLayout = etiqueta.idLayoutImpressao;
    if (secundaria) {
        // Having no secondary layout counts as success, and etiquetaImpressa keeps the value it
        // had before the call.
        if (qint64(etiqueta.idLayoutImpressaoSecundaria) <= 0)
            return true;
        idLayout = etiqueta.idLayoutImpressaoSecundaria;
    }

    // The row of the layout, also what the new-layout route reads of it: once per label, or
    // once per start with the station's cache.
    const QVariantMap linha = LinhaLayoutExp(dataBaseNameThread, idLayout, etiqueta.cache.get());
    if (linha.isEmpty()) {
        ExibirMensagem(TextoEtiqueta(QT_TRANSLATE_NOOP(
                                         "Etiqueta", "Verifique a existência do Layout "
                                                     "Informado(%1)!"))
                           .arg(TextoIdLayout(idLayout)),
                       20, true);
        // A missing layout also sets m_abandonar, which this method does not do when one of the
        // two printing routes merely returns false.
        m_abandonar = true;
        etiquetaImpressa = false;
        return false;
    }

    // The order is a contract with ImprimirLayoutAntigo, which reads by position: 0 is the id, 1
    // the description, 6 the statement and 7 the active flag. New columns belong at the end.
    QVariantList linhaLayout;
    for (const char *coluna : {"id_layout_exp", "descricao", "prefixo", "extensao", "tipo",
                               "id_idioma", "sql", "ativo", "novo_layout"})
        linhaLayout << linha.value(QLatin1String(coluna));
    const bool novo = linha.value(QStringLiteral("novo_layout")).toInt() == 1;
    const bool resultado =
        novo ? ImprimirLayoutNovo(idLayout, linhaLayout.value(6).toString())
             : ImprimirLayoutAntigo(idLayout, linhaLayout);
    etiquetaImpressa = resultado;
    return resultado;
}

// Collects the parameter names first, has ValoresImpressao fill a list for them, and lets the list
// print the label. Errors end in a message and false; unlike the old route, this one does not call
// CancelarLoteEntrada.
bool TGeraEtiquetaTesteira::ImprimirLayoutNovo(double idLayout, const QString &sqlLayout)
{
    // Blank text is turned into an empty string because ImprimirLayoutEtiqueta tests only isEmpty;
    // a statement of spaces would otherwise replace the layout's own.
    const QString sqlFixa =
        etiqueta.sqlFixaImpressao.trimmed().isEmpty() ? QString() : etiqueta.sqlFixaImpressao;
    try {
        QStringList parametros;
        // Names are gathered from both statements, although only one of them supplies the rows. A
        // name used in both appears twice in parametros.
        for (const QString &texto : {sqlLayout, sqlFixa}) {
            if (texto.trimmed().isEmpty())
                continue;
            Query dados(dataBaseNameThread);
            dados.setSql(texto);
            dados.prepare();
            parametros << dados.paramNames();
        }
        TParametrosEtiquetaList lista;
        ValoresImpressao valores(etiqueta, quantidadeEtiquetasInternas);
        valores.PreencherLista(lista, parametros);
        // The empty resolution makes the list look up the station's own.
        return lista.ImprimirLayoutEtiqueta(etiqueta.portaImpressora, sqlFixa, idLayout,
                                            QString(), etiqueta.cache.get());
    } catch (const std::exception &e) {
        ExibirMensagem(MensagemDoErro(e), 20, true);
        return false;
    }
}

// Works in three stages: build and run a statement from the layout's field list, stamp the
// layout's use, then deliver the file. Direct layouts are sent within the first stage and skip the
// last. Errors in the first stage are caught there, so the stamp and the removal of the file still
// follow once the cancellation has gone through.
bool TGeraEtiquetaTesteira::ImprimirLayoutAntigo(double idLayout, const QVariantList &layout)
{
    // Columns of the layout row, in the order they were selected.
    const QString idTexto = layout.value(0).toString();
    const QString descricao = layout.value(1).toString();
    const QString sqlLayout = layout.value(6).toString();
    const QVariant ativo = layout.value(7);
    const auto mostrar = [this](const QString &texto, int fonte, bool som) {
        ExibirMensagem(texto, fonte, som);
    };

    bool resultado = false;
    bool modoDireto = false;
    bool arquivoGravado = false;
    ArquivoEtiqueta arquivo;
    try {
        arquivo = CriarArquivoEtiqueta(etiqueta.numeroCaixa);
        if (arquivo.isNull())
            throw ErroEtiqueta(TextoEtiqueta(QT_TRANSLATE_NOOP(
                                             "Etiqueta", "Não foi possível criar o arquivo de "
                                                         "impressão da caixa %1"))
                                   .arg(etiqueta.numeroCaixa));
        // Only an explicit 0 makes a layout inactive; a null flag counts as active.
        if (ativo.isValid() && !ativo.isNull() && ativo.toInt() == 0) {
            const QString inativo =
                TextoEtiqueta(QT_TRANSLATE_NOOP("Etiqueta", "O Layout Informado(%1) encontra-se "
                                                            "inativo! Por favor, verifique!"))
                    .arg(TextoIdLayout(idLayout));
            ExibirMensagem(inativo, 20, true);
            // The throw leads to the general catch below, which shows its own message with this
            // text inside and cancels the lot.
            throw ErroEtiqueta(inativo);
        }

        const QString sqlDados =
            etiqueta.sqlFixaImpressao.trimmed().isEmpty() ? sqlLayout : etiqueta.sqlFixaImpressao;
        ValoresImpressao valores(etiqueta, quantidadeEtiquetasInternas);
        Query dados(dataBaseNameThread);
        dados.setSql(sqlDados);
        dados.prepare();
        valores.VincularLayoutAntigo(dados);
        // Opened before the fields are read because MontarColunaLayout receives this query along
        // with each field.
        dados.open();

        Query campos(dataBaseNameThread);
        campos.addSql(QStringLiteral("SELECT c.tipo, c.formato, c.tamanho, c.conteudo, c.nome,"
                                     " c.elimina_espaco_vazio, r.fixo, r.ordem ordem_registro"));
        campos.addSql(QStringLiteral("  FROM torva_ven.layout_exp_campo c"));
        campos.addSql(QStringLiteral("  JOIN torva_ven.layout_exp_registro r"
                                     " ON r.id_layout_exp_registro = c.id_layout_exp_registro"));
        campos.addSql(QStringLiteral(" WHERE r.id_layout_exp = :id_layout"));
        // Record order first, then field order within the record, since the expressions are
        // collected in the order in which they are read.
        campos.addSql(QStringLiteral(" ORDER BY r.ordem, c.ordem"));
        campos.setParam(QStringLiteral("id_layout"), idLayout);
        campos.open();
        QStringList expressoes;
        for (campos.first(); !campos.eof(); campos.next()) {
            CampoLayout campo;
            campo.tipo = campos.field(0).asString();
            campo.formato = campos.field(1).asString();
            campo.tamanho = campos.field(2).value();
            campo.conteudo = campos.field(3).asString();
            campo.eliminaEspacoVazio = campos.field(5).asInteger();
            campo.fixo = campos.field(6).asInteger();
            campo.ordemRegistro = campos.field(7).value();
            // A single field of type "U" switches the whole label to the direct route, whatever
            // the types of its other fields.
            if (campo.tipo == QLatin1String("U"))
                modoDireto = true;
            const QString expressao = MontarColunaLayout(campo, dados);
            // A field that yields no expression adds no column to the final statement.
            if (!expressao.isEmpty())
                expressoes << expressao;
        }

        Query saida(dataBaseNameThread);
        saida.setSql(MontarSqlEtiqueta(expressoes, sqlDados));
        saida.prepare();
        // The final statement is a separate query, so the values bound to dados do not carry over
        // and have to be bound again.
        valores.VincularLayoutAntigo(saida);
        saida.open();

        if (saida.isEmpty()) {
            // The operator reads it in the session's language; the lot's record keeps the
            // Portuguese text the plant's reports read.
            const char *const cabecalho = QT_TRANSLATE_NOOP(
                "Etiqueta", "Etiqueta não impressa, faça a pesagem novamente.Layout (%1) ! "
                            "Parametros: ");
            const char *const total = QT_TRANSLATE_NOOP("Etiqueta", "Total parametros: %1");
            // Within this block the name hides the outer ValoresImpressao object.
            QString valores;
            const QStringList nomes = saida.paramNames();
            for (const QString &nome : nomes)
                valores += nome + QStringLiteral(" = ") + TextoParametro(saida.param(nome).value())
                           + QLatin1Char('\r');
            // The placeholders are filled in the header and in the total separately, before
            // joining, so a "%1" inside a parameter's value is left alone.
            const auto montar = [&](const QString &c, const QString &t) {
                return c.arg(TextoIdLayout(idLayout)) + valores + t.arg(nomes.size());
            };
            ExibirMensagem(montar(TextoEtiqueta(cabecalho), TextoEtiqueta(total)), 20, true);
            // The cancellation still runs inside the try: if it throws, the catch below reports
            // that error and cancels again under "03-".
            CancelarLoteEntrada(QStringLiteral("02-")
                                + montar(QString::fromUtf8(cabecalho), QString::fromUtf8(total)));
            resultado = false;
        } else if (modoDireto) {
            Impressaodll = true;
            // The text goes straight to the printer, so the file created at the start is not
            // needed.
            arquivo.remover();
            // The inner try keeps a sending error away from the general catch, so a failed direct
            // label returns false without cancelling the lot.
            try {
                EnviarTextoImpressora(TextoDiretoEtiqueta(saida), etiqueta.portaImpressora);
                resultado = true;
            } catch (const std::exception &) {
                resultado = false; // the direct route fails without a message
            }
        } else {
            Impressaodll = false;
            if (!GravarArquivoEtiqueta(arquivo, LinhasArquivoEtiqueta(saida)))
                throw ErroEtiqueta(TextoEtiqueta(QT_TRANSLATE_NOOP(
                                                 "Etiqueta", "Problemas ao gravar o arquivo de "
                                                             "impressão \"%1\"!"))
                                       .arg(arquivo.caminho()));
            // Set only once the file has been written in full; the delivery stage below depends on
            // it.
            arquivoGravado = true;
            resultado = true;
        }
    } catch (const std::exception &e) {
        const char *const falha = QT_TRANSLATE_NOOP(
            "Etiqueta", "Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r");
        // The operator gets the translated heading and the lot's record the Portuguese one, both
        // followed by the same detail: layout id, description and the error's own text.
        const QString detalhe = idTexto + QStringLiteral(" - ") + descricao
                                + QStringLiteral("!\r\r") + MensagemDoErro(e);
        ExibirMensagem(TextoEtiqueta(falha) + detalhe, 9, true);
        CancelarLoteEntrada(QStringLiteral("03-") + QString::fromUtf8(falha) + detalhe);
        resultado = false;
        arquivoGravado = false;
    }

    // Runs for failed labels too. The cache is asked only for a non-zero id, and without a cache
    // the use is stamped every time.
    if (idLayout != 0 && (!etiqueta.cache
                          || etiqueta.cache->marcarUso(idLayout, QDateTime::currentDateTime()))) {
        try {
            SetarDataUtilizacaoLayout(dataBaseNameThread, idLayout);
        } catch (const std::exception &) {
            // recording the layout's use is no part of the label's outcome
        }
    }

    // Delivery stays outside the try above, so a failure reported by the print call is recorded as
    // "04-" instead of passing through the "03-" branch.
    if (arquivoGravado && !modoDireto) {
        const bool falhou =
            etiqueta.usaSpoolImpressora
                ? ImprimirArquivoSpool(arquivo.caminho(), QString(), mostrar) != 0
                : ImprimirArquivoPorta(arquivo.caminho(), etiqueta.portaImpressora, mostrar);
        if (falhou) {
            CancelarLoteEntrada(QStringLiteral("04-Falha na impressão"));
            resultado = false;
        }
    }
    // The file has to last until the print call has returned, since that call gets only its path.
    // On the direct route this is the second removal of the same file.
    arquivo.remover();
    return resultado;
}

// Undoes what was stored for a label that did not print. Three independent flags on the label
// choose the steps: release the shelf item, delete the new lot, restore the lot that was
// reprocessed. An exception in a step skips those after it and the commit.
void TGeraEtiquetaTesteira::CancelarLoteEntrada(const QString &motivo)
{
    // The reason is kept before the database is touched, so it is on the list even when no step
    // applies or one of them fails.
    motivosCancelamento << motivo;
    Database *banco = Database::find(dataBaseNameThread);
    if (!banco)
        throw DbError(QStringLiteral("Banco de dados ") + dataBaseNameThread
                      + QStringLiteral(" não encontrado"));
    const Dialect &dialeto = banco->dialect();
    bool executou = false;

    // Runs before the lot is deleted, so that no shelf item still points to the row when it goes.
    if (etiqueta.atualizaPrateleira) {
        Query q(banco);
        q.setSql(QStringLiteral("UPDATE torva_pcp.item_prateleira SET id_lote_entrada = NULL"
                                " WHERE id_lote_entrada = :id_lote_entrada"));
        q.setParam(QStringLiteral("id_lote_entrada"), etiqueta.idLoteEntradaGerado.toDouble());
        q.execSQL();
        executou = true;
    }

    if (etiqueta.geraLoteEntrada) {
        auto definir = [&](const QString &rotina, const QVariant &valor) {
            Query q(banco);
            q.setSql(dialeto.callSql(rotina, {QStringLiteral("valor")}));
            q.setParam(QStringLiteral("valor"), valor);
            q.execSQL();
        };
        const QString cancelando =
            QStringLiteral("TORVA_PCP.PKG_LOTE_ENTRADA.SET_V_CANCELANDO_IMPRESSAO");
        // The server-side setting is switched on and the reason handed over before the DELETE. It
        // has to go back to 0 on both the normal and the failing path, or later work on this
        // connection would still find it on.
        definir(cancelando, 1);
        try {
            definir(QStringLiteral("TORVA_PCP.PKG_LOTE_ENTRADA.SET_V_MOTIVO_NAO_IMPRESSAO"),
                    motivo);
            Query q(banco);
            q.setSql(QStringLiteral("DELETE FROM torva_pcp.lote_entrada"
                                    " WHERE id_lote_entrada = :id_lote_entrada"));
            q.setParam(QStringLiteral("id_lote_entrada"), etiqueta.idLoteEntradaGerado.toDouble());
            q.execSQL();
        } catch (...) {
            definir(cancelando, 0);
            // The original error continues to the caller once the setting is back to 0.
            throw;
        }
        definir(cancelando, 0);
        executou = true;
    }

    // For a reprocessed label the previous lot becomes valid again: both of its flags are cleared
    // and its latest account entry of the day is removed.
    if (etiqueta.reprocessamento == 1) {
        const double anterior = etiqueta.idLoteAnteriorRep.toDouble();
        Query restaura(banco);
        restaura.setSql(QStringLiteral("UPDATE torva_pcp.lote_entrada SET reprocessamento = 0,"
                                       " cancelado = 0 WHERE id_lote_entrada = :id_lote_entrada"));
        restaura.setParam(QStringLiteral("id_lote_entrada"), anterior);
        restaura.execSQL();

        Query agora(banco);
        agora.setSql(dialeto.serverTimeSql());
        agora.open();
        // The day is taken from the database server's clock, so a station with a wrong date does
        // not pick entries of another day.
        const QDateTime inicio(agora.field(0).asDateTime().date(), QTime(0, 0));
        Query apaga(banco);
        apaga.addSql(QStringLiteral("DELETE FROM torva_pcp.conta_corrente_lote"
                                    " WHERE id_conta_corrente_lote ="));
        // MAX limits the deletion to one entry, the one with the highest id. When the lot has none
        // in the period the subquery gives null, which matches no row.
        apaga.addSql(QStringLiteral(" (SELECT MAX(c.id_conta_corrente_lote)"
                                    " FROM torva_pcp.conta_corrente_lote c"));
        apaga.addSql(QStringLiteral("   WHERE c.id_lote_entrada = :id_lote_entrada"
                                    " AND c.data_criacao BETWEEN :inicio AND :fim)"));
        apaga.setParam(QStringLiteral("id_lote_entrada"), anterior);
        apaga.setParam(QStringLiteral("inicio"), inicio);
        // The end falls 864 ms short of the 86,400,000 in a day; BETWEEN includes both limits, and
        // this keeps the next midnight out.
        apaga.setParam(QStringLiteral("fim"), inicio.addMSecs(qint64(0.99999 * 86400000.0)));
        apaga.execSQL();
        executou = true;
    }

    // Commits only when a step has run and a transaction is open. The commit covers the
    // connection's whole transaction, including work done before this call.
    if (executou && banco->inTransaction())
        banco->commit();
}
