#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class CacheEtiquetas;

// Data type given to a bind parameter. The numbers are the ones the operator sees in the
// parameter error message, so they stay fixed.
enum class TipoDado : int {
    Desconhecido = 0,
    String = 1,
    Integer = 3,
    Float = 6,
    Date = 9,
    DateTime = 11,
};

// One named value for a label data statement's bind parameter.
struct TParametrosEtiqueta
{
    QString nome;
    QVariant valor;
    TipoDado tipoDados = TipoDado::Desconhecido;
};
using PParametrosEtiqueta = TParametrosEtiqueta *;

// The values that feed one label's data statement. Owns its entries.
class TParametrosEtiquetaList
{
public:
    TParametrosEtiquetaList() = default;
    TParametrosEtiquetaList(const TParametrosEtiquetaList &) = delete;
    TParametrosEtiquetaList &operator=(const TParametrosEtiquetaList &) = delete;

    // Takes ownership of the entry; returns its position.
    int Add(PParametrosEtiqueta Value);
    int Add(const QString &nome, const QVariant &valor, TipoDado tipoDados);
    PParametrosEtiqueta Get(int Index) const;
    // The first entry whose name equals ParamName without regard to case; nullptr when absent.
    PParametrosEtiqueta GetParam(const QString &ParamName) const;
    PParametrosEtiqueta Items(int Index) const { return Get(Index); }
    PParametrosEtiqueta Params(const QString &ParamName) const { return GetParam(ParamName); }
    int Count() const { return int(m_itens.size()); }

    // Renders the new-style layout once per row of its data statement and sends each label
    // to the port. Returns true when every row was sent (no rows: nothing sent, true).
    // Throws ErroEtiqueta with the operator's message, or DbError. With a station's cache the
    // layout row and the printer resolution are read once per start, and the layout's use
    // stamped once a minute; the data statement runs for every label.
    bool ImprimirLayoutEtiqueta(const QString &portaImpressora, const QString &sqlSubstituta,
                                double idLayout, const QString &resolucaoSubstituta,
                                CacheEtiquetas *cache = nullptr);

private:
    std::vector<std::unique_ptr<TParametrosEtiqueta>> m_itens;
};

// A layout id as the messages write it: the number's shortest text form ("12", "0.7").
QString TextoIdLayout(double idLayout);

// Converts a value to the parameter's data type; false when it does not fit. Null stays null.
bool ConverterValorParametro(const QVariant &valor, TipoDado tipo, QVariant &convertido);
