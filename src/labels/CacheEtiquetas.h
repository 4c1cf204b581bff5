#pragma once

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

// What one station's label jobs read once per start instead of once per label: the layout
// rows (template, data statement, flags), the station's printer resolution, the company of a
// line and the station's scale parameter key. A layout the office changes is read anew by
// the station's next start. Jobs without one (reprints, error labels, tools) read each time.
// Label jobs run on threads of their own: every value is guarded.
class CacheEtiquetas
{
public:
    // The value kept under the key, or what ler gives (kept unless it raises).
    QVariant valor(const QString &chave, const std::function<QVariant()> &ler);

    // The layout row (columns by lower-case name), read by ler when not kept; an empty row
    // (no such layout) is not kept.
    QVariantMap layout(double idLayout, const std::function<QVariantMap()> &ler);

    // Whether a layout's use is to be stamped now: once a minute per layout at most, where
    // every label stamped it before (a round trip after each print for a date in minutes).
    bool marcarUso(double idLayout, const QDateTime &agora);

private:
    QMutex m_mutex; // guards the maps below
    QHash<QString, QVariant> m_valores;
    QHash<double, QVariantMap> m_layouts;
    QHash<double, QDateTime> m_usos;
};

// The row of a label layout (columns by lower-case name; empty when there is none), read on
// the connection named banco, or taken from the station's cache when there is one.
QVariantMap LinhaLayoutExp(const QString &banco, double idLayout, CacheEtiquetas *cache);
