#include "RelatorioTurno.h"

#include "framework/report/TF_Preview.h"
#include "station/ModeloGradeProducao.h"

#include <QLocale>
#include <memory>
#include <stdexcept>

namespace {

// Figures as the station's grid shows them: the user's locale, digits grouped.
QString kg(double valor)
{
    return ModeloGradeProducao::formatarPeso(valor);
}

QLocale agrupado()
{
    QLocale local;
    local.setNumberOptions(QLocale::DefaultNumberOptions);
    return local;
}

QString inteiro(qint64 valor)
{
    return agrupado().toString(valor);
}

QString percentual(double valor)
{
    return agrupado().toString(valor, 'f', 2) + QStringLiteral(" %");
}

QString hora(const QDateTime &momento)
{
    return momento.isNull() ? QStringLiteral("-") : momento.toString(QStringLiteral("HH:mm:ss"));
}

ReportItem rotulo(const QString &nome, const QString &texto, const QRectF &rect, bool negrito)
{
    ReportItem i;
    i.name = nome;
    i.text = texto;
    i.rect = rect;
    i.bold = negrito;
    i.pointSize = 10;
    return i;
}

} // namespace

void RelatorioTurno::visualizar(QWidget *parent, Database &db, const Turno &turno)
{
    RelatorioTurno relatorio(FigurasTurno::ler(db, turno));
    const auto preview = std::make_unique<TF_Preview>(parent);
    preview->Execute(&relatorio.relatorio());
}

void RelatorioTurno::gravarPdf(Database &db, const Turno &turno, const QString &arquivo)
{
    RelatorioTurno relatorio(FigurasTurno::ler(db, turno));
    QString motivo;
    if (!relatorio.relatorio().exportPdf(arquivo, &motivo)) {
        const QString mensagem = tr("Não foi possível gravar o relatório em %1: %2");
        throw std::runtime_error(mensagem.arg(arquivo, motivo).toStdString());
    }
}

RelatorioTurno::RelatorioTurno(const FigurasTurno &figuras)
    : m_figuras(figuras)
{
    m_relatorio.setTitle(tr("Relatório de Fim de Turno"));
    m_relatorio.reportTitle = tr("Relatório de Fim de Turno");
    montarCabecalho();
    m_relatorio.detail = TabelaSecoes::detalhe();
    montarResumo();
    montarRecusas();
    montarSobrepeso();
    montarLotes();
    montarHoras();
    m_relatorio.data = &m_tabela;
}

void RelatorioTurno::montarCabecalho()
{
    // On every page: which line and which day the figures are of.
    const Turno &t = m_figuras.turno;
    const QString linha = t.idLinha == 0
                              ? tr("Todas as linhas")
                              : QStringLiteral("%1 - %2").arg(t.idLinha).arg(m_figuras.nomeLinha);
    const double largura = m_relatorio.bandWidth();
    ReportBand &b = m_relatorio.columnHeader;
    b.height = 14;
    const double x = 45; // the captions in their own column, wide enough for any language
    b.items << rotulo(QStringLiteral("lblLinha"), tr("Linha:"), QRectF(0, 1, x - 2, 5), true)
            << rotulo(QStringLiteral("edtLinha"), linha, QRectF(x, 1, largura - x, 5), false)
            << rotulo(QStringLiteral("lblData"), tr("Data de produção:"),
                      QRectF(0, 6.5, x - 2, 5), true)
            << rotulo(QStringLiteral("edtData"), t.dia.toString(QStringLiteral("dd/MM/yyyy")),
                      QRectF(x, 6.5, 40, 5), false);
}

void RelatorioTurno::montarResumo()
{
    const ResumoTurno &r = m_figuras.resumo;
    m_tabela.titulo(tr("Resumo"));
    m_tabela.celulas({tr("Caixas gravadas"), inteiro(r.gravadas)});
    m_tabela.celulas({tr("Kg gravados"), kg(r.kgGravados)});
    m_tabela.celulas({tr("Caixas recusadas"), inteiro(r.recusadas)});
    m_tabela.celulas({tr("Caixas sem etiqueta impressa"), inteiro(r.semEtiqueta)});
    m_tabela.celulas({tr("Primeira caixa"), hora(r.primeira)});
    m_tabela.celulas({tr("Última caixa"), hora(r.ultima)});
    m_tabela.espaco();
}

void RelatorioTurno::montarRecusas()
{
    m_tabela.titulo(tr("Recusas por código"));
    if (m_figuras.recusas.isEmpty()) {
        m_tabela.celulas({tr("Nenhuma recusa.")});
    } else {
        m_tabela.legendas({tr("Erro"), {}, {}, {}, {}, tr("Caixas")});
        for (const RecusasDoCodigo &c : m_figuras.recusas)
            m_tabela.textoLongo(c.texto, inteiro(c.quantidade));
    }
    m_tabela.espaco();
}

void RelatorioTurno::montarSobrepeso()
{
    const Sobrepeso &s = m_figuras.sobrepeso;
    m_tabela.titulo(tr("Sobrepeso (peso padrão)"));
    m_tabela.celulas({tr("Caixas de peso padrão"), inteiro(s.caixas)});
    m_tabela.celulas({tr("Kg lidos na balança"), kg(s.kgLidos)});
    m_tabela.celulas({tr("Kg gravados (peso padrão)"), kg(s.kgGravados)});
    m_tabela.celulas({tr("Kg dados"), kg(s.kgDados())});
    m_tabela.celulas({tr("Kg dados por caixa"), kg(s.porCaixa())});
    m_tabela.celulas({tr("Percentual do peso gravado"), percentual(s.percentual())});
    m_tabela.espaco();
}

void RelatorioTurno::montarLotes()
{
    m_tabela.titulo(tr("Lotes"));
    if (m_figuras.lotes.isEmpty()) {
        m_tabela.celulas({tr("Nenhum lote.")});
    } else {
        m_tabela.legendas({tr("Lote (sequência)"), tr("Produto"), tr("Kg produzidos"),
                           tr("Kg limite"), tr("Amostras"), tr("Caixas")});
        for (const LoteDoTurno &l : m_figuras.lotes)
            m_tabela.celulas({QStringLiteral("%1 (%2)").arg(l.idLote).arg(l.sequencia),
                              l.codigoProduto, kg(l.pesoProduzido), kg(l.pesoLimite),
                              QStringLiteral("%1/%2").arg(l.amostrasColetadas)
                                  .arg(l.amostrasDevidas),
                              inteiro(l.caixas)});
    }
    m_tabela.espaco();
}

void RelatorioTurno::montarHoras()
{
    m_tabela.titulo(tr("Hora a hora"));
    if (m_figuras.horas.isEmpty()) {
        m_tabela.celulas({tr("Nenhuma caixa.")});
        return;
    }
    m_tabela.legendas({tr("Hora"), tr("Gravadas"), tr("Recusadas"), tr("Kg gravados")});
    for (const HoraDoTurno &h : m_figuras.horas)
        m_tabela.celulas({QStringLiteral("%1:00").arg(h.hora, 2, 10, QLatin1Char('0')),
                          inteiro(h.gravadas), inteiro(h.recusadas), kg(h.kgGravados)});
}
